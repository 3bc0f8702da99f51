/*
 * Checks that cutscene scripts, texts and characters can be read from a downloaded bundle.
 * Download serves a zip archive from a loopback server, describes it in a manifest entry and runs
 * frames until the loader settles; the tests then ask for assets by name, through
 * BundleCutscenesLoader, CutsceneHelper or the bundle itself. The bundle id ties the steps
 * together: the one given to Download must be the one that the loader or helper is asked with. The
 * server has to stand before Download is called, since its address goes into the entry.
 */
#include <gmock/gmock.h>
#include <pugixml.hpp>

#include <thread>

#include "cutscenes/CutsceneHelper.h"
#include "cutscenes/script/BundleCutscenesLoader.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Zip.h"
#include "server/bundles/BundleLoaders.h"
#include "server/texts/LocaleManager.h"
#include "session/GameSession.h"
#include "support/ExpectedErrors.h"
#include "support/LoopbackServer.h"
#include "support/WallClock.h"

namespace Kavro {
namespace {

using namespace testing;

// A stand-in whose answers say that it was asked.
class Fallback : public ResourcesCutscenesLoader {
public:
    Fallback() : ResourcesCutscenesLoader("saga") {}
    Sprite LoadScreenImageSprite(const std::string& name) const override {
        asked.push_back(name);
        return {};
    }
    // Mutable because the overridden method is const; the names stay in the order of the calls.
    mutable std::vector<std::string> asked;
};

// Serves the archive as the bundle of a news message, and downloads it.
BaseBundleLoader& Download(LoopbackServer& server, const std::string& archive, const std::string& bundleId) {
    server.SetReply({archive});
    pugi::xml_document document;
    const std::string xml = "<entry id='nm' bundleId='" + bundleId + "' type='news_message' version='1' url='" +
                            server.Url() + "/offers/{p}" + bundleId + "'/>";
    document.load_string(xml.c_str());
    ManifestEntry entry;
    entry.InitFromXml(document.first_child());

    BaseBundleLoader& loader = BundleLoadersManager::Instance().CreateLoader<DownloadableEventsBundleLoader>(entry);
    // The load goes on after this call returns, so without the wait below the tests would ask too
    // early.
    loader.LoadBundleAsync();
    // Until it has loaded or given up, frame by frame, the unpacking beside the frames taking the time that it takes.
    WaitOnWallClock(
        [&] {
            // A failed load ends the wait as well, so a caller that depends on the bundle has to
            // check IsLoaded itself.
            const BundleLoaderState state = loader.LoadingState();
            return state != BundleLoaderState::Waiting && state != BundleLoaderState::Loading;
        },
        [] {
            RunWithRequests(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Stage::Step(0);
        });
    return loader;
}

TEST(BundleCutscenes, ScriptsComeFromTheLoadedBundleAndNamesThatFormPathsAreNotLookedUp) {
    LoopbackServer server;
    const std::string script = R"({"Id":"welcome","RightCharacter2":"a","CinemaLines":false,"Actions":[)"
                               R"({"Type":"message","Character":"a","Text":"news.welcome"}]})";
    GameSession session;
    auto fallback = std::make_shared<Fallback>();
    const BundleCutscenesLoader loader(session, "nm_bundle", fallback);
    // Nothing is downloaded yet, so the answer is empty. The same loader finds the script further
    // down, which holds it to looking the bundle up when asked, not when constructed.
    EXPECT_FALSE(loader.LoadCutscene("welcome", "", ""));

    Download(server, Zip::Pack({{"cutscenes/welcome.json", script}, {"cutscenes/other/secret.json", script}}),
             "nm_bundle");
    const std::optional<Cutscene> welcome = loader.LoadCutscene("welcome", "saga", "");
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->Id, "welcome");
    // Packed under cutscenes/other/, yet found by its bare file name: the folder inside the
    // archive is no part of the name.
    EXPECT_TRUE(loader.LoadCutscene("secret", "", ""));
    // The archive does hold other/secret.json, so that name fails for its separator and not for
    // want of a file.
    for (const char* name : {"../welcome", "other/secret", "..\\welcome", ""})
        EXPECT_FALSE(loader.LoadCutscene(name, "", "")) << name;

    // The archive has no such picture, so the question must reach the fallback, exactly once and
    // with the name unchanged.
    loader.LoadScreenImageSprite("poster");
    EXPECT_THAT(fallback->asked, ElementsAre("poster"));
}

// The event and marathon flows ask first, and go on to their next step when the answer is no.
TEST(BundleCutscenes, AScriptOfTheBundleThatCannotBeReadDoesNotExist) {
    LoopbackServer server;
    GameSession session;
    Download(server,
             Zip::Pack({{"cutscenes/good.json", R"({"Id": "good"})"},
                        {"cutscenes/broken.json", R"({"Id": "broken", "Actions": [{"Type": "dance"}]})"},
                        {"cutscenes/twins.json", R"({"Id": "twins", "Characters": [{"Id": "a"}, {"Id": "a"}]})"}}),
             "se_bundle");
    ExpectedErrors errors{"Not supported cutscene action: dance"};

    EXPECT_TRUE(CutsceneHelper::IsCutsceneExists(session, "good", "se_bundle"));
    // Four ways to a no: an action type that is not known, one id twice in the cast, a script that
    // is not in the archive, and an empty name.
    for (const char* name : {"broken", "twins", "absent", ""}) {
        EXPECT_NO_THROW(EXPECT_FALSE(CutsceneHelper::IsCutsceneExists(session, name, "se_bundle"))) << name;
    }
}

}  // namespace
}  // namespace Kavro

namespace Kavro {
namespace {

// The bundle that the game ships for the services to serve: its script reads, and every text it names is in it.
TEST(BundleCutscenes, TheShippedWelcomeBundleReadsWhole) {
    // As the build packs it for the services.
    const std::optional<std::string> packed =
        Files::Read(Resources::ShippedFolder().parent_path() / "services/content/bundles/news_welcome.zip", 64 << 20);
    ASSERT_TRUE(packed);

    LoopbackServer server;
    GameSession session;
    BaseBundleLoader& bundle = Download(server, *packed, "news_welcome");
    ASSERT_TRUE(bundle.IsLoaded());
    const BundleCutscenesLoader loader(session, "news_welcome", std::make_shared<ResourcesCutscenesLoader>("saga"));
    const std::optional<Cutscene> welcome = loader.LoadCutscene("welcome", "", "");
    ASSERT_TRUE(welcome);

    const auto texts = LocaleManager::ParseLocales(*bundle.LoadAsset("locales"));
    ASSERT_TRUE(texts);
    const TextTable english = LocaleManager::ConvertPropertiesToKeyValue(texts->at("en"));
    const std::string script = *bundle.LoadAsset("welcome");
    int keys = 0;
    // The search text is 11 characters long: found at 100, it puts the key's start at 111, and a
    // closing quote at 123 gives a key of 12 characters. The single space after the colon must
    // match the script's formatting.
    for (std::size_t at = script.find("\"TextId\": \""); at != std::string::npos;
         at = script.find("\"TextId\": \"", at + 1), ++keys) {
        const std::size_t start = at + std::string("\"TextId\": \"").size();
        const std::string key = script.substr(start, script.find('"', start) - start);
        EXPECT_TRUE(english.contains(key)) << key;
    }
    // Without this count the loop would pass on a script in which it finds no key at all. It has
    // to change along with the number of texts in the script.
    EXPECT_EQ(keys, 2);
    EXPECT_TRUE(loader.LoadCharacterData("mayor", "mayor", "happy"));
}

}  // namespace
}  // namespace Kavro
