/*
 * Scores battle-pass tasks from competition play and decides when such a task may be offered. The
 * models keep no copy of a competition: conditions, labels and hints look up the running offer
 * state again on each call, so they follow offers that start or end meanwhile. Score arrives
 * separately, from won levels or from published events, and those handlers do not repeat the
 * condition checks. The personal and top-place tasks build a list of eligible competition ids
 * first, and both their condition and their hint work from that list.
 */
#include "app/passtasks/CompetitionPassTasks.h"

#include <algorithm>

#include "app/passtasks/FirstActiveOffer.h"
#include "core/Constants.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/TOConfig.h"
#include "tournaments/TOStateDataBase.h"
#include "tournaments/airships/TOAManager.h"
#include "tournaments/airships/TOAStateData.h"
#include "tournaments/medals/TOMManager.h"
#include "tournaments/medals/TOMStateData.h"
#include "tournaments/train/TROConfig.h"

namespace Kavro {

namespace {

// Whether one of the positions names a step that the configuration has and the player has not taken.
template <class Taken>
bool HasOpenStep(const std::vector<int>& positions, const TOConfigBase& config, Taken taken) {
    const auto& steps = config.ScoreRewards();
    for (const int position : positions) {
        // Positions come from the task and may lie beyond a shorter reward list. With two steps,
        // positions 0 and 1 are tested and 2 is skipped, which also guards the index below.
        if (position < 0 || position >= static_cast<int>(steps.size())) continue;
        // The taken test is asked by the step's own id, not by its position in the list.
        if (!taken(steps[static_cast<std::size_t>(position)].Id())) return true;
    }
    return false;
}

}  // namespace

bool BPPropellersTaskModel::CheckCondition(const BPStateData&) const {
    const auto race = FirstActiveOffer<TOAStateData>(_gameSession);
    // The race need not have started; it only has to exist and last long enough. The null test
    // must come first because the expiry is read through the pointer.
    return race && LastsToDayEnd(race->GetExpireTime());
}

bool BPPropellersTaskModel::CanShowHowToCompleteTask() const {
    return FirstActiveOffer<TOAStateData>(_gameSession) != nullptr;
}

void BPPropellersTaskModel::ShowHowToCompleteTask() {
    const auto race = FirstActiveOffer<TOAStateData>(_gameSession);
    // While no airship is selected the player is led to the race's icon. Once one is chosen, or
    // when no race runs, the hint leads to a quest building instead.
    if (race && !race->IsAirshipSelected()) return GoToOfferIcon(race->Id);
    GoToQuestBuilding();
}

std::optional<UILocalizedTextData> BPPropellersTaskModel::GetScheduleLabel() const {
    const auto race = FirstActiveOffer<TOAStateData>(_gameSession);
    return ScheduleLabel(race && race->IsStarted());
}

void BPPropellersTaskModel::OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics* statistics,
                                       const Match3::MateData*) {
    // Statistics can be null for a win, and such a win adds nothing.
    if (!statistics) return;
    if (const int propellers = statistics->GameElementStatistics.GetDestroyedPropellersCount(false); propellers > 0)
        AddTaskScore(propellers);
}

bool BPTicketsTaskModel::CheckCondition(const BPStateData&) const {
    const auto race = FirstActiveOffer<TROStateData>(_gameSession);
    return race && LastsToDayEnd(race->GetExpireTime());
}

bool BPTicketsTaskModel::CanShowHowToCompleteTask() const {
    return FirstActiveOffer<TROStateData>(_gameSession) != nullptr;
}

void BPTicketsTaskModel::ShowHowToCompleteTask() {
    const auto race = FirstActiveOffer<TROStateData>(_gameSession);
    // The icon is the target only until the train scene has been seen; after that tickets are
    // sought by playing, through the quest building.
    if (race && !race->TrainSceneSeen) return GoToOfferIcon(race->Id);
    GoToQuestBuilding();
}

std::optional<UILocalizedTextData> BPTicketsTaskModel::GetScheduleLabel() const {
    const auto race = FirstActiveOffer<TROStateData>(_gameSession);
    return ScheduleLabel(race && race->IsStarted());
}

void BPTicketsTaskModel::OnEvent(const TROTicketsCollectedEvent& e) {
    // Events with zero or negative tickets are dropped. The score goes through a command here,
    // unlike the direct call used for propellers.
    if (e.TicketsCollected >= 1) AddTaskScoreByCommand(e.TicketsCollected);
}

// A given index narrows the task to that one step: index 1 yields {1}. Without an index the
// zero-based positions 0, 1 and 2 all count.
BPTournamentPersonalTaskModel::BPTournamentPersonalTaskModel(GameSession& session, std::shared_ptr<BPStateData> state,
                                                             const BPTask& task, std::optional<std::string> id,
                                                             std::optional<int> rewardIndex)
    : BPBaseTaskModel(session, std::move(state), task, std::move(id)),
      _rewards(rewardIndex ? std::vector<int>{*rewardIndex} : std::vector<int>{0, 1, 2}) {}

