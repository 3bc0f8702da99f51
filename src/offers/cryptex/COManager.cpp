/*
 * Runs the cryptex offer from its spawning to its end. The manager updates offers while the town
 * is in front, the model opens the welcome scenes, the info popup and the panels, and decorators
 * hang a panel under the briefing and win windows. Progress is changed through commands, whose own
 * checks decide whether they apply. The interface comes from the offer's bundle, so the ways into
 * it check that the bundle is loaded. Where a single offer is needed, as for the building tap and
 * the level analytics, the first active one is taken. Queued steps have to end in Complete for the
 * queue to go on.
 */
#include "offers/cryptex/COManager.h"

#include "core/analytics/IAnalyticsManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/sound/SoundManager.h"
#include "cutscenes/CutsceneHelper.h"
#include "cutscenes/window/CutsceneUI.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "match3/screens/win/WinUI.h"
#include "platform/controls/Layout.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/commands/CommandProcessor.h"
#include "town/screen/TownMainUI.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

namespace {

// Gives a model only when its bundle is loaded too, so whoever gets one can build panels and
// popups from it. No manager, no model and no bundle all come out as null.
std::shared_ptr<COModel> LiveModel(GameSession& session, const std::string& offerId) {
    const auto* manager = session.Managers.TryGet<COManager>();
    const auto model = manager ? manager->GetModel(offerId) : nullptr;
    return model && model->HasBundle() ? model : nullptr;
}

bool IsLandscape() {
    return DeviceHelper::Orientation() == MobileOrientation::Landscape;
}

// The popup is kept, put away, between its openings.
bool IsInfoPopupShown() {
    const auto* popup = UiManager::GetUI<COInfoPopup>();
    return popup && popup->IsShown();
}

}  // namespace

// Declared ahead because the manager's constructor calls it, while its body stands at the end with
// the helpers it uses.
void PlugInCOLevelAnalytics(const Owner* owner);

COModel::COModel(GameSession& gameSession, std::shared_ptr<COConfig> config, std::shared_ptr<COStateData> state,
                 OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)) {
    Subscribe();
}

void COModel::Dispose() {
    BaseOfferModel::Dispose();
    // The panel and the popup are kept between uses and belong to no single showing, so they are
    // removed here together with the model.
    if (_panelCachedInstance) _panelCachedInstance->GetNode().Destroy();
    _panelCachedInstance = {};
    if (auto* popup = UiManager::GetUI<COInfoPopup>()) popup->CloseUI();
}

void COModel::OnEvent(const ShowCOClickedEvent& e) {
    // The click event carries only an id, and the model answers only to its own.
    if (e.OfferId == OfferId()) ShowOffer();
}

void COModel::OnEvent(const Match3WonEvent& e) {
    if (e.Context)
        _gameSession.CommandProcessor().TryExecute(ApplyCORewardCommand(_gameSession, *e.Context, TypedConfig()));
}

std::vector<Reward> COModel::GetRewards(int stage) const {
    return GetCORewards(*TypedConfig(), *TypedState(), stage, _gameSession.GameData, _gameSession.PlayerProgress());
}

bool COModel::CanGiveReward(std::string_view itemId, const GameData& gameData,
                            const PlayerProgress& playerProgress) const {
    const COConfig& config = *TypedConfig();
    // Only the stages that NextStages gives for the current progress count, so an item from a
    // stage outside them does not make this true. The first match ends the search, and the
    // reward's count plays no part.
    for (const int stage : config.NextStages(TypedState()->LevelProgress)) {
        for (const Reward& reward : GetCORewards(config, *TypedState(), stage, gameData, playerProgress)) {
            if (reward.Id == itemId) return true;
        }
    }
    return false;
}

bool COModel::TryAutoOpenWindow() {
    // False tells the caller that nothing was opened.
    if (!HasBundle()) return false;
    ShowOffer();
    return true;
}

