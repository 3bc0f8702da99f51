// The medal tournament's windows in the whole game: the ladder of medal leagues and the medal beside a won level's
// points.
#include "app/GameTest.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "platform/draw/Image.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Stage.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/medals/TOMLevelDecorations.h"
#include "tournaments/medals/TOMManager.h"
#include "tournaments/medals/TOMWindows.h"
#include "tutorials/tournaments/TournamentTutorials.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/widgets/TutorialWidgets.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class MedalWindows : public GameTest {
protected:
    // A player past the tournaments' first levels, with the medal meet of the moment and its windows out of the way.
    std::shared_ptr<TOMModel> MedalMeet(bool withBoardTutorial = false) {
        game.Boot({.Prepare = [withBoardTutorial](GameSession& session) {
            PlayerProgress& progress = session.PlayerProgress();
            // A tutorial listens from the start of the game, or never.
            progress.TutorialsState.TOMLeaderboardTutorialCompleted = !withBoardTutorial;
            PassTheFirstLevels(progress);
            progress.LeagueMedals = 2;
            progress.OffersState.TOMWelcomeSceneSeen = true;
            progress.OffersState.TOAWelcomeSceneSeen = true;
        }});
        const auto& manager = game.Session().Managers.Get<TOMManager>();
        game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a medal meet", 1900);
        const auto model = manager.AllModels().front();
        for (int i = 0; i < 8; ++i) {
            game.ClearTheWay();
            game.Wait(0.5f);
        }
        return model;
    }

    static std::string_view State(const Node& emblem) {
        const auto* animator = emblem.Get<Animator>();
        return animator ? animator->CurrentClip() : std::string_view();
    }
};

// A new medal meet plays its welcome first and shows its rules after it: the town's queue holds the meet's first step
// all along, until the rules are closed.
TEST_F(MedalWindows, TheMeetsFirstStepLastsThroughItsWelcomeUntilItsRulesClose) {
    game.Boot({.Prepare = [](GameSession& session) {
        PlayerProgress& progress = session.PlayerProgress();
        PassTheFirstLevels(progress);
        progress.OffersState.TOAWelcomeSceneSeen = true;
    }});
    const auto isMeetsStep = [] {
        return dynamic_cast<TOMSpawnedPopupAction*>(TownActionQueueManager::Instance().CurrentAction()) != nullptr;
    };
    for (int tries = 0; tries < 4000 && !isMeetsStep(); ++tries) {
        game.ClearTheWay();
        game.Wait(0.5f);
    }
    ASSERT_TRUE(isMeetsStep()) << game.DescribeScreen();
    ASSERT_TRUE(game.IsOpen("CutsceneUI")) << game.DescribeScreen();

    while (game.IsOpen("CutsceneUI")) {
        EXPECT_TRUE(isMeetsStep()) << game.DescribeScreen();
        if (game.FindControl("CutsceneUI/skipButton")) game.Tap("CutsceneUI/skipButton");
        game.Wait(0.25f);
    }
    game.WaitForWindow("TOMInfoPopup");
    EXPECT_TRUE(isMeetsStep());
    game.ClearTheWay({"CutsceneUI"});
    game.WaitUntil([&] { return !isMeetsStep(); }, "the meet's first step to end");
    EXPECT_FALSE(game.IsOpen("TOMInfoPopup"));
}

TEST_F(MedalWindows, TheLadderNamesTheMedalLeagueAndPlaysTheMedalEmblemsStates) {
    const auto model = MedalMeet();
    TOMLeagueChangePopup& popup = model->GetTOLeagueChangePopup();
    popup.Initialize(model->State->Id, 1, 2, true);
    game.WaitForWindow("TOMLeagueChangePopup");
    const Node& items = *popup.GetNode().FindById("leagueItems");
    // The emblems in league order, by their pictures: the ladder redraws them in another order.
    std::vector<const Node*> leagues(static_cast<std::size_t>(items.ChildCount()));
    for (int i = 0; i < items.ChildCount(); ++i) {
        const Node& item = items.Child(i);
        const std::string& sprite = item.Get<Image>()->GetSprite().Name();
        leagues.at(static_cast<std::size_t>(sprite.back() - '0')) = &item;
    }
    ASSERT_EQ(leagues.size(), 5u);
    EXPECT_EQ(popup.GetNode().FindById("leagueText")->Get<LocalizedText>()->Text(), "Silver ");
    // Before the turn the old league idles and every other one is closed.
    EXPECT_EQ(State(*leagues[1]), "Medal_idle");
    for (int league : {0, 2, 3, 4}) EXPECT_EQ(State(*leagues[static_cast<std::size_t>(league)]), "Medal_Lock");
    // Then the old one steps back and the new one opens.
    game.WaitUntil([&] { return State(*leagues[2]) == "Medal_Open"; }, "the new medal league opening", 5);
    EXPECT_EQ(State(*leagues[1]), "Medal_Previous");
}

