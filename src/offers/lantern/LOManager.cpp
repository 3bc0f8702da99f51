/*
 * Runs the lantern offer in play: spawns and expires it, opens its window, moves its lantern as
 * levels start and are won, and puts its widgets on the briefing and defeat windows. The handlers
 * change the progress through commands, whose preconditions decide whether a change applies.
 * CurrentLOLevel in the offer's state ties the parts together: a level's start lowers it at once
 * and a win raises it by two, so the defeat window and the analytics add one to name the lantern
 * held at the start. The decorators ask for a loaded bundle before they make a widget.
 */
#include "offers/lantern/LOManager.h"

#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "cutscenes/CutsceneHelper.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/commands/CommandProcessor.h"
#include "town/screen/TownMainUI.h"

namespace Kavro {

namespace {

// Null when there is no manager, no model for the id or no loaded bundle, so a decorator needs a
// single check before it builds from the model.
std::shared_ptr<LOModel> LiveModel(GameSession& session, const std::string& offerId) {
    const auto* manager = session.Managers.TryGet<LOManager>();
    const auto model = manager ? manager->GetModel(offerId) : nullptr;
    return model && model->HasBundle() ? model : nullptr;
}

// Looks only at the first active offer. Null when none is active or that one is not started, and
// then no event is sent.
std::shared_ptr<LOStateData> StartedLO(const PlayerProgress& progress) {
    const auto states = progress.OffersState.GetActiveOffers<LOStateData>();
    return !states.empty() && states.front()->IsStarted() ? states.front() : nullptr;
}

// A report without a context counts as a level played without the lantern.
bool CountsLantern(const LevelReport& level) {
    return level.Context && level.Context->IsOfferActiveInMatch3Context(OfferType::LO);
}

// At the start the lantern held (at least 0); at the end the one that the start lowered, raised back by one.
void SendLOLevelEvent(const char* eventId, const LOStateData& state, int stage, AnalyticParams extra = {}) {
    // The common blocks go in before the extra parameters, which only the extra turns event
    // passes.
    AnalyticEventData event(eventId, {{"lantern", state.Id}, {"lantern_stage", stage}});
    event.AddParams(AnalyticsHelper::LevelBlock());
    event.AddParams(AnalyticsHelper::GameIdBlock());
    event.AddParams(extra);
    Analytics().SendEvent(event, AnalyticsApiTypes::Standard);
}

// The lambdas capture nothing and read the progress and the report they are given; the owner is
// only what the subscriptions are added under.
void PlugInLOLevelAnalytics(const Owner* owner) {
    LevelAnalyticsHooks& hooks = AnalyticsHelper::LevelHooks();
    // The stage is clamped because the state can hold -1: a level started at 0 and lost leaves -1,
    // and the next start reports 0.
    hooks.SagaLevelStarted.Add(owner, [](const PlayerProgress& progress) {
        if (const auto state = StartedLO(progress))
            SendLOLevelEvent("lanternLevelStart", *state, std::max(0, static_cast<int>(state->CurrentLOLevel)));
    });
    // Adding one is right only while the value is still the lowered one: held 2, lowered to 1,
    // reported 2. After LOMatch3WinCommand the sum would be too high, so this hook relies on being
    // called before that command runs.
    hooks.LevelWon.Add(owner, [](const PlayerProgress& progress, const LevelReport& level) {
        const auto state = StartedLO(progress);
        if (state && CountsLantern(level))
            SendLOLevelEvent("lanternLevelWin", *state, static_cast<int>(state->CurrentLOLevel) + 1);
    });
    // A loss does not raise the value, so the sum names the lantern held at the start.
    hooks.LevelLost.Add(owner, [](const PlayerProgress& progress, const LevelReport& level) {
        const auto state = StartedLO(progress);
        if (state && CountsLantern(level))
            SendLOLevelEvent("lanternLevelLoss", *state, static_cast<int>(state->CurrentLOLevel) + 1);
    });
    hooks.PreDefeatPurchase.Add(owner, [](const PlayerProgress& progress, const LevelReport& level) {
        const auto state = StartedLO(progress);
        if (!state || !CountsLantern(level)) return;
        const IAnalyticsManager& analytics = Analytics();
        SendLOLevelEvent("lanternExtraTurns", *state, static_cast<int>(state->CurrentLOLevel) + 1,
                         {{"order_number", analytics.GetVarInt(AnalyticsVar::ExtraTurnTicksCount, 0)},
                          {"do_not_give_up_seen", analytics.GetVarInt(AnalyticsVar::ConfirmDefeatBubbleSeen, 0)}});
    });
}

// The handle is emptied after the destroy, so a second call does nothing. That lets a widget be
// dropped both when its window closes and before a new one takes its place.
template <class T>
void DestroyWidget(Handle<T>& widget) {
    if (widget) widget->GetNode().Destroy();
    widget = {};
}

}  // namespace

// The names are read from the base's ResourcesConfig, as the parameter has already been moved into
// the base. Subscribing comes last, so no event arrives before the map is filled.
LOModel::LOModel(GameSession& gameSession, std::shared_ptr<LOConfig> config, std::shared_ptr<LOStateData> state,
                 OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)) {
    _match3AnimationsMap = {{LOLevel::Bronze, ResourcesConfig.GetResourceName("PREF_LOMatch3Bronze")},
                            {LOLevel::Silver, ResourcesConfig.GetResourceName("PREF_LOMatch3Silver")},
                            {LOLevel::Gold, ResourcesConfig.GetResourceName("PREF_LOMatch3Gold")}};
    Subscribe();
}

