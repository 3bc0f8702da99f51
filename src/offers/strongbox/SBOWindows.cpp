/*
 * Fills the strongbox's popups and town icon from an SBOStateData and the cohort it names, whose
 * minimum and maximum drive the texts, the bar and the buy button. The windows change offer
 * progress by handing commands to the CommandProcessor, and read the shared state again
 * afterwards. The welcome and main windows step aside for the info window and come back on its
 * UIClosedEvent. A purchase runs through the main window as a chain of events: a published click,
 * then the store's answer, then the close of the purchase popup, which queues the reward. The two
 * animated popups wait for signals that SBOWinAnimationController raises from its clip.
 */
#include "offers/strongbox/SBOWindows.h"

#include <algorithm>

#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "offers/strongbox/SBOManager.h"
#include "platform/draw/Label.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "town/screen/MainUIBase.h"
#include "ui/messages/MessageWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UIUtils.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(SBOWinAnimationController);
KAVRO_COMPONENT(SBOInfoPanel);
KAVRO_COMPONENT(SBOInfoUI);
KAVRO_COMPONENT(SBOWelcomeUI);
KAVRO_COMPONENT(SBOMainUI);
KAVRO_COMPONENT(SBOMatch3WinUI);
KAVRO_COMPONENT(SBOBuyUI);
KAVRO_COMPONENT(IconSlotSBO);

namespace {

// Null when the session has no SBOManager as well as when the manager has no such model, so
// callers test one result for both cases.
std::shared_ptr<SBOModel> ModelOf(GameSession& session, const std::string& offerId) {
    const auto* manager = session.Managers.TryGet<SBOManager>();
    return manager ? manager->GetModel(offerId) : nullptr;
}

// The box's info window, when it can open: a window that steps aside for it, and waits for its close to come back,
// must not step aside for nothing (the offer ended, or its bundle went, while it was open).
std::shared_ptr<SBOModel> InfoModelOf(GameSession& session, const std::string& offerId) {
    auto model = ModelOf(session, offerId);
    return model && model->HasBundle() ? model : nullptr;
}

// Turns negative once the expiry has passed: an expiry of 1000 read at 1005 gives -5. Callers
// clamp it to zero for display, while SBOMainUI::UpdateTimer relies on the sign to notice the
// expiry.
std::int64_t SecondsLeft(const OfferStateBase& state) {
    return state.GetExpireTime() - TimeHelper::NowTotalSeconds();
}

}  // namespace

// Translates event names set in the animation clip into the two signals. The strings must match
// the clip's exactly, as other names are ignored, and without an Animator on the node neither
// signal is raised from here.
void SBOWinAnimationController::Awake() {
    if (auto* animator = GetNode().Get<Animator>()) {
        animator->EventFired.Add(this, [this](const std::string& event) {
            if (event == "NeedAddRubies") NeddAddRubiesEventHandler();
            if (event == "AnimationComplete") AnimationCompleteEventHandler();
        });
    }
}

// The texts do not depend on the offer, so the id goes unused and both layouts end up with the
// same wording.
void SBOInfoPanel::Initialize(const std::string& /*offerId*/) {
    _step1Text->SetTextId(TextId::GetSBOInfoStep1TextId());
    _step2Text->SetTextId(TextId::GetSBOInfoStep2TextId());
    _step3Text->SetTextId(TextId::GetSBOInfoStep3TextId());
    _victoryText->SetTextId(TextId::GetSBOInfoVictoryTextId());
    _continueText->SetTextId(TextId::GetSBOInfoContinueTextId());
}

// Both layouts are filled at once, so a rotation only has to switch which one is active. The
// orientation handler is called by hand to pick the layout before the window tweens in.
void SBOInfoUI::Initialize(const std::string& id) {
    _verticalPanel->Initialize(id);
    _horizontalPanel->Initialize(id);
    SetCloseAction([this] { TweenOutAndClose(); });
    OnOrientationChange(DeviceHelper::Orientation());
    TweenIn();
}

void SBOInfoUI::OnOrientationChange(MobileOrientation orientation) {
    const bool landscape = orientation == MobileOrientation::Landscape;
    _verticalPanel->GetNode().SetActive(!landscape);
    _horizontalPanel->GetNode().SetActive(landscape);
}

