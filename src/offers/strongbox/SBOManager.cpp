/*
 * Runs strongbox offers from spawning to expiry and turns clicks, won levels and periodic updates
 * into queued popups. The manager spawns boxes on town entry, and on update it first tries to
 * finish an expired box and otherwise lets the model ask for a window. Models change saved
 * progress through commands and put actions into the town or match-3 queue. An action looks up
 * what it needs when it runs, opens a window and completes when that window closes, or at once if
 * it can't show it. Progress holds the state that the models, commands and windows share.
 */
#include "offers/strongbox/SBOManager.h"

#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "progress/commands/CommandProcessor.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UIUtils.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

namespace {

// Gives null if the manager, the model or its loaded bundle is missing, so queue actions need one
// test before they open a window.
std::shared_ptr<SBOModel> LiveModel(GameSession& session, const std::string& offerId) {
    const auto* manager = session.Managers.TryGet<SBOManager>();
    const auto model = manager ? manager->GetModel(offerId) : nullptr;
    return model && model->HasBundle() ? model : nullptr;
}

}  // namespace

SBOModel::SBOModel(GameSession& gameSession, std::shared_ptr<SBOConfig> config, std::shared_ptr<SBOStateData> state,
                   OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)),
      _inAppManager(gameSession.Managers.TryGet<InAppPurchaseGameManager>()) {
    // Has to run for the three OnEvent handlers to be called. The purchase manager above may be
    // null, which CheckIfCanOpenWindow handles.
    Subscribe();
}

void SBOModel::OnEvent(const ShowSBOClickedEvent& e) {
    // The event reaches the model of each box, so the id picks the one whose icon was clicked.
    if (e.OfferId == OfferId()) TryShowOfferByClick();
}

void SBOModel::OnEvent(const ShowSBOInfoClickedEvent& e) {
    if (e.OfferId == OfferId()) ShowSBOInfo();
}

// Every started box of the manager gets the level's rubies, and each shows what it got after the level.
void SBOModel::OnEvent(const Match3WonEvent& e) {
    if (!e.Context || !e.Context->IsOfferActiveInMatch3Context(OfferType::SBO)) return;
    // One model counts for all of them.
    const auto* manager = _gameSession.Managers.TryGet<SBOManager>();
    // Each model receives the win, but the loop below covers all boxes. Without this test, two
    // boxes would each be rewarded twice.
    if (!manager || manager->AllModels().empty() || manager->AllModels().front().get() != this) return;
    // IsMatch3 is asked first so that Core() is touched only while a level exists; otherwise the
    // win counts as not hard.
    const bool hard = Match3::M3Core::IsMatch3() && Match3::Core().LevelStructure.IsHardLevel();
    // Walks a copy of the list, so a command or its subscribers can change the manager's models
    // without breaking the loop.
    for (const auto& model : std::vector(manager->AllModels())) {
        const auto state = model->TypedState();
        if (!state->IsStarted() || state->IsFinished()) continue;
        // Read before the command, which changes this same state. The difference afterwards is
        // what really went in: with 95 held, a reward of 10 and a maximum of 100, the action gets
        // 95 and 5.
        const int before = state->CollectedCount;
        _gameSession.CommandProcessor().TryExecute(ApplySBORewardCommand(state->Id, hard));
        const SBOCohortOfferData* cohort = SBOHelper::GetCohort(_gameSession.Managers, *state);
        if (!cohort) continue;
        Match3ActionQueueManager::Instance().AddAction(
            std::make_shared<Match3WinSBOAction>(_gameSession, state->Id, before, state->CollectedCount - before,
                                                 cohort->MinRubiesToBuy(), cohort->MaxRubiesToBuy()));
    }
}

void SBOModel::OnOfferStarted() {
    if (TypedConfig()->AutoOpenOnActive) EnqueueAutoOpenAction();
}

void SBOModel::EnqueueAutoOpenAction() {
    // The test goes by action type, not by offer, so only one such popup waits at a time. A box
    // turned away here can ask again on a later update while its reason still holds.
    if (!TownActionQueueManager::Instance().HasAction<SBOAutoOpenPopupAction>())
        QueueInTown<SBOAutoOpenPopupAction>(_gameSession, OfferId());
}

