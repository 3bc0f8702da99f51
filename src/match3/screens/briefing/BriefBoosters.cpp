/*
 * Shows a slot for each booster and keeps the player's selection in step with what the slots
 * display. The panel copies the slots from a template; a slot works out its look from the player's
 * progress in Refresh, and SetLook writes that look and the selection together. A click toggles an
 * owned booster or opens the purchase popup for one that has run out, and the later change of the
 * item's count refreshes the slot. Slots keep plain pointers to the template, the selection and
 * the session, which must outlive them.
 */
#include "match3/screens/briefing/BriefBoosters.h"

#include <algorithm>

#include "core/analytics/IAnalyticsManager.h"
#include "core/time/TimeHelper.h"
#include "match3/screens/common/ScreenParts.h"
#include "match3/screens/purchase/BuyTrickUI.h"
#include "progress/PlayerProgress.h"
#include "progress/items/BoosterHelper.h"
#include "session/GameSession.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(BriefBoosterSlotRoot);
KAVRO_COMPONENT(BriefBoostersPanel);

void BriefBoosterSlotRoot::Initialize(const BoosterTemplate& booster, SelectedBoosters& selectedBoosters,
                                      GameSession& session) {
    _booster = &booster;
    _selectedBoosters = &selectedBoosters;
    _gameSession = &session;

    const std::string& icon = session.GameData.Templates().GetItemTemplate(booster.ItemId).Icon;
    _boosterIcon->SetSprite(LoadIcon(icon));
    _lockedIcon->SetSprite(LoadIcon(icon + "_locked"));
    ShowBoosterAnimation(booster, *_animatedIcon);

    GetNode().SetId("booster_" + booster.ItemId);
    _button->SetCallback(this, [this] { OnClick(); });
    // Comes last because it reads the pointers stored above. It may already change the selection,
    // since an infinite booster is chosen at once.
    Refresh();
}

void BriefBoosterSlotRoot::Refresh() {
    const PlayerProgress& progress = _gameSession->PlayerProgress();
    // Each refresh hides the hint, so ShowHint has to be called after the slots are initialized.
    _hint->SetActive(false);

    const int count = progress.Items.GetFiniteItemCount(_booster->ItemId);
    _amount->SetText(std::to_string(count));
    _buyIcon->SetActive(count == 0);

    // The order matters: a lock outranks an infinite supply, and that outranks the player's
    // choice.
    if (!BoosterHelper::IsBoosterUnlocked(progress, _gameSession->GameData, BoosterId())) {
        SetLook(Look::Locked);
    } else if (progress.Items.IsInfinite(_booster->ItemId)) {
        SetLook(Look::Infinite);
        UpdateTimerField();
    } else {
        // A choice survives only while the booster is still owned. A slot that was locked or
        // infinite comes back as deselected, so when an infinite supply ends the player has to
        // choose the booster anew.
        SetLook(_look == Look::Selected && CanSelect() ? Look::Selected : Look::Deselected);
    }
}

// The selection follows the look, so the player never pays for a booster that does not look chosen.
void BriefBoosterSlotRoot::SetLook(Look look) {
    _look = look;
    _looks->SetState(EnumName(look));
    // An infinite booster cannot be switched off. A locked one keeps its button enabled, but
    // OnClick ignores it.
    _button->SetButtonEnabled(look != Look::Infinite);

    const bool isChosen = look == Look::Selected || look == Look::Infinite;
    // Stops when the selection already agrees, so a repeated refresh does not select or deselect
    // twice.
    if (isChosen == _selectedBoosters->IsBoosterSelected(BoosterId())) return;
    isChosen ? _selectedBoosters->SelectBooster(BoosterId()) : _selectedBoosters->DeselectBooster(BoosterId());
}

// Watches only infinite slots. When the supply ends, Refresh finds another look, and this check
// goes quiet.
void BriefBoosterSlotRoot::Update() {
    if (_look != Look::Infinite) return;
    _gameSession->PlayerProgress().Items.IsInfinite(_booster->ItemId) ? UpdateTimerField() : Refresh();
}

void BriefBoosterSlotRoot::UpdateTimerField() {
    const std::int64_t seconds = _gameSession->PlayerProgress().Items.GetSecondsLeftToInfiniteEnds(_booster->ItemId);
    // The text is rebuilt only when the number of seconds changes, not on every update. The
    // initial -1 makes the first real value count as a change.
    if (std::exchange(_shownSeconds, seconds) != seconds)
        _timerLabel->SetText(TimeHelper::SecondsToDurationTime(seconds));
}

bool BriefBoosterSlotRoot::CanSelect() const {
    return _gameSession->PlayerProgress().Items.GetItemCount(_booster->ItemId) > 0;
}

void BriefBoosterSlotRoot::OnClick() {
    if (_look == Look::Selected) {
        DeselectBooster();
    } else if (_look == Look::Deselected) {
        CanSelect() ? SelectBooster() : BuyBooster();
    }
}

// Works only from the deselected look, so a locked or infinite slot is left as it is. Ownership is
// not checked here; OnClick asks CanSelect first.
void BriefBoosterSlotRoot::SelectBooster() {
    if (_look == Look::Deselected) SetLook(Look::Selected);
}

void BriefBoosterSlotRoot::DeselectBooster() {
    if (_look == Look::Selected) SetLook(Look::Deselected);
}

void BriefBoosterSlotRoot::BuyBooster() {
    Analytics().SetVar(AnalyticsVar::TricksPopupSource, AnalyticsVar::TricksPopupSourceBriefing);
    UiManager::GetOrCreateUi<BuyTrickUI>(_gameSession).Initialize(*_booster);
}

void BriefBoostersPanel::Initialize(GameSession& session, SelectedBoosters& selectedBoosters) {
    // Old slots go first, nodes and handles alike, so that the panel can be initialized again
    // without doubling them.
    _container->DestroyChildren();
    _boosterSlotsGo.clear();

    for (const BoosterTemplate& booster : session.GameData.Templates().GetAllBoosterTemplates()) {
        auto& slot = CopySlot<BriefBoosterSlotRoot>(*_boosterSlotTemplate, *_container);
        slot.Initialize(booster, selectedBoosters, session);
        _boosterSlotsGo.emplace_back(slot);
    }
}

// Stops at the first slot with this item; an item that is no booster here changes nothing.
void BriefBoostersPanel::OnItemCountChanged(std::string_view itemId) {
    for (const auto& slot : _boosterSlotsGo) {
        if (slot->GetBoosterTemplate().ItemId == itemId) return slot->Refresh();
    }
}

// Also true when the panel has no slots at all.
bool BriefBoostersPanel::AreAllLocked() const {
    return std::ranges::all_of(_boosterSlotsGo,
                               [](const auto& slot) { return slot->GetLook() == BriefBoosterSlotRoot::Look::Locked; });
}

void BriefBoostersPanel::ShowHint(BoosterId boosterId) {
    for (const auto& slot : _boosterSlotsGo) {
        if (slot->BoosterId() == boosterId) return slot->ShowHint();
    }
}

}  // namespace Kavro