void COModel::ShowOffer() {
    _gameSession.CommandProcessor().TryExecute(JoinCOCommand(OfferId()));
    // The empty action means nothing is waiting for the popup to end; TryShowCoCutscene is the
    // variant that passes a continuation on.
    ShowScenes([this] { ShowInfoPopup({}); });
}

void COModel::TryShowCoCutscene(Action completed) {
    // Read before anything runs, because the commands sent by ShowScenes may change this flag
    // before the lambda below gets to it.
    const bool firstOpening = !TypedState()->WelcomeRepeatSceneSeen;
    _gameSession.CommandProcessor().TryExecute(JoinCOCommand(OfferId()));
    ShowScenes([this, firstOpening, completed = std::move(completed)]() mutable {
        // At the first opening the popup takes over the continuation; at later ones the popup is
        // left out and the continuation runs at once, so a tapped building is not held up again.
        if (firstOpening) {
            ShowInfoPopup(std::move(completed));
        } else {
            completed();
        }
    });
}

void COModel::ShowScenes(Action then) {
    // The second scene is started from the first one's continuation, so they never overlap. A
    // scene already seen is passed over at once; with both seen, "then" runs before this method
    // returns.
    TryShowCutscene(COWelcomeRepeatSceneSeenCommand(OfferId()), "welcome_repeat",
                    [this, then = std::move(then)]() mutable {
                        TryShowCutscene(COWelcomeSceneSeenCommand(OfferId()), "welcome", std::move(then));
                    });
}

void COModel::TryShowCutscene(const BaseCommand& seenCommand, const std::string& cutscene, Action completed) {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    // A seen command that can't be executed means there is no scene to play, and the chain goes
    // straight on.
    if (!commands.CheckFast(seenCommand)) return completed();
    // The scene is marked as seen before it plays, so one cut short halfway is not started again
    // at the next opening.
    commands.Execute(seenCommand);
    CutsceneHelper::ShowOfferCutsceneImmediately(_gameSession, ResourcesConfig.GetResourceName(cutscene), BundleId(),
                                                 Callback<>(this, std::move(completed)));
}

void COModel::ShowInfoPopup(Action onComplete) {
    // Scenes may have played since the offer was opened, and it can end meanwhile, so its state
    // and bundle are checked here, right before the popup is needed.
    if (State->IsFinished() || !HasBundle()) return;
    GetCOInfoPopup().Initialize(_gameSession, *TypedState(), std::move(onComplete));
}

// The popup is made once, filled while out of sight and put away; each opening shows that same one again.
COInfoPopup& COModel::GetCOInfoPopup() {
    if (auto* prepared = UiManager::GetUI<COInfoPopup>()) return *prepared;
    auto& popup = OfferResources::ForceCreateUi<COInfoPopup>(_gameSession, BundleId(),
                                                             ResourcesConfig.GetResourceName("PREF_COInfoPopup"));
    // shared_from_this works only once the model is held by a shared_ptr, so neither this nor
    // MakePanel may be reached from the constructor.
    popup.Prewarm(_gameSession, TypedState(), std::static_pointer_cast<COModel>(shared_from_this()));
    popup.Hide();
    return popup;
}

COPanelUI& COModel::MakePanel() {
    // Makes a new panel at each call; GetCoPanelUi decides which one is kept.
    COPanelUI& panel = OfferResources::GetUiPrefab<COPanelUI>(_gameSession, BundleId(),
                                                              ResourcesConfig.GetResourceName("PREF_COPanelUI"));
    panel.Prewarm(_gameSession, TypedState(), std::static_pointer_cast<COModel>(shared_from_this()));
    return panel;
}

COPanelUI& COModel::GetCoPanelUi(bool isForWin) {
    if (isForWin) {
        const COConfig& config = *TypedConfig();
        const int progress = std::clamp(TypedState()->LevelProgress, 0, config.TotalLevels());
        for (int i = 0; i < config.Stages(); ++i) {
            // A win that lands exactly on a stage's level gets a fresh panel, and the cached one
            // stays untouched. With stage levels 3, 7 and 12, progress 7 gives a new panel and
            // progress 8 the cached one. Progress above the total is clamped first, so 14 out of
            // 12 counts as 12.
            if (config.GetStage(i).Level() == progress) return MakePanel();
        }
    }
    if (!_panelCachedInstance) _panelCachedInstance = MakePanel();
    return *_panelCachedInstance;
}

