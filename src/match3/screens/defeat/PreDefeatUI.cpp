/*
 * Runs the popup of a level about to be lost, where the player either pays to go on or lets the
 * level go. Initialize sets texts, offer and buttons, then shows the window anew so that
 * decorators can add to it. A purchase passes through TryBuy, executes its command, hides the
 * popup and resumes the board. A refusal passes through OnClose, with or without the confirmation
 * bubble, and ends in Finish, which publishes PredefeatUIClosedEvent. Between uses the popup is
 * hidden rather than closed, so its fields outlive one showing.
 */
#include "match3/screens/defeat/PreDefeatUI.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/sound/SoundManager.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/mechanics/timebombs/TimeBombManager.h"
#include "match3/screens/defeat/ContinueCommands.h"
#include "platform/scene/Routine.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/Consumables.h"
#include "progress/items/ItemChangeReason.h"
#include "session/GameSession.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

using Match3::Core;
using Match3::DefeatReason;

KAVRO_COMPONENT(PreDefeatConfirmPanel);
KAVRO_COMPONENT(PreDefeatUI);
KAVRO_COMPONENT(TimeBombExplodeUI);

namespace {

constexpr int ExtraMoves = Constants::ContinueMatch3TurnsCount;
constexpr int ExtraTicks = Constants::BombTicksCountToBuyOnDefeat;
// GiveUp holds Finish back this long, so the bubble's closing animation can play first.
constexpr float ConfirmCloseSeconds = 0.15f;
constexpr float SmokeClearSeconds = 1;

struct ReasonTexts {
    const char* Title;
    const char* Subtitle;
};

// The numeric value of DefeatReason picks the row, so the rows must keep the order of that enum. A
// value of 1 takes the bomb texts; a value of 3 has no row, and at() throws in
// PreDefeatUI::Initialize.
constexpr std::array<ReasonTexts, 3> TextsByReason{{
    {TextId::PopupPreDefeatOutOfMoves, TextId::PopupPreDefeatDescription},
    {TextId::PopupPreDefeatBombExploded, TextId::PopupPreDefeatBombExplodedDescription},
    {TextId::PopupPreDefeatNoMoves, TextId::PopupPreDefeatLoseDescription},
}};

void ReportChoice(const char* eventId, bool fromConfirmation) {
    Analytics().SendEvent({eventId, {{"from_confirmation", fromConfirmation}}}, AnalyticsApiTypes::Standard);
}

// Both purchases come through here, since the bomb offer grants the moves as well as the ticks.
// The turns are added before the grid is declared stable, so whatever reacts to a stable grid
// already finds them.
void ResumeWithExtraMoves() {
    Core().TurnsManager->OnBuyExtraTurns(ExtraMoves);
    Core().OnGridStableManagers->OnGridStable();
}

}  // namespace

void PreDefeatConfirmPanel::Initialize(std::string_view titleTextId, std::string_view descriptionTextId) {
    _confirmDefeatTitleText->SetTextId(titleTextId);
    _confirmDefeatDescriptionText->SetTextId(descriptionTextId);
}

// The node is switched on here and off again in PreDefeatUI::Initialize; in between, animator
// triggers bring the bubble in and out.
void PreDefeatConfirmPanel::Show(Callback<> confirmed, Callback<> cancelled) {
    GetNode().SetActive(true);
    _confirmDefeatConfirmDefeatButton->SetCallback(this, std::move(confirmed));
    _confirmDefeatContinueButton->SetCallback(this, std::move(cancelled));
}

void PreDefeatUI::Initialize(DefeatReason reason, int alreadyContinuedTimes) {
    const ReasonTexts& texts = TextsByReason.at(static_cast<size_t>(reason));
    _reason = reason;
    _alreadyContinuedTimes = alreadyContinuedTimes;
    // Cleared before the window is shown, because decorators ask for a confirmation on showing; a
    // later reset would wipe their request.
    _shouldConfirmDefeat = _defeatBubbleIsShown = false;
    _confirmDefeatBubble->GetNode().SetActive(false);

    _title->SetTextId(texts.Title);
    _losses->Initialize(Session(), texts.Subtitle);
    InitializeOffer();

    _hideButton->SetCallback(this, [this] { Minimize(); });
    _unhideButton->SetCallback(this, [this] { Maximize(); });
    _closeBtn->SetCallback(this, [this] { OnClose(); });
    _outOfMovesCloseBtn->SetCallback(this, [this] { OnClose(); });

    // Decorators come when a window is shown, so one that is still on its way out must be shown anew.
    Hide();
    Maximize();
}

