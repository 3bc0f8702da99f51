/*
 * Shows an airship race on its town icon and on the windows of a lost match-3 level. The icon
 * keeps the race's model from Initialize and asks it for the flow state on each update, which
 * decides the label and the gift mark. The decorator goes through the active races when a defeat
 * window is dressed and adds a slot for each one with a score at stake. Both get along without a
 * model: the icon stops updating and the decorator passes over that race.
 */
#include "tournaments/airships/TOAWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "social/profile/AvatarLoader.h"
#include "social/profile/AvatarsManager.h"
#include "tournaments/TOLevelDecorations.h"
#include "tournaments/TOWindowParts.h"
#include "tournaments/airships/TOACommands.h"
#include "tournaments/airships/TOAManager.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(IconSlotTOA);

using namespace TOWindowParts;

// --- Town icon

void IconSlotTOA::Initialize(GameSession& gameSession, const TOAStateData& state) {
    // The model must be found before the base is initialised, because the auto-open setting is
    // read from its configuration. With no model the icon does not open by itself, yet it still
    // shows the league.
    _gameSession = &gameSession;
    _toModel = TOAModelOf(gameSession, state.Id);
    IconSlotOfferBase::Initialize(state, _toModel && _toModel->Config->AutoOpenOnActive, false);
    SetCurrentLeagueIcon(state.LeagueStartedWith);
    if (_toModel) _toModel->UpdateLeaderBoard();
}

void IconSlotTOA::SetCurrentLeagueIcon(int currentLeague) {
    ShowOnly(*_leagueIcons, currentLeague);
}

void IconSlotTOA::OnUpdate() {
    if (!_toModel) return;
    switch (_toModel->GetTOFlowState()) {
        case TOProgressState::INIT:
            // The time left stops at 00:00:00: a race never joined is taken away at the offers' next update.
            Btn->SetLocalizedText(TimeUntil(_toModel->ResultStateStartTimestamp()));
            // A race not yet joined has no prizes to collect, so the mark is switched off
            // explicitly in case an earlier state left it on.
            _giftIcon->SetActive(false);
            return;
        case TOProgressState::PROGRESS:
            Btn->SetLocalizedText(TimeUntil(_toModel->ResultStateStartTimestamp()));
            // Asked again at each update, so the mark appears and goes as prizes are earned and
            // taken.
            _giftIcon->SetActive(_toModel->HaveAnyPrizes());
            return;
        case TOProgressState::RESULTS:
            Btn->SetLocalizedText(TextId::GetTOResultLabel(_toModel->BundleId()));
            _giftIcon->SetActive(false);
            return;
    }
}

void IconSlotTOA::OnBtnClicked() {
    // The click is just published with the race's id; opening a window is left to whoever listens.
    if (OfferState) GlobalEventManager::Publish(ShowTOClickedEvent{OfferState->Id});
}

// --- Propellers at stake

TOAMatch3DefeatDecorator::TOAMatch3DefeatDecorator() : BaseUIDecorator({typeid(DontGiveUpUI), typeid(PreDefeatUI)}) {}

void TOAMatch3DefeatDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool /*firstTime*/) {
    // Tested before Instance() is used below, since these windows have nothing to show here
    // outside a match-3 level.
    if (!Match3::M3Core::IsMatch3()) return;
    auto* losses = ui.GetNode().Get<LossesView>();
    const auto* statistics = Match3::M3Core::Instance().GameStatistics;
    const auto* manager = gameSession.Managers.TryGet<TOAManager>();
    if (!losses || !statistics || !manager) return;
    for (const auto& state : gameSession.PlayerProgress().OffersState.GetActiveOffers<TOAStateData>()) {
        const auto model = manager->GetModel(state->Id);
        if (!model) continue;
        const int amount = TOHelper::GetLastGameTOAScore(*model, *statistics, false);
        // A loss of nothing gets no slot, so a race with an amount of 0 leaves the panel
        // unchanged.
        if (amount < 1) continue;
        // The slot is obtained from the model by reference, so _slots holds plain pointers to it
        // and owns nothing.
        TOPreDefeatSlot& slot = model->GetTOPreDefeatSlot();
        slot.Initialize(model->GetIconSprite(), amount);
        losses->GetLoosesPanel().AddCustomTaskSlot(slot);
        _slots.push_back(&slot);
    }
}

void TOAMatch3DefeatDecorator::OnEvent(const UIClosingEvent& e) {
    // The dynamic type of the closing window is compared with the decorated types, so other
    // windows closing meanwhile leave the list alone. Clearing drops the pointers without
    // destroying the slots.
    if (e.Ui && std::ranges::find(Target, std::type_index(typeid(*e.Ui))) != Target.end()) _slots.clear();
}

}  // namespace Kavro
