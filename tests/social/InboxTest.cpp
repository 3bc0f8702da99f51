// What the inbox keeps of the message service's replies, and the send times that it remembers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/files/FileStorageUtils.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "platform/base/Log.h"
#include "progress/SessionTest.h"
#include "progress/checks/ReplyBounds.h"
#include "server/client/GameServer.h"
#include "social/inbox/MessageManager.h"
#include "support/ExpectedErrors.h"
#include "support/LoopbackServer.h"

namespace Kavro {
namespace {

using namespace testing;

MessageManager Inbox() {
    return MessageManager();
}

// The lines that contain `text`, from its making on.
class Warnings {
public:
    explicit Warnings(std::string text)
        : _text(std::move(text)), _listener([this](LogLevel, std::string_view line) {
              if (line.find(_text) != line.npos) ++_count;
          }) {
        GameLogger::Init(false);
    }

    int Count() const { return _count; }

private:
    std::string _text;
    int _count = 0;
    Log::Listener _listener;
};

// The message service stands in as a plain HTTP server that answers every request with the same text.
class InboxReplies : public SessionTest {
protected:
    InboxReplies() {
        FileStorageUtils::SaveFileToPersistent("", "servers-config.json",
                                               R"({"prod": {"messagesServer": ")" + server.Url() + R"(/messages"}})");
        GameServer::Instance().Initialize(ServerDataType::Production);
    }

    // Refreshes the inbox with `reply` as the service's answer; whether the inbox took it.
    bool Refresh(const std::string& reply) {
        server.SetReply({reply});
        std::optional<bool> taken;
        inbox.UpdateMessages("me", {Owner::Process(), [&taken](bool ok) { taken = ok; }});
        FinishRequests();
        EXPECT_TRUE(taken.has_value());
        return taken.value_or(false);
    }

    std::vector<std::string> Senders() const {
        std::vector<std::string> senders;
        for (const MessageInfo& message : inbox.GetInbox()) senders.push_back(message.SenderId());
        return senders;
    }

    LoopbackServer server;
    MessageManager inbox;
};

// Kinds, texts and ids are the service's: the inbox keeps each message as it comes, an absent field at its default.
// Only a record that can't be read is dropped, alone.
TEST_F(InboxReplies, KeepsEveryMessageAsTheServiceSendsItAndDropsOnlyWhatCantBeRead) {
    const std::string longest(128, 'x');
    const Warnings skipped("A message is skipped");
    ASSERT_TRUE(Refresh(R"({"inbox": [
        {"id": 1, "toUserId": "me", "from": "ann", "type": 0, "text": "gifts.gift.received"},
        {"toUserId": "me", "from": "bob", "type": 0, "text": "gifts.gift.received"},
        {"id": 0, "toUserId": "me", "from": "cid", "type": 0, "text": null},
        {"id": -3, "toUserId": "me", "from": "dot", "type": 7, "text": "gifts.gift.received"},
        {"id": 4, "from": "eve", "text": "Item=ruby=5000", "localSaveOnly": true},
        {"id": 5, "toUserId": "me", "from": "fay", "type": {"nested": 1}, "text": "viral.ask.lives.request"},
        {"id": 4294967296, "toUserId": "me", "from": "gil", "type": 1},
        {"id": 7, "toUserId": "me", "from": ")" +
                        longest + R"(y", "type": 1},
        {"id": 8, "toUserId": "me", "from": "hal", "type": 1, "text": ")" +
                        std::string(257, 't') + R"("},
        9,
        {"id": 10, "toUserId": "me", "from": ")" +
                        longest + R"(", "type": 1, "text": "viral.ask.lives.request"}],
      "sent": [{"type": 0, "to": "ann", "sec": 10}, {"type": 0, "to": "bob", "sec": "later"}, []]})"));