// Without an active offer of this id the window closes before a button, timer or command is set
// up, so the code below can rely on the state.
void SBOWelcomeUI::Initialize(const std::string& offerId) {
    _id = offerId;
    _offerState = Session().PlayerProgress().OffersState.GetActiveOffer<SBOStateData>(offerId);
    if (!_offerState) return TweenOutAndClose();
    _infoBtn->SetCallback(this, [this] {
        const auto model = InfoModelOf(Session(), _id);
        if (!model) return;
        // Marks the next close of an info window as the one this window waits for. It is set
        // before the info window is shown, so that its close cannot come unnoticed.
        _waitsForInfo = true;
        TweenOut([this] { GetNode().SetActive(false); });
        model->ShowSBOInfo();
    });
    TweenIn();
    _okBtn->SetCallback(this, [this] { TweenOutAndClose(); });
    CloseOnDismiss();
    if (_title) _title->SetTextId(TextId::GetSBOMainTitleTextId());
    const SBOCohortOfferData* cohort = SBOHelper::GetCohort(Session().Managers, *_offerState);
    // A missing cohort does not stop this window, unlike the main one; the description then names
    // 0 rubies.
    _description->Initialize(TextId::GetSBOMainDescriptionText(cohort ? cohort->MinRubiesToBuy() : 0));
    _timer.Dispose();
    // Called once directly, because the timer would otherwise leave the text unset for the first
    // second.
    UpdateTimer();
    _timer = MonoGameHelper::AddTimer(this, 1, [this] { UpdateTimer(); });
    CommandProcessor& commands = Session().CommandProcessor();
    if (_offerState->LastChanceData.IsUsingLastChance()) {
        commands.TryExecute(SetOfferLastChanceWindowWasOpened(_id));
    } else {
        commands.TryExecute(SetOfferWindowWasOpened(_id));
    }
}

// Only the display changes here: after the expiry the text stays at zero, and the last chance is
// left to the main window.
void SBOWelcomeUI::UpdateTimer() {
    if (_offerState)
        _timeText->Initialize(
            TimeHelper::SecondsToDurationTimer72Hour(std::max<std::int64_t>(0, SecondsLeft(*_offerState))));
}

void SBOWelcomeUI::OnHide() {
    _timer.Dispose();
    UIPopupBase::OnHide();
}

void SBOWelcomeUI::OnEvent(const UIClosedEvent& e) {
    // The type is tested first, so the close of some other window does not use up the flag. The
    // exchange then clears it, so one step aside brings one return.
    if (!e.As<SBOInfoUI>() || !std::exchange(_waitsForInfo, false)) return;
    GetNode().SetActive(true);
    TweenIn();
}

// With a minimum of 100 and a maximum of 300, 99 gives 0, 100 and 299 give 1, and 300 gives 2. The
// result goes straight into the animator's "State", so its numbers must stay in line with the
// animation. IconSlotSBO::OnInitialized applies the same thresholds on its own; change both
// together.
int SBOMainUI::ProgressStep(int count, const SBOCohortOfferData& cohort) {
    if (count < cohort.MinRubiesToBuy()) return 0;
    return count < cohort.MaxRubiesToBuy() ? 1 : 2;
}

