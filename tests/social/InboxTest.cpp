// What the inbox keeps of the message service's replies, and the send times that it remembers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "platform/base/Log.h"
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