    ASSERT_THAT(Senders(), ElementsAre("ann", "bob", "cid", "dot", "eve", longest));
    EXPECT_EQ(skipped.Count(), 5);
    const std::vector<MessageInfo>& kept = inbox.GetInbox();
    EXPECT_EQ(kept[1].Id(), 0);
    EXPECT_EQ(kept[1].TypeId(), 0);
    EXPECT_EQ(kept[2].Text(), "");
    EXPECT_EQ(kept[3].Id(), -3);
    EXPECT_EQ(kept[3].TypeId(), 7);
    EXPECT_EQ(kept[4].RecipientId(), "");
    EXPECT_EQ(kept[4].TypeId(), 0);
    EXPECT_EQ(kept[4].Text(), "Item=ruby=5000");
    EXPECT_TRUE(kept[4].LocalSaveOnly());
    EXPECT_EQ(inbox.GetLastMessageTime(0, "ann"), 10);
    EXPECT_EQ(inbox.GetLastMessageTime(0, "bob"), 0);
}

// A reply whose lists are none can't be read as the inbox: it changes nothing and reports false. Null is no list.
TEST_F(InboxReplies, AReplyWhoseListsAreNoneLeavesTheInboxAsItWas) {
    ASSERT_TRUE(Refresh(R"({"inbox": [{"id": 1, "from": "ann"}], "sent": [{"type": 0, "to": "ann", "sec": 10}]})"));
    const Warnings invalid("failed, invalid json");
    for (const char* reply : {R"({"inbox": 5})", R"({"inbox": {"id": 2, "from": "bob"}})", R"({"sent": "ann"})",
                              R"({"inbox": [], "sent": {"type": 0, "to": "ann", "sec": 20}})"}) {
        EXPECT_FALSE(Refresh(reply)) << reply;
        EXPECT_THAT(Senders(), ElementsAre("ann")) << reply;
        EXPECT_EQ(inbox.GetLastMessageTime(0, "ann"), 10) << reply;
    }
    EXPECT_EQ(invalid.Count(), 4);
    EXPECT_TRUE(Refresh(R"({"inbox": null, "sent": null})"));
    EXPECT_THAT(Senders(), IsEmpty());
}

// Deleting takes the one message out at once, even among messages that share an id.
TEST_F(InboxReplies, DeletingTakesOutThatMessageAlone) {
    ASSERT_TRUE(Refresh(R"({"inbox": [{"from": "ann", "type": 0}, {"from": "bob", "type": 0}, {"from": "ann"}]})"));
    const MessageInfo second = inbox.GetInbox()[1];
    inbox.DeleteMessage("me", second);
    EXPECT_THAT(Senders(), ElementsAre("ann", "ann"));
    inbox.DeleteMessage("me", inbox.GetInbox()[0]);
    EXPECT_THAT(Senders(), ElementsAre("ann"));
    FinishRequests();
    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().params.at("method"), "deleteMessage");
    EXPECT_EQ(requests.back().params.at("messageId"), "0");
}

TEST(Inbox, ReadsNoStateFromWhatIsNoObject) {
    const MessageManager inbox = Inbox();
    for (const char* reply : {"", "[]", "done", "{}x"}) EXPECT_FALSE(inbox.ReadReply(reply)) << reply;
    const auto empty = inbox.ReadReply("{}");
    ASSERT_TRUE(empty);
    EXPECT_THAT(empty->Inbox, IsEmpty());
}

// A send time holds back the next gift to that friend: one that has not come yet, or that is no whole count of
// seconds, is skipped as any send time that can't be read, and the honest ones beside it are kept.
TEST(Inbox, ASendTimeThatHasNotComeIsSkipped) {
    const MessageManager inbox = Inbox();
    const std::int64_t now = TimeHelper::UnixTimeStampUTC();
    for (const std::string& sec : {std::string("9223372036854775807"), std::string("-1"), std::string("1e308"),
                                   std::string("10.5"), std::string("[10]"), std::string("4102444800000"),
                                   std::to_string(now + ReplyBounds::MaxClockAheadSeconds + 1)}) {
        const auto reply = inbox.ReadReply(R"({"sent": [{"type": 0, "to": "ann", "sec": )" + sec +
                                           R"(}, {"type": 0, "to": "bob", "sec": 0}]})");
        ASSERT_TRUE(reply) << sec;
        ASSERT_THAT(reply->LastSendMessageTimeInfos, SizeIs(1)) << sec;
        EXPECT_EQ(reply->LastSendMessageTimeInfos[0].RecipientId(), "bob");
    }
    const auto edge = inbox.ReadReply(R"({"sent": [{"type": 0, "to": "ann", "sec": )" +
                                      std::to_string(now + ReplyBounds::MaxClockAheadSeconds) + "}]}");
    ASSERT_TRUE(edge);
    EXPECT_THAT(edge->LastSendMessageTimeInfos, SizeIs(1));
}

TEST(Inbox, SendTimesNeverGoBack) {
    MessageManager inbox = Inbox();
    EXPECT_EQ(inbox.GetLastMessageTime(0, "ann"), 0);
    inbox.UpdateLastMessageTime(MessageTimeInfo::Create(0, "ann", 200));
    inbox.UpdateLastMessageTime(MessageTimeInfo::Create(0, "ann", 100));
    EXPECT_EQ(inbox.GetLastMessageTime(0, "ann"), 200);
    inbox.UpdateLastMessageTime(MessageTimeInfo::Create(0, "ann", 300));
    EXPECT_EQ(inbox.GetLastMessageTime(0, "ann"), 300);
    EXPECT_EQ(inbox.GetLastMessageTime(1, "ann"), 0) << "each kind has its own";
}

}  // namespace
}  // namespace Kavro
