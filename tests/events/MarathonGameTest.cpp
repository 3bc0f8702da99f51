// A marathon in the running game, with the shipped calendar and bundles served in-process: its progress window
// hands the rewards reached to their chests in the town's queue, its rules lead back to it, a new stage is shown
// before the progress, and a lost level shows the marathon's figure.
#include "core/time/TimeHelper.h"
#include "events/EventGameTest.h"
#include "events/Marathon.h"
#include "events/MarathonCommands.h"
#include "events/MarathonUI.h"
#include "events/SELevel.h"
#include "events/SEManager.h"
#include "events/map/MarathonMainUI.h"
#include "events/map/SECore.h"
#include "events/map/SEMapEvents.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "platform/base/TypeName.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/motion/Animator.h"
#include "platform/network/Http.h"
#include "platform/scene/Node.h"
#include "platform/scene/Stage.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "progress/commands/CommandProcessor.h"
#include "town/icons/IconSlots.h"
#include "town/icons/TownOffersPanel.h"
#include "town/map/TownController.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownLoaderStates.h"
#include "town/screen/TownScreenEvents.h"
#include "town/settings/SettingsUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIUtils.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class MarathonGameTest : public EventGameTest {
protected:
    // A player past the first levels; the calendar brings a marathon within a few days.
    std::shared_ptr<SEMarathonModel> BootWithMarathon() {
        BootPastTheFirstLevels();
        return AwaitEvent<SEMarathonModel>([](const SEMarathonModel& marathon) { return marathon.State->IsActive(); },
                                           "a marathon");
    }

    // Waits for the window, closing what the other features open meanwhile.
    template <class Window>
    Window& WaitFor(const char* what) {
        game.WaitUntil(
            [&] {
                for (const std::string& window : game.Windows()) {
                    if (window.starts_with("Marathon") || window == "TownMainUI" || window == "SettingsUI") continue;
                    const std::string close = window + (window == "CutsceneUI" ? "/skipButton" : "/closeButton");
                    if (game.FindControl(close)) game.Tap(close);
                }
                const Window* ui = UiManager::GetUI<Window>();
                return ui && !ui->IsClosed() && ui->IsInteractable();
            },
            what, 60);
        return *UiManager::GetUI<Window>();
    }

    void WaitUntilClosed(const char* window) {
        game.WaitUntil([&] { return game.FindControl(std::string(window) + "/veil") == nullptr; }, window, 30);
    }

    // The marathon's map entered at the start of its first part, its welcome seen; null when no marathon came.
    std::shared_ptr<SEMarathonModel> EnterAtTheFirstPartsStart() {
        const auto model = BootWithMarathon();
        if (!model) return nullptr;
        model->OnUpdateOffers();
        SEStateMarathon& state = *model->MarathonState();
        state.CurrentStage = state.LastSeenStage = 0;
        state.CurrentStageStartTime = TimeHelper::NowTotalSeconds();
        state.WelcomeSceneSeen = true;
        model->SetWelcomeCutsceneCompleted();
        Enter(model->OfferId(), SENoLevel);
        return model;
    }
};

