/*
 * Keeps the town's lives counter current by polling: Initialize and a repeating tick both run
 * UpdateLivesPanel, which reads the player's progress afresh and stores no copy. Both buttons open
 * the same lives window.
 */
#include "social/lives/TownLivesPanel.h"

#include "core/analytics/IAnalyticsManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "session/GameSession.h"
#include "social/lives/LivesUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(TownLivesPanel);

void TownLivesPanel::Initialize(GameSession& gameSession) {
    _gameSession = &gameSession;
    _addLivesButton->SetCallback(this, [this] { OpenLivesPopup(); });
    _panelButton->SetCallback(this, [this] { OpenLivesPopup(); });

    // The tick is tied to this owner, which is renewed first so that a repeated Initialize does
    // not stack a second tick.
    _ticking.Renew();
    MonoGameHelper::AddTikTakListener(&_ticking, [this] { UpdateLivesPanel(); });
    UpdateLivesPanel();
}

void TownLivesPanel::UpdateLivesPanel() {
    if (!_gameSession) return;

    const LivesState& lives = _gameSession->PlayerProgress().LivesState;
    const bool isInfinite = lives.IsInfiniteLives();
    // Only -1 means that no countdown runs. With 0 seconds left the panel still shows the timer
    // and the add button.
    const bool isRefilling = lives.GetSecondsLeftToNextLife() != -1;

    _infinityIcon->SetActive(isInfinite);
    _amountText->GetNode().SetActive(!isInfinite);
    _amountText->SetText(std::to_string(lives.GetCurrentLives()));

    _addLivesButton->SetShown(isRefilling);
    _livesTimerText->GetNode().SetActive(isRefilling);
    _statusText->GetNode().SetActive(!isRefilling);
    (isRefilling ? *_livesTimerText : *_statusText).Initialize(LivesTimerText(lives));
}

void TownLivesPanel::OpenLivesPopup() {
    Analytics().SetVar(AnalyticsVar::LivesPopupSource, AnalyticsVar::SourceTown);
    UiManager::GetOrCreateUi<LivesUI>(_gameSession).Initialize();
}

}  // namespace Kavro
