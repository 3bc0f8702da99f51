/*
 * Runs LevelsUpdateManager against a local HTTP service and checks when a published level set
 * replaces the local copy. A test publishes a digest and an archive, Update pumps the download to
 * its end, and the test then reads the local file, the sent analytics and the paths the service
 * was asked for. The service answers on its own thread, so what it shares with the test is held
 * under a mutex. The refusal tests expect the local copy to stay equal to the shipped levels.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include <thread>

#include "core/files/FileStorageUtils.h"
#include "core/utils/CommonUtils.h"
#include "platform/storage/Zip.h"
#include "progress/SessionTest.h"
#include "server/client/GameServer.h"
#include "server/downloads/ConfigUpdateManagers.h"
#include "support/LoopbackServer.h"
#include "support/Serving.h"
#include "support/WallClock.h"

namespace Kavro {
namespace {

using namespace testing;

// Serves a content folder by path, as the service does: every name has its own reply.
class ContentService {
public:
    ContentService() {
        // Runs on the server's thread. The path is noted before the lookup, so a request that ends
        // in 404 still shows up in Asked.
        _server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(_mutex);
            _asked.push_back(request.path);
            const auto found = _files.find(request.path);
            if (found == _files.end()) {
                response.status = 404;
                return;
            }
            response.set_content(found->second, "application/octet-stream");
        });
        // One request per connection: no idle kept-alive connection is left for stop() to wait on.
        _server.set_keep_alive_max_count(1);
        // The port is picked by the system and known before serving starts, so Url() is valid as
        // soon as the constructor is done.
        _port = _server.bind_to_any_port("127.0.0.1");
        ServeOnThread(_server, _thread);
    }
    ~ContentService() {
        // The order matters: without stop() the thread would go on serving and join() would not
        // return. Both come before the members the handler uses are destroyed.
        _server.stop();
        _thread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/content/"; }
    void Put(const std::string& path, std::string bytes) {
        const std::lock_guard lock(_mutex);
        _files["/content/" + path] = std::move(bytes);
    }
    // Gives a copy made under the lock, so a test can walk it while the server's thread goes on
    // adding paths.
    std::vector<std::string> Asked() {
        const std::lock_guard lock(_mutex);
        return _asked;
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::map<std::string, std::string> _files;
    std::vector<std::string> _asked;
};

class ConfigDownloads : public SessionTest {
protected:
    ConfigDownloads() {
        // The service is a member and so already has its port here. The file is saved before
        // Initialize so that the address is in place when the configuration is set up.
        FileStorageUtils::SaveFileToPersistent("", "servers-config.json",
                                               R"({"prod": {"gameDataHome": ")" + _service.Url() + R"("}})");
        GameServer::Instance().Initialize(ServerDataType::Production);
    }

    static std::string LevelsFolder() { return std::string("levels/") + Constants::ApplicationVersion + "/"; }
    static std::string Local() {
        // No text reads as an empty string, so a lost local copy fails the comparison with the
        // shipped levels instead of throwing.
        return FileStorageUtils::LoadTextFile(Constants::LocalMatch3LevelsPath()).value_or("");
    }

    // Publishes a level set; `digest` is what the service says of it.
    void Publish(const std::string& levels, std::optional<std::string> digest = std::nullopt, bool zipped = true) {
        // The default digest is that of the levels text itself, not of the zip around it.
        _service.Put(LevelsFolder() + "levels_hash.txt", digest.value_or(CommonUtils::GetMD5OfString(levels)));
        // With `zipped` false the bare text goes out under the archive's name, while the digest
        // still matches that text.
        _service.Put(LevelsFolder() + "levels.zip", zipped ? Zip::Pack({{"levels.xml", levels}}) : levels);
    }

    // Drives one whole update. Pass `dispose` as false to look at the manager's state before it is
    // disposed of; the caller then has to call Dispose itself.
    void Update(LevelsUpdateManager& manager, bool dispose = true) {
        manager.StartDownload();
        // Leaving the Downloading state is not enough: the save may still be under way, and
        // Local() could then be read too early.
        WaitOnWallClock(
            [&] { return manager.GetState() != ConfigUpdateManagerBase::State::Downloading && !manager.IsSaving(); },
            [] {
                RunWithRequests(0.01f);
                // A short real sleep lets the server's thread work between the steps of game time.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            });
        RunWithRequests(0.01f);
        if (dispose) manager.Dispose();
    }

    ContentService _service;
    SentAnalytics _analytics;
};

TEST_F(ConfigDownloads, ANewLevelSetIsCheckedWrittenAndReportedAndAnEqualDigestFetchesNothing) {
    const std::string shipped = LoadableResourceHelper::LoadResourceText(Constants::LevelsResource());
    // A trailing XML comment leaves the levels as they were but changes the digest, so the set
    // counts as new.
    const std::string published = shipped + "\n<!-- published -->";
    Publish(published);
    {
        LevelsUpdateManager manager(data);
        Update(manager);
    }
    EXPECT_EQ(Local(), published);
    EXPECT_THAT(_analytics.Values("levelsUpdated", "hash"), ElementsAre(CommonUtils::GetMD5OfString(published)));

    // Written in capitals, the same digest still counts as equal.
    std::string upper = CommonUtils::GetMD5OfString(published);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    _service.Put(LevelsFolder() + "levels_hash.txt", upper);
    // Marks where the second update's requests begin; the slice below must hold the digest's path
    // and no archive.
    const std::size_t asked = _service.Asked().size();
    // A fresh manager, made after the first is gone, so the match can't come from anything the
    // first one held as a member.
    LevelsUpdateManager again(data);
    Update(again);
    const std::vector<std::string> all = _service.Asked();
    EXPECT_THAT(std::vector(all.begin() + static_cast<std::ptrdiff_t>(asked), all.end()),
                ElementsAre("/content/" + LevelsFolder() + "levels_hash.txt"));
}

// The digest is taken as the service writes it, only lowered: one with a line break after it is another digest.
TEST_F(ConfigDownloads, ADigestIsComparedAsItComes) {
    const std::string shipped = LoadableResourceHelper::LoadResourceText(Constants::LevelsResource());
    // The levels equal the shipped ones, so the line break alone makes the digests differ and the
    // archive gets fetched.
    Publish(shipped, CommonUtils::GetMD5OfString(shipped) + "\n");
    LevelsUpdateManager manager(data);
    Update(manager);
    EXPECT_THAT(_service.Asked(), Contains("/content/" + LevelsFolder() + "levels.zip"));
}

// A set that can't be written is not kept waiting to be saved.
TEST_F(ConfigDownloads, ASetThatCantBeWrittenIsDropped) {
    const std::string shipped = LoadableResourceHelper::LoadResourceText(Constants::LevelsResource());
    Publish(shipped + "\n<!-- published -->");
    // A folder where the copy would go takes no file.
    const std::filesystem::path local = Constants::LocalMatch3LevelsPath();
    // The file has to go first, as no folder can be made in its place. The inner folder keeps the
    // outer one from being empty, so a plain remove can't clear it either.
    std::filesystem::remove(local);
    std::filesystem::create_directories(local / "in the way");
    const ExpectedErrors errors{"can't be written"};
    LevelsUpdateManager manager(data);
    // Not disposed of yet, because the pending flag is read below.
    Update(manager, false);
    EXPECT_TRUE(std::filesystem::is_directory(local));
    EXPECT_FALSE(manager.IsDownloadedDataPending());
    EXPECT_THAT(_analytics.Values("levelsUpdated", "hash"), IsEmpty());
    manager.Dispose();
}

TEST_F(ConfigDownloads, WhatDoesNotArriveWholeOrDoesNotParseLeavesTheLocalCopy) {
    const std::string shipped = LoadableResourceHelper::LoadResourceText(Constants::LevelsResource());
    struct Case {
        const char* name;
        std::function<void()> publish;
        // Null when the case expects no error line.
        const char* error;
    };
    // Each case fails at another point: a proper archive with broken XML inside, good levels that
    // were not packed, and an archive of no bytes.
    const Case cases[] = {
        {"not levels", [&] { Publish("<levels><broken"); }, "Downloaded levels is not valid"},
        {"not a zip", [&] { Publish(shipped + "<!-- x -->", std::nullopt, false); }, nullptr},
        {"no file",
         [&] {
             // An MD5 digest has 32 hex digits, so "00" can't equal that of the local copy and the
             // archive is asked for.
             _service.Put(LevelsFolder() + "levels_hash.txt", "00");
             _service.Put(LevelsFolder() + "levels.zip", "");
         },
         nullptr},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.publish();
        // Filled just for a case that names an error, and gone at the end of the turn, so one
        // case's expected errors don't carry over to the next.
        std::optional<ExpectedErrors> errors;
        if (each.error) errors.emplace(std::initializer_list<std::string>{each.error, "Invalid levels data"});
        LevelsUpdateManager manager(data);
        Update(manager);
        EXPECT_EQ(Local(), shipped);
    }
    EXPECT_THAT(_analytics.Values("levelsUpdated", "hash"), IsEmpty());
}

// A set that reads well but would leave the towns without levels for their buildings is not kept for the next launch.
TEST_F(ConfigDownloads, ASetThatCantServeTheTownsLeavesTheLocalCopy) {
    const std::string shipped = LoadableResourceHelper::LoadResourceText(Constants::LevelsResource());
    {
        ExpectedErrors errors{"Downloaded levels can't serve the towns: the loop after the chain"};
        // Well formed and with a matching digest, but with the single level 0 it fails the check
        // for the towns.
        Publish(R"(<levels><task id="0"/></levels>)");
        LevelsUpdateManager manager(data);
        Update(manager);
        EXPECT_EQ(Local(), shipped);
    }
    {
        ExpectedErrors errors{"Can't build the level set: Two levels have the id 0", "Downloaded levels is not valid"};
        // The repeated id 0 stops the set from being built, so it is reported as not valid rather
        // than as unfit for the towns.
        Publish(R"(<levels><task id="0"/><task id="0"/></levels>)");
        LevelsUpdateManager manager(data);
        Update(manager);
        EXPECT_EQ(Local(), shipped);
    }
    EXPECT_THAT(_analytics.Values("levelsUpdated", "hash"), IsEmpty());
}

}  // namespace
}  // namespace Kavro
