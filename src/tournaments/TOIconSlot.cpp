/*
 * Drives a tournament's icon: Initialize finds the model for the offer's id, and OnUpdate then
 * picks the button text, the gift and the place badge from the model's flow state. With no model
 * the icon keeps its base look and OnUpdate does nothing. A league change comes in as an event and
 * swaps the league picture, while a click goes out as an event carrying the offer's id.
 */
#include "tournaments/TOWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "core/time/TimeHelper.h"
#include "platform/controls/ScrollView.h"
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
#include "social/account/IFacebookManager.h"
#include "tournaments/TOCommands.h"
#include "tournaments/TOManager.h"
#include "tournaments/TOStateDataBase.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/texts/TextId.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UiManager.h"

#include "tournaments/TOWindowParts.h"

namespace Kavro {

KAVRO_COMPONENT(IconSlotTO);

using namespace TOWindowParts;

// --- Town icon

void IconSlotTO::Initialize(GameSession& gameSession, const TOStateData& state) {
    // The icon listens from its first initialization on; the panel initializes it again as offers change.
    const bool listening = std::exchange(_gameSession, &gameSession) != nullptr;
    // The lookup can come back empty, so each use of the model in this method is guarded.
    _toModel = gameSession.Managers.Get<TOManager>().GetModel(state.Id);
    IconSlotOfferBase::Initialize(state, _toModel && _toModel->Config->AutoOpenOnActive, false);
    SetCurrentLeagueIcon(state.LeagueStartedWith);
    if (_toModel) _toModel->UpdateLeaderBoard();
    if (!listening) Subscribe();
}

void IconSlotTO::SetCurrentLeagueIcon(int currentLeague) {
    ShowOnly(*_leagueIcons, currentLeague);
}

void IconSlotTO::OnEvent(const TOLeagueStartedWithChangedEvent& e) {
    // The event reaches icons of other tournaments too; the id keeps their leagues apart.
    if (OfferState && e.TOId == OfferState->Id) SetCurrentLeagueIcon(e.NewLeague);
}

UILocalizedTextData IconSlotTO::TimeLeft() const {
    // Reads the model unchecked. SetInProgressState gets here from OnUpdate, after its null check.
    return TimeUntil(_toModel->ResultStateStartTimestamp());
}

void IconSlotTO::OnUpdate() {
    if (!_toModel) return;
    switch (_toModel->GetTOFlowState()) {
        case TOProgressState::INIT: return SetInitState();
        case TOProgressState::PROGRESS: return SetInProgressState();
        case TOProgressState::RESULTS: return SetResultState();
    }
}

void IconSlotTO::SetInitState() {
    // Score against the score needed for the first reward: 3 of 10 reads "3/10".
    Btn->SetLocalizedText(std::vector<TextDataBase>{
        ConstTextData(fmt::format("{}/{}", _toModel->TypedState().Score, _toModel->TypedConfig().InitRewardScore()))});
    _giftIcon->SetActive(true);
    if (_playerLeaderboardPositionIcon) _playerLeaderboardPositionIcon->SetActive(false);
}

void IconSlotTO::SetInProgressState() {
    Btn->SetLocalizedText(TimeLeft());
    _giftIcon->SetActive(false);
    UpdateCurrentPlaceInLeaderboard();
}

void IconSlotTO::SetResultState() {
    Btn->SetLocalizedText(TextId::GetTOResultLabel(_toModel->State->Manifest.BundleId()));
    _giftIcon->SetActive(false);
    UpdateCurrentPlaceInLeaderboard();
}

void IconSlotTO::UpdateCurrentPlaceInLeaderboard() {
    if (!_playerLeaderboardPositionIcon || !_playerLeaderboardPositionText) return;
    // The place is asked for only while a board is held; until then the badge stays hidden instead
    // of showing a number with nothing behind it.
    const bool held = _toModel->IsLeaderboardDownloaded();
    _playerLeaderboardPositionIcon->SetActive(held);
    if (held) _playerLeaderboardPositionText->InitializeConstant(std::to_string(_toModel->GetPlayerLeaderboardPlace()));
}

void IconSlotTO::OnBtnClicked() {
    if (OfferState) GlobalEventManager::Publish(ShowTOClickedEvent{OfferState->Id});
}

}  // namespace Kavro
