/*
 * Runs the pass's screen from loading to leaving. The loader state creates one BPCore, initializes
 * it behind the curtains once the scene is loaded, and hands the same object to the play state;
 * whichever state is left for good disposes of it. The core builds the map and the window, then
 * either plays the introduction as a chain of callbacks or restores the last tab. Blockers keep
 * input out between the steps, and each one shown must be hidden by the step that follows. Steps
 * wrapped by Then end with the screen, while delayed ones still run after it.
 */
#include "battlepass/map/BPScreen.h"

#include "battlepass/BPCommands.h"
#include "battlepass/map/BPMapController.h"
#include "battlepass/map/BPTutorialSteps.h"
#include "battlepass/ui/BPWindows.h"
#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/sound/Themes.h"
#include "cutscenes/CutsceneHelper.h"
#include "offers/OfferResources.h"
#include "platform/templates/Template.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "shop/store/InAppData.h"
#include "town/collections/CollectionUnlockUI.h"
#include "ui/messages/BlockerUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

constexpr float ThemeFadeOutSpeed = 2;
constexpr float ShowPurchaseDelaySeconds = 3, ContinuePurchaseDelaySeconds = 1, WeeklyTasksDelaySeconds = 1;

// A process-wide owner: the window's close runs after the screen's state has been left.
const Owner& TeardownOwner() {
    // Created on the first call and kept until the process ends, so callbacks under it are not
    // dropped with a screen. They must therefore keep alive, or copy, whatever they use.
    static const Owner owner;
    return owner;
}

// The loading step that initializes the core. Its lambda holds a shared pointer, so the core
// exists for as long as the step does.
class LoadWithCurtainsInitializeBPCore : public LoadWithCurtainsInitializeCore {
public:
    explicit LoadWithCurtainsInitializeBPCore(std::shared_ptr<BPCore> core)
        : LoadWithCurtainsInitializeCore([core] { core->Initialize(); }, MapLoadingTimeSeconds) {}
};

}  // namespace

void BPCore::Initialize() {
    _tab = _model->TypedState()->LastTab;
    // Must come before the tab event published below, since this core's own handler passes that
    // event on to the window and the map.
    Subscribe();
    InitMap();
    InitializeUI();
    if (!InitializeIntro()) GlobalEventManager::Publish(BPTabChangedEvent{_model->TypedState()->LastTab});
    if (_continuePurchaseGoldPass) ContinuePurchaseGoldPass();
}

void BPCore::InitMap() {
    const Template map = OfferResources::GetUiPrefabFromBundle(_gameSession, _model->BundleId(),
                                                               _model->ResourcesConfig.GetResourceName("PREF_Map"));
    auto& controller = map.Instantiate().Require<BPMapController>();
    _map = &controller;
    // When a purchase is being continued, the map is told to act as if the pass were not owned
    // yet; OnBuyGoldPass lifts this later.
    controller.Initialize(_gameSession, _model, _continuePurchaseGoldPass);
}

void BPCore::InitializeUI() {
    _mainUI = &_model->GetBPMainUI();
    _mainUI->Initialize(_gameSession, _model);
}

// Each step begins when the one before it ends, and is dropped with the screen.
Action BPCore::Then(std::function<void()> step) {
    return [next = Callback<>(this, std::move(step))] { next(); };
}

// A delay is never cancelled: it runs on, and releases the blocker that it holds, once the screen is left too.
void BPCore::After(float seconds, std::function<void()> step) {
    MonoGameHelper::ExecuteAfter(&TeardownOwner(), seconds,
                                 [self = shared_from_this(), step = std::move(step)] { step(); });
}

bool BPCore::InitializeIntro() {
    const BPWelcomeSceneSeenCommand seen(_model->OfferId());
    // The check passes until the same command is executed at the very end of the introduction.
    // Without a map or window the introduction is skipped too, and false makes Initialize restore
    // the tab instead.
    if (!seen.CheckFast(_gameSession.CommandProcessor().Context()) || !_map || !_mainUI) return false;

    // The camera is handed to the animation here and given back in ShowLastRewardTutorial, before
    // the map is told that the introduction is over.
    _map->IsCameraControlledByAnimation(true);
    _map->InitializeIntro();
    _mainUI->InitializeIntro();
    _mainUI->ShowMap();
    _mainUI->TweenOut(Then([this] { PlayIntroCutscene(); }));
    return true;
}

void BPCore::PlayIntroCutscene() {
    CutsceneHelper::ShowOfferCutsceneImmediately(
        _gameSession, _model->ResourcesConfig.GetResourceName("intro"), _model->BundleId(),
        {this, [this] {
             // Covers the car's drive; ShowFirstRewardTutorial hides it once the drive is done.
             BlockerUIHelper::ShowInvisibleBlocker();
             if (BPMainUI* window = UiManager::GetUI<BPMainUI>()) window->TweenIn();
             _map->PlayCarIntroAnimation(Then([this] { ShowFirstRewardTutorial(); }));
         }});
}