// The state must not be null, as its id is read before any check. Without a model, or a cohort
// that fits the state, the window closes before its parts are set up.
void SBOMainUI::Initialize(std::shared_ptr<SBOStateData> state) {
    _offerState = std::move(state);
    _inappManager = Session().Managers.TryGet<InAppPurchaseGameManager>();
    const auto model = ModelOf(Session(), _offerState->Id);
    _config = model ? model->TypedConfig() : nullptr;
    _cohort = _config ? _config->GetCohort(_offerState->CohortId) : nullptr;
    if (!model || !_cohort) return TweenOutAndClose();
    _resourcesConfig = model->ResourcesConfig;
    _infoBtn->SetCallback(this, [this] { OnInfoButtonClicked(); });
    SetCloseAction([this] { OnCancelClicked(); });
    _bought = false;
    // Comes before the other steps, since an accepted command changes the last chance state that
    // the timer, the title and the choice of command below read.
    TryInitLastChance();
    InitProgressStep();
    InitBuyBtn();
    InitProgressBar();
    InitTimer();
    InitTitle();
    // Reads whether the buy button is enabled, so it has to follow InitBuyBtn.
    InitTooltip();
    // Comes after the step, timer and title have been set, because it overwrites the description,
    // the title and the visibility of the timers.
    if (_offerState->LastChanceData.IsUsingLastChance()) SwitchPopupToLastChanceMode();
    TweenIn();
    CommandProcessor& commands = Session().CommandProcessor();
    if (_offerState->LastChanceData.IsUsingLastChance()) {
        commands.TryExecute(SetOfferLastChanceWindowWasOpened(_offerState->Id));
    } else {
        commands.TryExecute(SetOfferWindowWasOpened(_offerState->Id));
    }
    // Must precede the event, which takes its "rubies" value from this variable.
    Analytics().SetVar(AnalyticsVar::RubyAmount, Session().PlayerProgress().Items.GetItemCount("ruby"));
    SendOffersEvent("offersShow");
}

// "rubies" is the player's own ruby count as last stored in the analytics variable, not what the
// box holds; an unset variable is sent as 0.
void SBOMainUI::SendOffersEvent(const char* eventId) {
    IAnalyticsManager& analytics = Analytics();
    analytics.SendEvent({eventId,
                         {{"offer_id", _offerState->Id},
                          {"cohort", _offerState->CohortId},
                          {"rubies", analytics.GetVarInt(AnalyticsVar::RubyAmount, 0)},
                          {"last_chance", _offerState->LastChanceData.IsUsingLastChance() ? 1 : 0}}},
                        AnalyticsApiTypes::Standard);
}

// Asks without checking first: the command's own preconditions decide, and a refusal leaves the
// state as it was.
void SBOMainUI::TryInitLastChance() {
    Session().CommandProcessor().TryExecute(ActivateSBOLastChanceMode(_offerState->Id));
}

void SBOMainUI::InitProgressStep() {
    const int step = ProgressStep(_offerState->CollectedCount, *_cohort);
    _strongboxAnimation->SetInteger("State", step);
    if (step == 0) {
        _description->Initialize(TextId::GetSBODescriptionStep0TextId(_cohort->MinRubiesToBuy()));
    } else {
        _description->Initialize(step == 1 ? TextId::GetSBODescriptionStep1TextId()
                                           : TextId::GetSBODescriptionStep2TextId());
    }
}

// Runs again when the purchase manager reports that it is ready, so a window opened too early gets
// its price and a working button later.
void SBOMainUI::InitBuyBtn() {
    const IInAppData* product =
        _inappManager && _inappManager->IsInited() ? _inappManager->GetProductById(_cohort->ProductId()) : nullptr;
    if (product) {
        InitBuyBtnWithProduct(*product);
    } else {
        InitBuyBtnWithNoProduct();
    }
}

void SBOMainUI::InitBuyBtnWithProduct(const IInAppData& product) {
    _buyBtn->SetLocalizedText(UILocalizedTextData::CreateConstReplace1SimpleIdText(
        TextId::GetSBOMainButtonBuyTextId(), ReplacePriceSubstring, product.GetPrice()));
    const bool enough = _offerState->CollectedCount >= _cohort->MinRubiesToBuy();
    _buyBtn->SetButtonEnabled(enough);
    if (enough) {
        _buyBtn->SetCallback(this, [this] { OnBuyClicked(); });
    } else {
        // Replaces a callback that an earlier call may have left, so that a box below its minimum
        // cannot start a purchase.
        _buyBtn->SetCallback(this, [] {});
    }
}

// The window stays open with a general label and a dead button. InitBuyBtn can still replace both
// once the store is ready.
void SBOMainUI::InitBuyBtnWithNoProduct() {
    GameLogger::LogError("Invaid situation: SBOMainUI opened with not inited inapp manager or product not exists: " +
                             _cohort->ProductId(),
                         LogTag::Trash);
    _buyBtn->SetButtonEnabled(false);
    _buyBtn->SetCallback(this, [] {});
    _buyBtn->SetLocalizedText(TextId::BuyNow);
}