TEST_F(MarathonGameTest, TheProgressHandsOutItsRewardsShowsItsRulesAndANewStageComesFirst) {
    const auto model = BootWithMarathon();
    ASSERT_TRUE(model);
    GameSession& session = game.Session();
    SEStateMarathon& state = *model->MarathonState();
    model->OnUpdateOffers();
    // The calendar's marathon may have begun days ago: it starts over at its first stage, met and looked at.
    state.CurrentStage = state.LastSeenStage = 0;
    state.CurrentStageStartTime = TimeHelper::NowTotalSeconds();
    state.WelcomeSceneSeen = true;
    const int first = model->MarathonConfig()->SortedRewards().front()->LevelIndex();
    ASSERT_TRUE(session.CommandProcessor().TryExecute(MarathonLevelsCompletedCheatCommand(state.Id, 0, first)));

    // The bar fills from the levels last seen; the reward reached closes the window for its chest.
    model->ShowCutsceneAndMarathonView();
    MarathonRewardUI& chest = WaitFor<MarathonRewardUI>("the chest of the first reward");
    EXPECT_FALSE(chest.IsSpecialReward());
    EXPECT_EQ(chest.MarathonRewardIndex(), 0);
    EXPECT_EQ(state.LastSeenLevelsComplete, first);
    // The veil takes the reward only once the rewards are out.
    game.WaitUntil([&] { return game.FindControl("MarathonRewardUI/veil") != nullptr; }, "the chest's veil");
    game.Wait(2);
    game.Tap("MarathonRewardUI/veil");
    WaitUntilClosed("MarathonRewardUI");
    EXPECT_TRUE(state.IsProgressRewardTaken(0));

    // The view step opens the progress again; its rules lead back to it. Each reward's box stands apart from the
    // others along the bar.
    const auto& progress = WaitFor<MarathonProgressUI>("the progress after the chest");
    std::vector<Rect> boxes;
    for (const auto* box : progress.GetNode().GetAllInChildren<MarathonProgressRewardItemUI>()) {
        if (!box->GetNode().IsActiveInHierarchy()) continue;
        const Rect rect = ScreenRect(box->GetNode());
        for (const Rect& other : boxes) EXPECT_FALSE(rect.Overlaps(other));
        boxes.push_back(rect);
    }
    EXPECT_EQ(boxes.size(), model->MarathonConfig()->SortedRewards().size());
    game.Tap("MarathonProgressUI/infoButton");
    WaitFor<MarathonInfoUI>("the rules");
    game.Tap("MarathonInfoUI/veil");
    WaitFor<MarathonProgressUI>("the progress after the rules");
    game.Tap("MarathonProgressUI/closeButton");
    WaitUntilClosed("MarathonProgressUI");

    // The next stage begins while the player is away; it is shown before the progress.
    const std::int64_t left = state.CurrentStageStartTime + model->MarathonConfig()->MarathonStages[0].DurationSec -
                              TimeHelper::NowTotalSeconds();
    game.Skip(std::chrono::seconds(left + 1));
    game.Wait(2);
    ASSERT_EQ(state.CurrentStage, 1);
    model->ShowCutsceneAndMarathonView();
    auto& change = WaitFor<MarathonStageChangeUI>("the change of stage");
    EXPECT_EQ(change.CurrentStage(), 2);
    EXPECT_EQ(state.LastSeenStage, 1);
    game.Wait(1.5f);
    game.Tap("MarathonStageChangeUI/veil");
    WaitFor<MarathonProgressUI>("the progress after the change of stage");
    game.Tap("MarathonProgressUI/closeButton");
    WaitUntilClosed("MarathonProgressUI");

    // Back from the marathon's map when its stage is over, the town opens the marathon in its turn.
    session.FSM.SetState(std::make_shared<ToTownLoaderState>(session, TownCoreInitialAction::OpenMarathon, state.Id));
    game.WaitForState("TownState");
    WaitFor<MarathonProgressUI>("the marathon opened by the town");
}

// Each stage has its own map, which points at where its prizes are won; a briefing opened in one stage plays
// nothing once the next stage has begun.
TEST_F(MarathonGameTest, EachStageHasItsMapAndABriefingOfAStageGonePlaysNothing) {
    const auto model = BootWithMarathon();
    ASSERT_TRUE(model);
    model->OnUpdateOffers();
    SEStateMarathon& state = *model->MarathonState();
    state.CurrentStage = state.LastSeenStage = 0;
    state.WelcomeSceneSeen = true;
    model->SetWelcomeCutsceneCompleted();
    const auto ground = [this] {
        const auto* map = dynamic_cast<SEGameState*>(game.Session().FSM.CheatGetCurrentState());
        const Node* root = map ? map->Core().LevelMapGo() : nullptr;
        // The first picture, over the plain colour that the ground goes on in past its edges.
        for (const Image* image : root ? root->GetAllInChildren<Image>() : std::vector<Image*>{}) {
            if (image->GetSprite()) return image->GetSprite().Name();
        }
        return std::string();
    };

    Enter(model->OfferId(), SENoLevel);
    EXPECT_EQ(ground(), "events/ground_lanterns");
    // Asked where its rubies are won, the map points at the last level of the night's first part.
    struct Arrows : ISubscriber<SEMapShowArrowEvent> {
        void OnEvent(const SEMapShowArrowEvent& e) override { Targets.push_back(e.Target ? e.Target->Id() : ""); }
        std::vector<std::string> Targets;
    } arrows;
    arrows.Subscribe();
    ASSERT_TRUE(model->CanShowReward("ruby"));
    model->ShowReward("ruby");
    const int firstPart = model->MarathonConfig()->MarathonStages[0].Stages[0].LastLevelIndex();
    EXPECT_EQ(arrows.Targets, std::vector<std::string>{"level" + std::to_string(firstPart)});
    game.Tap("level1");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 1", 10);
    state.CurrentStage = 1;
    game.Tap("SEBriefingUI/playButton");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() == nullptr; }, "the briefing to close", 10);
    game.Wait(1);
    EXPECT_EQ(game.Session().FSM.CheatGetCurrentState()->Name(), "SEGameState");

    model->SetWelcomeCutsceneCompleted();
    Enter(model->OfferId(), SENoLevel);
    EXPECT_EQ(ground(), "events/ground_lanterns_late");
}

