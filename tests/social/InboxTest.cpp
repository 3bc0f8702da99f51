// What the inbox keeps of the message service's replies, and the send times that it remembers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "platform/base/Log.h"
#include "progress/checks/ReplyBounds.h"
#include "social/inbox/MessageManager.h"

namespace Kavro {
namespace {

using namespace testing;

MessageManager Inbox() {
    return MessageManager({{0, "gifts.gift.received"}, {1, "viral.ask.lives.request"}});
}

TEST(Inbox, SkipsEachMessageItCantUseWithOneLineAndKeepsTheRest) {
    const MessageManager inbox = Inbox();
    std::vector<std::string> lines;
    const Log::Listener listener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    GameLogger::Init(false);
    const bool wereEnabled = Constants::LogsEnabled;
    Constants::LogsEnabled = true;

    const auto reply = inbox.ReadReply(R"({"inbox": [
        {"id": 1, "toUserId": "me", "from": "ann", "type": 0, "text": "gifts.gift.received"},
        {"toUserId": "me", "from": "bob", "type": 0, "text": "gifts.gift.received"},
        {"id": 0, "toUserId": "me", "from": "bob", "type": 0, "text": "gifts.gift.received"},
        {"id": 3, "toUserId": "me", "from": "cid", "type": 7, "text": "gifts.gift.received"},
        {"id": 4, "toUserId": "me", "from": "dot", "text": "gifts.gift.received"},
        {"id": 5, "toUserId": "me", "from": "eve", "type": 0, "text": "Item=ruby=5000"},
        {"id": 6, "toUserId": "me", "from": "fay", "type": {"nested": 1}, "text": "viral.ask.lives.request"},
        {"id": 7, "toUserId": "me", "from": "gus", "type": 1, "text": "viral.ask.lives.request"}],
      "sent": [{"type": 0, "to": "ann", "sec": 10}, {"type": 0, "to": "bob", "sec": "later"}]})");
    Constants::LogsEnabled = wereEnabled;

    ASSERT_TRUE(reply);
    ASSERT_THAT(reply->Inbox, SizeIs(2));
    EXPECT_EQ(reply->Inbox[0].SenderId(), "ann");
    EXPECT_EQ(reply->Inbox[0].Id(), 1);
    EXPECT_EQ(reply->Inbox[1].SenderId(), "gus");
    EXPECT_EQ(reply->Inbox[1].TypeId(), 1);
    ASSERT_THAT(reply->LastSendMessageTimeInfos, SizeIs(1));
    EXPECT_EQ(reply->LastSendMessageTimeInfos[0].TimeSec(), 10);

    EXPECT_THAT(lines, Each(HasSubstr("MessageManager")));
    // Two messages of bob are skipped, and so is a send time to him.
    for (const char* sender : {"bob", "cid", "dot", "eve", "fay"})
        EXPECT_EQ(std::ranges::count_if(lines, [&](const std::string& line) { return line.find(sender) != line.npos; }),
                  sender == std::string("bob") ? 3 : 1)
            << sender;
    EXPECT_THAT(lines, SizeIs(7)) << "six messages and one send time";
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