CantOpenWindowReason SBOModel::CheckIfCanOpenWindow() const {
    // This must come before the product check, because SBOInAppIsValid answers Ok while purchases
    // are not initialized.
    if (!_inAppManager || !_inAppManager->IsInited()) return CantOpenWindowReason::InAppManagerNotInitialized;
    if (RequirementChecks::SBOInAppIsValid(_gameSession.GameData, OfferId(), *TypedConfig(),
                                           _gameSession.PlayerProgress(),
                                           _gameSession.Managers) != RequirementCheckResult::Ok)
        return CantOpenWindowReason::InvalidInApp;
    if (UIHelper::IsAnyWindowOpened()) return CantOpenWindowReason::OtherWindowOpened;
    return CantOpenWindowReason::None;
}

bool SBOModel::TryAutoOpenWindow() {
    // Returns false without starting the offer, so the calling action knows that no window will
    // close later and completes itself.
    if (!CanOpenWindow() || !HasBundle()) return false;
    StartOfferAndShowPopup();
    return true;
}

void SBOModel::StartOfferAndShowPopup() {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    // A refusal is ignored on purpose of flow: the popup is shown whether or not the offer could
    // be started by this call.
    commands.TryExecute(StartOfferCommand(OfferId()));
    // Read before the welcome command below sets the flag, so the first opening shows the welcome
    // window and later ones show the main window.
    if (TypedState()->WelcomeSeen) {
        // Refused unless the box is full and this was not yet noted, hence TryExecute. Once it
        // passes, the "full" reason in AutoOpenWindowIfNeeded no longer holds.
        commands.TryExecute(SBOMaxRubiesCollectedSeenCommand(OfferId()));
        OfferResources::GetOrCreateUi<SBOMainUI>(_gameSession, BundleId(),
                                                 ResourcesConfig.GetResourceName("PREF_UI_SBOMainUI"))
            .Initialize(TypedState());
    } else {
        commands.Execute(SBOWelcomeSeenCommand(OfferId()));
        OfferResources::GetOrCreateUi<SBOWelcomeUI>(_gameSession, BundleId(),
                                                    ResourcesConfig.GetResourceName("PREF_UI_SBOWelcomeUI"))
            .Initialize(OfferId());
    }
}

void SBOModel::TryShowOfferByClick() {
    // A click goes through the queue too, so the conditions are tested again when the action's
    // turn comes.
    if (OpensOnClick(CheckIfCanOpenWindow(), _inAppManager)) EnqueueAutoOpenAction();
}

void SBOModel::ShowSBOInfo() {
    if (!HasBundle()) return;
    OfferResources::GetOrCreateUi<SBOInfoUI>(_gameSession, BundleId(),
                                             ResourcesConfig.GetResourceName("PREF_UI_SBOInfoUI"))
        .Initialize(OfferId());
}

IconSlotSBO& SBOModel::GetSBOSlotIcon() {
    return OfferResources::GetSlotIcon<IconSlotSBO>(_gameSession, BundleId(),
                                                    ResourcesConfig.GetResourceName("PREF_IconSlot"));
}

SBOMatch3WinUI& SBOModel::GetSBOMatch3WinUI() {
    return OfferResources::GetOrCreateUi<SBOMatch3WinUI>(_gameSession, BundleId(),
                                                         ResourcesConfig.GetResourceName("PREF_UI_SBOMatch3WinUI"));
}

// Called on each update for a box that was not finished. Each of the three reasons depends on a
// "seen" or "opened" flag, which stops the popup from returning endlessly.
void SBOModel::AutoOpenWindowIfNeeded() {
    namespace RC = RequirementChecks;
    const SBOStateData& state = *TypedState();
    const PlayerProgress& progress = _gameSession.PlayerProgress();
    CommandProcessor& commands = _gameSession.CommandProcessor();
    const bool welcome = TypedConfig()->AutoOpenOnActive && !state.WindowWasOpened;
    // Only asks whether the command would pass; StartOfferAndShowPopup is what runs it, when the
    // window really opens.
    const bool full = commands.CheckFast(SBOMaxRubiesCollectedSeenCommand(OfferId()));
    // Needs enough rubies to buy: with a minimum of 50, a box holding 49 gets no last-chance popup
    // and one holding 50 can.
    const bool lastChance =
        RC::CheckSBOEnoughRubiesCollected(progress, _gameSession.Managers, OfferId()) == RequirementCheckResult::Ok &&
        !state.IsFinished() && state.IsInLastChanceCooldownTime() && !state.WindowWasOpenedWithLastChance;
    if (welcome || full || lastChance) EnqueueAutoOpenAction();
}

