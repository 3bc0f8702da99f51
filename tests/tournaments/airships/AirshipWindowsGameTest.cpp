// The airship race's windows in the whole game: the board that flies every airship on from where it was last seen,
// the bar of personal rewards, the choice of an airship and the cup of the final place.
#include <fmt/format.h>
#include <array>
#include <chrono>

#include "app/GameTest.h"
#include "core/text/UILocalizedTextData.h"
#include "core/time/TimeHelper.h"
#include "events/SEManager.h"
#include "events/SEModel.h"
#include "events/map/SECore.h"
#include "events/map/SELoader.h"
#include "platform/controls/ScrollView.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/input/Input.h"
#include "platform/network/Http.h"
#include "platform/scene/Stage.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/TOWindows.h"
#include "tournaments/airships/TOAManager.h"
#include "tournaments/airships/TOAStateData.h"
#include "tournaments/airships/TOAWindows.h"
#include "town/screen/TownMainUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/widgets/Tooltips.h"
#include "ui/widgets/TutorialWidgets.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using Marker = TOALeaderboardProgressReward::VisualState;

class AirshipWindows : public GameTest {
protected:
    // A player past the tournaments' first levels who has seen the race's welcome, with the race of the moment.
    std::shared_ptr<TOAModel> SkyRace() {
        game.Boot({.Prepare = [](GameSession& session) {
            PlayerProgress& progress = session.PlayerProgress();
            PassTheFirstLevels(progress);
            progress.LeagueAirships = 1;
            progress.OffersState.TOAWelcomeSceneSeen = true;
            progress.OffersState.TOAInitialInfoSeen = true;
            progress.TutorialsState.TOAMatch3TutorialCompleted = true;
        }});
        const auto& manager = game.Session().Managers.Get<TOAManager>();
        game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a sky race", 1900);
        const auto model = manager.AllModels().front();
        model->TypedState().IsWelcomeScreenSeen = true;
        for (int i = 0; i < 8; ++i) {
            game.ClearTheWay();
            game.Wait(0.5f);
        }
        return model;
    }

    // Flying the Bluebell with its board in; the player has `score` and last saw `seen`.
    std::shared_ptr<TOAModel> JoinedSkyRace(int seen, int score) {
        const auto model = SkyRace();
        model->JoinTO(1, "Bluebell", false);
        game.WaitUntil([&] { return model->IsLeaderboardDownloaded(); }, "the sky race's board", 60);
        game.ClearTheWay();
        TOAStateData& state = model->TypedState();
        state.SeenScore = seen;
        state.Score = score;
        model->UpdatePlacesLocally(false);
        model->BuildVisualLeaderboard();
        return model;
    }

    TOALeaderboardPopup& OpenBoard(TOAModel& model) {
        model.ShowLeaderboardUI(model.LeaderBoard());
        game.WaitForWindow("TOALeaderboardPopup");
        return model.GetLeaderboardPopup();
    }

    // A player new to the races, with the race's welcome playing in its step of the town's queue.
    void AtTheRacesWelcome() {
        game.Boot({.Prepare = [](GameSession& session) {
            PassTheFirstLevels(session.PlayerProgress());
            session.PlayerProgress().LeagueAirships = 1;
        }});
        game.WaitClearing(IsRaceStep, "the race's step", 1900);
        game.WaitForWindow("CutsceneUI");
    }

    // Skips the welcome, which only the choice follows, and leaves the choice open; the race's step lasts all along.
    void SkipTheWelcomeToTheChoice() {
        while (!game.IsOpen("TOAAirshipChoosePopup")) {
            EXPECT_TRUE(IsRaceStep()) << game.DescribeScreen();
            if (game.FindControl("CutsceneUI/skipButton")) game.Tap("CutsceneUI/skipButton");
            game.Wait(0.25f);
            ASSERT_TRUE(game.IsOpen("TOAAirshipChoosePopup") || game.IsOpen("CutsceneUI")) << game.DescribeScreen();
        }
        game.Wait(1);
        EXPECT_TRUE(IsRaceStep());
    }

    static bool IsRaceStep() {
        return dynamic_cast<TOASpawnedPopupAction*>(TownActionQueueManager::Instance().CurrentAction()) != nullptr;
    }

    static std::vector<Marker> Markers(const TOALeaderboardPopup& popup) {
        std::vector<Marker> states;
        for (const auto* marker : popup.ProgressBar().GetNode().GetAllInChildren<TOALeaderboardProgressReward>())
            if (marker->GetNode().IsActiveSelf()) states.push_back(marker->State());
        return states;
    }
};