void PreDefeatUI::InitializeOffer() {
    // NO_AVAILABLE_MOVES is the one reason with nothing to sell. The other close button then takes
    // the place of the offer, and the early return leaves the price button as it was.
    const bool hasOffer = _reason != DefeatReason::NO_AVAILABLE_MOVES;
    _continuePanel->SetActive(hasOffer);
    _buyBtn->Button().SetShown(hasOffer);
    _outOfMovesCloseBtn->SetShown(!hasOffer);
    if (!hasOffer) return;

    // The bombs on the board decide the offer, not the defeat reason: running out of moves while a
    // time bomb remains sells ticks together with moves.
    _offersBombTicks = Core().TimeBombManager->HasTimeBombs();
    _bombTicksPanel->SetActive(_offersBombTicks);
    _bombsAmountText->SetText(fmt::format("+{}", ExtraTicks));
    _movesAmountText->SetText(fmt::format("+{}", ExtraMoves));
    if (!_offersBombTicks) Analytics().SetVar(AnalyticsVar::DiscountSource, AnalyticsVar::DiscountSourceMoves);

    // Both price helpers take the number of continues so far, so they must keep the same
    // signature.
    const auto priceOf = _offersBombTicks ? PriceHelper::GetBuyExtraBombTicksPrice : PriceHelper::GetBuyExtraTurnsPrice;
    _buyBtn->Initialize(Session(), TextId::PopupButtonContinueFor, priceOf(Session().GameData, _alreadyContinuedTimes),
                        PurchaseUILocation::BuyMoves);
    _buyBtn->Button().SetCallback(this, [this] { _offersBombTicks ? TryBuyExtraBombTicks() : TryBuyExtraMoves(); });
}

// Passing true also puts the general texts into the bubble. InitConfirmDefeatBubble writes the
// same texts, so whichever is called later wins.
void PreDefeatUI::SetShouldConfirmDefeat(bool shouldConfirm) {
    _shouldConfirmDefeat = shouldConfirm;
    if (shouldConfirm) {
        _confirmDefeatBubble->Initialize(TextId::PopupPreDefeatConfirmDefeatTitle,
                                         TextId::PopupPreDefeatConfirmDefeatDescription);
    }
}

void PreDefeatUI::InitConfirmDefeatBubble(std::string_view titleTextId, std::string_view descriptionTextId,
                                          IMatch3TaskPreDefeatSlot* focusOnTaskSlot) {
    _shouldConfirmDefeat = true;
    _focusOnTaskSlot = focusOnTaskSlot ? &focusOnTaskSlot->GetSceneObject() : nullptr;
    _confirmDefeatBubble->Initialize(titleTextId, descriptionTextId);
}

void PreDefeatUI::TryBuyExtraMoves() {
    // The command is shared because the payment step and the purchase action both hold it, and the
    // action executes the very command that was handed over for payment.
    const auto command = std::make_shared<BuyExtraTurnsCommand>(_alreadyContinuedTimes, _buyBtn->DiscountPrice());
    TryBuy(command, AnalyticsVar::BankPopupSourceMoves, [this, command] { BuyExtraMoves(*command); });
}

void PreDefeatUI::TryBuyExtraBombTicks() {
    const auto command = std::make_shared<BuyExtraBombTicksCommand>(_alreadyContinuedTimes, _buyBtn->DiscountPrice());
    TryBuy(command, AnalyticsVar::BankPopupSourceBombTicks, [this, command] { BuyExtraBombTicks(*command); });
}

void PreDefeatUI::TryBuy(std::shared_ptr<const BaseCommand> command, std::string_view bankSource, Action buy) {
    // A press is dropped while the popup is not interactable, so nothing can be bought during the
    // short wait in GiveUp.
    if (!IsInteractable()) return;

    // Coming back repeats the whole of Initialize with the same reason and count, so the offer and
    // price are worked out again and the window is shown anew for its decorators.
    const auto comeBack = [this] { Initialize(_reason, _alreadyContinuedTimes); };
    BuyOrVisitBank(*this, std::move(command), bankSource, std::move(buy), comeBack);
}

void PreDefeatUI::BuyExtraMoves(const BaseCommand& command) {
    // Executed before any turns are granted, so an exception here leaves the board as it was.
    Session().CommandProcessor().Execute(command);
    TweenOutAndHide();

    ++Core().GameStatistics->TurnsContinued;
    ResumeWithExtraMoves();
    GlobalEventManager::Publish(Match3::Match3BuyMovesEvent(ExtraMoves));

    ReportPurchase("extra_turns", ExtraMoves);
    ReportChoice("returnPopupPreDefeat", _continuedFromConfirmDefeat);
}

