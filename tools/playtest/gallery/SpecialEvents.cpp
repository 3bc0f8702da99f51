// The windows of the special events: the event's icon, its window, each event's map, the briefing of its next level,
// the level's win window and a stage's chest; and the marathon's hall in the town.
#include <fmt/format.h>

#include "core/json/JsonHelper.h"
#include "cutscenes/window/CutsceneUI.h"
#include "events/Marathon.h"
#include "events/MarathonCheats.h"
#include "events/MarathonUI.h"
#include "events/SECommands.h"
#include "events/SELevel.h"
#include "events/SEManager.h"
#include "events/SEState.h"
#include "events/map/SECore.h"
#include "gamedata/TextCells.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "offers/OfferResources.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "playtest/gallery/LiveEvents.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "town/map/TownCameraController.h"
#include "town/map/TownController.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using GalleryOffers::Relaunch;
using GalleryOffers::WaitForEvent;

// Holds the town's queue for the rest of the page.
class HoldTownQueueAction : public BaseQueueAction {
public:
    using BaseQueueAction::BaseQueueAction;
    int GetPriority() const override { return 1000; }

private:
    void DoExecute() override {}
};

// A marathon met before, with `levels` won in its first stage and all of them seen.
std::shared_ptr<SEMarathonModel> Marathon(GameDriver& game, int levels) {
    const auto model = WaitForEvent<SEMarathonModel>(game, "a marathon", "");
    // What the other features open in the town meanwhile is closed, and their stories skipped.
    game.WaitUntil(
        [&game] {
            for (const std::string& window : game.Windows()) {
                const std::string close = window + (window == "CutsceneUI" ? "/skipButton" : "/closeButton");
                if (window != "TownMainUI" && window != "SettingsUI" && game.FindControl(close)) game.Tap(close);
            }
            return TownActionQueueManager::Instance().IsIdle() && !UiManager::GetUI<CutsceneUI>();
        },
        "a town at rest", 120);
    // The town's queue is held, so that nothing else of it opens over the marathon's windows.
    auto hold = std::make_shared<HoldTownQueueAction>(game.Session());
    TownActionQueueManager::Instance().AddAction(hold);
    game.WaitUntil([&] { return TownActionQueueManager::Instance().CurrentAction() == hold.get(); },
                   "the town's queue held");
    model->OnUpdateOffers();
    SEStateMarathon& state = *model->MarathonState();
    state.WelcomeSceneSeen = true;
    state.SetStageCompletedLevels(0, levels);
    state.LevelsComplete = state.GetLevelsComplete();
    state.LastSeenLevelsComplete = state.LevelsComplete;
    return model;
}

void ShowMarathonReward(GameDriver& game, bool special) {
    const auto model = Marathon(game, 4);
    MarathonRewardUI& popup = model->CreateMarathonRewardUi();
    if (special) {
        popup.InitializeSpecialReward(game.Session(), model->OfferId(), model->MarathonConfig(), {});
    } else {
        const auto* reward = model->MarathonConfig()->SortedRewards().front();
        popup.InitializeLevelReward(game.Session(), model->OfferId(), 0, reward->LevelIndex(), model->MarathonConfig(),
                                    {});
    }
}

// The fair's icon in view, once what the other features opened by themselves has been closed.
void ShowIcon(GameDriver& game) {
    WaitForEvent(game);
    GalleryOffers::ScrollToIcons(game, "seIcon/button");
}

// The welcome comes only on a tap on the event's icon.
void ShowWelcome(GameDriver& game) {
    WaitForEvent(game);
    GalleryOffers::OpenFromIcon(game, "seIcon/button", "SEWelcomePopup");
}

