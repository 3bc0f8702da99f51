#include <gmock/gmock.h>
#include <pugixml.hpp>

#include <thread>

#include "cutscenes/script/BundleCutscenesLoader.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Zip.h"
#include "server/bundles/BundleLoaders.h"
#include "session/GameSession.h"
#include "support/ExpectedErrors.h"
#include "support/LoopbackServer.h"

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
    mutable std::vector<std::string> asked;
};

TEST(BundleCutscenes, ScriptsComeFromTheLoadedBundleAndNamesThatFormPathsAreNotLookedUp) {
    LoopbackServer server;
    const std::string script = R"({"Id":"welcome","RightCharacter2":"a","CinemaLines":false,"Actions":[)"
                               R"({"Type":"message","Character":"a","Text":"news.welcome"}]})";
    server.SetReply({Zip::Pack({{"cutscenes/welcome.json", script}, {"cutscenes/other/secret.json", script}})});

    pugi::xml_document document;
    const std::string xml = "<entry id='nm' bundleId='nm_bundle' type='news_message' version='1' url='" + server.Url() +
                            "/offers/{p}nm_bundle'/>";
    document.load_string(xml.c_str());
    ManifestEntry entry;
    entry.InitFromXml(document.first_child());

    GameSession session;
    auto fallback = std::make_shared<Fallback>();
    const BundleCutscenesLoader loader(session, "nm_bundle", fallback);
    EXPECT_FALSE(loader.LoadCutscene("welcome", "", ""));

    BundleLoadersManager::Instance().CreateLoader<DownloadableEventsBundleLoader>(entry).LoadBundleAsync();
    for (int frame = 0; frame < 50 && !BundleLoadersManager::Instance().GetLoader(entry)->IsLoaded(); ++frame) {
        RunWithRequests(0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Stage::Step(0);
    }
    const std::optional<Cutscene> welcome = loader.LoadCutscene("welcome", "saga", "");
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->Id, "welcome");
    EXPECT_TRUE(loader.LoadCutscene("secret", "", ""));
    for (const char* name : {"../welcome", "other/secret", "..\\welcome", ""})
        EXPECT_FALSE(loader.LoadCutscene(name, "", "")) << name;

    loader.LoadScreenImageSprite("poster");
    EXPECT_THAT(fallback->asked, ElementsAre("poster"));
}

}  // namespace
}  // namespace Kavro