IconSlotCO& COModel::GetCoOfferSlotIcon() {
    return OfferResources::GetSlotIcon<IconSlotCO>(_gameSession, BundleId(),
                                                   ResourcesConfig.GetResourceName("PREF_IconSlot"));
}

bool COModel::HasBundle() const {
    BaseBundleLoader* loader = OfferResources::GetBundleLoader(_gameSession, BundleId());
    // False while the bundle is still loading as well as when it has no loader.
    return loader && loader->IsLoaded();
}

void COModel::PlaySound(OfferSoundId sound, float delay) const {
    // Without a sound manager the request is dropped silently, so callers needn't check for one.
    if (SoundManager::Initialized()) SoundManager::Instance().PlayForBundle(BundleId(), sound, delay);
}

void COModel::StopSound(OfferSoundId sound) const {
    if (SoundManager::Initialized()) SoundManager::Instance().StopForBundle(BundleId(), sound);
}

COManager::COManager(GameSession& gameSession) : DecoratingOfferManager(gameSession) {
    const auto active = _gameSession.PlayerProgress().OffersState.GetActiveOffers<COStateData>();
    // An offer started in an earlier session gets its decorators here; one that starts during this
    // session gets them in OnOfferStarted.
    if (!active.empty() && active.front()->IsStarted()) AddDecorators(active.front()->Id);
    AddSupportedManifestEntryType("cryptex_offer");
    SetCurrentGeneration(OfferGenerationsConfig::CO);
    SetOfferType(OfferType::CO);
    PlugInCOLevelAnalytics(this);
}

void COManager::AddDecorators(const std::string& id) {
    // Assigning the whole list replaces any earlier pair, so the windows never carry two sets for
    // different ids.
    _decorators = {std::make_shared<COBriefingDecorator>(id), std::make_shared<COWinDecorator>(id)};
}

std::shared_ptr<COModel> COManager::FirstModel() const {
    // Null when no offer is active, and also when the first active one has no model.
    const auto active = _gameSession.PlayerProgress().OffersState.GetActiveOffers<COStateData>();
    return active.empty() ? nullptr : GetModel(active.front()->Id);
}

void COManager::CheckTownVisible() {
    // Closing a window may uncover another one rather than the town, so what counts is which
    // window is active now, not which one left.
    if (!dynamic_cast<TownMainUI*>(UiManager::ActiveUI())) return;
    _isTownVisible = true;
    // The town shows between the first tutorials' windows too, and they keep every offer back until they are done.
    if (CanUpdateOffers()) UpdateOffers();
}

void COManager::OnEvent(const UIClosedEvent& /*e*/) {
    CheckTownVisible();
}

void COManager::OnEvent(const UIHideEvent& /*e*/) {
    CheckTownVisible();
}

void COManager::OnEvent(const UIShowEvent& /*e*/) {
    // This only clears the flag. It is set again in CheckTownVisible, once a window that covered
    // the town has closed or hidden.
    if (!dynamic_cast<TownMainUI*>(UiManager::ActiveUI())) _isTownVisible = false;
}

void COManager::UpdateOffers() {
    if (!_isTownVisible) return;
    // Walks over a copy, since a spawn command may lead to changes in the list while the loop
    // runs.
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig()) TryExecute(SpawnCOCommand(repository->Entry(), repository->Config()));
    }
    // Read after the spawning loop, so an offer spawned just now is already handled in this pass.
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<COStateData>()) {
        const auto repository = GetRepository(state->Id, true);
        if (!repository) continue;
        // Completion is tried before expiry, so an offer that is both done and out of time gets
        // its chance to count as completed first.
        TryExecute(CompleteCOCommand(state->Id, repository->Config(), _gameSession));
        TryExecute(FinishExpiredCOCommand(state->Id, repository->Config(), OfferFinishReason::Expired, _gameSession));
        TryExecute(COGenerateCollectionRewardsCommand(state->Id, repository->Config()));
    }
}