// The event's map, entered as its welcome window's Play enters it, once its opening has run.
template <class Model>
std::shared_ptr<Model> EnterMap(GameDriver& game, std::shared_ptr<Model> model) {
    SELevelFlow::EnterMap(game.Session(), model->OfferId());
    game.WaitForState("SEGameState");
    // The opening's story is skipped, and the offers that come up meanwhile are closed.
    const auto closeOthers = [&game] {
        for (const std::string& window : game.Windows()) {
            const std::string close = window + (window == "CutsceneUI" ? "/skipButton" : "/closeButton");
            // Whatever else comes up over the map.
            const bool own =
                window == "SEMainUI" || window == "SettingsUI" || window == "TownMainUI" || window == "MarathonMainUI";
            if (!own && game.FindControl(close)) game.Tap(close);
        }
    };
    game.WaitUntil(
        [&] {
            closeOthers();
            return TownActionQueueManager::Instance().IsIdle() && !UiManager::GetUI<CutsceneUI>();
        },
        "the map's opening", 120);
    for (int i = 0; i < 3; ++i) {
        game.Wait(1);
        closeOthers();
    }
    return model;
}

template <class Model = SEModel>
std::shared_ptr<Model> ShowMap(GameDriver& game, std::string_view bundle) {
    return EnterMap(game, WaitForEvent<Model>(game, "the event", bundle));
}

void ShowBriefing(GameDriver& game) {
    ShowMap(game, "se_harvest");
    game.Tap("level1");
}

void ShowStageReward(GameDriver& game) {
    const auto model = WaitForEvent(game, "the ferry crossing", "se_ferry");
    const int last = model->GetTotalLevelsCount();
    model->GetStageRewardUI().Initialize(game.Session().GameData,
                                         model->GetLevelRewards(last).value_or(std::vector<Reward>{}), 1);
}

void ShowWin(GameDriver& game, int level) {
    const auto model = WaitForEvent(game);
    static const Match3::Match3GameStatistics statistics;
    model->CreateWinUI(level).Initialize(LevelInfo(level, model->OfferId(), 0), statistics, nullptr,
                                         model->GetLevelRewards(level).value_or(std::vector<Reward>{}));
}

const GalleryEntry icon("IconSlotSE", ShowIcon);
const GalleryEntry blockersIcon("IconSlotSEBlockers", [](GameDriver& game) {
    WaitForEvent(game, "the walled orchard", "se_orchard");
    for (int answered = 0; answered < 20 && AnswerWhatOpened(game); ++answered) game.Wait(0.5f);
    // The column may hold more icons than the screen shows.
    GalleryOffers::ScrollToIcons(game, "seOrchardIcon/button");
});
const GalleryEntry harvestMap("SEMainUI", [](GameDriver& game) { ShowMap(game, "se_harvest"); });
// The bank over the map takes the map's top bar, with the event's name, out of sight under its own.
const GalleryEntry bankOverMap("BankUI_eventMap", [](GameDriver& game) {
    ShowMap(game, "se_harvest");
    game.Tap("SEMainUI/bankButton");
    game.WaitForWindow("BankUI");
    game.Wait(1);
});
const GalleryEntry ferryMap("SEMainUI_ferry", [](GameDriver& game) { ShowMap(game, "se_ferry"); });
const GalleryEntry orchardMap("SEMainUI_orchard", [](GameDriver& game) { ShowMap(game, "se_orchard"); });
// The orchard once its first stage is won and the keys for its gate are there: the camera, brought to the keys, shows
// the gate clear of the top bar and the title, and a tap on the middle of the gate, where it shows, opens it.
const GalleryEntry orchardGate("SEMainUI_orchard_gate", [](GameDriver& game) {
    const auto orchard = WaitForEvent(game, "the walled orchard", "se_orchard");
    CommandProcessor& commands = game.Session().CommandProcessor();
    commands.TryExecute(StartOfferCommand(orchard->OfferId()));
    for (int level = 1; level <= orchard->GetLevelBeforeNextBlocker(); ++level)
        commands.TryExecute(FinishSEMatch3Command(LevelInfo(level, orchard->OfferId(), 0), Match3GameResult::PlayerWin,
                                                  nullptr, orchard));
    auto& state = *game.Session().PlayerProgress().OffersState.GetOffer<SEStateBlockers>(orchard->OfferId());
    state.BlockerKeysCollected = orchard->GetNextBlockerCost();
    state.LastSeenIsEnoughKeys = false;
    EnterMap(game, orchard);
    game.Wait(2);
    const Node* gate = Stage::Root().FindById("gate3");
    if (!gate) throw std::runtime_error("The orchard's map has no first gate");
    const Rect rect = ScreenRect(*gate);
    for (const Vec2 point : {rect.Center(), rect.At(Vec2(0.5f, 0.15f))}) {
        const Node* target = Input::PressTargetAt(point);
        if (!target || !(target == gate || target->IsDescendantOf(*gate)))
            throw std::runtime_error(fmt::format("The orchard's gate lies under {} at {},{}",
                                                 target ? target->Path() : "nothing", point.x, point.y));
    }
    game.Tap(rect.Center());
    game.WaitUntil([&] { return state.LastUnlockedStageInd == 1; }, "the orchard's gate to open", 10);
});
const GalleryEntry lanternsMap("SEMainUI_lanterns",
                               [](GameDriver& game) { ShowMap<SEMarathonModel>(game, "mr_lanterns"); });