// Places the milestones by proportion between the two end nodes. With a minimum of 100, a maximum
// of 400, a count of 200 and ends at x 10 and 50, the fill is 0.5, the minimum's mark goes to 20
// and the count's marker to 30. The maximum is raised to at least 1 for the division alone; the
// label shows the configured value.
void SBOMainUI::InitProgressBar() {
    const int count = _offerState->CollectedCount;
    const int minimum = _cohort->MinRubiesToBuy(), maximum = std::max(1, _cohort->MaxRubiesToBuy());
    _minRubiesToBuyLabel->SetText(std::to_string(minimum));
    _maxRubiesToBuyLabel->SetText(std::to_string(_cohort->MaxRubiesToBuy()));
    const float fill = static_cast<float>(count) / static_cast<float>(maximum);
    const float zeroX = _zeroMilestone->WorldPosition().x, maxX = _maxMilestone->WorldPosition().x;
    const auto moveX = [](Node& node, float x) {
        Vec3 position = node.WorldPosition();
        position.x = x;
        node.SetWorldPosition(position);
    };
    moveX(*_minMilestone, zeroX + (maxX - zeroX) * static_cast<float>(minimum) / static_cast<float>(maximum));
    moveX(*_currentRubiesContainer, zeroX + fill * (maxX - zeroX));
    _currentRubiesTextLeft->SetText(std::to_string(count));
    _currentRubiesTextRight->SetText(std::to_string(count));
    // The count is written to the right of its marker while there is room for it.
    const bool right = maxX - _currentRubiesContainer->WorldPosition().x > 0.6f * (maxX - zeroX) / 10.0f;
    // Both labels hold the number and one of them shows. The gap to the end must exceed 6% of the
    // bar: with ends at 10 and 50 that is 2.4, so 380 of 400, whose marker stands at 48, is
    // written on the left.
    _currentRubiesTextRight->GetNode().SetActive(right);
    _currentRubiesTextLeft->GetNode().SetActive(!right);

    const bool enough = RequirementChecks::CheckSBOEnoughRubiesCollected(Session().PlayerProgress(), Session().Managers,
                                                                         _offerState->Id) == RequirementCheckResult::Ok;
    // Red is decided by the fill alone and comes first: 110 of 400 is red even when the minimum is
    // 100. Above 0.3 the requirement check chooses between green and orange.
    Image* shown = fill <= 0.3f ? _progressBarRed.Get() : enough ? _progressBarGreen.Get() : _progressBarOrange.Get();
    for (Image* bar : {_progressBarRed.Get(), _progressBarOrange.Get(), _progressBarGreen.Get()})
        bar->GetNode().SetActive(bar == shown);
    shown->SetFill(fill);
}

void SBOMainUI::InitTimer() {
    _lastChanceTimeText->GetNode().SetActive(_offerState->LastChanceData.IsUsingLastChance());
    _timer.Dispose();
    UpdateTimer();
    _timer = MonoGameHelper::AddTimer(this, 1, [this] { UpdateTimer(); });
}

// Exactly zero seconds left is still the normal mode; the switch comes at -1. It sets
// _isInLastChanceMode before the command is tried, so this branch runs once even if the command is
// refused.
void SBOMainUI::UpdateTimer() {
    std::int64_t remaining = SecondsLeft(*_offerState);
    if (remaining < 0 && !_isInLastChanceMode) {
        SwitchPopupToLastChanceMode();
        TryInitLastChance();
        // Read again because an accepted command may have moved the expiry; if it is still
        // negative, the texts show zero.
        remaining = SecondsLeft(*_offerState);
    }
    const UILocalizedTextData text =
        TimeHelper::SecondsToDurationTimer72Hour(std::max<std::int64_t>(0, remaining), _isInLastChanceMode);
    _timeText->Initialize(text);
    _lastChanceTimeText->Initialize(text);
}

void SBOMainUI::InitTitle() {
    if (_title) _title->SetTextId(TextId::GetSBOMainTitleTextId());
}

