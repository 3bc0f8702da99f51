// A News tab with hundreds of messages, in the running game: the list makes the items of only the messages in and near
// its view, and a player still scrolls as far, meets every message in its place, and can open and answer any of them.
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include "offers/news/NMManager.h"
#include "offers/news/NMOffer.h"
#include "offers/news/NewsMessageItem.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Resources.h"
#include "playtest/GameDriver.h"
#include "playtest/ServicesHost.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "town/news/NewsMessagesUI.h"

namespace Kavro {
namespace {

constexpr int ExtraMessages = 400;
// The game takes in a few hundred of them.
constexpr size_t LeastListed = 250;
// However long the list, one opening makes about a screen's worth of items, three times over, and one of each look.
constexpr int MostItemsAnOpening = 40;

// The shipped news, and many more messages of three of their bundles.
std::filesystem::path CrowdedCalendar() {
    std::ifstream shipped(Resources::ShippedFolder().parent_path() / "services/calendar/news.json");
    nlohmann::ordered_json calendar = nlohmann::ordered_json::parse(shipped);
    const char* bundles[] = {"news_welcome", "news_reward", "news_offer"};
    for (int i = 0; i < ExtraMessages; ++i) {
        calendar["entries"].push_back({{"type", "news_message"},
                                       {"id", fmt::format("news_many_{}", i)},
                                       {"bundle", bundles[i % 3]},
                                       {"version", 2},
                                       {"distribution", "fixed"},
                                       {"active", true},
                                       {"requires", {{"saga_level", 1}}},
                                       {"schedule", {{"first_start", "2026-01-01T00:00:00Z"}, {"duration", "3650d"}}}});
    }
    const auto file = std::filesystem::temp_directory_path() / fmt::format("crowded-news-{}.json", ::getpid());
    std::ofstream(file) << calendar.dump(1);
    return file;
}

// Chosen before the game, whose services read it when they start.
struct CrowdedNews {
    CrowdedNews() : calendar(CrowdedCalendar()) { ServicesHost::UseCalendarFile(calendar); }
    ~CrowdedNews() {
        ServicesHost::UseCalendarFile({});
        std::filesystem::remove(calendar);
    }
    std::filesystem::path calendar;
};

class LongNewsList : public testing::Test {
protected:
    PlayerProgress& Progress() { return game.Session().PlayerProgress(); }

    NMManager& Manager() { return game.Session().Managers.Get<NMManager>(); }

    NewsMessagesUI& OpenNews() {
        game.Boot(PastTheFirstLevels());
        game.WaitForState("TownState");
        game.WaitUntil([&] { return Manager().MessagesToShow().size() >= LeastListed; }, "the messages", 600);
        SettleInTown(game);
        TapInTown(game, "newsTab/foldedState");
        game.Wait(1);
        auto* news = Stage::Find<NewsMessagesUI>();
        if (!news || !news->GetNode().IsActiveInHierarchy()) throw std::runtime_error("The News tab did not open");
        return *news;
    }

    static Node& List() { return Stage::Root().ById("newsScroll").Child(0); }
    static ScrollView& Scroll() { return *Stage::Root().ById("newsScroll").Get<ScrollView>(); }

    // The ids of the message items in the list, in its order.
    static std::vector<std::string> Items() {
        std::vector<std::string> ids;
        for (Node* child : List().Children()) {
            if (child->IsActiveSelf() && child->Get<NewsMessageItem>()) ids.push_back(child->Name());
        }
        return ids;
    }

    // From the list's top to the item's, in the view's units.
    static float Top(const Node& item) {
        const Affine toView = Scroll().GetNode().LocalToWorld().Inverse();
        return toView(List().WorldRect()).max.y - toView(item.WorldRect()).max.y;
    }

    CrowdedNews news;
    GameDriver game;
};

TEST_F(LongNewsList, AnOpeningMakesTheItemsNearTheViewAndScrollingMakesTheRestInTheirPlaces) {
    NewsMessagesUI& list = OpenNews();
    const std::vector<std::string> order = Manager().MessagesToShow();
    ASSERT_GE(order.size(), LeastListed);

    // Only the first few, and a frame at rest makes no more.
    EXPECT_LE(list.MessageItemsMade(), MostItemsAnOpening);
    const std::vector<std::string> first = Items();
    ASSERT_FALSE(first.empty());
    EXPECT_THAT(first, testing::ElementsAreArray(order.begin(), order.begin() + first.size()));
    const int made = list.MessageItemsMade();
    game.Wait(0.5f);
    EXPECT_EQ(list.MessageItemsMade(), made);

    // The list is as long from the start as once every item is made, and items made later land where their spacers
    // put them: each keeps its place as the rest come.
    const float length = Scroll().MaxOffset();
    std::map<std::string, float> tops;
    for (float offset = 0; offset <= length + 1; offset += 300) {
        Scroll().SetOffset(std::min(offset, length));
        game.Wait(0.05f);
        for (Node* child : List().Children()) {
            if (!child->IsActiveSelf() || !child->Get<NewsMessageItem>()) continue;
            const auto [at, isNew] = tops.emplace(child->Name(), Top(*child));
            if (!isNew) {
                EXPECT_NEAR(Top(*child), at->second, 0.5f) << child->Name();
            }
        }
    }
    EXPECT_NEAR(Scroll().MaxOffset(), length, 0.5f);
    EXPECT_EQ(Items(), order);
    EXPECT_EQ(tops.size(), order.size());
}

TEST_F(LongNewsList, AMessageFarDownIsScrolledToAndItsButtonTakesItsReward) {
    NewsMessagesUI& list = OpenNews();
    // A reward message in the middle of the list, far below the first screen and far above the end.
    const std::vector<std::string> order = Manager().MessagesToShow();
    const auto middle =
        std::find_if(order.begin() + static_cast<std::ptrdiff_t>(order.size() / 2), order.end(),
                     [&](const std::string& id) { return Manager().GetModel(id)->HasRewardToCollect(); });
    ASSERT_NE(middle, order.end());
    const std::string id = *middle;
    ASSERT_FALSE(list.GetMessageItemById(id));

    list.ScrollToMessage(id);
    game.Wait(0.5f);
    Node* item = list.GetMessageItemById(id);
    ASSERT_TRUE(item);
    const Affine toView = Scroll().GetNode().LocalToWorld().Inverse();
    EXPECT_NEAR(toView(Scroll().GetNode().WorldRect()).max.y - toView(item->WorldRect()).max.y, 20, 1);
    // Scrolled to, it is seen; the messages between the top and it stay without items.
    const auto state = Progress().OffersState.GetActiveOffer<NMStateData>(id);
    EXPECT_TRUE(NMOfferHelper::IsSeen(*state));
    EXPECT_LE(list.MessageItemsMade(), 2 * MostItemsAnOpening);

    game.Tap(id + "/button");
    game.WaitUntil([&] { return state->IsRewardCollected(); }, "the reward", 10);
}

}  // namespace
}  // namespace Kavro