// A level of the ferry lost after two crossings: the ferryman counts what the loss would send back.
void LoseOnTheFerry(GameDriver& game) {
    const auto ferry = ShowMap(game, "se_ferry");
    CommandProcessor& commands = game.Session().CommandProcessor();
    commands.TryExecute(StartOfferCommand(ferry->OfferId()));
    for (int level = 1; level <= 2; ++level)
        commands.TryExecute(
            FinishSEMatch3Command(LevelInfo(level, ferry->OfferId(), 0), Match3GameResult::PlayerWin, nullptr, ferry));
    SELevelFlow::OpenBriefing(game.Session(), *ferry, 3);
    game.WaitForWindow("SEBriefingUI");
    game.Wait(1);
    game.Tap("SEBriefingUI/playButton");
    LevelDriver::WaitForBoard(game);
    LevelDriver::RunOutOfMoves(game);
    game.WaitForWindow("PreDefeatUI");
    game.Wait(1);
}

const GalleryEntry ferryLoss("PreDefeatUI_ferry", LoseOnTheFerry);
// The ferry's map after its first crossing: the ferryman tells of the counter, and after a tap of the levels.
const GalleryEntry ferryTutorialCounter("SERollBackMapTutorial1UI", [](GameDriver& game) {
    GalleryOffers::ReturnFromTheFirstCrossing(game);
    game.Wait(1);
});
const GalleryEntry ferryTutorialLevels("SERollBackMapTutorial1UI_levels", [](GameDriver& game) {
    GalleryOffers::ReturnFromTheFirstCrossing(game);
    game.Tap("SERollBackMapTutorial1UI/screenButton");
    game.Wait(1);
    game.WaitUntil([&game] { return game.IsOpen("SERollBackMapTutorial1UI"); }, "the second window");
});

// The marathon's second night has its own map.
void ShowSecondNight(GameDriver& game) {
    const auto model = WaitForEvent<SEMarathonModel>(game, "a marathon", "mr_lanterns");
    model->OnUpdateOffers();
    model->MarathonState()->CurrentStage = model->MarathonState()->LastSeenStage = 1;
    ShowMap<SEMarathonModel>(game, "mr_lanterns");
}

const GalleryEntry lanternsLateMap("SEMainUI_lanterns_secondNight", ShowSecondNight);