void PreDefeatUI::BuyExtraBombTicks(const BaseCommand& command) {
    Session().CommandProcessor().Execute(command);
    TweenOutAndHide();

    ++Core().GameStatistics->BombTicksContinued;
    // The bombs get their ticks before ResumeWithExtraMoves declares the grid stable; in the other
    // order the board would react while they still had the old count.
    Core().TimeBombManager->OnBuyExtraBombTicks(ExtraTicks);
    ResumeWithExtraMoves();
    // The offer depends on bombs being present, not on an explosion, so there may be no smoke
    // window to clear.
    if (auto* smoke = UiManager::GetUI<TimeBombExplodeUI>()) smoke->BoughtExtraBombTicks();
    GlobalEventManager::Publish(Match3::Match3BuyBombTicksEvent(ExtraTicks, ExtraMoves));

    ReportChoice("returnPopupPreDefeat", _continuedFromConfirmDefeat);
    ReportPurchase("bomb_ticks", ExtraTicks);
}

void PreDefeatUI::ReportPurchase(const std::string& itemId, int amount) {
    ReportLevelPurchase(Session(), _buyBtn->PriceToPay(), true);
    AnalyticsHelper::LogItemReceived(Session().GameData, Session().PlayerProgress(),
                                     Reward(RewardType::Item, itemId, amount), ItemChangeReasonType::Purchase);
    // Goes out after both logs, because listeners add their own reports to a purchase that is
    // already reported.
    GlobalEventManager::Publish(Match3ContinueReportedEvent{itemId, amount});
}

void PreDefeatUI::HandleDeviceExitButton() {
    // While the bubble is open, the device's back button counts as its cancel button; otherwise it
    // acts as the close button.
    _defeatBubbleIsShown ? PlayOn() : OnClose();
}

void PreDefeatUI::OnClose() {
    if (!_shouldConfirmDefeat) {
        ReportChoice("exitPopupPreDefeat", false);
        return TweenOut([this] { Finish(); });
    }

    // Nothing is decided yet: GiveUp lets the level go, while PlayOn only returns to the offer.
    _defeatBubbleIsShown = true;
    _confirmDefeatBubble->Show({this, [this] { GiveUp(); }}, {this, [this] { PlayOn(); }});
    _animator->SetTrigger("confirm_defeat_in");
    if (_focusOnTaskSlot) _losses->GetLoosesPanel().FocusOnSlot(*_focusOnTaskSlot);
    Analytics().SetVar(AnalyticsVar::ConfirmDefeatBubbleSeen, 1);
}

void PreDefeatUI::PlayOn() {
    // Remembered for the purchase that may follow: cancel the bubble, then buy, and
    // returnPopupPreDefeat is sent with from_confirmation true.
    _continuedFromConfirmDefeat = true;
    _defeatBubbleIsShown = false;
    _animator->SetTrigger("confirm_defeat_out");
    if (_focusOnTaskSlot) _losses->GetLoosesPanel().UnfocusSlot();
    ReportChoice("returnPopupPreDefeatProven", true);
}

void PreDefeatUI::GiveUp() {
    _animator->SetTrigger("confirm_defeat_close");
    SetInteractable(false);
    RunAfter(this, ConfirmCloseSeconds, [this] { Finish(); });
    ReportChoice("exitPopupPreDefeat", true);
}

// The event may end the level, and this window with it.
void PreDefeatUI::Finish() {
    GlobalEventManager::Publish(PredefeatUIClosedEvent{});
    if (!IsClosed()) Hide();
}

void PreDefeatUI::Minimize() {
    _isMinimized = true;
    _blackVeil->Hide();
    TweenOut([this] {
        // The unhide button must take a press while the panel is away, so interaction is turned on
        // once the tween has ended. The panel is switched off only then, or the tween would not be
        // seen.
        SetInteractable(true);
        _unhideButton->Show();
        _panelRoot->SetActive(false);
    });
}

// Initialize opens the popup through here too, so one left minimized comes back whole.
void PreDefeatUI::Maximize() {
    _isMinimized = false;
    _blackVeil->Show();
    _panelRoot->SetActive(true);
    _unhideButton->Hide();
    TweenIn();
}

void PreDefeatUI::OnDoDestroy() {
    // Without a purchase of ticks nothing else here closes the smoke, so it goes with the popup.
    if (auto* smoke = UiManager::GetUI<TimeBombExplodeUI>()) smoke->CloseUI();
}

void TimeBombExplodeUI::Initialize() {
    SoundManager::Instance().Play(SoundIds::M3BombExplosion);
}

void TimeBombExplodeUI::BoughtExtraBombTicks() {
    _animator->SetTrigger("remove_explode");
    SoundManager::Instance().Play(SoundIds::M3BombRecover);
    // The delay has to cover the clearing animation, since closing the window cuts it off.
    RunAfter(this, SmokeClearSeconds, [this] { CloseUI(); });
}

}  // namespace Kavro