void SBOMainUI::InitTooltip() {
    _tooltip->Initialize(TooltipText(TextId::GetSBOTooltipDescriptionText(_cohort->MinRubiesToBuy())),
                         TooltipText(TextId::GetSBOTooltipTitleTextId()));
    // The tooltip explains the minimum, so it can be triggered only while the buy button is
    // disabled.
    _tooltip->SetTriggerButtonEnabled(!_buyBtn->Enabled());
}

// Reached from Initialize when the state already uses its last chance, and from UpdateTimer at
// expiry. UpdateTimer writes the same value to both timer texts, so swapping their visibility
// needs no refresh of its own.
void SBOMainUI::SwitchPopupToLastChanceMode() {
    _isInLastChanceMode = true;
    if (_title) _title->SetTextId(TextId::GetSBOTitleLastChanceTextId());
    _lastChanceTimeText->GetNode().SetActive(true);
    _timeText->GetNode().SetActive(false);
    _description->SetTextId(TextId::GetSBODescriptionLastChanceTextId());
    _clockAnimator->SetTrigger("activate");
}

void SBOMainUI::OnBuyClicked() {
    SendOffersEvent("offersClickPurchase");
    SetInteractable(false);
    // Set before publishing, together with the lock on the window, so that a refusal arriving
    // while Publish still runs is recognised and unlocks it.
    _awaitsStore = true;
    // The reward is the box's count at the click: a box with 250 rubies asks for a reward of 250.
    GlobalEventManager::Publish(BuyInAppClickedEvent{
        .InappId = _cohort->ProductId(),
        .Referrer = _offerState->Id,
        .ReferrerType = "sbo",
        .RewardsToOverride = std::vector<Reward>{Reward(RewardType::Item, "ruby", _offerState->CollectedCount)}});
}

// Matches by product alone and not by _awaitsStore, so a finished purchase of this product counts
// even if this window did not start it.
void SBOMainUI::OnEvent(const InAppPurchaseFinishedEvent& e) {
    if (!e.Result.Product || e.Result.Product->GetID() != _cohort->ProductId()) return;
    _awaitsStore = false;
    if (e.Result.IsSuccess) {
        _bought = true;
        // Hidden but not closed: the window must live on to receive
        // PurchaseCompletePopupClosedEvent, which queues the reward.
        Popup().SetActive(false);
        SendOffersEvent("offersPurchase");
        return;
    }
    SetInteractable(true);
    // A player who cancelled gets the window back without a message; other failures open the
    // connection window.
    if (!e.Result.IsUserCancelled) UiManager::GetOrCreateUi<NoConnectionUI>(Session()).Initialize();
}

void SBOMainUI::OnEvent(const InAppPurchaseRefusedEvent& e) {
    // The flag keeps out refusals of the same product that do not answer a click made here.
    if (!_awaitsStore || e.ProductId != _cohort->ProductId()) return;
    _awaitsStore = false;
    SetInteractable(true);
}

// Queues the reward only when the offer itself finished with success, but closes the window either
// way. The state and the resources are this window's own members, so the offer's model is not
// needed any more.
void SBOMainUI::OnEvent(const PurchaseCompletePopupClosedEvent& /*e*/) {
    if (!_bought) return;
    if (_offerState->FinishReason == OfferFinishReason::Success)
        QueueInTown<SBOShowRewardQueueAction>(Session(), _offerState->Id, _offerState->Manifest.BundleId(),
                                              _resourcesConfig, _offerState->CollectedCount);
    TweenOutAndClose();
}

void SBOMainUI::OnEvent(const InAppManagerInitializedEvent& /*e*/) {
    InitBuyBtn();
    InitTooltip();
}

// Closes for expiry only. A successful finish must leave the window open, or the reward would not
// be queued when the purchase popup closes.
void SBOMainUI::OnEvent(const OfferFinishedEvent& e) {
    if (e.Offer && e.Offer->Id == _offerState->Id && _offerState->FinishReason == OfferFinishReason::Expired)
        TweenOutAndClose();
}

void SBOMainUI::OnEvent(const UIClosedEvent& e) {
    if (!e.As<SBOInfoUI>() || !std::exchange(_waitsForInfo, false)) return;
    GetNode().SetActive(true);
    InitProgressStep();
    TweenIn();
}