// Each map dragged by the finger as far down as it goes (the screen's y grows upwards), which shows the top level and
// the end of the road above it.
GalleryEntry AtTheTop(std::string name, std::function<void(GameDriver&)> show) {
    return {std::move(name), [show = std::move(show)](GameDriver& game) {
                show(game);
                const Vec2 screen = Screen::Size();
                for (int drag = 0; drag < 6; ++drag)
                    game.Drag(screen * Vec2(0.5f, 0.85f), screen * Vec2(0.5f, 0.25f), 0.3f);
                game.Wait(1.5f);
            }};
}

const GalleryEntry mapTops[] = {
    AtTheTop("SEMainUI_top", [](GameDriver& game) { ShowMap(game, "se_harvest"); }),
    AtTheTop("SEMainUI_orchard_top", [](GameDriver& game) { ShowMap(game, "se_orchard"); }),
    AtTheTop("SEMainUI_ferry_top", [](GameDriver& game) { ShowMap(game, "se_ferry"); }),
    AtTheTop("SEMainUI_lanterns_top", [](GameDriver& game) { ShowMap<SEMarathonModel>(game, "mr_lanterns"); }),
    AtTheTop("SEMainUI_lanterns_secondNight_top", ShowSecondNight),
};
const GalleryEntry chestTooltip("SETooltip", [](GameDriver& game) {
    ShowMap(game, "se_harvest");
    game.Tap("chest3");
});
// A chest near the top of the screen: its bubble hangs below it and points up.
const GalleryEntry chestTooltipBelow("SETooltip_below", [](GameDriver& game) {
    ShowMap(game, "se_harvest");
    const Node* chest = Stage::Root().FindById("chest7");
    if (!chest) throw std::runtime_error("The harvest map has no seventh chest");
    // The map is pulled until the chest lies just under the top panel.
    const float x = 0.5f * Screen::Width(), y = ScreenPosition(*chest).y;
    const float below = 0.8f * Screen::Height();
    game.Drag(Vec2(x, 0.5f * Screen::Height()), Vec2(x, 0.5f * Screen::Height() + below - y), 0.5f);
    game.Wait(1);
    game.WaitClearing([&game] { return game.FindControl("chest7") != nullptr; }, "the seventh chest", 30, {"SEMainUI"});
    game.Tap("chest7");
});
const GalleryEntry stageReward("SEStageRewardUI", ShowStageReward);
// A roll-back event's briefing, with a boat for each crossing still to make.
const GalleryEntry ferryBriefing("SEBriefingUI_ferry", [](GameDriver& game) {
    ShowMap(game, "se_ferry");
    game.Tap("level1");
});
// The orchard's keys on the briefing of the building that earns them, with the note that points at them.
const GalleryEntry keysOnBriefing("TutorialSEBlockersBriefingUI", [](GameDriver& game) {
    WaitForEvent(game, "the walled orchard", "se_orchard");
    // The note comes to a player who has not seen it; the gallery's player has seen every tutorial.
    PlayerProgress& progress = game.Session().PlayerProgress();
    progress.TutorialsState.SEBlockersBriefingTutorialCompleted = false;
    progress.SavePlayerProgress();
    Relaunch(game);
    WaitForEvent(game, "the walled orchard", "se_orchard");
    for (int answered = 0; answered < 20 && AnswerWhatOpened(game); ++answered) game.Wait(0.5f);
    // As the town opens a building's briefing when it is asked for one. The briefing waits in the town's queue behind
    // an offer's window that opened by itself meanwhile, which is closed.
    GlobalEventManager::Publish(OpenBriefingPopupEvent{true, "2"});
    game.WaitClearing([] { return UiManager::GetUI<BriefingUI>() != nullptr; },
                      "the briefing of the orchard's building", 30, {"BriefingUI"});
    game.Wait(1);
});
// A reward reached and not taken: the gift on the icon.
const GalleryEntry marathonIcon("IconSlotMarathon", [](GameDriver& game) { Marathon(game, 4); });
// One box reached, the others still closed.
const GalleryEntry marathonProgress("MarathonProgressUI",
                                    [](GameDriver& game) { Marathon(game, 4)->ShowMarathonProgressView(); });