// The last level of a part of a night has the stage's win window, whose OK opens the part's chest.
TEST_F(MarathonGameTest, APartsLastLevelOpensItsChestFromItsWin) {
    const auto model = BootWithMarathon();
    ASSERT_TRUE(model);
    model->OnUpdateOffers();
    model->MarathonState()->CurrentStage = 0;
    const int level = model->MarathonConfig()->MarathonStages[0].Stages[0].LastLevelIndex();
    static const Match3::Match3GameStatistics statistics;
    auto* win = dynamic_cast<SEWinStageUI*>(&model->CreateWinUI(level));
    ASSERT_NE(win, nullptr);
    const auto rewards = model->GetLevelRewards(level).value_or(std::vector<Reward>{});
    ASSERT_FALSE(rewards.empty());
    win->Initialize(LevelInfo(level, model->OfferId(), 0), statistics, nullptr, rewards);
    // The part's rewards are the chest's to hand out: the win window lists none of them.
    EXPECT_FALSE(win->RewardPanel().GetNode().IsActiveSelf());
    // The part's prize shows a moment after the window, as the animation of its stage.
    Node& prize = win->GetNode().ById("progressRewardIconAnimated");
    EXPECT_FALSE(prize.IsActiveSelf());
    game.Wait(2);
    EXPECT_TRUE(prize.IsActiveInHierarchy());
    EXPECT_EQ(prize.Require<Animator>().GetInteger("Level"), 0);
    win->TweenOutAndClose(true);
    game.WaitUntil([] { return UiManager::GetUI<SEStageRewardUI>() != nullptr; }, "the part's chest", 10);
    EXPECT_NE(UiManager::GetUI<SEWinStageUI>(), nullptr);

    // The chest opens, its rewards come out a second after it is shown, and a tap takes them only from 1.8 s.
    auto* chest = UiManager::GetUI<SEStageRewardUI>();
    const auto rewardsOut = [chest] {
        for (const auto* pack : chest->GetNode().GetAllInChildren<RewardLocators>())
            if (pack->IsShown()) return true;
        return false;
    };
    game.Wait(0.7f);
    EXPECT_FALSE(rewardsOut());
    game.PressKey(Key::Back);
    game.Wait(0.5f);
    EXPECT_TRUE(rewardsOut());
    EXPECT_NE(UiManager::GetUI<SEStageRewardUI>(), nullptr);
    game.Wait(0.8f);
    game.PressKey(Key::Back);
    game.WaitUntil([] { return UiManager::GetUI<SEWinStageUI>() == nullptr; }, "the win window after its chest", 5);
}

// A level of the marathon lost: the offer of more moves shows the marathon's own figure in place of the host's.
TEST_F(MarathonGameTest, ALostLevelShowsTheMarathonsFigureOnTheOfferOfMoreMoves) {
    const auto model = BootWithMarathon();
    ASSERT_TRUE(model);
    model->OnUpdateOffers();
    SEStateMarathon& state = *model->MarathonState();
    state.WelcomeSceneSeen = true;
    model->SetWelcomeCutsceneCompleted();

    Enter(model->OfferId(), SENoLevel);
    game.Tap("level1");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the briefing of level 1", 10);
    game.Tap("SEBriefingUI/playButton");
    LevelDriver::WaitForBoard(game);
    LevelDriver::RunOutOfMoves(game);

    // The host's figure is put aside for the one from the marathon's bundle.
    const Node& character = UiManager::GetUI<PreDefeatUI>()->GetNode().ById("character");
    const std::vector<Node*> figures = character.Children();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_FALSE(figures[0]->IsActiveSelf());
    EXPECT_TRUE(figures[1]->IsActiveInHierarchy());
}

