/*
 * Puts an icon in the town's side panel for each event the panel's state asks for and that has
 * none there yet, then ties the icon to the event's model. A staged event's icon is set up once
 * from the saved state. A marathon's icon instead holds a weak reference to its model and redraws
 * itself from it on a timer, with UpdateTimerMarathon choosing button, text, gift and badge anew
 * on each run. A tap and the delayed automatic opening both end in ButtonClick, which publishes an
 * event and opens no window itself.
 */
#include "events/SETownIcon.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "events/Marathon.h"
#include "events/MarathonUI.h"
#include "events/SEManager.h"
#include "offers/OfferIcons.h"
#include "offers/OfferResources.h"
#include "session/GameSession.h"
#include "town/icons/TownOffersPanel.h"
#include "town/screen/TownMainUI.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(IconSlotMarathon);

void SETownIcons::Add(GameSession& session, TownOffersPanel& panel) {
    const auto* manager = session.Managers.TryGet<SEManager>();
    if (!manager) return;
    for (const auto& model : manager->GetAllModelsForState(OfferIcons::PanelStateOf(panel))) {
        // An event that already has a slot keeps its icon and binding, so Add can run again on the
        // same panel.
        if (panel.IsIconSlotExists(model->OfferId())) continue;
        const auto event = std::static_pointer_cast<SEBaseModel>(model);
        IconSlotBase& icon = event->GetSlotIcon();
        panel.AddIconSlot(model->OfferId(), icon);
        InitializeIcon(event, icon, false);
    }
}

void SETownIcons::InitializeIcon(const std::shared_ptr<SEBaseModel>& model, IconSlotBase& icon, bool isPreview) {
    // A marathon's icon with any other model throws, while an icon of neither class is left
    // unbound without an error.
    if (auto* marathon = dynamic_cast<IconSlotMarathon*>(&icon)) {
        const auto marathonModel = std::dynamic_pointer_cast<SEMarathonModel>(model);
        if (!marathonModel) throw std::logic_error("The icon of a marathon for " + model->OfferId());
        marathon->Initialize(marathonModel, false);
    } else if (auto* offerIcon = dynamic_cast<IconSlotOfferBase*>(&icon)) {
        const auto staged = std::dynamic_pointer_cast<SEModel>(model);
        if (auto* blockers = dynamic_cast<IconSlotSEBlockers*>(offerIcon); blockers && staged)
            blockers->SetModel(staged);
        offerIcon->Initialize(*model->State, model->Config->AutoOpenOnActive, isPreview);
    }
}

void IconSlotMarathon::Initialize(std::shared_ptr<SEMarathonModel> marathonModel, bool isPreview) {
    _marathonModel = std::move(marathonModel);
    _isPreview = isPreview;
    _isPreCompleted = false;
    // Both buttons need the callback, because UpdateTimerMarathon shows one or the other depending
    // on whether the current stage is complete.
    Btn->SetCallback(this, [this] { ButtonClick(); });
    _activeButton->SetCallback(this, [this] { ButtonClick(); });
    _giftBox->SetActive(false);
    _activeButton->GetNode().SetActive(false);
    UpdateTimerMarathon();
    MonoGameHelper::AddTimer(this, 1, [this] { UpdateTimerMarathon(); });
}

void IconSlotMarathon::ButtonClick() {
    const auto model = _marathonModel.lock();
    if (!model) return;
    GlobalEventManager::Publish(ShowSEClickedEvent{model->State->Id, model->MarathonState()->GetSEType()});
    // The click may have ended the marathon, and the town has then taken its icon away.
    if (IsAlive()) UpdateTimerMarathon();
}