// The stage's levels are all won and the next stage waits for its time.
const GalleryEntry marathonWaiting("MarathonProgressUI_waiting",
                                   [](GameDriver& game) { Marathon(game, 5)->ShowMarathonProgressView(); });
// The marathon's hall in the town, the camera over it.
const GalleryEntry marathonHall("TownMarathonBuilding", [](GameDriver& game) {
    Marathon(game, 2);
    const TownController& town = TownOf(game).GetTownController();
    const BaseTownBuildingView* hall = town.MarathonBuilding();
    if (!hall) throw std::runtime_error("The town shows no marathon building");
    town.CamController().SetPosition(hall->FocusPoint());
    game.Wait(1);
});
const GalleryEntry marathonInfo("MarathonInfoUI", [](GameDriver& game) { Marathon(game, 2)->ShowMarathonInfoUi({}); });
// The second stage has begun since the player last looked.
const GalleryEntry marathonStageChange("MarathonStageChangeUI", [](GameDriver& game) {
    const auto model = Marathon(game, 5);
    model->MarathonState()->CurrentStage = 1;
    model->MarathonState()->LastSeenStage = 0;
    model->ShowMarathonStageChangeView({});
});
const GalleryEntry marathonReward("MarathonRewardUI", [](GameDriver& game) { ShowMarathonReward(game, false); });
const GalleryEntry marathonSpecialReward("MarathonRewardUI_special",
                                         [](GameDriver& game) { ShowMarathonReward(game, true); });