TEST_F(MedalWindows, TheWonLevelsMedalComesInWithItsCount) {
    const auto model = MedalMeet();
    TOMCountLevelPopup& popup = model->GetTOCountLevelPopup();
    const TournamentMedalRewards& bronze = model->TypedConfig().MedalWinRewards().at(2);
    ASSERT_EQ(bronze.Id(), TournamentMedalTypes::BronzeMedal);
    popup.Initialize(bronze);
    const Node& medal = *popup.GetNode().FindById("medals");
    EXPECT_FALSE(medal.IsActiveSelf());
    game.WaitUntil([&] { return medal.IsActiveSelf(); }, "the medal coming in", 5);
    EXPECT_EQ(State(medal), "medal_count_3");
}

// A medal new to a level's briefing plays its arrival once the briefing has opened; only gold also slides into the row.
// A medal seen before stands still, and the slot and its tooltip go with the briefing.
TEST_F(MedalWindows, TheBriefingsMedalArrivesOnceAndOnlyGoldSlidesIn) {
    const auto model = MedalMeet();
    model->State->WindowWasOpened = true;
    const std::string building = LevelDriver::AssignLevel(game, 30);
    // As soon as the briefing has its slot, while it is still opening.
    const auto slotOfBriefing = [&] {
        LevelDriver::QueueBriefing(game, building);
        Handle<TOMBriefReward> slot;
        game.WaitUntil(
            [&] {
                const UiBase* briefing = UiManager::GetUI<BriefingUI>();
                const auto slots =
                    briefing ? briefing->GetNode().GetAllInChildren<TOMBriefReward>() : std::vector<TOMBriefReward*>();
                if (!slots.empty()) slot = *slots.front();
                return bool(slot);
            },
            "the briefing's medal", 30);
        return slot;
    };
    const auto medalState = [](const TOMBriefReward& slot) { return State(*slot.GetNode().FindById("medal")); };
    const auto closeBriefing = [&] {
        game.PressKey(Key::Back);
        game.WaitUntil([&] { return !game.IsOpen("BriefingUI"); }, "the briefing closing", 5);
    };

    Handle<TOMBriefReward> gold = slotOfBriefing();
    ASSERT_TRUE(gold);
    const Handle<Node> tooltip = gold->Tooltip().GetNode();
    EXPECT_EQ(gold->GetNode().Size().x, 0);
    game.WaitUntil([&] { return medalState(*gold) == "start_1"; }, "the gold medal's arrival", 3);
    game.Wait(0.5f);
    EXPECT_FLOAT_EQ(gold->GetNode().Size().x, 110);
    closeBriefing();
    EXPECT_FALSE(gold);
    EXPECT_FALSE(tooltip);

    gold = slotOfBriefing();
    ASSERT_TRUE(gold);
    EXPECT_FLOAT_EQ(gold->GetNode().Size().x, 110);
    EXPECT_EQ(medalState(*gold), "idle_1");
    game.Wait(1.5f);
    EXPECT_EQ(medalState(*gold), "idle_1");
    closeBriefing();

    // The third start after silver was seen: bronze stands in the row at once and plays its arrival.
    const LevelInfo& level = *game.Session().PlayerProgress().Buildings.FindBuildingState(building)->Match3LevelInfo();
    LevelAttemptsInfo* attempts = model->TypedState().GetLevelAttemptsInfo(level);
    (attempts ? *attempts : model->TypedState().InitLevelAttemptsInfo(level)).Attempts = 2;
    model->TypedState().SetLastBriefSeenState(level, BriefRewardState::Silver);
    const Handle<TOMBriefReward> bronze = slotOfBriefing();
    ASSERT_TRUE(bronze);
    EXPECT_FLOAT_EQ(bronze->GetNode().Size().x, 110);
    EXPECT_EQ(medalState(*bronze), "idle_3");
    game.WaitUntil([&] { return medalState(*bronze) == "start_3"; }, "the bronze medal's arrival", 3);
}

// The first look at the board explains it in a note that stands at once, and goes at a tap without asking for one.
TEST_F(MedalWindows, TheBoardsNoteStandsAtOnceAndAsksForNoTap) {
    const auto model = MedalMeet(true);
    model->State->WindowWasOpened = true;
    model->JoinTO();
    game.WaitUntil([&] { return model->IsLeaderboardDownloaded(); }, "the medal meet's board", 60);
    model->ShowLeaderboardUI(model->LeaderBoard());
    game.WaitUntil([&] { return game.IsOpen("TutorialTOMLeaderboardUI"); }, "the board's tutorial", 30);

    const auto* note = Stage::Root().GetInChildren<TutorialTOMLeaderboardUI>();
    ASSERT_NE(note, nullptr);
    const auto* message = note->GetNode().GetInChildren<TutorialMessageUI>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetNode().Alpha(), 1);
    EXPECT_FALSE(note->GetNode().ById("tapToContinue").IsActiveSelf());
}

}  // namespace
}  // namespace Kavro