void COManager::OnOfferSpawned(const std::string& id) {
    const auto repository = GetRepository(id, true);
    // Queued rather than shown at once, so the popup waits for its turn in the town.
    if (repository && repository->Config()->AutoOpenOnActive) QueueInTown<COSpawnedPopupAction>(_gameSession, id);
}

void COManager::OnOfferStarted(const std::string& id) {
    const auto active = _gameSession.PlayerProgress().OffersState.GetActiveOffers<COStateData>();
    // A pair of decorators already in place is kept; this fills the gap only when the manager was
    // built before any offer had started.
    if (_decorators.empty() && !active.empty() && active.front()->IsStarted()) AddDecorators(id);
    const auto repository = GetRepository(id, true);
    if (GetModel(id) && repository) TryExecute(COGenerateCollectionRewardsCommand(id, repository->Config()));
}

bool COBuildingTapInterceptor::Intercept(const std::string& /*buildingId*/, Callback<> proceed) {
    const auto* manager = _session.Managers.TryGet<COManager>();
    const auto model = manager ? manager->FirstModel() : nullptr;
    // False leaves the tap to the caller, with "proceed" not called. True means the tap was taken
    // over and "proceed" is handed on as the continuation of the scenes. The building's id plays
    // no part.
    if (!model || !model->HasBundle() || model->State->IsFinished()) return false;
    model->TryShowCoCutscene([proceed] { proceed(); });
    return true;
}

void COSpawnedPopupAction::DoExecute() {
    const auto model = LiveModel(_gameSession, _offerId);
    // The offer may have ended while this step waited in the queue; completing at once lets the
    // next step run.
    if (!model || model->State->IsFinished()) return Complete();
    Show(*model);
}

void COSpawnedPopupAction::Show(COModel& model) {
    model.ShowOffer();
    // After ShowOffer either the popup is up or a scene may be playing in front of it. With no
    // popup and no active window there is nothing to wait for.
    if (!IsInfoPopupShown() && !UiManager::ActiveUI()) return Complete();
    // The offer may end, or its model go, while its welcome plays (its time out, a jump of the clock): the popup is
    // then never shown, and the step ends once the scene has.
    // The offer's record is watched, not the session, which a reset of the game may end before this step.
    MonoGameHelper::AddTimer(&_watch, 0.5f, [this, state = std::weak_ptr<const OfferStateBase>(model.State)] {
        // The weak pointer doesn't keep the record alive, and a record that is gone counts the
        // same as a finished offer. While the offer runs, the timer does nothing and the popup's
        // own events end the step.
        if (const auto held = state.lock(); held && !held->IsFinished()) return;
        if (!IsInfoPopupShown() && !UiManager::GetUI<CutsceneUI>()) Complete();
    });
}

void COSpawnedPopupAction::OnEvent(const UIClosedEvent& e) {
    if (e.As<COInfoPopup>()) Complete();
}

void COSpawnedPopupAction::OnEvent(const UIHideEvent& e) {
    // The popup is put away rather than closed after use, so hiding has to end the step just as
    // closing does.
    if (e.As<COInfoPopup>()) Complete();
}

void COCutscenePopupAction::DoExecute() {
    const auto* manager = _gameSession.Managers.TryGet<COManager>();
    const auto repository = manager ? manager->GetRepository(_state->Id, true) : nullptr;
    // Without the offer's resources there is no scene name to look up, so the step ends without
    // showing anything.
    if (!repository || !repository->ResourcesConfig()) return Complete();
    CutsceneHelper::ShowOfferCutsceneImmediately(_gameSession,
                                                 repository->ResourcesConfig()->GetResourceName(_cutscene),
                                                 _state->Manifest.BundleId(), Callback<>(this, [this] { Complete(); }));
}