// A marathon whose time ran out unmet ends when its icon is tapped, before the icon's own second has come: the town
// takes the icon away at once, and the tap leaves nothing on it.
TEST_F(MarathonGameTest, AnIconWhoseTapEndsTheMarathonGoesWithIt) {
    const auto model = BootWithMarathon();
    ASSERT_TRUE(model);
    SEStateMarathon& state = *model->MarathonState();
    state.CurrentStage = state.LastSeenStage = 0;
    state.WelcomeSceneSeen = false;
    game.Wait(1.5f);
    Node* const button = game.FindControl("mrIcon/activeButton");
    ASSERT_TRUE(button);
    const Handle<Node> icon = *button->Parent();

    std::int64_t length = 0;
    for (const MarathonStage& stage : model->MarathonConfig()->MarathonStages) length += stage.DurationSec;
    state.CurrentStageStartTime = TimeHelper::NowTotalSeconds() - length - 1;
    button->Get<UniversalButton>()->HandleClick();

    EXPECT_FALSE(state.IsActive());
    EXPECT_FALSE(icon);
    game.Wait(1);
    EXPECT_EQ(game.FindControl("mrIcon/activeButton"), nullptr);
}

// The icon's tap asks for the event by its id and its kind, as the marathon's state gives it, not by its manifest's
// name for it.
TEST_F(MarathonGameTest, TheIconsTapNamesTheEventsKind) {
    struct Clicks : GlobalEventSubscriber, ISubscriber<ShowSEClickedEvent>, std::vector<ShowSEClickedEvent> {
        Clicks() { Subscribe(); }
        void OnEvent(const ShowSEClickedEvent& e) override { push_back(e); }
    };
    const auto model = BootWithMarathon();
    ASSERT_TRUE(model);
    game.Wait(1.5f);
    Node* const button = game.FindControl("mrIcon/activeButton");
    ASSERT_TRUE(button);

    Clicks clicks;
    button->Get<UniversalButton>()->HandleClick();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].Id, model->State->Id);
    EXPECT_EQ(clicks[0].Type, SEType::marathon);
}

// A night's part that runs out while the side panel is open leaves the map for the town once the panel has folded,
// though the panel says it closed as it began to slide out, while it still lay on top.
TEST_F(MarathonGameTest, APartThatEndsUnderTheSidePanelLeavesForTheTownOnceThePanelFolds) {
    const auto model = EnterAtTheFirstPartsStart();
    ASSERT_TRUE(model);
    SEStateMarathon& state = *model->MarathonState();

    game.Tap("settingsTab/foldedState");
    game.WaitUntil(
        [] {
            const auto* panel = UiManager::GetUI<SettingsUI>();
            return panel && !panel->IsFolded() && panel->IsInteractable();
        },
        "the side panel to open");
    state.CurrentStageStartTime -= model->MarathonConfig()->MarathonStages[0].DurationSec + 1;
    game.Wait(2);
    ASSERT_EQ(game.Session().FSM.CheatGetCurrentState()->Name(), "SEGameState") << "under the open panel";

    game.Tap("SettingsUI/veil");
    game.WaitForState("TownState");
}

// The marathon's counter opens before the event's screen and counts as a screen of its own: the event's screen beneath
// it takes the back key, which leads home, and nothing counts as open over the map.
TEST_F(MarathonGameTest, TheBackKeyOnTheMapLeadsHomeThroughTheCounter) {
    const auto model = EnterAtTheFirstPartsStart();
    ASSERT_TRUE(model);
    ASSERT_NE(UiManager::GetUI<MarathonMainUI>(), nullptr);

    EXPECT_EQ(UiManager::ActiveUI(), UiManager::GetUI<SEMainUI>());
    EXPECT_FALSE(UIHelper::IsAnyWindowOpened());
    game.PressKey(Key::Back);
    game.WaitForState("TownState");
}