// Throws while a show is still held, before anything is made, and also for a level that is not in
// the map, so ask HasMatch3Animation first. OnComplete empties the handle, which makes room for
// the next show.
LOMatch3Animation& LOModel::CreateLOMatch3Animation(LOLevel level, Node& parent) {
    if (_match3Animation)
        throw std::logic_error("Trying to create a new lantern match 3 animation when one already exists");
    Node& node = OfferResources::GetPrefabInstance(_gameSession, BundleId(), _match3AnimationsMap.at(level));
    node.SetParent(&parent, false);
    LOMatch3Animation& animation = node.Require<LOMatch3Animation>();
    _match3Animation = animation;
    animation.OnComplete.Add(this, [this] { _match3Animation = {}; });
    return animation;
}

// A level without an entry gives false here, where at() in CreateLOMatch3Animation would throw.
bool LOModel::HasMatch3Animation(LOLevel level) const {
    const auto found = _match3AnimationsMap.find(level);
    return found != _match3AnimationsMap.end() &&
           OfferResources::CheckPrefabExists(_gameSession, BundleId(), found->second);
}

LOFlyingBooster& LOModel::GetFlyingBooster() {
    return OfferResources::GetUiPrefab<LOFlyingBooster>(_gameSession, BundleId(),
                                                        ResourcesConfig.GetResourceName("PREF_LOFlyingBooster"));
}

void LOModel::OnEvent(const ShowLOClickedEvent& e) {
    if (e.OfferId == OfferId()) StartOfferAndTryShowPopup();
}

// The context is dereferenced, so an event without one is dropped. A level in which the lantern
// takes no part is refused by the command's own check and leaves the lantern as it was.
void LOModel::OnEvent(const Match3::Match3StartedEvent& e) {
    if (e.Context) _gameSession.CommandProcessor().TryExecute(LOMatch3StartedCommand(OfferId(), *e.Context));
}

// Relies on the start of the same level having been handled: the win adds two because one was
// taken off there.
void LOModel::OnEvent(const Match3WonEvent& e) {
    if (e.Context) _gameSession.CommandProcessor().TryExecute(LOMatch3WinCommand(OfferId(), *e.Context));
}

// Shows nothing itself, only queues the step, and stops doing so once the state says that the
// window was opened.
void LOModel::AutoOpenWindowIfNeeded() {
    if (TypedConfig()->AutoOpenOnActive && !TypedState()->WindowWasOpened)
        LOAutoOpenPopupAction::Enqueue<LOAutoOpenPopupAction>(_gameSession, OfferId());
}

// True means that the chain was started, not that the window is there: a scene may play first.
bool LOModel::TryAutoOpenWindow() {
    // Without its bundle the scenes lead to no window, and the town's queue would wait for one.
    if (!dynamic_cast<TownMainUI*>(UiManager::ActiveUI()) || !HasBundle()) return false;
    StartOfferAndTryShowPopup();
    return true;
}