COPopupDecorator::COPopupDecorator(std::vector<std::type_index> target, std::string id, Vec2 extraVertical,
                                   Vec2 extraHorizontal, bool isForWinUI)
    : BaseUIDecorator(std::move(target)),
      _id(std::move(id)),
      _extraSizeVertical(extraVertical),
      _extraSizeHorizontal(extraHorizontal),
      _isForWinUI(isForWinUI) {}

void COPopupDecorator::Dispose() {
    // The size and the first part's place are put back while the window's handle is still held; it
    // is dropped at the end.
    if (_targetUI) {
        _targetUI->Popup().SetSize(_uiSize);
        const std::vector<Node*> parts = _targetUI->Popup().Children();
        if (!parts.empty()) parts.front()->SetPosition({0, 0});
    }
    BaseUIDecorator::Dispose();
    // The panel is only hidden, not destroyed: it may be the model's cached one, which the next
    // window takes over.
    if (_coUI) _coUI->Hide();
    _coUI = {};
    _targetUI = {};
}

bool COPopupDecorator::IsTarget(const UiBase* ui) const {
    // Compares the exact runtime type, so a class derived from a target does not count as one.
    return ui && std::ranges::find(Target, std::type_index(typeid(*ui))) != Target.end();
}

void COPopupDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) {
    // The window's original size and padding are recorded below. A second pass would record the
    // enlarged values as the originals, and each showing would make the window grow.
    if (!firstTime) return;
    const auto model = LiveModel(gameSession, _id);
    auto* popup = dynamic_cast<UIPopupBase*>(&ui);
    if (!model || !popup) return;
    _targetUI = *popup;
    _uiSize = popup->Popup().Size();
    const auto* layout = popup->Popup().Get<Layout>();
    // An empty value marks a body without a layout and later sends UpdateTargetUISize down the
    // path that changes the size.
    _uiPadding = layout ? std::optional(layout->Padding()) : std::nullopt;
    COPanelUI& panel = model->GetCoPanelUi(_isForWinUI);
    panel.GetNode().SetParent(&popup->Popup(), false);
    // Kept out of sight while the window is resized and the panel filled, so neither step is seen;
    // Show follows at the end.
    panel.Hide();
    _coUI = panel;
    UpdateTargetUISize();
    SetUp(panel, gameSession, model, *popup);
    panel.Show();
}

void COPopupDecorator::UpdateTargetUISize() {
    if (!_targetUI) return;
    // Everything below starts from the recorded originals, not from the current values, so turning
    // the device back and forth doesn't add the extra room twice.
    const Vec2 extra = IsLandscape() ? _extraSizeHorizontal : _extraSizeVertical;
    Node& body = _targetUI->Popup();
    // A body that lays its parts out would share the room among them and leave the panel over the lowest: it keeps the
    // room below them, in its padding.
    if (auto* layout = body.Get<Layout>(); layout && _uiPadding) {
        Insets padding = *_uiPadding;
        // With an extra of {100, 400}, a padding of 20 left, 20 right and 30 at the bottom becomes
        // 70, 70 and 430: the width is shared between the sides, the height goes wholly below.
        padding.left += extra.x / 2;
        padding.right += extra.x / 2;
        padding.bottom += extra.y;
        layout->SetPadding(padding);
        _targetUI->UpdateScale();
        return;
    }
    body.SetSize(_uiSize + extra);
    // The body's own frame keeps to the top, and the panel takes the room that was added below it.
    const std::vector<Node*> parts = body.Children();
    // Half of the added height: a body that grows from 800 to 1200 moves its first part by 200.
    if (!parts.empty()) parts.front()->SetPosition({0, extra.y / 2});
    _targetUI->UpdateScale();
}

void COPopupDecorator::OnEvent(const OrientationChangedEvent& /*e*/) {
    UpdateTargetUISize();
}