TEST_F(AirshipWindows, TheBoardFliesFromTheSeenScoresRemembersThemAndStandsStillNextTime) {
    const auto model = JoinedSkyRace(20, 70);
    TOAStateData& state = model->TypedState();
    TOALeaderboardPopup& popup = OpenBoard(*model);
    // The board is titled by the league that the race is flown in.
    EXPECT_EQ(popup.GetNode().ById("title").Require<Label>().Text(),
              Localization::GetText(TextId::GetTOALeagueTitle(state.LeagueStartedWith)) + " " +
                  Localization::GetText(TextId::GetTOLeagueKey()));
    const auto own = std::ranges::find_if(popup.Renderers(), [](const auto& lane) { return lane->Data()->IsPlayer; });
    ASSERT_NE(own, popup.Renderers().end());
    EXPECT_EQ((*own)->VisualScore, 20);
    // Every opponent has a look of its own, kept in the record.
    for (const auto& lane : popup.Renderers()) {
        if (lane->Data()->IsPlayer) continue;
        EXPECT_GE(state.GetAirshipInd(lane->Data()->InternalId), 0);
    }

    // The airship flies on and picks up the first present (40) on its way; the present's window opens.
    game.WaitUntil([&] { return game.IsOpen("TOAPersonalRewardUI"); }, "the first present", 20);
    EXPECT_EQ((*own)->VisualScore, 70);
    EXPECT_EQ(state.SeenScore, 70);
    for (const auto& lane : popup.Renderers()) {
        if (lane->Data()->IsPlayer) continue;
        EXPECT_EQ(state.GetOpponentSeenScore(lane->Data()->InternalId), lane->Score()) << lane->Data()->Name;
    }
    EXPECT_EQ(Markers(popup)[0], Marker::Gained);

    std::map<std::string, int> looks;
    for (const auto& lane : popup.Renderers())
        looks[lane->Data()->InternalId] = state.GetAirshipInd(lane->Data()->InternalId);
    // The present is opened before it can be closed; its tap then ends it.
    game.Wait(TOAPersonalRewardUI::OPEN_ANIM_DURATION + 0.5f);
    game.Tap("TOAPersonalRewardUI/veil");
    game.WaitUntil([&] { return !game.IsOpen("TOAPersonalRewardUI"); }, "the present taken", 20);
    EXPECT_TRUE(state.IsPersonalRewardTaken(1));
    popup.CloseWithTween();
    game.WaitUntil([&] { return !game.IsOpen("TOALeaderboardPopup"); }, "the board closed", 20);

    // Nothing has changed since: no lane moves, and the same airships fly.
    TOALeaderboardPopup& again = OpenBoard(*model);
    game.Wait(1.5f);
    for (const auto& lane : again.Renderers()) {
        const int seen =
            lane->Data()->IsPlayer ? state.SeenScore : state.GetOpponentSeenScore(lane->Data()->InternalId);
        EXPECT_EQ(lane->VisualScore, seen) << lane->Data()->Name;
        EXPECT_EQ(state.GetAirshipInd(lane->Data()->InternalId), looks[lane->Data()->InternalId]);
    }
    EXPECT_TRUE(again.GetNode().IsInteractable());
}

// A present pays its rubies as its box opens, before its tap: the top bar keeps out of sight while the present is open,
// so that it never counts them before the player has taken them.
TEST_F(AirshipWindows, TheTopBarShowsAPresentsRubiesOnlyOnceThePresentIsTaken) {
    const auto model = JoinedSkyRace(20, 70);
    const TownMainUI& hud = *UiManager::GetUI<TownMainUI>();
    const Node& top = hud.GetNode().ById("topPanel");
    const Label& count = hud.GetNode().ById("rubyCount").Require<Label>();
    const std::string before = count.Text();
    const int rubies = game.Session().PlayerProgress().Items.GetItemCount("ruby");
    OpenBoard(*model);
    EXPECT_EQ(top.Alpha(), 1);
    game.WaitUntil([&] { return game.IsOpen("TOAPersonalRewardUI"); }, "the first present", 20);
    for (float waited = 0; waited < TOAPersonalRewardUI::OPEN_ANIM_DURATION + 1; waited += 1.0f / 60) {
        game.Wait(1.0f / 60);
        if (count.Text() != before) {
            EXPECT_LT(top.Alpha(), 0.05f) << count.Text();
        }
    }
    ASSERT_GT(game.Session().PlayerProgress().Items.GetItemCount("ruby"), rubies);
    game.Tap("TOAPersonalRewardUI/veil");
    game.WaitUntil([&] { return !game.IsOpen("TOAPersonalRewardUI"); }, "the present taken", 20);
    game.Wait(1);
    EXPECT_EQ(count.Text(), std::to_string(game.Session().PlayerProgress().Items.GetItemCount("ruby")));
    EXPECT_EQ(top.Alpha(), 1);
}

// The board, scrolled away by hand, comes back to the player's lane and airship at the key F, and at no other letter.
TEST_F(AirshipWindows, TheKeyFScrollsTheBoardBackToThePlayer) {
    const auto model = JoinedSkyRace(10, 10);
    TOALeaderboardPopup& popup = OpenBoard(*model);
    game.Wait(1.5f);
    const std::vector<ScrollView*> views = popup.GetNode().GetAllInChildren<ScrollView>();
    const auto offsets = [&] {
        std::vector<float> all;
        for (const ScrollView* view : views) all.push_back(view->Offset());
        return all;
    };
    const std::vector<float> atPlayer = offsets();

    for (ScrollView* view : views) view->SetOffset(view->Offset() > 0 ? 0 : view->MaxOffset());
    const std::vector<float> away = offsets();
    ASSERT_NE(away, atPlayer) << "the board has room to scroll away from the player";
    game.PressKey(Key::G);
    EXPECT_EQ(offsets(), away);
    game.PressKey(Key::F);
    EXPECT_EQ(offsets(), atPlayer);
}

// An airship ahead beyond the view keeps its score at the view's right edge; one in view reads its score beside it.
TEST_F(AirshipWindows, TheScoresOfAirshipsAheadStandAtTheViewsEdge) {
    const auto model = JoinedSkyRace(10, 10);
    // One opponent has flown far ahead.
    for (const auto& row : *model->LeaderBoard()->Leaderboard) {
        if (row->IsPlayer) continue;
        row->Score = 400;
        break;
    }
    TOALeaderboardPopup& popup = OpenBoard(*model);
    game.Wait(TOALeaderboardPopup::FLY_MAX_DURATION + 2);
    const Rect view = popup.GetNode().ById("lanesScroller").WorldRect();
    int ahead = 0;
    for (const auto& lane : popup.Renderers()) {
        SCOPED_TRACE(lane->Data()->Name);
        const Node& left = lane->GetNode().ById("scoreLeft");
        const Node& right = lane->GetNode().ById("scoreRight");
        if (lane->Airship().WorldRect().min.x < view.max.x) {
            // Beside the airship, on whichever side there is room for it.
            EXPECT_NE(left.IsActiveSelf(), right.IsActiveSelf());
            continue;
        }
        ++ahead;
        ASSERT_TRUE(left.IsActiveSelf());
        EXPECT_FALSE(right.IsActiveSelf());
        const Rect label = left.WorldRect();
        EXPECT_LE(label.max.x, view.max.x + 0.5f);
        EXPECT_GT(label.min.x, view.min.x);
    }
    EXPECT_GT(ahead, 0) << "the leaders fly beyond the view";
}