void BPCore::ShowFirstRewardTutorial() {
    BlockerUIHelper::Hide(false);
    const BPTutorialSteps& steps = BPTutorialSteps::Instance();
    steps.ShowFirstReward(_gameSession, *_model, _map->FirstRewardLocator(), Then([this] {
                              // The same pairing again: shown for the camera's trip to the last
                              // reward, hidden at the start of ShowLastRewardTutorial.
                              BlockerUIHelper::ShowInvisibleBlocker();
                              _map->TutorialShowLastReward(Then([this] { ShowLastRewardTutorial(); }));
                          }));
}

void BPCore::ShowLastRewardTutorial() {
    BlockerUIHelper::Hide(false);
    const BPTutorialSteps& steps = BPTutorialSteps::Instance();
    steps.ShowLastReward(_gameSession, *_model, _map->LastRewardLocator(), _map->LastGoldRewardLocator(),
                         Then([this, &steps] {
                             // The nested callbacks run one after another: the tasks tab step,
                             // then the switch from map to tasks, then the daily task, then the
                             // weekly one. Capturing steps by reference is sound after this method
                             // returns, because it refers to the shared instance and not to a
                             // local object.
                             BPTutorialSteps::Run(steps.TasksTab, _gameSession, *_model, Then([this, &steps] {
                                                      _map->IsCameraControlledByAnimation(false);
                                                      _map->OnIntroCompleted();
                                                      if (BPMainUI* window = UiManager::GetUI<BPMainUI>())
                                                          window->ShowTasks();
                                                      BPTutorialSteps::Run(steps.DailyTask, _gameSession, *_model,
                                                                           Then([this] { ShowWeeklyTaskTutorial(); }));
                                                  }));
                         }));
}

void BPCore::ShowWeeklyTaskTutorial() {
    BlockerUIHelper::ShowInvisibleBlocker();
    if (BPMainUI* window = UiManager::GetUI<BPMainUI>()) window->ScrollToWeeklyTasks();
    // Input stays blocked for the second between the scroll and the tutorial step that points at
    // the weekly task.
    After(WeeklyTasksDelaySeconds, [this] {
        BlockerUIHelper::Hide(false);
        const BPTutorialSteps& steps = BPTutorialSteps::Instance();
        BPTutorialSteps::Run(steps.WeeklyTask, _gameSession, *_model, Then([this, &steps] {
                                 BPTutorialSteps::Run(steps.Continue, _gameSession, *_model, Then([this] {
                                                          if (BPMainUI* window = UiManager::GetUI<BPMainUI>())
                                                              window->OnIntroCompleted();
                                                          // Executed last on purpose: until this point the
                                                          // check in InitializeIntro still passes, so leaving
                                                          // earlier does not use the introduction up.
                                                          _gameSession.CommandProcessor().Execute(
                                                              BPWelcomeSceneSeenCommand(_model->OfferId()));
                                                      }));
                             }));
    });
}

void BPCore::ContinuePurchaseGoldPass() {
    _gameSession.CommandProcessor().TryExecute(BPSetLastTabCommand(_model->OfferId(), 1));
    if (_mainUI) _mainUI->ShowMap();
    BlockerUIHelper::ShowInvisibleBlocker();
    // This second comes on top of the delay in OnBuyGoldPass, so the cutscene starts about 1 + 3 =
    // 4 seconds after the map is shown.
    After(ContinuePurchaseDelaySeconds, [this] {
        BlockerUIHelper::Hide(false);
        OnBuyGoldPass();
    });
}

void BPCore::OnEvent(const InAppPurchaseCompletedEvent& e) {
    // The result may carry no product, and purchases other than the two gold pass products are
    // ignored here.
    if (!e.Result.Product) return;
    const std::string& id = e.Result.Product->GetID();
    if (id == "bp_goldpass_5" || id == "bp_goldpass_discount") OnBuyGoldPass();
}