// The window's first showing is decorated, and shows the panel, before this decorator can hear of it; every later
// showing of the window (the briefing back from the lives popup) brings the panel back with it.
void COPopupDecorator::OnEvent(const UIShowEvent& e) {
    // Compares the very window that was decorated, and leaves a panel that is already active
    // alone, so it isn't shown twice.
    if (_coUI && _targetUI && e.Ui == _targetUI.Get() && !_coUI->GetNode().IsActiveSelf()) _coUI->Show();
}

void COPopupDecorator::OnEvent(const UIHideEvent& e) {
    if (IsTarget(e.Ui) && _coUI) _coUI->Hide();
}

void COPopupDecorator::OnEvent(const UIClosingEvent& e) {
    // Closing is announced before the window is gone, so the panel leaves as the closing begins
    // rather than staying until the hide event.
    if (IsTarget(e.Ui) && _coUI) _coUI->Hide();
}

// The panel stands below its window on a tall screen and a wide one alike, so both take the same room: a window that
// kept its size would leave the panel over its own buttons, or below the screen's edge.
COBriefingDecorator::COBriefingDecorator(std::string coId)
    : COPopupDecorator({typeid(BriefingUI)}, std::move(coId), {100, 400}, {100, 400}, false) {}

void COBriefingDecorator::SetUp(COPanelUI& panel, GameSession& gameSession, const std::shared_ptr<COModel>& model,
                                UIPopupBase& /*ui*/) {
    panel.InitializeAsInfo(gameSession, model->TypedState());
    // SetUp is reached only from the first decoration of a window, so a briefing that comes back
    // from behind another popup doesn't send this again.
    Analytics().SendEvent({"briefPopupShow", {{"cryptex", model->OfferId()}}}, AnalyticsApiTypes::Standard);
}

COWinDecorator::COWinDecorator(std::string coId)
    : COPopupDecorator({typeid(SagaWinUI)}, std::move(coId), {100, 400}, {100, 400}, true) {}

void COWinDecorator::SetUp(COPanelUI& panel, GameSession& gameSession, const std::shared_ptr<COModel>& model,
                           UIPopupBase& ui) {
    // The panel is handed the win window itself, so a popup of another kind is left without this
    // filling.
    if (auto* win = dynamic_cast<WinUIBase*>(&ui)) panel.InitializeAsSolved(gameSession, model->TypedState(), *win);
}

namespace {

std::shared_ptr<COStateData> StartedCO(const PlayerProgress& progress) {
    const auto states = progress.OffersState.GetActiveOffers<COStateData>();
    // Only the first active offer is looked at: if it has not started, the result is null even
    // when a later one has.
    return !states.empty() && states.front()->IsStarted() ? states.front() : nullptr;
}

void SendCOLevelEvent(const char* eventId, const COStateData& state) {
    // Progress counts from zero and the report from one: a LevelProgress of 4 is sent as number 5.
    AnalyticEventData event(eventId, {{"cryptex", state.Id}, {"number", state.LevelProgress + 1}});
    event.AddParams(AnalyticsHelper::GameIdBlock());
    event.AddParams(AnalyticsHelper::LevelBlock());
    Analytics().SendEvent(event, AnalyticsApiTypes::Standard);
}

}  // namespace

void PlugInCOLevelAnalytics(const Owner* owner) {
    LevelAnalyticsHooks& hooks = AnalyticsHelper::LevelHooks();
    // The hooks capture nothing and read the progress they are handed, so they don't depend on the
    // manager's state.
    hooks.SagaLevelStarted.Add(owner, [](const PlayerProgress& progress) {
        if (const auto state = StartedCO(progress)) SendCOLevelEvent("cryptexLevelStart", *state);
    });
    hooks.LevelWon.Add(owner, [](const PlayerProgress& progress, const LevelReport& level) {
        const auto state = StartedCO(progress);
        // A win is reported only when the level's own context lists this offer as active, whereas
        // a start needs only a started offer. The context may be missing, so it is tested first.
        if (state && level.Context && level.Context->IsOfferActiveInMatch3Context(OfferType::CO))
            SendCOLevelEvent("cryptexLevelWin", *state);
    });
}

}  // namespace Kavro