// Where the town was asked to look, building by building.
class BuildingSearches : public ISubscriber<FindBuildingOnMapEvent> {
public:
    BuildingSearches() { Subscribe(); }
    void OnEvent(const FindBuildingOnMapEvent& e) override { Ids.push_back(e.BuildingId); }
    std::vector<std::string> Ids;
};

// The lantern nights stand in the town as their hall while they run: a tap on it opens the marathon, and the hall
// goes when the marathon ends.
TEST_F(MarathonGameTest, TheMarathonsHallStandsInTheTownAndATapOpensIt) {
    const auto model = BootWithMarathon();
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->MarathonConfig()->MapEntranceEnabled);
    SEStateMarathon& state = *model->MarathonState();
    model->OnUpdateOffers();
    state.CurrentStage = state.LastSeenStage = 0;
    state.CurrentStageStartTime = TimeHelper::NowTotalSeconds();
    state.WelcomeSceneSeen = true;

    const TownController& town = TownOf(game).GetTownController();
    const BaseTownBuildingView* hall = town.MarathonBuilding();
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->Id(), model->OfferId());
    EXPECT_EQ(hall->GetNode().Parent(), &town.GetNode().ById("marathonBuilding"));
    EXPECT_EQ(hall->GetNode().ById("uncharmed").Get<Image>()->GetSprite().Name(), "buildings/lantern_hall");

    BuildingSearches searches;
    TapMarathonBuilding(game);
    WaitFor<MarathonProgressUI>("the marathon opened from its hall");
    EXPECT_EQ(UiManager::GetUI<MarathonProgressUI>()->SEId(), model->OfferId());
    EXPECT_EQ(searches.Ids, std::vector<std::string>{model->OfferId()});
    game.Tap("MarathonProgressUI/closeButton");
    WaitUntilClosed("MarathonProgressUI");

    // Its time over, a marathon never begun ends at the next tap on its hall, and the town takes the hall away.
    state.WelcomeSceneSeen = false;
    std::int64_t length = 0;
    for (const MarathonStage& stage : model->MarathonConfig()->MarathonStages) length += stage.DurationSec;
    state.CurrentStageStartTime = TimeHelper::NowTotalSeconds() - length - 1;
    TapMarathonBuilding(game);
    EXPECT_FALSE(state.IsActive());
    game.WaitUntil([&] { return town.MarathonBuilding() == nullptr; }, "the hall to go", 10);
}

// The side column's icons read their own time from the first frame that shows them, whether the town is entered at
// the start or back from the marathon's map. The sky race, just spawned at the start and not yet begun, has no early
// end yet: its icon counts down to its usual end, not to a results period that would have begun long ago.
TEST_F(MarathonGameTest, TheSideIconsShowTheirOwnTimeFromTheirFirstFrame) {
    const auto model = BootWithMarathon();
    const auto labels = [] {
        std::vector<std::string> texts;
        if (const TownOffersPanel* panel = Stage::Find<TownOffersPanel>()) {
            for (const Label* label : panel->GetNode().GetAllInChildren<Label>()) {
                if (!label->IsActiveAndEnabled()) continue;
                const IconSlotBase* icon = label->GetNode().GetInParents<IconSlotBase>();
                texts.push_back((icon ? TypeName(typeid(*icon)) + ": " : std::string()) + label->Text());
            }
        }
        return texts;
    };
    const auto watch = [&](const char* entry) {
        bool seen = false;
        for (int frame = 0; frame < 60 * 8 || !seen; ++frame) {
            ASSERT_LT(frame, 60 * 60) << entry << ": the side column never came";
            game.Wait(1.0f / 60);
            for (const std::string& text : labels()) {
                seen = true;
                EXPECT_FALSE(text.ends_with("00:00:00")) << text << ", " << entry << ", frame " << frame;
            }
        }
    };

    game.Quit();
    game.Launch();
    watch("at the start");
    Enter(model->OfferId(), SENoLevel);
    game.Session().FSM.SetState(std::make_shared<ToTownLoaderState>(game.Session()));
    watch("back from the marathon's map");
}

}  // namespace
}  // namespace Kavro