void SBOMainUI::OnInfoButtonClicked() {
    const auto model = InfoModelOf(Session(), _offerState->Id);
    if (!model) return;
    _waitsForInfo = true;
    TweenOut([this] { GetNode().SetActive(false); });
    model->ShowSBOInfo();
}

// Closing by the button or the device's back button spends the last chance; the closes after a
// purchase or an expiry do not pass through here. The command is tried without looking at the
// mode, which is left to its preconditions.
void SBOMainUI::OnCancelClicked() {
    TrySetLastChanceAsUsed();
    TweenOutAndClose();
}

void SBOMainUI::TrySetLastChanceAsUsed() {
    Session().CommandProcessor().TryExecute(SetOfferLastChanceModeUsed(_offerState->Id));
}

void SBOMainUI::OnHide() {
    // The timer's callback uses this window, so it must not outlive the time on screen.
    _timer.Dispose();
    UIPopupBase::OnHide();
}

void IconSlotSBO::Initialize(const OfferStateBase& offerState, std::shared_ptr<SBOModel> offerModel) {
    // Stored before the base is initialized, because OnInitialized reads the member. The argument
    // is empty after the move, hence the use of the member in the next line.
    _offerModel = std::move(offerModel);
    IconSlotOfferBase::Initialize(offerState, _offerModel && _offerModel->Config->AutoOpenOnActive, false);
}

int IconSlotSBO::CollectedCount() const {
    if (const auto* state = dynamic_cast<const SBOStateData*>(OfferState)) return state->CollectedCount;
    // The caller goes on with -1, and since the same cast fails there too, it finds no cohort and
    // leaves the count hidden.
    GameLogger::LogError("SBO Icon Slot is initialized with offerState: " + JsonTypes::NameOf(typeid(*OfferState)),
                         LogTag::Trash);
    return -1;
}

// The count is the one of the moment the town's screen was built: the box fills in levels, and the screen is built
// anew when the player comes back from one.
void IconSlotSBO::OnInitialized() {
    const int count = CollectedCount();
    _countText->SetText(std::to_string(count));
    _isFullText->SetTextId(TextId::GetSBOIconFullTextId());
    // All three parts start hidden, so the early return without a cohort leaves a bare icon
    // instead of a count that cannot be judged.
    _countText->GetNode().SetActive(false);
    _rubyIcon->SetActive(false);
    _isFullText->GetNode().SetActive(false);

    const auto* state = dynamic_cast<const SBOStateData*>(OfferState);
    // Held in a local for the whole method, because the cohort pointer below points into this
    // configuration.
    const auto config = _offerModel ? _offerModel->TypedConfig() : nullptr;
    const SBOCohortOfferData* cohort = state && config ? config->GetCohort(state->CohortId) : nullptr;
    if (!cohort) return;

    // With 100 and 300, a count of 300 shows the full text and state 2, 100 shows the count with
    // state 1, and 40 the count with state 0. Testing both limits keeps a box below its minimum
    // from showing as full, even if the maximum were the smaller one.
    if (count >= cohort->MinRubiesToBuy() && count >= cohort->MaxRubiesToBuy()) {
        _isFullText->GetNode().SetActive(true);
        _iconAnimator->SetInteger("State", 2);
        return;
    }
    _countText->GetNode().SetActive(true);
    _rubyIcon->SetActive(true);
    _iconAnimator->SetInteger("State", count >= cohort->MinRubiesToBuy() ? 1 : 0);
}

void SBOMatch3WinUI::Initialize(const std::string& offerId, int currentCount, int delta, int /*minRubiesToBuy*/,
                                int maxRubiesToBuy) {
    _countDelta->SetText("+" + std::to_string(delta));
    _isFullText->SetTextId(TextId::GetSBOIconFullTextId());
    // The number of counting steps and not an upper limit: from 120 with a delta of 30 the number
    // runs from 120 to 150.
    _maxCount = delta;
    SetVisualCount(currentCount);
    _animationController->OnNeedAddRubies.Add(this, [this] { OnNeedAddRubies(); });
    _animationController->OnAnimationComplete.Add(this, [this] { OnAnimationComplete(); });
    if (auto* animator = _animationController->GetNode().Get<Animator>())
        animator->SetBool("IsFull", currentCount == maxRubiesToBuy);
    CloseOnDismiss();
    TweenIn();
    // The showing is counted as the popup opens, so closing it early still uses one up.
    Session().CommandProcessor().TryExecute(SBOIncreaseFullAnimationShowsCountCommand(offerId));
}

