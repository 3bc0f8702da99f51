/*
 * Runs the marathon's windows as steps of the town's queue. A step opens its window through the
 * model in DoExecute and stays current until a closing event it recognizes arrives; without a
 * model it completes at once.
 */
#include "events/MarathonQueueActions.h"

#include "events/Marathon.h"
#include "events/MarathonUI.h"

namespace Kavro {

void MarathonShowViewAction::DoExecute() {
    if (!_model) return Complete();
    _model->ShowCutsceneAndMarathonView();
    // Until this is set, the close of a progress window opened by someone else does not end the
    // step.
    _popupIsShown = true;
    // A marathon that ended in its own update opens nothing, and no window would end the step.
    if (!_model->State->IsActive()) Complete();
}

void MarathonShowViewAction::OnEvent(const OfferFinishedEvent& e) {
    if (_model && e.Offer && e.Offer->Id == _model->OfferId()) Complete();
}

void MarathonShowViewAction::OnEvent(const UIClosedEvent& e) {
    if (_popupIsShown && e.As<MarathonProgressUI>()) Complete();
}

int MarathonRewardPopupAction::GetInternalPriority() const {
    // With 30 levels in all, level 5 gives 25 and level 10 gives 20.
    return _model ? _model->MarathonConfig()->GetTotalLevelsCount() - _levelId : 0;
}

void MarathonRewardPopupAction::DoExecute() {
    if (!_model) return Complete();
    const std::weak_ptr<SEMarathonModel> model = _model;
    const auto onClose = [model] {
        if (const auto marathon = model.lock()) marathon->TryCompleteMarathon();
    };
    MarathonRewardUI& popup = _model->CreateMarathonRewardUi();
    if (_isSpecialReward) {
        popup.InitializeSpecialReward(_gameSession, _model->OfferId(), _model->MarathonConfig(), onClose);
    } else {
        popup.InitializeLevelReward(_gameSession, _model->OfferId(), _rewardIndex, _levelId, _model->MarathonConfig(),
                                    onClose);
    }
}

void MarathonRewardPopupAction::OnEvent(const UIClosedEvent& e) {
    const auto* popup = e.As<MarathonRewardUI>();
    if (!popup) return;
    if ((_isSpecialReward && popup->IsSpecialReward()) || popup->MarathonRewardIndex() == _rewardIndex) Complete();
}

void MarathonAutoStageChangedAction::DoExecute() {
    if (!_model) return Complete();
    // The update comes first, as the change window takes its numbers from the current stage.
    _model->OnUpdateOffers();
    const std::weak_ptr<SEMarathonModel> model = _model;
    _model->ShowMarathonStageChangeView([model] {
        if (const auto marathon = model.lock()) marathon->ShowMarathonProgressView();
    });
}

// The change window's own close is passed over, because the progress window follows it within the
// same step.
void MarathonAutoStageChangedAction::OnEvent(const UIClosedEvent& e) {
    if (e.As<MarathonProgressUI>()) Complete();
}

}  // namespace Kavro
