/*
 * Checks when the player's progress is uploaded, what the upload contains and how failures are
 * retried. Changes and level results come in as global events, a stage step or a resume sends what
 * is due, and the loopback server records each upload. A step sends a request but does not wait
 * for it, so the tests finish the requests where they need the reply, and leave that out where an
 * upload must still be under way.
 */
#include <gmock/gmock.h>

#include "core/files/FileStorageUtils.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Digest.h"
#include "progress/SessionTest.h"
#include "server/client/GameServer.h"
#include "server/progress/PlayerProgressSaveRemoteManager.h"
#include "support/LoopbackServer.h"

namespace Kavro {
namespace {

using namespace testing;

class RemoteSave : public SessionTest {
protected:
    // The address has to be on disk before GameServer reads it, and the manager is created last so
    // that the server is configured by then.
    RemoteSave() {
        FileStorageUtils::SaveFileToPersistent(
            "", "servers-config.json", R"({"prod": {"remoteProgressURL": ")" + _server.Url() + R"(/progress"}})");
        GameServer::Instance().Initialize(ServerDataType::Production);
        _manager.emplace(session);
    }

    // Runs a frame, and lets what it sent arrive.
    static void Frame() {
        Stage::Step(0.02f);
        FinishRequests();
    }

    static void Change() { GlobalEventManager::Publish(PlayerProgressChangedEvent{}); }

    std::size_t Uploads() const { return _server.Requests().size(); }

    LoopbackServer _server;
    std::optional<PlayerProgressSaveRemoteManager> _manager;
};

TEST_F(RemoteSave, AChangeUploadsTheWholeProgressOnceAsBase64) {
    // Two changes before one frame make one upload. The second frame shows that nothing is left to
    // send.
    Change();
    Change();
    Frame();
    Frame();

    ASSERT_EQ(Uploads(), 1u);
    const LoopbackServer::Request upload = _server.Requests()[0];
    EXPECT_EQ(upload.method, "POST");
    EXPECT_EQ(upload.headers.at("Content-Type"), "text/plain");
    EXPECT_EQ(Digest::FromBase64(upload.body), Progress().Serialize());

    // The signature is a digit and four hexadecimal digits of the digest over it, the user and the body.
    const std::string signature = upload.params.at("s");
    ASSERT_EQ(signature.size(), 5u);
    // With d as the leading digit, the rest is characters 8 to 11, counted from 0, of the MD5 text
    // over d, "u7" and the Base64 body. A change to the body therefore needs a new signature.
    EXPECT_EQ(signature.substr(1), Digest::Md5(signature.substr(0, 1) + "u7" + upload.body).substr(8, 4));
    EXPECT_EQ(upload.target, "/progress?userID=u7&s=" + signature);
}

TEST_F(RemoteSave, AWonOrLostLevelUploadsWithoutAChange) {
    for (const Match3GameResult result :
         {Match3GameResult::PlayerWin, Match3GameResult::GameOn, Match3GameResult::PlayerLose}) {
        // Three results are published and two uploads follow: GameOn, a level still being played,
        // sends nothing.
        GlobalEventManager::Publish(OnMatch3GameResultEvent{.Result = result});
        Frame();
    }
    EXPECT_EQ(Uploads(), 2u);
}

TEST_F(RemoteSave, ChangesWhilePausedWaitForTheResume) {
    Stage::SetPaused(true);
    Change();
    Frame();
    // Pausing again while already paused must not count as a resume and send the waiting change.
    Stage::SetPaused(true);
    Frame();
    EXPECT_EQ(Uploads(), 0u);

    // No stage step follows, so it is the resume itself that sends the upload, and not the next
    // frame.
    Stage::SetPaused(false);
    FinishRequests();
    EXPECT_EQ(Uploads(), 1u);
}

TEST_F(RemoteSave, AChangeDuringAnUploadFollowsIt) {
    Change();
    // The requests are not finished here, which keeps the first upload open while the progress
    // changes.
    Stage::Step(0.02f);
    ASSERT_TRUE(_manager->IsSavingInProcess());
    Give("ruby", 5);
    Change();
    FinishRequests();
    Frame();

    ASSERT_EQ(Uploads(), 2u);
    EXPECT_EQ(Digest::FromBase64(_server.Requests()[1].body), Progress().Serialize());
}

// Where a failing store was asked again in every frame.
TEST_F(RemoteSave, AFailedUploadIsTriedAgainEverLessOftenUntilTheStoreHasIt) {
    _server.SetReply({R"({"_error": "the store is full"})"});
    Change();
    // At once, then 2, 6, 14, 30, 62 and 126 s after.
    float passed = 0;
    // Each wait is twice the one before: 2, 4, 8, 16, 32 and 64 s. The checks lie just before or
    // after an attempt, so at 13 s there are 3 uploads and at 15 s, past the one at 14 s, there
    // are 4.
    for (const auto& [at, uploads] : {std::pair{1.f, 1u}, {3, 2u}, {13, 3u}, {15, 4u}, {61, 5u}, {63, 6u}, {125, 6u}}) {
        for (; passed < at; passed += 0.25f) {
            Stage::Step(0.25f);
            FinishRequests();
        }
        EXPECT_EQ(Uploads(), uploads) << at;
    }

    _server.SetReply({"done"});
    // Goes on from 125 s past the attempt at 126 s, which now succeeds as the seventh upload.
    for (; passed < 128; passed += 0.25f) {
        Stage::Step(0.25f);
        FinishRequests();
    }
    EXPECT_EQ(Uploads(), 7u);
    EXPECT_FALSE(_manager->IsSavingInProcess());
    Frame();
    EXPECT_EQ(Uploads(), 7u);

    // Once the store has it, a change goes at once again.
    Change();
    Frame();
    EXPECT_EQ(Uploads(), 8u);

    // A failure after the success waits the first 2 s again, not the last wait before it.
    _server.SetReply({R"({"_error": "the store is full"})"});
    Change();
    Frame();
    EXPECT_EQ(Uploads(), 9u);
    // Seven steps of 0.25 s make 1.75 s, still short of the 2 s wait. The next loop adds three
    // more and ends at 2.5 s.
    for (passed = 0; passed < 1.75f; passed += 0.25f) {
        Stage::Step(0.25f);
        FinishRequests();
    }
    EXPECT_EQ(Uploads(), 9u);
    for (; passed < 2.5f; passed += 0.25f) {
        Stage::Step(0.25f);
        FinishRequests();
    }
    EXPECT_EQ(Uploads(), 10u);
}

}  // namespace
}  // namespace Kavro