void IconSlotMarathon::UpdateTimerMarathon() {
    const auto model = _marathonModel.lock();
    if (!model) return;
    const SEStateMarathon& state = *model->MarathonState();
    const bool complete = model->IsCurrentStageComplete();
    _activeButton->GetNode().SetActive(!complete);
    Btn->GetNode().SetActive(complete);
    _giftBox->SetActive(false);

    // Waiting rewards outrank the other texts, so the countdown is hidden while a gift can be
    // taken. When no branch applies, the last text stays.
    if (HaveProgressRewards()) {
        if (!_isPreview) _giftBox->SetActive(true);
        SetIconText(UILocalizedTextData(TextId::GetMarathonIconGiftTextId(model->BundleId())));
    } else if (state.IsReadyToStart()) {
        UpdateSEReadyToStart();
    } else if (state.IsStarted()) {
        UpdateSeTimer();
    }

    // Stage 2 with stage 1 last seen gets a badge even after the welcome scene. The test of _badge
    // keeps the timer's runs from stacking badges.
    if (state.WelcomeSceneSeen && state.CurrentStage == state.LastSeenStage) {
        if (_badge) _badge->Destroy();
    } else if (!_badge) {
        AddBadge();
    }

    // The flag is raised as the delay begins, not when the marathon opens; otherwise each run
    // within the five seconds would queue another opening.
    if (state.IsPreCompleted() && !_isPreCompleted) {
        _isPreCompleted = true;
        MonoGameHelper::ExecuteAfter(this, 5, [this] { AutoOpen(); });
    }
}

bool IconSlotMarathon::HaveProgressRewards() const {
    const auto model = _marathonModel.lock();
    if (!model) return false;
    const SEStateMarathon& state = *model->MarathonState();
    const auto sorted = model->MarathonConfig()->SortedRewards();
    const int completed = state.GetLevelsComplete();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // A reward is known by its position in the sorted list, not by its level. Reaching the
        // level is enough: 10 levels complete make a reward at level 10 available.
        if (!state.IsProgressRewardTaken(static_cast<int>(i)) && completed >= sorted[i]->LevelIndex()) return true;
    }
    return state.IsSpecialRewardAvailable;
}

void IconSlotMarathon::UpdateSEReadyToStart() {
    SetIconText(UILocalizedTextData(TextId::Open));
}

void IconSlotMarathon::UpdateSeTimer() {
    const auto model = _marathonModel.lock();
    if (!model) return;
    const SEStateMarathon& state = *model->MarathonState();
    const auto& stages = model->MarathonConfig()->MarathonStages;
    std::int64_t left = 0;
    // Once the player has met the marathon, a stage that began unseen shows no time until it is looked at.
    const bool unseenStage = state.WelcomeSceneSeen && state.CurrentStage != state.LastSeenStage;
    const int stage = state.WelcomeSceneSeen ? state.LastSeenStage : state.CurrentStage;
    // Past this test the stage is the current one in either case, so its duration belongs to
    // CurrentStageStartTime. Begun at 1000 with 3600 seconds to run, it has 600 left at 4000 and
    // 0, not -400, at 5000. An index outside the list also gives 0.
    if (!unseenStage && stage >= 0 && stage < static_cast<int>(stages.size())) {
        left = std::max<std::int64_t>(0, state.CurrentStageStartTime +
                                             stages[static_cast<std::size_t>(stage)].DurationSec -
                                             TimeHelper::NowTotalSeconds());
    }
    SetIconText(TimeHelper::SecondsToDurationTimer72Hour(left));
}

void IconSlotMarathon::SetIconText(const UILocalizedTextData& textData) {
    // The hidden button is written too, so the text is right whichever one is shown.
    Btn->SetLocalizedText(textData);
    _activeButton->SetLocalizedText(textData);
}

void IconSlotMarathon::AddBadge() {
    Node& badge = ResourcesHelper::InstantiatePrefab(Constants::PREF_OfferIconBadgePrefab, &GetNode());
    badge.SetLocalPosition(Vec3(0));
    badge.SetScale(1);
    _badge = badge;
}

void IconSlotMarathon::AutoOpen() {
    // If another screen is on top when the delay ends, the opening is dropped.
    if (dynamic_cast<TownMainUI*>(UiManager::ActiveUI())) ButtonClick();
}

}  // namespace Kavro