bool SBOModel::HasBundle() const {
    BaseBundleLoader* loader = OfferResources::GetBundleLoader(_gameSession, BundleId());
    return loader && loader->IsLoaded();
}

SBOManager::SBOManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("strongbox_offer");
    SetCurrentGeneration(OfferGenerationsConfig::SBO);
    SetOfferType(OfferType::SBO);
}

bool SBOManager::ValidateOfferDataCompatibility(const SBOStateData& state, const SBORepository& repository) {
    // Fetched again from progress because the command needs the shared, changeable state rather
    // than the const reference.
    auto typed = _gameSession.PlayerProgress().OffersState.GetActiveOffer<SBOStateData>(state.Id);
    if (!typed || !repository.Config()) return false;
    // May give the box a new cohort, so it has to run before IsValid judges the same state.
    _gameSession.CommandProcessor().Execute(ValidateSBOCommand(typed, repository.Config()));
    return ValidateSBOCommand::IsValid(*typed, *repository.Config());
}

void SBOManager::OnTownEnter() {
    // Spawning comes first, so the loop that follows reads the active offers with new boxes
    // already added.
    TrySpawnSBOOffers();
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<SBOStateData>())
        TryExecute(SetOfferLastChanceModeUsed(state->Id));
}

void SBOManager::TrySpawnSBOOffers() {
    // Works on a copy, so the repository list may change while spawn commands run. A repository
    // without a config is skipped because the command dereferences it.
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig()) TryExecute(SpawnSBOCommand(repository->Entry(), repository->Config()));
    }
}

void SBOManager::UpdateOffers() {
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<SBOStateData>()) {
        const auto model = GetModel(state->Id);
        if (!model) continue;
        // Finishing is tried first, so a box that has just expired doesn't also queue a popup.
        if (!TryExecute(FinishExpiredSBOCommand(state->Id))) model->AutoOpenWindowIfNeeded();
    }
}

void SBOManager::OnOfferStarted(const std::string& id) {
    if (const auto model = GetModel(id)) model->OnOfferStarted();
}

void SBOAutoOpenPopupAction::DoExecute() {
    const auto model = LiveModel(_gameSession, _offerId);
    // On failure the action completes at once, or the queue would wait for a window that never
    // opened. On success it stays open until OnEvent sees the window close.
    if (!model || model->State->IsFinished() || !model->TryAutoOpenWindow()) Complete();
}

void SBOAutoOpenPopupAction::OnEvent(const UIClosedEvent& e) {
    // Both types count, since StartOfferAndShowPopup opens one or the other.
    if (e.As<SBOMainUI>() || e.As<SBOWelcomeUI>()) Complete();
}

void Match3WinSBOAction::DoExecute() {
    const auto model = LiveModel(_gameSession, _offerId);
    // The count is from before the win. With a maximum of 100, a box going from 95 to 100 is shown
    // regardless of the limit, while one already at 100 is shown only as long as its
    // full-animation limit allows.
    const bool fullBefore = _currentCount == _maxRubiesToBuy;
    if (!model ||
        (fullBefore && RequirementChecks::SBOCanShowFullAnimation(_gameSession.PlayerProgress(), _gameSession.Managers,
                                                                  _offerId) != RequirementCheckResult::Ok))
        return Complete();
    model->GetSBOMatch3WinUI().Initialize(_offerId, _currentCount, _delta, _minRubiesToBuy, _maxRubiesToBuy);
}

void Match3WinSBOAction::OnEvent(const UIClosedEvent& e) {
    if (e.As<SBOMatch3WinUI>()) Complete();
}

void SBOShowRewardQueueAction::DoExecute() {
    // Uses the bundle id and resources stored in the action, so the reward can be shown without
    // looking up the box's model.
    OfferResources::GetOrCreateUi<SBOBuyUI>(_gameSession, _bundleId,
                                            _resourcesConfig.GetResourceName("PREF_UI_SBOBuyUI"))
        .Initialize(_offerId, _addedAmount);
}

void SBOShowRewardQueueAction::OnEvent(const UIClosedEvent& e) {
    if (e.As<SBOBuyUI>()) Complete();
}

}  // namespace Kavro