void BPCore::OnBuyGoldPass() {
    // Stays up for the three seconds in which the map shows its gold row unlocked, and is hidden
    // just before the cutscene.
    BlockerUIHelper::ShowInvisibleBlocker();
    if (_map) _map->InitializeGoldPass(false);
    After(ShowPurchaseDelaySeconds, [this] {
        if (BPMainUI* window = UiManager::GetUI<BPMainUI>()) window->TweenOut();
        BlockerUIHelper::Hide(false);
        // The cutscene lies in the season's bundle, which the pass's id does not name.
        CutsceneHelper::ShowOfferCutsceneImmediately(
            _gameSession, _model->ResourcesConfig.GetResourceName("on_buy"), _model->BundleId(),
            {&TeardownOwner(), [this, self = shared_from_this()] {
                 // The rewards of the first gold level decide how the window returns. If they
                 // include a collection, its unlock window opens and the pass window waits for
                 // that to close; otherwise it comes back at once.
                 const BPRewards* first = _model->TypedConfig()->GetGoldRewards(0);
                 if (first) {
                     for (const Reward& reward : first->Rewards()) {
                         if (reward.Type != RewardType::UnlockCollection) continue;
                         UiManager::GetOrCreateUi<CollectionUnlockUI>(_gameSession).Initialize(reward.Id);
                         // Leaves the whole callback, so one collection at most is presented and
                         // the TweenIn below is skipped.
                         return;
                     }
                 }
                 if (BPMainUI* window = UiManager::GetUI<BPMainUI>()) window->TweenIn();
             }});
    });
}

void BPCore::OnEvent(const UIClosedEvent& e) {
    // Closing any other window must not bring the pass window in.
    if (!e.As<CollectionUnlockUI>()) return;
    if (BPMainUI* window = UiManager::GetUI<BPMainUI>()) window->TweenIn();
}

void BPCore::OnEvent(const BPTabChangedEvent& e) {
    // Remembered here so that Dispose can store the tab the player was on last.
    _tab = e.Tab;
    if (BPMainUI* window = UiManager::GetUI<BPMainUI>()) window->OnTabChanged(e.Tab);
    if (_map) _map->OnTabChanged(e.Tab);
}

void BPCore::Dispose() {
    // Comes first, so that events raised during the teardown no longer reach this core.
    Unsubscribe();
    // An introduction left halfway is played again on the next visit; its steps, which drive the map and the window,
    // go with them.
    Renew();
    if (_map) _map->Dispose();
    // The delayed call copies the id and the tab and does not capture this, because the core may
    // be gone by the time it runs. The session is held by a plain pointer and has to outlive the
    // delay.
    GameSession* session = &_gameSession;
    const std::string id = _model->OfferId();
    const int tab = _tab;
    MonoGameHelper::ExecuteAfter(&TeardownOwner(), CloseWindowDelaySeconds, [session, id, tab] {
        if (BPMainUI* window = UiManager::GetUI<BPMainUI>()) window->CloseUI();
        session->CommandProcessor().TryExecute(BPSetLastTabCommand(id, tab));
    });
}

void BPGameState::OnEnter() {
    Analytics().SetVar(AnalyticsVar::Screen, "battlePass");
    BPActionQueueManager::Instance().Initialize();
}

void BPGameState::OnExitTo(GameStateBase* to) {
    _core->Dispose();
    const bool town = dynamic_cast<ToTownLoaderState*>(to) || dynamic_cast<ToNewTownLoaderState*>(to);
    // The town's music goes on when the next state is a town loader or an event map. Any other
    // target fades it out, a null one included, as dynamic_cast then yields null.
    if (!town && !dynamic_cast<IEventMapScreen*>(to)) Themes::FadeOut(SoundIds::TownTheme, ThemeFadeOutSpeed);
}

ToBPLoaderState::ToBPLoaderState(GameSession& gameSession, std::shared_ptr<BPModel> model,
                                 bool continuePurchaseGoldPass)
    : CurtainLoaderState(gameSession),
      _core(std::make_shared<BPCore>(gameSession, std::move(model), continuePurchaseGoldPass)) {
    // The order matters: the curtains cover the change first, the scene must be loaded before the
    // core puts its map into it, and the curtains open once the core is ready.
    Begin({std::make_shared<LoadWithCurtainsShowCurtainsState>(gameSession, false),
           std::make_shared<LoadWithCurtainsLoadingSceneState>(Constants::OfferSceneName),
           std::make_shared<LoadWithCurtainsLegacySyncState>(gameSession),
           std::make_shared<LoadWithCurtainsInitializeBPCore>(_core),
           std::make_shared<LoadWithCurtainsHideCurtainsState>()});
}

void ToBPLoaderState::OnEnterFrom(GameStateBase* from) {
    UiManager::CurrentContext = UIContext::BP;
    // The event's map fades the music out as it is left for this one, which then goes without it.
    if (!dynamic_cast<TownState*>(from) && !dynamic_cast<IEventMapScreen*>(from)) Themes::FadeIn(SoundIds::TownTheme);
}

void ToBPLoaderState::OnExitTo(GameStateBase* to) {
    // On the normal way into BPGameState the core lives on and that state disposes of it; if
    // loading ends anywhere else, this is the place that does.
    if (!dynamic_cast<BPGameState*>(to)) _core->Dispose();
}

std::shared_ptr<GameStateBase> ToBPLoaderState::CreatePlayState() {
    return std::make_shared<BPGameState>(_gameSession, _core);
}

}  // namespace Kavro
