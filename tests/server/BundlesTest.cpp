/*
 * Drives bundles from a manifest entry to readable assets: a loader fetches the archive from a
 * loopback server, checks it, caches it by name and version hash, and mounts it so that its files
 * can be read by key or through the shared resources. Damaged archives, outdated copies, failing
 * downloads, queueing and cache clearing follow the same path and are judged by loader state,
 * requests made and files left on disk. The loaders, the cache index and the sounds are
 * process-wide singletons, so the order of the steps matters. Unpacking runs beside the frames, so
 * the fixture advances game time and real time together.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <zip.h>
#include <pugixml.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/events/GlobalEventManager.h"
#include "core/files/FileStorageUtils.h"
#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "core/sound/SoundManager.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Zip.h"
#include "server/bundles/BundleCache.h"
#include "server/bundles/BundleCachesManager.h"
#include "server/bundles/BundleLoaders.h"
#include "server/bundles/BundleSounds.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/bundles/OlderBundles.h"
#include "support/ExpectedErrors.h"
#include "support/LoopbackServer.h"
#include "support/WallClock.h"
#include "support/Wav.h"

namespace Kavro {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// An archive written entry by entry, so that it may hold what the game's own packer never would.
std::string RawZip(const std::string& name, const std::string& content, bool link = false) {
    zip_error_t error;
    zip_source_t* output = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Takes a second reference, because closing the archive releases the one it holds. Without it
    // the written bytes would be gone before they are read back.
    zip_source_keep(output);
    zip_t* archive = zip_open_from_source(output, ZIP_TRUNCATE, &error);
    // The source only borrows the memory of the content, which is read when the archive is closed,
    // so the string has to live until then.
    zip_source_t* file = zip_source_buffer_create(content.data(), content.size(), 0, &error);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), file, ZIP_FL_ENC_UTF_8);
    // Unix file modes sit in the upper 16 bits of the attributes, hence the shift. For a link
    // entry the content is the target, such as "/etc/passwd".
    if (link) zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    // Writes the archive into the output buffer; before this call there are no bytes to measure.
    zip_close(archive);
    zip_source_open(output);
    // The size is the position at the end; the second seek goes back so that the read starts at
    // the first byte.
    zip_source_seek(output, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(output);
    zip_source_seek(output, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_source_read(output, bytes.data(), bytes.size());
    zip_source_close(output);
    // Gives back the reference taken by zip_source_keep, which frees the buffer.
    zip_source_free(output);
    return bytes;
}

// The marker stands both in the config, read through the loader, and in a cutscene, read through
// the resources, so either way of reading shows which archive is in use.
std::string Bundle(const std::string& marker) {
    return Zip::Pack({{"config.json", R"({"_title":")" + marker + R"("})"}, {"Cutscenes/news/hello.json", marker}});
}

// The index is read once, on its first use in the process: this test stands first in the program, ahead of the one
// below that clears caches through it.
TEST(BundleCacheIndex, IsReadOnceAndAnswersForEveryNameWithoutEverBeingWritten) {
    // The file has to be written before the first call of Instance(), which reads it. "a" has no
    // hash, and "b" comes twice with different numbers.
    FileStorageUtils::SaveFileToPersistent(BundleCachesManager::BundlesVersionsFolder,
                                           BundleCachesManager::BundlesVersionsFile, R"([
  {"_crc": 7, "_name": "a"},
  {"_hash": "00000000000000000000000000000005", "_crc": 9, "_name": "b"},
  {"_crc": 3, "_name": "b"}
])");
    BundleCachesManager& index = BundleCachesManager::Instance();
    EXPECT_EQ(index.GetInfo("a").Crc(), 7u);
    EXPECT_FALSE(index.GetInfo("a").Hash());
    // A checksum without a hash is enough for a record to count as filled.
    EXPECT_FALSE(index.GetInfo("a").IsEmpty());
    EXPECT_EQ(index.GetInfo("b").Crc(), 9u) << "the first of two records of one name";
    // The 32 hex digits are read as four words from left to right, so a final 5 lands in the last
    // word.
    EXPECT_EQ(index.GetInfo("b").GetHash(), (BundleCache::VersionHash{0, 0, 0, 5}));

    // An unknown name is answered with an empty record that carries the name, not with an error.
    const BundleInfo unknown = index.GetInfo("c");
    EXPECT_EQ(unknown.Name(), "c");
    EXPECT_EQ(unknown.Crc(), 0u);
    EXPECT_TRUE(unknown.IsEmpty());
    EXPECT_EQ(index.GetInfo("c").Name(), "c") << "an unknown name is never added";

    // Read, never written: not even once the file is gone.
    FileStorageUtils::LoadFileFromPersistent(BundleCachesManager::BundlesVersionsFolder,
                                             BundleCachesManager::BundlesVersionsFile, true);
    // The file was removed by the load above, whose last argument is true. Saving must not bring
    // it back, while the records already read go on answering from memory.
    index.Save();
    EXPECT_FALSE(FileStorageUtils::LoadFileFromPersistent(BundleCachesManager::BundlesVersionsFolder,
                                                          BundleCachesManager::BundlesVersionsFile));
    EXPECT_EQ(BundleCachesManager::Instance().GetInfo("a").Crc(), 7u);

    // A record without a hash leaves its key out.
    EXPECT_EQ(JsonHelper::SerializeToString(std::vector<BundleInfo>{BundleInfo("d")}).find("_hash"), std::string::npos);
}

// Collects the ids of loads as they end. The event comes after a failure as well as after a
// success, which lets Load wait for either and lets the cases check that each load ends once.
class Bundles : public Test, public ISubscriber<BundleLoadedEvent> {
protected:
    Bundles() { Subscribe(); }
    void OnEvent(const BundleLoadedEvent& e) override { _ended.push_back(e.Loader->GetManifestEntry()->Id()); }

    // The "{p}" in the address is replaced by the platform's prefix, so id "n1" is requested as
    // "android-n1". A separate bundle name makes the last part of the address differ from the id.
    ManifestEntry Entry(const std::string& id, const std::string& type = "news_message", int version = 1,
                        const std::string& bundle = "") const {
        const std::string xml = "<entry id='" + id + "' bundleId='" + id + "' type='" + type + "' version='" +
                                std::to_string(version) + "' url='" + _server.Url() + "/offers/feature/offer/" + type +
                                "/" + id + "/{p}" + (bundle.empty() ? id : bundle) + "'/>";
        pugi::xml_document document;
        document.load_string(xml.c_str());
        ManifestEntry entry;
        entry.InitFromXml(document.first_child());
        return entry;
    }

    // Runs that much game time, giving the unpacking that goes on beside the frames the real time that it takes.
    static void Settle(float seconds = 8) {
        // Eight seconds take 64 turns and about 0.2 s of real time. The step of 0.125 is exact in
        // binary, so the sum does not drift.
        for (float passed = 0; passed < seconds; passed += 0.125f) {
            RunWithRequests(0.125f);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            // A step of no length handles a frame after the pause without adding game time beyond
            // what the loop counts.
            Stage::Step(0);
        }
    }

    // Creates a loader, runs it to its end and returns it. The number of attempts counts the
    // retries after the first try, so 0 means a single try. An entry that already has a loader
    // cannot be loaded again until the manager is disposed of.
    BaseBundleLoader& Load(const ManifestEntry& entry, int attempts) {
        BaseBundleLoader& loader = BundleLoadersManager::Instance().CreateLoader<DownloadableEventsBundleLoader>(entry);
        // Counted before the load starts, so that a load which ends at once is noticed too.
        const std::size_t ended = _ended.size();
        loader.SetReloadAttempts(attempts).LoadBundleAsync();
        // Grants 1.5 s of game time for each retry and one more: 5.5 s for three.
        Settle(attempts * 1.5f + 1);
        // Unpacking takes real time, which a busy machine stretches: the load is waited for till it tells its end,
        // through every retry.
        const auto deadline = std::chrono::steady_clock::now() + WallClockBound;
        while (_ended.size() == ended && std::chrono::steady_clock::now() < deadline) Settle(0.125f);
        // Returned even when the deadline has passed, so the caller has to check the state.
        return loader;
    }

    static std::size_t FilesUnder(const fs::path& folder) {
        std::size_t count = 0;
        std::error_code error;
        // A folder that does not exist sets the error and gives an empty walk, so the count is 0.
        // Directories are not counted.
        for (const auto& file : fs::recursive_directory_iterator(folder, error)) count += file.is_regular_file();
        return count;
    }

    LoopbackServer _server;
    std::vector<std::string> _ended;
};

TEST_F(Bundles, ADownloadedBundleIsCachedMountedAndReadByKeyAndReplacesOlderVersions) {
    // Puts version 1 under the name the loader will use, so that its removal by version 2 can be
    // seen.
    BundleCache::Store("android-n1", ManifestEntry("n1", "news_message", 1, "").VersionHash(), "old");
    _server.SetReply({Bundle("two")});
    BaseBundleLoader& loader = Load(Entry("n1", "news_message", 2), 0);

    ASSERT_EQ(loader.LoadingState(), BundleLoaderState::Loaded);
    EXPECT_THAT(_ended, ElementsAre("n1"));
    ASSERT_EQ(_server.Requests().size(), 1u);
    EXPECT_EQ(_server.Requests()[0].target, "/offers/feature/offer/news_message/n1/android-n1?v=2");
    EXPECT_THAT(loader.LoadAsset("config").value_or(""), HasSubstr("two"));
    // The shipped data has a locales file, but the loader answers only from its own bundle, which
    // has none.
    EXPECT_FALSE(loader.LoadAsset("locales"));
    EXPECT_EQ(Resources::Read("Cutscenes/news/hello").value_or(""), "two");
    EXPECT_THAT(BundleCache::GetCachedVersions("android-n1"),
                ElementsAre(ManifestEntry("n1", "", 2, "").VersionHash()));

    // The next session finds it in the cache and asks nothing.
    BundleLoadersManager::Instance().Dispose();
    // Disposing of the loaders unmounts their bundles but leaves the cache on disk, as the next
    // line shows.
    EXPECT_FALSE(Resources::Read("Cutscenes/news/hello"));
    EXPECT_TRUE(BundleLoadersManager::IsBundleExistsInCache(Entry("n1", "news_message", 2)));
    EXPECT_EQ(Load(Entry("n1", "news_message", 2), 0).LoadingState(), BundleLoaderState::Loaded);
    // The count has not moved since the download, so the second load came from the cache.
    EXPECT_EQ(_server.Requests().size(), 1u);
    // The load just above still holds a loader for this entry, and a second one for it is an
    // error.
    EXPECT_THROW(
        BundleLoadersManager::Instance().CreateLoader<DownloadableEventsBundleLoader>(Entry("n1", "news_message", 2)),
        std::logic_error);
}

TEST_F(Bundles, AMountedBundleLaysItsWindowsOverTheShippedOnesButNeverHidesTheGamesOwnData) {
    // Two of the names are also shipped files and the third is a window. The loader gives the
    // bundle's own locales, while the shared resources keep the shipped ones and take just the
    // window from the bundle.
    _server.SetReply({Zip::Pack({{"locales.json", R"({"en": "offer.x.title=Mine"})"},
                                 {"levels.xml", "<levels/>"},
                                 {"PREF_UI_TestOverlay.xml", "<Node/>"}})});
    BaseBundleLoader& loader = Load(Entry("n2", "news_message", 1), 0);

    ASSERT_EQ(loader.LoadingState(), BundleLoaderState::Loaded);
    EXPECT_THAT(loader.LoadAsset("locales").value_or(""), HasSubstr("Mine"));
    EXPECT_EQ(Resources::Read("PREF_UI_TestOverlay").value_or(""), "<Node/>");
    for (const char* shipped : {"locales.json", "levels.xml"}) {
        EXPECT_EQ(Resources::Read(shipped), Files::Read(Resources::ShippedFolder() / shipped, 64 << 20)) << shipped;
    }
}

TEST_F(Bundles, AnOffersOwnSoundPlaysFromItsMountedBundle) {
    _server.SetReply({Zip::Pack({{"sounds/cryptex_win.wav", SteadyWav(1)}})});
    SoundManager& sounds = SoundManager::Instance();
    sounds.Initialize([](SoundIds id) { return std::string(EnumName(id)); });
    BundleSounds::PlugIn();
    // Ties the clip to the bundle "n1" before that bundle is loaded. The clip name matches the
    // file name under "sounds" without its extension.
    sounds.AddToLibraryWithBundleId({.Id = "CryptexWin", .ClipName = "cryptex_win"}, "n1");
    ASSERT_EQ(Load(Entry("n1"), 0).LoadingState(), BundleLoaderState::Loaded);
    sounds.PlayForBundle("n1", OfferSoundId::CryptexWin);
    // It claims the unnamed effect source.
    const SoundSource& source = sounds.Sources().at(1);
    // Makes sure that this source is the one playing the bundle's sound, or the checks of playing
    // and stopping would be about another.
    ASSERT_EQ(source.Id(), "CryptexWin");
    EXPECT_TRUE(source.Audio.IsPlaying());
    sounds.StopForBundle("n1", OfferSoundId::CryptexWin);
    EXPECT_FALSE(source.Audio.IsPlaying());
    // The sound manager outlives the case, so it is shut down here rather than left set up for the
    // next one.
    sounds.Dispose();
}

TEST_F(Bundles, ABundleThatIsDamagedOrLeadsOutsideIsRefusedAndNeverKept) {
    const std::string good = Bundle("x");
    // Half of a zip lacks the directory at its end, so it cannot be opened. "a/../../escape" goes
    // down one folder and up two, which ends one level above the root. The last case is a link
    // whose target lies outside.
    const std::pair<std::string, std::string> cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},      {"not a zip", "<html>busy</html>"},
        {"absolute", RawZip("/tmp/harrowmire-escape", "x")}, {"parent", RawZip("../escape", "x")},
        {"deep parent", RawZip("a/../../escape", "x")},      {"link", RawZip("config", "/etc/passwd", true)},
    };
    int index = 0;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const ExpectedErrors errors{"loading failed! Bundle", "bundle loading failed"};
        _server.SetReply({bytes});
        const std::size_t asked = _server.Requests().size();
        // Each case gets an id of its own, "bad0" to "bad5", and so a new loader and a separate
        // place in the cache.
        const ManifestEntry entry = Entry("bad" + std::to_string(index++));
        BaseBundleLoader& loader = Load(entry, 1);
        EXPECT_EQ(loader.LoadingState(), BundleLoaderState::LoadingFailed);
        // One retry means two requests: a refused archive is asked for again like any failed load.
        EXPECT_EQ(_server.Requests().size(), asked + 2);
        EXPECT_FALSE(BundleLoadersManager::IsBundleExistsInCache(entry));
    }
    // Nothing at all may remain, neither a cached archive nor a partly unpacked file. This also
    // catches an entry that climbed out of a deeper folder but stayed inside the data folder; the
    // next two lines look beyond it.
    EXPECT_EQ(FilesUnder(Files::DataFolder()), 0u);
    EXPECT_FALSE(fs::exists("/tmp/harrowmire-escape"));
    EXPECT_FALSE(fs::exists(Files::DataFolder().parent_path() / "escape"));
}

TEST_F(Bundles, ADamagedCachedCopyIsDroppedAndDownloadedAgain) {
    const ManifestEntry entry = Entry("n2");
    // Stored under the exact name and hash of the entry, so the loader finds it and tries it
    // before asking the server.
    BundleCache::Store(entry.AssetBundleName(), entry.VersionHash(), "garbage");
    const std::string fresh = Bundle("fresh");
    _server.SetReply({fresh});
    const ExpectedErrors errors{"loading failed! Bundle", "will be reloaded soon"};
    // The damaged copy fails the first try and the single retry goes to the server, hence one
    // request in all.
    BaseBundleLoader& loader = Load(entry, 1);
    EXPECT_EQ(loader.LoadingState(), BundleLoaderState::Loaded);
    EXPECT_EQ(_server.Requests().size(), 1u);
    // The cache holds the archive byte for byte as it was sent.
    EXPECT_EQ(BundleCache::Read(entry.AssetBundleName(), entry.VersionHash()), fresh);
}

// A save of an earlier client keeps, until the next manifest, a bundle whose windows lack parts that the code now asks
// for: that copy is never mounted, and the newer version is downloaded when the manifest names it.
TEST_F(Bundles, ACopyOlderThanTheClientReadsIsNotUsedTillTheNewerOneComes) {
    ASSERT_FALSE(OlderBundles::Rows().empty());
    const std::string id(OlderBundles::Rows().front().BundleId);
    const int least = OlderBundles::LeastVersion(id);
    // The case needs a version below the least one, and with a least version of 1 that would be
    // version 0.
    ASSERT_GT(least, 1);
    const ManifestEntry old = Entry(id, "battle_pass", least - 1);
    BundleCache::Store(old.AssetBundleName(), old.VersionHash(), Bundle("old"));
    // Set before the old copy is tried: a request made by mistake would succeed and show up in the
    // checks below.
    _server.SetReply({Bundle("new")});

    // Three retries are allowed, yet the load ends once and without a request, since asking again
    // for the same old version could not help.
    EXPECT_EQ(Load(old, 3).LoadingState(), BundleLoaderState::LoadingFailed);
    EXPECT_THAT(_ended, ElementsAre(id));
    EXPECT_TRUE(_server.Requests().empty());
    EXPECT_FALSE(Resources::Read("Cutscenes/news/hello"));

    // The least version itself is accepted. The failed loader of the older version does not stand
    // in the way of a new one for the same id.
    BaseBundleLoader& loader = Load(Entry(id, "battle_pass", least), 0);
    ASSERT_EQ(loader.LoadingState(), BundleLoaderState::Loaded);
    ASSERT_EQ(_server.Requests().size(), 1u);
    EXPECT_THAT(_server.Requests()[0].target, EndsWith("?v=" + std::to_string(least)));
    EXPECT_EQ(Resources::Read("Cutscenes/news/hello").value_or(""), "new");
    // Loading the newer version also removes the unusable copy from the cache.
    EXPECT_THAT(BundleCache::GetCachedVersions(old.AssetBundleName()),
                ElementsAre(Entry(id, "battle_pass", least).VersionHash()));
    // A bundle that no row names is read at any version.
    EXPECT_EQ(OlderBundles::LeastVersion("n1"), 1);
}

// A row above what the services publish would keep its feature waiting for a bundle that never comes.
TEST(OlderBundlesTable, NoRowAsksForMoreThanTheCalendarPublishes) {
    std::map<std::string, int, std::less<>> published;
    for (const auto& file : fs::directory_iterator(Resources::ShippedFolder().parent_path() / "services/calendar")) {
        std::ifstream in(file.path());
        const nlohmann::json calendar = nlohmann::json::parse(in);
        for (const auto& entry : calendar.at("entries")) {
            // An entry without a bundle name uses its id, and one without a version counts as
            // version 1.
            const std::string bundle = entry.value("bundle", entry.at("id").get<std::string>());
            int& version = published[bundle];
            // A new name starts at 0, so the highest version over all calendars remains: 2, none
            // and 4 give 4.
            version = std::max(version, entry.value("version", 1));
        }
    }
    ASSERT_FALSE(published.empty());
    for (const OlderBundles::Row& row : OlderBundles::Rows()) {
        const auto found = published.find(row.BundleId);
        // Stops before the iterator is used, as the next line would read past the end for an
        // unpublished bundle.
        ASSERT_NE(found, published.end()) << row.BundleId;
        EXPECT_LE(row.LeastVersion, found->second) << row.BundleId;
    }
}

TEST_F(Bundles, MissingAndFailingDownloadsEndInTheirStatesAfterTheirRetries) {
    {
        // The errors are expected only within this block, so the load after it is not covered by
        // them.
        const ExpectedErrors errors{"HTTP error", "will be reloaded soon", "failed for unknown reason"};
        _server.SetReply({"", 404});
        EXPECT_EQ(Load(Entry("gone"), 0).LoadingState(), BundleLoaderState::MissingOnServer);
        EXPECT_EQ(_server.Requests().size(), 1u);
        EXPECT_EQ(Load(Entry("gone3"), 3).LoadingState(), BundleLoaderState::MissingOnServer);
        // Three retries make four requests, added to the one before. A 404 is retried like other
        // failures and differs only in the final state; a 500 ends as a failed load.
        EXPECT_EQ(_server.Requests().size(), 5u);
        _server.SetReply({"", 500});
        EXPECT_EQ(Load(Entry("broken"), 0).LoadingState(), BundleLoaderState::LoadingFailed);
    }
    // However many retries were made, each load is reported once, when it is over.
    EXPECT_THAT(_ended, ElementsAre("gone", "gone3", "broken"));

    // A name that is not a plain file name is loaded but never forms a path.
    _server.SetReply({Bundle("odd")});
    EXPECT_EQ(Load(Entry("odd", "news_message", 1, ".."), 0).LoadingState(), BundleLoaderState::Loaded);
    // The archive was used for this session but no file was written for it.
    EXPECT_EQ(FilesUnder(Files::DataFolder()), 0u);
}

TEST_F(Bundles, QueuedDownloadsGoTwoAtATimeByKindAndTwoForEachManifestUpdate) {
    _server.SetReply({Bundle("q")});
    LoadableContentManager content;
    // The order of queueing is not the order of loading: the casket offer comes third here and is
    // downloaded last.
    for (const auto& [id, type] : std::vector<std::pair<std::string, std::string>>{{"t", "train_offer"},
                                                                                   {"u1", "unique_pack_offer"},
                                                                                   {"c", "casket_offer"},
                                                                                   {"u2", "unique_pack_offer"},
                                                                                   {"r", "regular_offer"},
                                                                                   {"bp", "battle_pass"}})
        content.StartLoadEntry(Entry(id, type));
    // An entry that is already known adds no second loader, so there are six and not seven.
    content.StartLoadEntry(Entry("u1", "unique_pack_offer"));
    EXPECT_EQ(BundleLoadersManager::Instance().Loaders().size(), 6u);

    // Cuts the id and version from the end of each address: ".../android-u1?v=1" gives "u1?v=1".
    const auto started = [this] {
        std::vector<std::string> ids;
        for (const auto& request : _server.Requests())
            ids.push_back(request.target.substr(request.target.rfind("-") + 1));
        return ids;
    };
    // Each step waits for the downloads it started to end: a busy machine, or the sanitizers, stretch the unpacking
    // beside the frames, and a manifest update that came while two were still under way would rightly start none.
    const auto settleUntil = [&](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + WallClockBound;
        do Settle(0.5f);
        while (!done() && std::chrono::steady_clock::now() < deadline);
    };
    const auto idle = [&] { return content.InProgressCount() == 0; };
    // Both conditions are needed: before the first request nothing is in progress either, and the
    // count of requests alone is reached while downloads still run.
    settleUntil([&] { return idle() && started().size() >= 3; });
    // The train and the first unique pack fill the two places of the queue, and the battle pass
    // starts beside them. Three wait: "c", "u2" and "r".
    EXPECT_THAT(started(), UnorderedElementsAre("t?v=1", "u1?v=1", "bp?v=1"));
    EXPECT_EQ(content.QueuedCount(), 3u);

    GlobalEventManager::Publish(ManifestLoadedEvent{true, false});
    settleUntil([&] { return idle() && started().size() >= 5; });
    EXPECT_EQ(content.QueuedCount(), 1u);
    GlobalEventManager::Publish(ManifestLoadedEvent{true, false});
    // Nothing later depends on this download having ended, so its request is enough.
    settleUntil([&] { return started().size() >= 6; });
    const std::vector<std::string> all = started();
    ASSERT_EQ(all.size(), 6u);
    // Downloads started together may arrive in either order, so the pair is compared without
    // order, and only "c" has a fixed place.
    EXPECT_THAT(std::vector(all.begin() + 3, all.begin() + 5), UnorderedElementsAre("u2?v=1", "r?v=1"));
    EXPECT_EQ(all[5], "c?v=1");
}

// Each cached version of the entry's id is looked up where the entry's address keeps it, and told of on its own.
TEST_F(Bundles, ClearingABundlesCacheTellsOfEachVersionAndCanLetGoOfTheLoadedBundle) {
    GameLogger::Init(false);
    std::vector<std::string> lines;
    // Keeps just the lines about single versions. The list is declared before the listener, so it
    // outlives the callback that writes to it.
    const Log::Listener listener([&](LogLevel, std::string_view line) {
        if (line.find("Bundle name: ") != std::string_view::npos) lines.emplace_back(line);
    });

    // Cached by its id, where its address names another copy.
    const ManifestEntry elsewhere = Entry("n1");
    ASSERT_NE(elsewhere.AssetBundleName(), "n1");
    // Both versions lie under the bare id, while the entry's address names "android-n1". Clearing
    // goes through the versions of the id, looks for each under the address's name and finds none,
    // so two lines are logged and both copies stay.
    for (int version : {1, 2}) BundleCache::Store("n1", ManifestEntry("n1", "", version, "").VersionHash(), "x");
    BundleCachesManager::Instance().ClearAllCacheForBundle(elsewhere, false);
    EXPECT_THAT(lines, ElementsAre(HasSubstr("n1 is not cached"), HasSubstr("n1 is not cached")));
    EXPECT_EQ(BundleCache::GetCachedVersions("n1").size(), 2u);

    // An address that caches under the id itself, loaded and mounted.
    const ManifestEntry entry("n2", "news_message", 2, _server.Url() + "/offers/n2");
    // Without a platform part in the address the cache name equals the id, so this time the
    // versions are found where they are looked for.
    ASSERT_EQ(entry.AssetBundleName(), "n2");
    BundleCache::Store("n2", ManifestEntry("n2", "", 1, "").VersionHash(), "old");
    _server.SetReply({Bundle("two")});
    BaseBundleLoader& loader = Load(entry, 0);
    ASSERT_EQ(loader.LoadingState(), BundleLoaderState::Loaded);
    ASSERT_TRUE(Resources::Read("Cutscenes/news/hello"));

    lines.clear();
    // Loading version 2 removed the older copy, so version 1 is stored again to give the clearing
    // two versions to report.
    BundleCache::Store("n2", ManifestEntry("n2", "", 1, "").VersionHash(), "old");
    // With true the loaded bundle is let go as well: its loader changes state and its files can no
    // longer be read.
    BundleCachesManager::Instance().ClearAllCacheForBundle(entry, true);
    EXPECT_EQ(loader.LoadingState(), BundleLoaderState::UnloadedFromMemory);
    EXPECT_FALSE(Resources::Read("Cutscenes/news/hello"));
    EXPECT_TRUE(BundleCache::GetCachedVersions("n2").empty());
    // The hash is the version padded to 32 digits, and the versions are reported in ascending
    // order.
    EXPECT_THAT(lines, ElementsAre(HasSubstr("remove result:True hash:00000000000000000000000000000001"),
                                   HasSubstr("remove result:True hash:00000000000000000000000000000002")));
}

}  // namespace
}  // namespace Kavro