void SBOMatch3WinUI::SetVisualCount(int value) {
    _visualCount = value;
    _currentCount->SetText(std::to_string(value));
}

void SBOMatch3WinUI::OnNeedAddRubies() {
    // A repeated clip event ends the count in progress, so two routines never raise the number
    // side by side.
    _counter.Stop();
    PlayCounter();
}

void SBOMatch3WinUI::PlayCounter() {
    _counter = StartRoutine(this, CountRubies(TweenDuration(), _maxCount));
}

// Each step adds to the number on show, so the count starts from what SetVisualCount last wrote.
// After the delay, 30 rubies take 29 pauses of 0.06 seconds, about 1.74 seconds, to reach the last
// value; a delta of 0 changes nothing.
Routine SBOMatch3WinUI::CountRubies(float delay, int steps) {
    co_await WaitSeconds{delay};
    for (int step = 0; step < steps; ++step) {
        SetVisualCount(_visualCount + 1);
        co_await WaitSeconds{0.06f};
    }
}

// The clip's end closes the popup, whether or not the counter has finished, so the clip has to be
// long enough for the count.
void SBOMatch3WinUI::OnAnimationComplete() {
    TweenOutAndClose();
}

void SBOBuyUI::Initialize(const std::string& /*offerId*/, int addedRubiesAmount) {
    _addedRubiesAmount = addedRubiesAmount;
    if (_title) _title->SetTextId(TextId::GetSBOBuyTextId());
    if (auto* hud = UiManager::GetUI<MainUIBase>()) _mainUiBase = *hud;
    _rubiesFinal->SetActive(false);
    _animationController->OnAnimationComplete.Add(this, [this] { OnStartAnimationComplete(); });
    // Closing does nothing until the opening clip has ended and OnStartAnimationComplete installs
    // the real action. The device's back button bypasses this and calls StartRubiesAnimation
    // directly.
    SetCloseAction([] {});
    TweenIn();
}

void SBOBuyUI::OnStartAnimationComplete() {
    SetCloseAction([this] { StartRubiesAnimation(); });
}

void SBOBuyUI::StartRubiesAnimation() {
    // The back button can start the flight during the opening clip, whose end then installs the
    // close action again; the flag keeps the flight from starting twice.
    if (std::exchange(_started, true)) return;
    SetCloseAction([] {});
    _animator->SetTrigger("End");
    _rubiesFinal->SetActive(true);
    // Without the town's HUD there is no purse to fly to, so the rubies gather at the popup's own
    // position.
    const Vec3 target = _mainUiBase ? Vec3(_mainUiBase->GetRubyIconPosition(), 0) : Popup().WorldPosition();
    bool first = true;
    // Takes the first child each time, because LiftIconInto is expected to move the icon out of
    // _rubiesFinal. The loop ends only when no child is left, so an icon that stayed there would
    // keep it running forever.
    while (_rubiesFinal->ChildCount() > 0) {
        Node& icon = *_rubiesFinal->Children().front();
        UIAnimationHelper::LiftIconInto(Popup(), icon);
        // Only the first icon carries the completion callback, so the purse effect and the close
        // happen once however many icons fly.
        UIAnimationHelper::AnimateItemIconFlightWithRandomShift(
            this, icon, target, first ? Action([this] { OnRubiesAnimationComplete(); }) : Action(), false);
        first = false;
    }
}

// The window closes here and not at the player's tap, so it stays alive while its icons are in
// flight. Without a HUD only the effect is skipped.
void SBOBuyUI::OnRubiesAnimationComplete() {
    if (_mainUiBase) _mainUiBase->ShowAddRubyFx(_addedRubiesAmount);
    TweenOutAndClose();
}

}  // namespace Kavro
