/*
 * Turns an inherited collection card into a link to the season's pass: its texts come from the
 * offer id and its assemble button leads to the pass loader state. UpdateState lets the base class
 * go first and then sets the pass's own buttons again, so their visibility has the last word. A
 * one-second timer keeps the countdown current.
 */
#include "battlepass/ui/BPCollectionSlot.h"

#include <algorithm>

#include "battlepass/BPModel.h"
#include "battlepass/BPTextId.h"
#include "battlepass/map/BPScreen.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "session/GameSession.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/Tooltips.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

KAVRO_COMPONENT(BPCollectionSlot);

void BPCollectionSlot::Initialize(GameSession& gameSession, const CollectionTemplate& collectionTemplate,
                                  std::shared_ptr<BPModel> model) {
    _gameSession = &gameSession;
    _model = std::move(model);
    CollectionSlot::Initialize(gameSession, collectionTemplate);

    const std::string id = _model->OfferId();
    _seasonTitle->SetTextId(BPTextId::GetCollectionNoteLeftTextId(id));
    if (_timerTitle) _timerTitle->SetTextId(BPTextId::GetCollectionNoteRightTextId(id));
    // The collection is gathered on the pass: the card's button goes there, whatever the player holds.
    _assembleButton->SetCallback(this, [this] { OnButtonClicked(); });
    _assembleButton->SetLocalizedText(BPTextId::GetCollectionButtonTextId(id));
    _tooltipUnlock->Initialize(TooltipText(BPTextId::GetCollectionTooltipTextId(id)));
    _unlockTooltipButton->SetCallback(this, [this] { _tooltipUnlock->ToggleTooltip(); });
    ShowOwnButtons();

    // Renewing the owner first ties the timer to this fill alone, so a second Initialize does not
    // leave two timers running. The direct call fills the text before the first tick.
    _timerOwner.Renew();
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timerOwner, 1, [this] { UpdateTimer(); });
}

void BPCollectionSlot::UpdateState() {
    CollectionSlot::UpdateState();
    // An update that comes before Initialize finds no model and leaves the base class's look as it
    // is.
    if (_model) ShowOwnButtons();
}

void BPCollectionSlot::ShowOwnButtons() {
    _assembleTooltipButton->SetShown(false);
    _assembleButton->SetShown(true);
    _unlockTooltipButton->SetShown(true);
    _tooltipUnlock->GetNode().SetActive(true);
}

void BPCollectionSlot::UpdateTimer() {
    if (!_model) return;
    // Ten seconds past the moment gives -10, which the clamp turns into 0.
    const std::int64_t left =
        std::max<std::int64_t>(_model->ResultStateStartTimestamp() - TimeHelper::NowTotalSeconds(), 0);
    _timerText->Initialize(TimeHelper::SecondsToDurationTimer72Hour(left, false));
}

void BPCollectionSlot::OnButtonClicked() {
    if (!_gameSession || !_model) return;
    _gameSession->FSM.SetState(std::make_shared<ToBPLoaderState>(*_gameSession, _model, false));
}

}  // namespace Kavro