// The start command's result is ignored, so an offer that has already started can show its window
// again. The scenes' checks want opposite values of LOTutorialSceneSeen, so at most one of them
// plays. The repeat scene has to be asked first: the welcome scene sets the very flag that the
// repeat scene needs, and could bring it on right behind itself.
void LOModel::StartOfferAndTryShowPopup() {
    _gameSession.CommandProcessor().TryExecute(StartOfferCommand(OfferId()));
    TryShowWelcomeRepeatCutscene([this] {
        TryShowWelcomeCutscene([this] {
            // Asked again at the end of the chain, since a scene may have played in between and
            // the bundle may be gone by now.
            if (HasBundle()) GetLOPopup().Initialize(TypedState());
        });
    });
}

void LOModel::TryShowWelcomeRepeatCutscene(Action completed) {
    TryShowCutscene(LOWelcomeRepeatSceneSeenCommand(OfferId()), "welcome_repeat", std::move(completed));
}

void LOModel::TryShowWelcomeCutscene(Action completed) {
    TryShowCutscene(LOWelcomeSceneSeenCommand(OfferId()), "welcome", std::move(completed));
}

// The scene is marked as seen before it plays, so one that is cut short does not come back. If the
// check fails, completed runs at once, inside this call; otherwise it is handed to the scene.
// Whatever must follow the scene belongs in completed, not after the call.
void LOModel::TryShowCutscene(const BaseCommand& seenCommand, const std::string& cutscene, Action completed) {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    if (!commands.CheckFast(seenCommand)) return completed();
    commands.Execute(seenCommand);
    CutsceneHelper::ShowOfferCutsceneImmediately(_gameSession, ResourcesConfig.GetResourceName(cutscene), BundleId(),
                                                 Callback<>(this, std::move(completed)));
}

LOOfferUI& LOModel::GetLOPopup() {
    return OfferResources::GetOrCreateUi<LOOfferUI>(_gameSession, BundleId(),
                                                    ResourcesConfig.GetResourceName("PREF_UI_LOOfferUI"));
}

void LOModel::ShowLOInfoPopup() {
    OfferResources::GetOrCreateUi<LOInfoUI>(_gameSession, BundleId(),
                                            ResourcesConfig.GetResourceName("PREF_UI_LOInfoUI"))
        .Initialize(OfferId());
}

IconSlotLO& LOModel::GetLOSlotIcon() {
    return OfferResources::GetSlotIcon<IconSlotLO>(_gameSession, BundleId(),
                                                   ResourcesConfig.GetResourceName("PREF_IconSlot"));
}

LOBriefingLantern& LOModel::GetLOBriefingLantern() {
    return OfferResources::GetUiPrefab<LOBriefingLantern>(_gameSession, BundleId(),
                                                          ResourcesConfig.GetResourceName("PREF_LOBriefUI"));
}

LOPreDefeatSlot& LOModel::GetLOPreDefeatSlot() {
    return OfferResources::GetUiPrefab<LOPreDefeatSlot>(_gameSession, BundleId(),
                                                        ResourcesConfig.GetResourceName("PREF_LOPreDefeatSlot"));
}

Sprite LOModel::GetIconSprite(std::string_view name) {
    return OfferResources::GetIconSprite(_gameSession, BundleId(), name);
}

// False both without a loader and with one that has not finished loading.
bool LOModel::HasBundle() const {
    BaseBundleLoader* loader = OfferResources::GetBundleLoader(_gameSession, BundleId());
    return loader && loader->IsLoaded();
}

// Takes the key of the resources config, not the prefab's own name. The decorators ask this before
// the matching getter, so a bundle without the widget leaves the window undecorated.
bool LOModel::HasWidget(std::string_view key) const {
    return OfferResources::CheckPrefabExists(_gameSession, BundleId(), ResourcesConfig.GetResourceName(key));
}

// The decorators are set up here for an offer that is already active in the progress; for one that
// starts later, OnOfferStarted does it.
LOManager::LOManager(GameSession& gameSession) : DecoratingOfferManager(gameSession) {
    InitDecorators();
    AddSupportedManifestEntryType("lantern_offer");
    SetCurrentGeneration(OfferGenerationsConfig::LO);
    SetOfferType(OfferType::LO);
    PlugInLOLevelAnalytics(this);
}