// The introduction over the board: the pilot tells of the race, then of the presents, with the board's bar of them
// lifted over the introduction's veil; once closed, the bar goes back under and the board's Play lights up.
TEST_F(AirshipWindows, TheIntroductionShowsTheBoardsPresentsOverItsVeil) {
    const auto model = JoinedSkyRace(30, 30);
    TOALeaderboardPopup& board = OpenBoard(*model);
    game.Wait(1.5f);
    bool closed = false;
    const auto bubble = [](std::string_view step) -> const Node* {
        const Node* container = Stage::Root().FindById(step);
        return container && container->ChildCount() > 0 ? &container->Child(0) : nullptr;
    };
    model->ShowInitialInfoPopup([&] { closed = true; });
    // The pilot's bubble comes in as every speech bubble does: from the left, fading in.
    const Node* entering = bubble("step1Message");
    ASSERT_TRUE(entering);
    const float enteringX = entering->Position().x;
    EXPECT_EQ(entering->Alpha(), 0);
    game.WaitForWindow("TOAInitialInfoPopup");
    game.Wait(1);
    const Node* first = bubble("step1Message");
    ASSERT_TRUE(first);
    EXPECT_LT(enteringX, first->Position().x);
    EXPECT_EQ(first->Alpha(), 1);
    EXPECT_EQ(first->ById("character").Require<Image>().GetSprite().Name(), "characters/airship_bust");
    const Node& bar = board.ProgressBar().GetNode();
    EXPECT_FALSE(bar.SortingOrder());

    game.Tap("TOAInitialInfoPopup/veil");
    ASSERT_TRUE(bubble("step2Message"));
    auto* intro = UiManager::GetUI<TOAInitialInfoPopup>();
    ASSERT_TRUE(intro && bar.SortingOrder());
    EXPECT_GT(*bar.SortingOrder(), intro->GetNode().SortingOrder().value_or(10));

    game.Tap("TOAInitialInfoPopup/veil");
    game.WaitUntil([&] { return !game.IsOpen("TOAInitialInfoPopup"); }, "the introduction closed", 10);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(bar.SortingOrder());
    EXPECT_TRUE(board.PlayButtonHighlight().IsActiveSelf());
}

TEST_F(AirshipWindows, TheBarMarksEachPresentByTheSeenScoreAndEndsWhenAllAreTaken) {
    const auto model = JoinedSkyRace(40, 40);
    TOAStateData& state = model->TypedState();
    // The second present is taken already; the first is reached exactly at its threshold, and its window opens at
    // once, since the airship has nowhere to fly; the third is not reached.
    state.GainedPersonalRewards = std::vector<int>{2};
    TOALeaderboardPopup& popup = OpenBoard(*model);
    game.WaitUntil([&] { return game.IsOpen("TOAPersonalRewardUI"); }, "the first present", 10);
    EXPECT_EQ(Markers(popup), (std::vector{Marker::Gained, Marker::Gained, Marker::NotGained}));
    EXPECT_FALSE(popup.ProgressBar().GetNode().FindById("finalProgress")->IsActiveSelf());
    game.Wait(TOAPersonalRewardUI::OPEN_ANIM_DURATION + 0.5f);
    game.Tap("TOAPersonalRewardUI/veil");
    game.WaitUntil([&] { return !game.IsOpen("TOAPersonalRewardUI"); }, "the present taken", 20);

    // Once every present is taken, the bar gives way to its final state at once.
    popup.CloseWithTween();
    game.WaitUntil([&] { return !game.IsOpen("TOALeaderboardPopup"); }, "the board closed", 20);
    state.GainedPersonalRewards = std::vector<int>{1, 2, 3};
    state.Score = state.SeenScore = 260;
    TOALeaderboardPopup& done = OpenBoard(*model);
    game.Wait(0.5f);
    EXPECT_EQ(Markers(done), (std::vector{Marker::Gained, Marker::Gained, Marker::Gained}));
    EXPECT_TRUE(done.ProgressBar().GetNode().FindById("finalProgress")->IsActiveSelf());
    EXPECT_FALSE(done.ProgressBar().GetNode().FindById("bar")->IsActiveSelf());
}

// Left alone with nothing chosen, the choice points the tutorials' bobbing arrow at the top airship of the first
// column.
TEST_F(AirshipWindows, TheChoicePointsAtTheFirstAirshipWhenNothingIsChosen) {
    const auto model = SkyRace();
    model->ShowAirshipChoosePopup();
    game.WaitForWindow("TOAAirshipChoosePopup");
    auto* choice = UiManager::GetUI<TOAAirshipChoosePopup>();
    ASSERT_TRUE(choice && !choice->Items().empty());
    const auto shownArrow = []() -> const TutorialArrowUI* {
        for (const TutorialArrowUI* arrow : Stage::Root().GetAllInChildren<TutorialArrowUI>())
            if (arrow->GetNode().IsActiveInHierarchy()) return arrow;
        return nullptr;
    };
    game.Wait(TOAAirshipChoosePopup::ArrowDelay - 1);
    EXPECT_FALSE(shownArrow());
    game.Wait(1.5f);
    const TutorialArrowUI* arrow = shownArrow();
    ASSERT_TRUE(arrow) << game.DescribeScreen();
    EXPECT_EQ(arrow->Target(), &choice->Items().front()->GetArrowRoot());
    const Node& picture = *arrow->GetNode().FindById("picture");
    const float y = picture.Position().y;
    game.Wait(0.5f);
    EXPECT_NE(picture.Position().y, y);
}