std::vector<std::string> BPTournamentPersonalTaskModel::GetTournamentWithPersonalReward() const {
    std::vector<std::string> ids;
    if (const auto medals = FirstActiveOffer<TOMStateData>(_gameSession); medals && medals->IsStarted()) {
        const auto* manager = _gameSession.Managers.TryGet<TOMManager>();
        const auto model = manager ? manager->GetModel(medals->Id) : nullptr;
        // The state knows which steps were taken and the model's configuration knows which exist,
        // so a competition without a loaded model cannot be listed.
        if (model &&
            HasOpenStep(_rewards, model->TypedConfig(), [&](int step) { return medals->IsScoreRewardTaken(step); }))
            ids.push_back(medals->Id);
    }
    if (const auto race = FirstActiveOffer<TOAStateData>(_gameSession); race && race->IsStarted()) {
        const auto* manager = _gameSession.Managers.TryGet<TOAManager>();
        const auto model = manager ? manager->GetModel(race->Id) : nullptr;
        if (model &&
            HasOpenStep(_rewards, model->TypedConfig(), [&](int step) { return race->IsPersonalRewardTaken(step); }))
            ids.push_back(race->Id);
    }
    return ids;
}

bool BPTournamentPersonalTaskModel::CheckCondition(const BPStateData&) const {
    // An open step is required for weekly tasks too; only the deadline test below is waived for
    // them.
    if (GetTournamentWithPersonalReward().empty()) return false;
    if (IsWeekly) return true;
    // Unlike the other offer-bound tasks, a competition that ends exactly at the day's end is too short.
    const std::int64_t dayEnd = DayEnd();
    const auto medals = FirstActiveOffer<TOMStateData>(_gameSession);
    if (medals && medals->IsStarted() && medals->GetExpireTime() > dayEnd) return true;
    const auto race = FirstActiveOffer<TOAStateData>(_gameSession);
    return race && race->IsStarted() && race->GetExpireTime() > dayEnd;
}

UILocalizedTextData BPTournamentPersonalTaskModel::GetDescriptionText() const {
    // Only a single-step task names its step, shown counting from one: index 0 reads as 1. The
    // three-step form uses the base text.
    if (_rewards.size() != 1) return BPBaseTaskModel::GetDescriptionText();
    return DescriptionWith(
        EnumName(Type), {ReplaceTextDataConst(Constants::SubstringToReplace_0, std::to_string(_rewards.front() + 1))});
}

void BPTournamentPersonalTaskModel::ShowHowToCompleteTask() {
    const auto ids = GetTournamentWithPersonalReward();
    // The empty test must precede the draw, since there would be no valid index to pick.
    if (!ids.empty()) GoToOfferIcon(ids[static_cast<std::size_t>(RandomIndex(static_cast<int>(ids.size())))]);
}

std::optional<UILocalizedTextData> BPTournamentPersonalTaskModel::GetScheduleLabel() const {
    const auto medals = FirstActiveOffer<TOMStateData>(_gameSession);
    // The label follows the medal tournament alone, although the airship race can also satisfy the
    // condition.
    return ScheduleLabel(medals && medals->IsStarted());
}

void BPTournamentPersonalTaskModel::OnEvent(const TOPersonalProgressRewardTakenEvent& e) {
    // The event's index is compared with the stored positions, so a task for index 1 ignores steps
    // 0 and 2. One matching reward is worth one point, whatever the reward holds.
    if (std::ranges::find(_rewards, e.RewardIndex) != _rewards.end()) AddTaskScore(1);
}

std::vector<std::string> BPTournamentTopPlacesTaskModel::GetTournaments() const {
    std::vector<std::string> ids;
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<TOStateDataBase>()) {
        if (!state->IsActive() || !state->IsStarted()) continue;
        // The query above returns states by their common base, so the concrete type decides here.
        // A state outside these three classes is left out, which is how the train race drops out.
        if (dynamic_cast<const TOStateData*>(state.get()) || dynamic_cast<const TOAStateData*>(state.get()) ||
            dynamic_cast<const TOMStateData*>(state.get()))
            ids.push_back(state->Id);
    }
    return ids;
}

void BPTournamentTopPlacesTaskModel::ShowHowToCompleteTask() {
    const auto ids = GetTournaments();
    if (!ids.empty()) GoToOfferIcon(ids[static_cast<std::size_t>(RandomIndex(static_cast<int>(ids.size())))]);
}

void BPTournamentTopPlacesTaskModel::OnEvent(const TOCompletedEvent& e) {
    // Places 1, 2 and 3 score one point alike; place 4 scores none.
    if (e.Place <= 3) AddTaskScore(1);
}

}  // namespace Kavro