// A filled list ends the call, so calling this again adds no second set. Both decorators are bound
// to the id of the first active offer.
void LOManager::InitDecorators() {
    const auto active = _gameSession.PlayerProgress().OffersState.GetActiveOffers<LOStateData>();
    if (active.empty() || !_decorators.empty()) return;
    _decorators = {std::make_shared<LOBriefingDecorator>(active.front()->Id),
                   std::make_shared<LOMatch3DefeatDecorator>(active.front()->Id)};
}

// Spawning comes first, so an offer added here is already among those the second loop reads. The
// first loop walks a copy, so a command that changes the repositories cannot break the iteration.
void LOManager::UpdateOffers() {
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig()) TryExecute(SpawnLOCommand(repository->Entry(), repository->Config()));
    }
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<LOStateData>()) {
        // An offer that has just been finished is skipped, so no window is queued for it.
        if (TryExecute(FinishExpiredOfferCommand(state->Id))) continue;
        if (const auto model = GetModel(state->Id)) model->AutoOpenWindowIfNeeded();
    }
}

void LOManager::OnOfferStarted(const std::string& id) {
    if (const auto model = GetModel(id)) model->AutoOpenWindowIfNeeded();
    InitDecorators();
}

LOBriefingDecorator::LOBriefingDecorator(std::string offerId)
    : BaseUIDecorator({typeid(BriefingUI)}), _offerId(std::move(offerId)) {}

// Only the first call for a window looks up the model; later calls end at the null check and leave
// the lantern in place.
void LOBriefingDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) {
    auto* briefing = dynamic_cast<BriefingUI*>(&ui);
    const auto model = firstTime ? LiveModel(gameSession, _offerId) : nullptr;
    if (!model || !briefing || !model->HasWidget("PREF_LOBriefUI")) return;
    // Must come before the handle is overwritten, or an earlier lantern could no longer be
    // destroyed from here.
    DestroyWidget(_briefingLantern);
    LOBriefingLantern& lantern = model->GetLOBriefingLantern();
    lantern.GetNode().SetParent(&briefing->Popup(), false);
    _briefingLantern = lantern;
    lantern.Initialize(gameSession, model);
    // Written after Initialize, so that during it the state still holds the level seen in the
    // previous briefing.
    gameSession.CommandProcessor().TryExecute(LOSetLastSeenLevelCommand(_offerId, model->TypedState()->CurrentLOLevel));
}

void LOBriefingDecorator::OnEvent(const UIClosingEvent& e) {
    if (e.As<BriefingUI>()) DestroyWidget(_briefingLantern);
}

LOMatch3DefeatDecorator::LOMatch3DefeatDecorator(std::string offerId)
    : BaseUIDecorator({typeid(DontGiveUpUI), typeid(PreDefeatUI)}), _offerId(std::move(offerId)) {}

// Adds the lantern to what the player is about to lose, and only in a level whose context has the
// offer active.
void LOMatch3DefeatDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool /*firstTime*/) {
    using namespace Match3;
    if (!M3Core::IsMatch3() || !Core().Context || !Core().Context->IsOfferActiveInMatch3Context(OfferType::LO)) return;
    const auto model = LiveModel(gameSession, _offerId);
    if (!model || model->TypedState()->CurrentLOLevel == NoLanternStarted || !model->HasWidget("PREF_LOPreDefeatSlot"))
        return;
    // Both windows carry the losses' view on their own node.
    auto* losses = ui.GetNode().Get<LossesView>();
    if (!losses) return;
    // Made only once the losses' view is found, so no slot is left without a panel to hold it.
    LOPreDefeatSlot& slot = model->GetLOPreDefeatSlot();
    // The lantern held at the start, which a loss takes away.
    slot.Initialize(static_cast<LOLevel>(static_cast<int>(model->TypedState()->CurrentLOLevel) + 1));
    losses->GetLoosesPanel().AddCustomTaskSlot(slot);
    _slot = slot;
}

void LOMatch3DefeatDecorator::OnEvent(const UIClosingEvent& e) {
    if (e.As<PreDefeatUI>() || e.As<DontGiveUpUI>()) DestroyWidget(_slot);
}

}  // namespace Kavro
