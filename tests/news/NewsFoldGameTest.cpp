// A news message longer than its card, in the running game: "Read more" shows the whole text, and a message whose
// reward was just taken can still be unfolded.
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "offers/news/NMManager.h"
#include "offers/news/NMOffer.h"
#include "offers/news/NewsMessageItem.h"
#include "platform/controls/ScrollView.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "playtest/GameDriver.h"
#include "playtest/ServicesHost.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

// Two long messages, one of them with a reward, live whenever the game's clock stands.
std::filesystem::path TwoLongMessages() {
    nlohmann::ordered_json calendar = {{"entries", nlohmann::ordered_json::array()}};
    for (const char* bundle : {"news_welcome", "news_reward"}) {
        calendar["entries"].push_back({{"type", "news_message"},
                                       {"id", fmt::format("{}_long", bundle)},
                                       {"bundle", bundle},
                                       {"version", 2},
                                       {"distribution", "fixed"},
                                       {"active", true},
                                       {"requires", {{"saga_level", 1}}},
                                       {"schedule", {{"first_start", "2026-01-01T00:00:00Z"}, {"duration", "3650d"}}}});
    }
    const auto file = std::filesystem::temp_directory_path() / fmt::format("long-news-{}.json", ::getpid());
    std::ofstream(file) << calendar.dump(1);
    return file;
}

struct LongNews {
    LongNews() : calendar(TwoLongMessages()) { ServicesHost::UseCalendarFile(calendar); }
    ~LongNews() {
        ServicesHost::UseCalendarFile({});
        std::filesystem::remove(calendar);
    }
    std::filesystem::path calendar;
};

class NewsFold : public testing::Test {
protected:
    void OpenNews() {
        game.Boot(PastTheFirstLevels());
        game.WaitForState("TownState");
        game.WaitUntil([&] { return game.Session().Managers.Get<NMManager>().MessagesToShow().size() >= 2; },
                       "the messages", 600);
        SettleInTown(game);
        TapInTown(game, "newsTab/foldedState");
        game.Wait(1);
    }

    static Node& ItemNode(const std::string& id) {
        for (Node* child : Stage::Root().ById("newsScroll").Child(0).Children()) {
            if (const auto* item = child->Get<NewsMessageItem>(); item && item->OfferId() == id) return *child;
        }
        throw std::runtime_error("No item shows the message " + id);
    }
    static NewsMessageItem& Item(const std::string& id) { return *ItemNode(id).Get<NewsMessageItem>(); }

    // The text stands whole: as high as the label needs at its width, drawn at its own size.
    static void ExpectWhole(const std::string& id) {
        Label& text = *ItemNode(id).ById("mainText").Get<Label>();
        const Vec2 size = text.GetNode().Size();
        EXPECT_NEAR(size.y, text.PreferredSize(size.x).y, 1) << id;
        EXPECT_GE(ItemNode(id).ById("foldedArea").Size().y, size.y) << id;
    }

    void Unfold(const std::string& id) {
        ASSERT_TRUE(Item(id).IsFoldable()) << id;
        game.Tap(ItemNode(id).Name() + "/foldButton");
        game.Wait(1);
        ASSERT_TRUE(Item(id).IsUnfolded()) << id;
    }

    LongNews news;
    GameDriver game;
};

TEST_F(NewsFold, ReadMoreShowsTheWholeText) {
    OpenNews();
    Unfold("news_welcome_long");
    ExpectWhole("news_welcome_long");
}

TEST_F(NewsFold, AMessageWhoseRewardWasTakenStillUnfolds) {
    OpenNews();
    const std::string id = "news_reward_long";
    const auto state = game.Session().PlayerProgress().OffersState.GetActiveOffer<NMStateData>(id);
    ASSERT_TRUE(state);
    game.Tap(ItemNode(id).Name() + "/button");
    game.WaitUntil([&] { return state->IsRewardCollected(); }, "the reward", 10);
    game.Wait(1);

    Unfold(id);
    ExpectWhole(id);
}

// The tab's "!" tells of a message not yet read. Taking a long message's reward does not read it: the message keeps its
// new mark and the "!" until its text is opened, and the marks are told again when the panel opens.
TEST_F(NewsFold, TakingAFoldedMessagesRewardLeavesItUnreadUntilItIsOpened) {
    OpenNews();
    const auto badge = [](const char* id) { return Stage::Root().ById("newsTab").ById(id).IsActiveSelf(); };
    ASSERT_TRUE(badge("newsBadge")) << "neither message is read yet";

    const std::string id = "news_reward_long";
    const auto state = game.Session().PlayerProgress().OffersState.GetActiveOffer<NMStateData>(id);
    ASSERT_TRUE(state);
    game.Tap(ItemNode(id).Name() + "/button");
    game.WaitUntil([&] { return state->IsRewardCollected(); }, "the reward", 10);
    game.Wait(1);
    EXPECT_FALSE(NMOfferHelper::IsSeen(*state));
    EXPECT_TRUE(ItemNode(id).ById("newMark").IsActiveSelf());
    EXPECT_TRUE(badge("newsBadge"));

    Unfold(id);
    EXPECT_TRUE(NMOfferHelper::IsSeen(*state));
    EXPECT_FALSE(ItemNode(id).ById("newMark").IsActiveSelf());
    Unfold("news_welcome_long");

    game.PressKey(Key::Back);
    game.Wait(1);
    TapInTown(game, "newsTab/foldedState");
    game.Wait(1);
    EXPECT_FALSE(badge("newsBadge")) << "both messages are read";
    EXPECT_FALSE(badge("giftBadge")) << "the one reward is taken";
}

// A taken reward flies to the screen's top left corner, where the counters are, whether the side panel covers the
// screen or stands at its right edge.
class NewsRewardFlight : public NewsFold, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(NewsRewardFlight, ATakenRewardFliesToTheScreensTopLeftCorner) {
    Screen::Resize(GetParam().first, GetParam().second);
    OpenNews();
    const std::string id = "news_reward_long";
    // The rewarded message lies below the first: the list is scrolled to its end, as far as a finger takes it.
    ScrollView& scroll = *Stage::Root().ById("newsScroll").Get<ScrollView>();
    scroll.SetOffset(scroll.MaxOffset());
    game.Wait(1);
    const auto state = game.Session().PlayerProgress().OffersState.GetActiveOffer<NMStateData>(id);
    ASSERT_TRUE(state);
    game.Tap(ItemNode(id).Name() + "/button");

    std::vector<Handle<Node>> icons;
    for (Node* icon : Stage::Root().ById("flightHolder").Children()) icons.emplace_back(*icon);
    ASSERT_FALSE(icons.empty());
    // Where each icon was last seen before it landed and went.
    std::vector<Vec2> last(icons.size());
    for (int frame = 0; frame < 120; ++frame) {
        for (std::size_t i = 0; i < icons.size(); ++i) {
            if (icons[i]) last[i] = ScreenPosition(*icons[i]);
        }
        game.Wait(1.0f / 60);
    }
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_FALSE(icons[i]) << "the icon lands and goes";
        EXPECT_LT(last[i].x, 0.1f * Screen::Size().x);
        EXPECT_GT(last[i].y, 0.9f * Screen::Size().y);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, NewsRewardFlight, testing::Values(std::pair{1920, 1080}, std::pair{640, 960}));

}  // namespace
}  // namespace Kavro