// The developers' panel, with a row for each stage of the running marathon.
const GalleryEntry marathonCheats("MarathonCheatsUI", [](GameDriver& game) {
    Marathon(game, 3);
    UiManager::GetOrCreateUi<MarathonCheatsUI>(game.Session()).Initialize();
});
// The marathon's lantern in the reward row of its level briefing.
const GalleryEntry marathonBriefing("SEBriefingUI_lanterns", [](GameDriver& game) {
    ShowMap<SEMarathonModel>(game, "mr_lanterns");
    game.Tap("level1");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the marathon's briefing");
});
// A dog for an hour, the mate that the briefing shows.
void GiveTheDog(GameDriver& game) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    progress.Items.AddInfinite("dog", 3600);
    progress.MatesState.Seen = {MateId::Cat, MateId::Dog, MateId::Parrot};
    progress.MatesState.SelectedMate = MateId::Dog;
}
// The mate window over a level briefing of the fair, whose second chest is made to pay the dog (no shipped event pays
// a mate): its "play" button carries the fair's icon.
const GalleryEntry mateFromEvent("MateInfoUI_event", [](GameDriver& game) {
    const auto model = ShowMap(game, "se_harvest");
    auto config = std::make_shared<SEConfig>();
    JsonHelper::Populate(R"({"id":"se_harvest","eventType":0,"StagedSEType":0,"Stages":[
                               {"_lastLevelIndex":3,"_rewards":["Item=ruby=15"]},
                               {"_lastLevelIndex":7,"_rewards":["Item=ruby=25","InfiniteItem=dog=3600"]},
                               {"_lastLevelIndex":10,"_rewards":["Item=ruby=60"]}]})",
                         *config);
    model->Config = config;
    GiveTheDog(game);
    game.Tap("level1");
    game.WaitUntil([] { return UiManager::GetUI<SEBriefingUI>() != nullptr; }, "the fair's briefing");
    game.Tap("mateInfoButton");
    game.WaitForWindow("MateInfoUI");
});
// The same over a building's briefing in the town, with the marathon's first part drawn to pay the dog: the button
// carries the marathon's own icon.
const GalleryEntry mateFromMarathon("MateInfoUI_marathon", [](GameDriver& game) {
    const auto model = WaitForEvent<SEMarathonModel>(game, "a marathon", "");
    model->MarathonState()->StageCollections = std::vector<SECollectionState>{
        {.Rewards = GameDataDeserializeHelper::DeserializeToListReward("InfiniteItem=dog=3600")}};
    GiveTheDog(game);
    LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, 15));
    game.Tap("mateInfoButton");
    game.WaitForWindow("MateInfoUI");
});
const GalleryEntry welcome("SEWelcomePopup", ShowWelcome);
const GalleryEntry orchardWelcome("SEWelcomePopup_orchard", [](GameDriver& game) {
    WaitForEvent(game, "the walled orchard", "se_orchard");
    for (int answered = 0; answered < 20 && AnswerWhatOpened(game); ++answered) game.Wait(0.5f);
    GalleryOffers::OpenFromIcon(game, "seOrchardIcon/button", "SEWelcomePopup");
});
const GalleryEntry briefing("SEBriefingUI", ShowBriefing);
const GalleryEntry levelWin("SEWinLevelUI", [](GameDriver& game) { ShowWin(game, 1); });
// A level of the last stage, on the way to its richest prize.
const GalleryEntry lastStageWin("SEWinLevelUI_lastStage", [](GameDriver& game) { ShowWin(game, 9); });
const GalleryEntry stageWin("SEWinStageUI", [](GameDriver& game) { ShowWin(game, 3); });
const GalleryEntry marathonWin("MarathonWinLevelUI", [](GameDriver& game) {
    const auto model = WaitForEvent<SEMarathonModel>(game, "a marathon", "");
    static const Match3::Match3GameStatistics statistics;
    model->CreateWinUI(1).Initialize(LevelInfo(1, model->OfferId(), 0), statistics, nullptr, {});
});
// The last level of the first part of a night, and the chest that its OK opens.
void ShowMarathonStageWin(GameDriver& game) {
    const auto model = WaitForEvent<SEMarathonModel>(game, "a marathon", "");
    model->OnUpdateOffers();
    model->MarathonState()->CurrentStage = 0;
    static const Match3::Match3GameStatistics statistics;
    const int level = model->MarathonConfig()->MarathonStages[0].Stages[0].LastLevelIndex();
    model->CreateWinUI(level).Initialize(LevelInfo(level, model->OfferId(), 0), statistics, nullptr,
                                         model->GetLevelRewards(level).value_or(std::vector<Reward>{}));
}
const GalleryEntry marathonStageWin("SEWinStageUI_lanterns", ShowMarathonStageWin);
const GalleryEntry marathonStageChest("SEStageRewardUI_lanterns", [](GameDriver& game) {
    ShowMarathonStageWin(game);
    game.WaitForWindow("SEWinStageUI");
    game.Wait(2);
    game.Tap("SEWinStageUI/okButton");
    game.WaitForWindow("SEStageRewardUI");
    game.Wait(2);
});

}  // namespace

std::shared_ptr<SEModel> GalleryOffers::ReturnFromTheFirstCrossing(GameDriver& game) {
    const auto ferry = WaitForEvent(game, "the ferry crossing", "se_ferry");
    CommandProcessor& commands = game.Session().CommandProcessor();
    commands.TryExecute(StartOfferCommand(ferry->OfferId()));
    game.Session().PlayerProgress().OffersState.GetOffer<SEStateRollBack>(ferry->OfferId())->WelcomeSceneSeen = true;
    commands.TryExecute(
        FinishSEMatch3Command(LevelInfo(1, ferry->OfferId(), 0), Match3GameResult::PlayerWin, nullptr, ferry));
    SELevelFlow::ReturnFromLevel(game.Session(), ferry->OfferId(), 1, 0);
    game.WaitClearing([&game] { return game.IsOpen("SERollBackMapTutorial1UI"); }, "the ferry's map tutorial", 60,
                      {"SERollBackMapTutorial1UI"});
    return ferry;
}

}  // namespace Kavro