// The arrow bobs in a room of its own above the airships: through its whole bob it covers none of the choice's words,
// on a screen held upright or sideways.
TEST_F(AirshipWindows, TheChoicesArrowCoversNoneOfItsWords) {
    const auto model = SkyRace();
    model->ShowAirshipChoosePopup();
    game.WaitForWindow("TOAAirshipChoosePopup");
    game.Wait(TOAAirshipChoosePopup::ArrowDelay + 0.5f);
    const Node& popup = UiManager::GetUI<TOAAirshipChoosePopup>()->GetNode();
    const TutorialArrowUI* arrow = popup.GetInChildren<TutorialArrowUI>();
    ASSERT_TRUE(arrow && arrow->GetNode().IsActiveInHierarchy()) << game.DescribeScreen();
    const Node& picture = *arrow->GetNode().FindById("picture");

    for (const auto& [width, height] : {std::pair{640, 960}, std::pair{800, 1280}, std::pair{1366, 768}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        game.Resize(width, height);
        game.Wait(0.5f);
        // A second of bobbing goes from one end to the other.
        for (int moment = 0; moment < 12; ++moment, game.Wait(0.1f)) {
            for (const char* words : {"timerText", "instruction", "description"}) {
                EXPECT_FALSE(ScreenRect(picture).Overlaps(ScreenRect(popup.ById(words))))
                    << "the arrow covers " << words << " at moment " << moment;
            }
        }
    }
}

// The race's welcome comes before its choice of airship, and the town's next window waits for the choice, so that
// none opens over the welcome or over the choice.
// A race never joined whose time is up stays while its choice is open; its icon's time left stops at 00:00:00.
TEST_F(AirshipWindows, TheIconOfAnUnjoinedRaceWhoseTimeIsUpStopsAtZero) {
    const auto model = SkyRace();
    model->ShowAirshipChoosePopup();
    game.WaitForWindow("TOAAirshipChoosePopup");
    model->TypedState().EarlyCompletionExpireTime = TimeHelper::NowTotalSeconds() - 5;
    game.Wait(1.5f);
    ASSERT_EQ(game.Session().Managers.Get<TOAManager>().GetModel(model->State->Id), model);
    ASSERT_EQ(model->GetTOFlowState(), TOProgressState::INIT);
    ASSERT_TRUE(model->IsResultsPeriod());
    std::vector<std::string> texts;
    for (const IconSlotTOA* icon : Stage::Root().GetAllInChildren<IconSlotTOA>()) {
        for (const Label* label : icon->GetNode().GetAllInChildren<Label>())
            if (label->GetNode().Id() == "label") texts.push_back(label->Text());
    }
    EXPECT_THAT(texts, testing::ElementsAre(testing::EndsWith("00:00:00")));
}

TEST_F(AirshipWindows, TheRacesStepLastsFromItsWelcomeToTheChoice) {
    AtTheRacesWelcome();
    SkipTheWelcomeToTheChoice();
    game.Tap("TOAAirshipChoosePopup/closeButton");
    game.WaitUntil([&] { return !IsRaceStep(); }, "the race's step to end");
}

// A player taken onto an event's map while the race's welcome plays: the welcome plays on over the map and the choice
// follows it there, the map's own windows wait for the choice, and once it is closed they come and go and the map's
// next level takes a tap.
TEST_F(AirshipWindows, AMapEnteredDuringTheWelcomeWaitsForTheChoiceAndStaysPlayable) {
    AtTheRacesWelcome();
    std::shared_ptr<SEModel> fair;
    for (const auto& model : game.Session().Managers.Get<SEManager>().AllModels())
        if (model->BundleId() == "se_harvest") fair = std::dynamic_pointer_cast<SEModel>(model);
    ASSERT_NE(fair, nullptr);
    game.Session().FSM.SetState(std::make_shared<ToSELoaderState>(game.Session(), fair->OfferId(), SENoLevel, SENoLevel,
                                                                  SECoreInitialAction::None));
    game.WaitForState("SEGameState");

    SkipTheWelcomeToTheChoice();
    game.Tap("TOAAirshipChoosePopup/closeButton");
    TownActionQueueManager& queue = TownActionQueueManager::Instance();
    for (int tries = 0; tries < 200 && !queue.IsIdle(); ++tries)
        if (!AnswerWhatOpened(game)) game.Wait(0.25f);
    ASSERT_TRUE(queue.IsIdle()) << game.DescribeScreen();
    game.Tap("level1");
    game.WaitForWindow("SEBriefingUI");
}

// A race that ends while its welcome plays has no airship to offer: its step ends with the welcome, and the town's
// queue goes on.
TEST_F(AirshipWindows, ARaceThatEndsDuringItsWelcomeLetsTheTownGoOn) {
    AtTheRacesWelcome();
    const auto& manager = game.Session().Managers.Get<TOAManager>();
    const std::string race = manager.AllModels().front()->State->Id;
    game.Skip(std::chrono::hours(24 * 5));
    game.WaitUntil([&] { return !manager.GetModel(race); }, "the race to end");
    EXPECT_TRUE(IsRaceStep());

    while (game.IsOpen("CutsceneUI")) {
        if (game.FindControl("CutsceneUI/skipButton")) game.Tap("CutsceneUI/skipButton");
        game.Wait(0.25f);
    }
    game.Wait(0.5f);
    EXPECT_FALSE(IsRaceStep()) << game.DescribeScreen();
    EXPECT_FALSE(game.IsOpen("TOAAirshipChoosePopup"));
    game.WaitClearing([] { return TownActionQueueManager::Instance().IsIdle(); }, "the town's queue to go on", 120);
}

// A race that left while the player was in a level has no board to show when its results step runs back in the town:
// the message that the board is loading stands in its place, and the step lasts until the message is closed.
TEST_F(AirshipWindows, TheResultsStepWaitsForTheMessageInPlaceOfTheBoard) {
    const auto model = JoinedSkyRace(10, 30);
    const std::string race = model->State->Id;
    const auto& manager = game.Session().Managers.Get<TOAManager>();
    const auto isResultsStep = [] {
        return dynamic_cast<TOAResultPopupAction*>(TownActionQueueManager::Instance().CurrentAction()) != nullptr;
    };
    LevelDriver::StartLevel(game, Progress().Match3Levels.NextLevelId);
    game.Skip(std::chrono::seconds(model->ResultStateStartTimestamp() - TimeHelper::NowTotalSeconds() + 1));

    // Back in the town the win's own windows come first, and the race ends behind them.
    LevelDriver::WinAtOnce(game);
    game.WaitForWindow("SagaWinUI");
    game.Tap("SagaWinUI/okButton");
    game.WaitForState("TownState");
    game.WaitUntil([] { return TownActionQueueManager::Instance().HasAction<TOAResultPopupAction>(); },
                   "the race's results step", 60);
    ASSERT_FALSE(isResultsStep()) << game.DescribeScreen();
    game.Skip(std::chrono::hours(24 * 10));
    game.WaitUntil([&] { return !manager.GetModel(race); }, "the race to leave", 60);

    for (int tries = 0; tries < 400 && !isResultsStep(); ++tries) {
        game.ClearTheWay();
        game.Wait(0.25f);
    }
    ASSERT_TRUE(isResultsStep()) << game.DescribeScreen();
    game.WaitForWindow("CommonMessageUI");
    game.Wait(1);
    EXPECT_TRUE(isResultsStep()) << game.DescribeScreen();
    game.Tap("CommonMessageUI/closeButton");
    game.WaitUntil([&] { return !isResultsStep(); }, "the results step to end");
}

TEST_F(AirshipWindows, TheChoiceReadsColumnByColumnAndWaitsForAPick) {
    const auto model = SkyRace();
    model->ShowAirshipChoosePopup();
    game.WaitForWindow("TOAAirshipChoosePopup");
    TOAAirshipChoosePopup& popup = model->GetAirshipChoosePopup();
    game.Wait(0.5f);

    // Without the gold pass's airship, the six regular ones, the even ones on the top row.
    std::vector<std::string> order;
    for (const auto& item : popup.Items()) order.push_back(item->NameKey());
    EXPECT_EQ(order, (std::vector<std::string>{"Ember", "Sprout", "Plum", "Bluebell", "Marigold", "Tide"}));
    EXPECT_EQ(popup.GetNode().FindById("arrowLeft")->Alpha(), 0.0f);

    EXPECT_FALSE(popup.GetNode().FindById("chooseButton")->IsActiveSelf());
    // Until then the button shows greyed, with its word.
    const Node* grey = popup.GetNode().FindById("grayButton");
    EXPECT_TRUE(grey->IsActiveSelf());
    EXPECT_EQ(grey->GetInChildren<Label>()->Text(), "Fly!");
    game.Tap("TOAAirshipChoosePopup/airship_2/button");
    game.Tap("TOAAirshipChoosePopup/airship_2/button");
    EXPECT_TRUE(popup.GetNode().FindById("chooseButton")->IsActiveSelf());
    EXPECT_TRUE(popup.Items()[1]->GetNode().FindById("checkMark")->IsActiveSelf());

    game.Tap("TOAAirshipChoosePopup/chooseButton");
    game.WaitForWindow("TOALeaderboardPopup");
    EXPECT_EQ(model->TypedState().SelectedAirshipNameKey, "Sprout");

    // The board opens before the server has answered, with the player alone, and stays so while it is open; opened
    // again, it shows the rivals, each once.
    TOALeaderboardPopup& board = model->GetLeaderboardPopup();
    ASSERT_EQ(board.Renderers().size(), 1u);
    game.WaitUntil([&] { return model->IsLeaderboardDownloaded(); }, "the sky race's board", 30);
    game.Wait(1);
    EXPECT_EQ(board.Renderers().size(), 1u) << "the board that stood in was replaced while open";
    board.CloseWithTween();
    game.WaitUntil([&] { return !game.IsOpen("TOALeaderboardPopup"); }, "the board closed", 20);
    const TOALeaderboardPopup& again = OpenBoard(*model);
    game.Wait(1);
    EXPECT_EQ(again.Renderers().size(), model->LeaderBoard()->Leaderboard->size());
    EXPECT_EQ(again.GetNode().FindById("usersRoot")->ChildCount(), static_cast<int>(again.Renderers().size()));
}

// A board closed while its airships fly still records what they were flying to, so that the next opening does not fly
// them again.
TEST_F(AirshipWindows, ABoardClosedWhileTheAirshipsFlyStillRecordsTheirScores) {
    const auto model = JoinedSkyRace(20, 30);
    TOAStateData& state = model->TypedState();
    TOALeaderboardPopup& popup = OpenBoard(*model);
    game.Wait(0.5f);
    popup.CloseWithTween();
    game.WaitUntil([&] { return !game.IsOpen("TOALeaderboardPopup"); }, "the board closed", 20);
    EXPECT_EQ(state.SeenScore, 20) << "recorded before the flight was over";
    game.Wait(TOALeaderboardPopup::FLY_MAX_DURATION + 1.5f);
    EXPECT_EQ(state.SeenScore, 30);
    for (const auto& row : *model->LeaderBoard()->Leaderboard) {
        if (row->IsPlayer) continue;
        EXPECT_EQ(state.GetOpponentSeenScore(row->InternalId), row->Score) << row->Name;
    }
    EXPECT_FALSE(game.IsOpen("TOAPersonalRewardUI")) << "the closed board's presents followed it";
}

// A race that ends while the player's airship flies on its open board ends the flight with it: the board takes the
// player's touches again, and the back key closes it.
TEST_F(AirshipWindows, ABoardWhoseRaceEndsDuringTheFlightTakesInputAgain) {
    const auto model = JoinedSkyRace(20, 30);
    const std::string race = model->State->Id;
    const auto& manager = game.Session().Managers.Get<TOAManager>();
    TOALeaderboardPopup& popup = OpenBoard(*model);
    game.Wait(1.5f);
    ASSERT_FALSE(popup.GetNode().IsInteractable()) << "the own airship flies";
    game.Skip(std::chrono::hours(24 * 10));
    game.WaitUntil([&] { return !manager.GetModel(race); }, "the race to end", 60);
    game.Wait(TOALeaderboardPopup::FLY_MAX_DURATION + 1.5f);

    ASSERT_TRUE(game.IsOpen("TOALeaderboardPopup")) << game.DescribeScreen();
    EXPECT_TRUE(popup.GetNode().IsInteractable()) << game.DescribeScreen();
    game.PressKey(Key::Back);
    game.WaitUntil([&] { return !game.IsOpen("TOALeaderboardPopup"); }, "the board closed", 20);
}

// The race's scale starts at no score: the player's own airship starts from its seen score along it, however far the
// rivals have come since they were last seen.
TEST_F(AirshipWindows, TheRaceStartsAtNoScoreWhereverThePlayerWasLastSeen) {
    const auto model = JoinedSkyRace(20, 30);
    TOAStateData& state = model->TypedState();
    for (const auto& row : *model->LeaderBoard()->Leaderboard) {
        if (row->IsPlayer) continue;
        row->Score = std::max(row->Score, 25);
        state.SetOpponentSeenScore(row->InternalId, row->Score);
    }
    TOALeaderboardPopup& popup = OpenBoard(*model);
    const auto own = std::ranges::find_if(popup.Renderers(), [](const auto& lane) { return lane->Data()->IsPlayer; });
    ASSERT_NE(own, popup.Renderers().end());
    ASSERT_EQ((*own)->VisualScore, 20);
    for (const auto& lane : popup.Renderers()) {
        // Every airship stands as far along as its score, from the same start.
        const float x = lane->Airship().Position().x, perScore = (*own)->Airship().Position().x / 20;
        EXPECT_NEAR(x, perScore * static_cast<float>(lane->VisualScore), 0.5f) << lane->Data()->Name;
    }
    EXPECT_GT((*own)->Airship().Position().x, 0);
}

// A lane's prize opens from the lane itself; the players' column beside the lanes opens nothing.
TEST_F(AirshipWindows, ALanesPrizeOpensFromTheLaneAndNotFromItsPlayer) {
    const auto model = JoinedSkyRace(30, 30);
    TOALeaderboardPopup& popup = OpenBoard(*model);
    game.Wait(TOALeaderboardPopup::FLY_MAX_DURATION + 2);
    // Up to the leaders, whose places win prizes.
    popup.GetNode().ById("scroller").Require<ScrollView>().SetOffset(0);
    game.Wait(0.2f);
    const Rect board = ScreenRect(popup.GetNode().ById("scroller"));
    const Rect lanes = ScreenRect(popup.GetNode().ById("lanesScroller"));
    const auto prized = std::ranges::find_if(popup.Renderers(), [&](const auto& lane) {
        const Rect user = ScreenRect(lane->UserWrapper());
        return lane->UserWrapper().ById("prizeGlow").IsActiveSelf() && user.min.y >= board.min.y &&
               user.max.y <= board.max.y;
    });
    ASSERT_NE(prized, popup.Renderers().end()) << "a lane with a prize in view";
    const auto tooltipShown = [&] {
        return std::ranges::any_of(std::array{"placeTooltip", "placeTooltipTitled"}, [&](const char* id) {
            return popup.GetNode().ById(id).GetInChildren<TooltipWithRewardsUI>()->IsShown();
        });
    };

    game.Tap(ScreenRect((*prized)->UserWrapper().ById("prizes")).Center());
    game.Wait(0.3f);
    EXPECT_FALSE(tooltipShown()) << "the player's part of the lane opened the prize";
    const Rect lane = ScreenRect((*prized)->GetNode());
    game.Tap(Vec2(lanes.min.x + 20, lane.Center().y));
    game.Wait(0.3f);
    EXPECT_TRUE(tooltipShown());
}

// Present i hangs for personal reward i: a taken reward leaves its own present hidden, not the last.
TEST_F(AirshipWindows, EachPresentHangsForItsOwnReward) {
    const auto model = JoinedSkyRace(0, 0);
    model->TypedState().SetPersonalRewardTaken(1);
    TOALeaderboardPopup& popup = OpenBoard(*model);
    game.Wait(0.5f);
    const Node& balloons = popup.GetNode().ById("ownRenderer").ById("balloons");
    const auto& steps = model->TypedConfig().ScoreRewards();
    ASSERT_GE(balloons.ChildCount(), 2);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_FALSE(balloons.Child(0).IsActiveSelf());
    for (int i = 1; i < std::min(balloons.ChildCount(), static_cast<int>(steps.size())); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(balloons.Child(i).IsActiveSelf());
        EXPECT_EQ(balloons.Child(i).Require<TOALeaderboardPresentBalloon>().RewardId(), steps[i].Id());
    }
}

TEST_F(AirshipWindows, TheCupOfAPlaceWithoutOneOfItsOwnIsTheLast) {
    const auto model = JoinedSkyRace(0, 0);
    TOARewardUI& window = model->GetTounamentRewardUi();
    bool paid = false, closed = false;
    window.InitializeAsResultReward(
        model->State->Id, [&] { paid = true; }, [&] { closed = true; });
    auto& cups = *window.GetNode().GetInChildren<TOARewardCupsPanel>();
    const auto shown = [&] {
        std::vector<std::string> ids;
        for (int i = 0; i < cups.GetNode().FindById("cups")->ChildCount(); ++i) {
            const Node& cup = cups.GetNode().FindById("cups")->Child(i);
            if (cup.IsActiveSelf()) ids.push_back(cup.Id());
        }
        return ids;
    };
    game.WaitUntil([&] { return paid; }, "the reward paid as the cup rises", 10);
    // The cup's reward is paid before its tap: the top bar, which would count it at once, is out of sight meanwhile.
    const Node& top = UiManager::GetUI<TownMainUI>()->GetNode().ById("topPanel");
    EXPECT_LT(top.Alpha(), 0.05f);

    const std::pair<TournamentRewardTypes, const char*> cases[] = {{TournamentRewardTypes::Silver, "cup_Silver"},
                                                                   {TournamentRewardTypes::Wood, "cup_Wood"},
                                                                   {TournamentRewardTypes::Booby, "cup_Wood"}};
    for (const auto& [kind, cup] : cases) {
        cups.Initialize(kind);
        EXPECT_EQ(shown(), std::vector<std::string>{cup}) << EnumName(kind);
    }

    // A tap before the cup has risen does nothing; after it, the window closes and what waits on it goes on.
    game.Tap("TOARewardUI/veil");
    EXPECT_TRUE(game.IsOpen("TOARewardUI"));
    game.Wait(TOARewardCupsPanel::APPEAR_ANIM_DURATION);
    game.Tap("TOARewardUI/veil");
    game.WaitUntil([&] { return closed; }, "the cup's window closed", 10);
    EXPECT_FALSE(game.IsOpen("TOARewardUI"));
    game.Wait(1);
    EXPECT_EQ(top.Alpha(), 1);
}

// Just short of the first present, the player's count in the bar stands clear of the presents and their counts.
TEST_F(AirshipWindows, ThePlayersCountInTheBarStandsClearOfThePresents) {
    const auto model = JoinedSkyRace(37, 37);
    TOALeaderboardPopup& popup = OpenBoard(*model);
    game.Wait(1.5f);
    const Node& bar = popup.ProgressBar().GetNode();
    const Rect count = bar.ById("scoreLabel").WorldRect();
    int markers = 0;
    for (const auto* marker : bar.GetAllInChildren<TOALeaderboardProgressReward>()) {
        if (!marker->GetNode().IsActiveSelf()) continue;
        ++markers;
        for (const char* part : {"score", "active", "present", "gained"}) {
            const Node& node = marker->GetNode().ById(part);
            if (!node.IsActiveInHierarchy()) continue;
            EXPECT_FALSE(count.Overlaps(node.WorldRect())) << part;
        }
    }
    EXPECT_GT(markers, 0);
}

// The place a lane shows: its medal, else its number, else none (0).
int ShownPlace(TOALeaderBoardRenderer& lane) {
    const Node& user = lane.UserWrapper();
    const Node& medals = user.ById("positions");
    for (int i = 0; i < medals.ChildCount(); ++i)
        if (medals.Child(i).IsActiveSelf()) return i + 1;
    const Node& number = user.ById("position");
    return number.IsActiveSelf() ? std::stoi(number.Require<Label>().Text()) : 0;
}

// A lane without points shows no place, the player's as any other; once the player has flown, its lane shows its
// place like the rest.
TEST_F(AirshipWindows, ALaneShowsItsPlaceOnceItHasPoints) {
    const auto model = JoinedSkyRace(0, 0);
    const auto look = [&](bool playerFlown) {
        TOALeaderboardPopup& popup = OpenBoard(*model);
        game.Wait(1.5f);
        int placed = 0;
        for (const auto& lane : popup.Renderers()) {
            SCOPED_TRACE(lane->Data()->Name);
            EXPECT_EQ(ShownPlace(*lane), lane->Score() > 0 ? lane->Place() : 0);
            placed += lane->Score() > 0;
            if (lane->Data()->IsPlayer) {
                EXPECT_EQ(ShownPlace(*lane) > 0, playerFlown);
            }
        }
        EXPECT_GT(placed, 0);
        popup.CloseWithTween();
        game.WaitUntil([&] { return !game.IsOpen("TOALeaderboardPopup"); }, "the board closed", 20);
    };
    look(false);
    TOAStateData& state = model->TypedState();
    state.Score = state.SeenScore = 30;
    model->UpdatePlacesLocally(false);
    model->BuildVisualLeaderboard();
    look(true);
}

// A player who shows the social network's picture sees it on the own lane: the lane fetches the picture that the
// board's row of the player carries; a player with the game's own avatars fetches nothing for it.
TEST_F(AirshipWindows, TheOwnLaneShowsTheSocialPictureThePlayerChose) {
    const auto model = JoinedSkyRace(0, 0);
    const std::string picture = "https://127.0.0.1/me-1/picture?width=128&height=128&type=square";
    for (const auto& row : model->LeaderBoard()->Leaderboard.value()) {
        if (row->IsPlayer) row->PhotoURL = picture;
    }
    const auto fetched = [&] {
        const auto urls = Http::PendingUrls();
        return std::ranges::find(urls, picture) != urls.end();
    };
    ProfileState& profile = Progress().ProfileState;
    profile.SetNickname("Pilot");
    // The window is built as it opens: a request is out before any reply could end it.
    for (const bool social : {false, true}) {
        SCOPED_TRACE(social);
        profile.SetAvatar(social, social ? std::nullopt : std::optional<std::string>("3"));
        model->ShowLeaderboardUI(model->LeaderBoard());
        EXPECT_EQ(fetched(), social);
        game.WaitForWindow("TOALeaderboardPopup");
        model->GetLeaderboardPopup().CloseWithTween();
        game.WaitUntil([&] { return !game.IsOpen("TOALeaderboardPopup"); }, "the board closed", 20);
    }
}

// On a wide screen as on a tall one the board shows several lanes whole at once.
TEST_F(AirshipWindows, TheBoardShowsFourLanesAtOnceOnEveryScreen) {
    const auto model = JoinedSkyRace(30, 30);
    for (const auto& [width, height] : {std::pair{640, 960}, {1280, 720}, {1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        game.Resize(width, height);
        TOALeaderboardPopup& popup = OpenBoard(*model);
        game.Wait(1.5f);
        const Rect view = popup.GetNode().ById("scroller").WorldRect();
        int whole = 0;
        for (const auto& lane : popup.Renderers()) {
            const Rect user = lane->UserWrapper().WorldRect();
            whole += user.min.y >= view.min.y - 0.5f && user.max.y <= view.max.y + 0.5f;
        }
        EXPECT_GE(whole, 4);
        popup.CloseWithTween();
        game.WaitUntil([&] { return !game.IsOpen("TOALeaderboardPopup"); }, "the board closed", 20);
    }
}

// The race over, the board opens at once on the board held, while the final board is asked for; its airships fly once,
// and the result at the end of them is read from the final board, which has come meanwhile.
TEST_F(AirshipWindows, AFinishedRaceShowsItsLastBoardAtOnceAndFliesOnce) {
    const auto model = JoinedSkyRace(10, 30);
    ASSERT_FALSE(model->IsFinalLeaderboardRecieved);
    game.Skip(std::chrono::seconds(model->ResultStateStartTimestamp() - TimeHelper::NowTotalSeconds() + 1));
    ASSERT_EQ(model->GetTOFlowState(), TOProgressState::RESULTS);

    game.WaitUntil([&] { return game.IsOpen("TOALeaderboardPopup"); }, "the finished race's board", 30);
    TOALeaderboardPopup& popup = model->GetLeaderboardPopup();
    EXPECT_FALSE(popup.Renderers().empty()) << "the board waited for the final one";
    EXPECT_FALSE(popup.GetNode().ById("spinner").IsActiveSelf());
    std::vector<const TOALeaderBoardRenderer*> built;
    int builds = 0;
    game.WaitUntil(
        [&] {
            std::vector<const TOALeaderBoardRenderer*> lanes;
            for (const auto& lane : popup.Renderers()) lanes.push_back(&*lane);
            if (!lanes.empty() && lanes != built) {
                built = lanes;
                ++builds;
            }
            return game.IsOpen("TOAPersonalRewardUI") || game.IsOpen("TOARewardUI");
        },
        "the end of the race's windows", 60);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(model->IsFinalLeaderboardRecieved);

    // Along to the end of the race, the leader's airship is in view.
    auto& lanes = popup.GetNode().ById("lanesScroller").Require<ScrollView>();
    lanes.SetOffset(lanes.MaxOffset());
    game.Wait(0.1f);
    const Rect view = lanes.GetNode().WorldRect(), leader = popup.Renderers().front()->Airship().WorldRect();
    EXPECT_LE(leader.max.x, view.max.x + 0.5f);
    EXPECT_GE(leader.min.x, view.min.x - 0.5f);
}

// Closed before its airships have flown, the finished race's board is not opened again by itself when the final board
// comes: its results are shown once in a visit to the town, and the race's icon opens them again.
TEST_F(AirshipWindows, AFinishedRacesBoardClosedEarlyWaitsForTheNextVisit) {
    const auto model = JoinedSkyRace(10, 30);
    game.Skip(std::chrono::seconds(model->ResultStateStartTimestamp() - TimeHelper::NowTotalSeconds() + 1));
    game.WaitUntil([&] { return game.IsOpen("TOALeaderboardPopup"); }, "the finished race's board", 30);
    game.Tap("TOALeaderboardPopup/closeButton");
    game.WaitUntil([&] { return !game.IsOpen("TOALeaderboardPopup") && model->IsFinalLeaderboardRecieved; },
                   "the final board, with the board closed", 30);
    for (int i = 0; i < 10; ++i) {
        game.Wait(1);
        EXPECT_FALSE(game.IsOpen("TOALeaderboardPopup"));
        EXPECT_FALSE(TownActionQueueManager::Instance().HasAction<TOAResultPopupAction>());
    }
    EXPECT_FALSE(model->TypedState().FinishRewardTaken);
}

}  // namespace
}  // namespace Kavro
