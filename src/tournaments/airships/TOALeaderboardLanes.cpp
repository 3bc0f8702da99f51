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

KAVRO_COMPONENT(TOALeaderBoardRenderer);
KAVRO_COMPONENT(TOAOwnLeaderboardRenderer);

using namespace TOWindowParts;

std::string TextId::GetTOALeagueTitle(int league) {
    return "competition.airships.league." + std::to_string(league);
}

std::string TextId::GetTOASelectAirshipNameShip(const std::string& bundleId, const std::string& nameKey) {
    return OfferText(bundleId, "selectAirshipPopup.nameShip" + nameKey);
}

std::string TextId::GetTOATooltipScore(const std::string& bundleId) {
    return OfferText(bundleId, "tooltip.score.title");
}

// --- Lanes

void TOALeaderBoardRenderer::Initialize(GameSession& gameSession, std::shared_ptr<TOAModel> model,
                                        std::shared_ptr<LeaderBoardItemData> data, float pixelsPerScore,
                                        float minScore) {
    _gameSession = &gameSession;
    _toModel = std::move(model);
    _data = std::move(data);
    _pixelsPerScore = pixelsPerScore;
    _minScore = minScore;
    InitAvatar(*_data);
    _username->InitializeConstant(_data->Name);
    InitAirshipVisual();
    SetPlace(_data->Place);
    SetScore(static_cast<float>(_toModel->TypedState().GetOpponentSeenScore(_data->InternalId)));
    SetFxTrayEnabled(false);
}

void TOALeaderBoardRenderer::SetLocalAvatar(const std::string& avatarId) {
    if (avatarId == "-1" || !_gameSession) return;
    Sprite sprite;
    if (const auto* avatars = _gameSession->Managers.TryGet<AvatarsManager>())
        avatars->TryGetAvatarSprite(avatarId, sprite);
    if (sprite) _avatar->SetAvatarPicture(sprite);
}

void TOALeaderBoardRenderer::InitAvatar(const LeaderBoardItemData& data) {
    if (data.PhotoURL.empty())
        SetLocalAvatar(data.AvatarId());
    else
        _avatar->LoadAvatarPicture("", data.PhotoURL, false);
}

int TOALeaderBoardRenderer::GetAirshipInd() {
    TOAStateData& state = _toModel->TypedState();
    int index = state.GetAirshipInd(_data->InternalId);
    if (index == -1) {
        // The regular looks only; the premium one is the gold pass's.
        _gameSession->CommandProcessor().TryExecute(TOASelectAirshipForNotUserCommand(
            state.Id, _data->InternalId, 0, std::max(1, _airshipLooks->ChildCount() - 1)));
        index = state.GetAirshipInd(_data->InternalId);
    }
    return index;
}

void TOALeaderBoardRenderer::InitAirshipVisual() {
    int index = GetAirshipInd();
    if (index < 0 && _airshipLooks->ChildCount() > 0)
        index =
            RandomUtils::RandomFromRange(*_gameSession->PlayerProgress().Random, 0, _airshipLooks->ChildCount() - 1);
    ShowOnly(*_airshipLooks, index);
}

void TOALeaderBoardRenderer::SetPlace(int place) {
    const int shown = _data->Score == 0 ? 0 : place;
    const bool pictured = shown >= 1 && shown <= _positions->ChildCount();
    ShowOnly(*_positions, pictured ? shown - 1 : -1);
    _positionLabel->GetNode().SetActive(shown > 0 && !pictured);
    if (shown > 0 && !pictured) _positionLabel->InitializeConstant(std::to_string(shown));
    const TournamentRewardTypes prize =
        shown > 0 ? _toModel->TypedConfig().GetLeagueResultReward(_toModel->TypedState().LeagueStartedWith, shown)
                  : TournamentRewardTypes::NONE;
    ShowOnly(*_prizes, static_cast<int>(prize) - 1);
}

float TOALeaderBoardRenderer::GetAirshipPosForScore(float score) const {
    return (score - _minScore) * _pixelsPerScore;
}

void TOALeaderBoardRenderer::SetScore(float score) {
    VisualScore = static_cast<int>(std::lround(score));
    _points->InitializeConstant(std::to_string(VisualScore));
    _airship->SetPosition(Vec2(GetAirshipPosForScore(score), _airship->Position().y));
}

void TOALeaderBoardRenderer::SetFxTrayEnabled(bool enabled) {
    _trail->SetActive(enabled);
}

void TOAOwnLeaderboardRenderer::Initialize(GameSession& gameSession, std::shared_ptr<TOAModel> model,
                                           std::shared_ptr<LeaderBoardItemData> data, float pixelsPerScore,
                                           float minScore) {
    TOALeaderBoardRenderer::Initialize(gameSession, model, std::move(data), pixelsPerScore, minScore);
    const auto& steps = model->TypedConfig().ScoreRewards();
    _balloonScores.assign(static_cast<std::size_t>(_balloons->ChildCount()), -1);
    int balloon = 0;
    for (const TournamentScoreReward& step : steps) {
        if (balloon >= _balloons->ChildCount()) break;
        Node& node = _balloons->Child(balloon);
        node.SetActive(false);
        if (model->TypedState().IsPersonalRewardTaken(step.Id())) continue;
        node.SetActive(true);
        // A present stands where the airship reaches its score, a little above the lane.
        node.SetPosition(Vec2(GetAirshipPosForScore(static_cast<float>(step.Score())), node.Position().y));
        _balloonScores[static_cast<std::size_t>(balloon++)] = step.Score();
    }
    for (int i = balloon; i < _balloons->ChildCount(); ++i) _balloons->Child(i).SetActive(false);
    SetScore(static_cast<float>(model->TypedState().SeenScore));
}

int TOAOwnLeaderboardRenderer::GetAirshipInd() {
    const TOAStateData& state = _toModel->TypedState();
    if (state.IsPremiumAirshipSelected) return _airshipLooks->ChildCount() - 1;
    return state.SelectedAirship;
}

void TOAOwnLeaderboardRenderer::InitAvatar(const LeaderBoardItemData& data) {
    const ProfileState& profile = _gameSession->PlayerProgress().ProfileState;
    if (profile.IsEmpty())
        SetLocalAvatar(data.AvatarId());
    else if (const auto avatar = profile.GetAvatar())
        SetLocalAvatar(*avatar);
}

void TOAOwnLeaderboardRenderer::SetScore(float score) {
    TOALeaderBoardRenderer::SetScore(score);
    // The airship picks its presents up as it reaches them.
    for (int i = 0; i < _balloons->ChildCount() && i < static_cast<int>(_balloonScores.size()); ++i) {
        Node& node = _balloons->Child(i);
        const int at = _balloonScores[static_cast<std::size_t>(i)];
        if (!node.IsActiveSelf() || at < 0 || at > VisualScore) continue;
        Tweens::Scale(this, node, 0.0f, 0.8f).SetEase(Ease::InCirc).OnComplete([&node] { node.SetActive(false); });
        _balloonScores[static_cast<std::size_t>(i)] = -1;
    }
}

}  // namespace Kavro
