/*
 * Ties battle-pass tasks to special events, by two different routes. The marathon task reads the
 * event state after a won level and scores when a stage reaches its full count, while the
 * stage-prize task waits for the event that announces a received reward. Conditions and hints
 * search the active offers afresh on each call. For the stage-prize task that search joins the
 * player's state with the configuration held by the event manager, and without that manager no
 * event qualifies.
 */
#include "app/passtasks/EventPassTasks.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Parsing.h"
#include "events/Marathon.h"
#include "events/SEConfig.h"
#include "events/SEManager.h"
#include "events/map/SELoader.h"
#include "gamedata/levels/LevelInfo.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {

KAVRO_COMPONENT(BPMarathonStagesTaskView);

namespace {

// Won levels that make one marathon stage complete for the task's count.
constexpr int CompletedStageLevels = 10;

}  // namespace

BPMarathonStagesTaskModel::BPMarathonStagesTaskModel(GameSession& session, std::shared_ptr<BPStateData> state,
                                                     const BPTask& task, std::optional<std::string> id)
    : BPBaseTaskModel(session, std::move(state), task, std::move(id)), _targetEvents(task.ParameterList()) {}

// Returns the first active marathon whose id the task names. The order of the active offers
// decides, not the order of the names in the task.
std::shared_ptr<SEStateMarathon> BPMarathonStagesTaskModel::TargetMarathon() const {
    for (const auto& marathon : _gameSession.PlayerProgress().OffersState.GetActiveOffers<SEStateMarathon>()) {
        if (CommonUtils::Contains(_targetEvents, marathon->Id)) return marathon;
    }
    return nullptr;
}

bool BPMarathonStagesTaskModel::CheckCondition(const BPStateData&) const {
    const auto marathon = TargetMarathon();
    // Being named is not enough: the marathon must also report itself active and last through the
    // day.
    return marathon && marathon->IsActive() && LastsToDayEnd(marathon->GetExpireTime());
}

bool BPMarathonStagesTaskModel::CanShowHowToCompleteTask() const {
    const auto marathon = TargetMarathon();
    return marathon && marathon->IsActive();
}

void BPMarathonStagesTaskModel::ShowHowToCompleteTask() {
    const auto marathon = TargetMarathon();
    if (marathon && marathon->IsActive()) GoToOfferIcon(marathon->Id);
}

std::optional<UILocalizedTextData> BPMarathonStagesTaskModel::GetScheduleLabel() const {
    const auto marathons = _gameSession.PlayerProgress().OffersState.GetActiveOffers<SEStateMarathon>();
    // All named marathons are examined here, not just the first match, so the label sees a started
    // one even when an unstarted one precedes it.
    return ScheduleLabel(std::ranges::any_of(marathons, [&](const auto& marathon) {
        return CommonUtils::Contains(_targetEvents, marathon->Id) && marathon->IsStarted();
    }));
}

void BPMarathonStagesTaskModel::OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*,
                                           const Match3::MateData*) {
    // Any marathon counts here, the named ones or not: its stage is complete when its tenth level is won.
    const auto marathon = _gameSession.PlayerProgress().OffersState.GetOffer<SEStateMarathon>(levelInfo.LevelGroup);
    // The per-stage counts may be absent altogether, so they are tested before being dereferenced
    // below.
    if (!marathon || !marathon->IsStarted() || marathon->IsFinished() || !marathon->LevelsCompleteInStage) return;
    const auto stage = marathon->LevelsCompleteInStage->find(marathon->CurrentStage);
    // The comparison is for equality, so the point falls on the win that brings the count to 10.
    // Counts of 9 or 11 add nothing, and a stage with no entry yet is ignored.
    if (stage != marathon->LevelsCompleteInStage->end() && stage->second == CompletedStageLevels) AddTaskScore(1);
}

void BPMarathonStagesTaskView::Initialize(GameSession& gameSession, const BPModel& model, const BPBaseTaskModel& task) {
    // The cast leaves the image untouched for a task of another type, and a task that names no
    // marathon has no icon to show.
    if (const auto* marathon = dynamic_cast<const BPMarathonStagesTaskModel*>(&task);
        marathon && !marathon->Icon().empty())
        ShowBundleIcon(*_image, gameSession, model, marathon->Icon());
}

BPStaged20PrizeTaskModel::BPStaged20PrizeTaskModel(GameSession& session, std::shared_ptr<BPStateData> state,
                                                   const BPTask& task, std::optional<std::string> id)
    : BPBaseTaskModel(session, std::move(state), task, std::move(id)),
      _level(CommonUtils::GetInt(task.Parameters.value_or(""))) {}

// Walks the active events and keeps those where the task's level still has a prize to win. Checks
// on the state come before the model and configuration lookups, and an event failing one is
// skipped without ending the search.
std::vector<std::shared_ptr<SEStateBase>> BPStaged20PrizeTaskModel::GetStagedSimpleOffersWithReward() const {
    std::vector<std::shared_ptr<SEStateBase>> events;
    const auto* manager = _gameSession.Managers.TryGet<SEManager>();
    if (!manager) return events;
    for (const auto& event : _gameSession.PlayerProgress().OffersState.GetActiveOffers<SEStateBase>()) {
        // Marathons share the base state type, so the query returns them too and they must be
        // filtered out by kind.
        if (!event->IsStarted() || event->GetSEType() == SEType::marathon) continue;
        const auto model = manager->GetModel(event->Id);
        // Both a missing model and a configuration of another class end up as null here, so one
        // test below covers the two.
        const auto config = model ? std::dynamic_pointer_cast<const SEConfig>(model->SEConfigBase()) : nullptr;
        if (!config || config->StagedSEType != StagedSEType::Simple) continue;
        // The stages are looked at here without the configuration's warning for a level of no stage.
        const auto ranges = SEBaseConfig::GetStageRanges(config->Stages);
        const auto stage = std::ranges::find_if(
            ranges, [&](const SeStageLevelsRange& range) { return range.ContainsLevelIndex(_level); });
        // The level must fall inside a stage and also be one that the stage rewards; a level in
        // the middle of a stage may belong to it without a prize.
        if (stage == ranges.end() || !stage->IsRewardedLevel(_level)) continue;
        // For level 20, an event with 19 levels complete is kept and one with 20 is dropped,
        // because the prize level has already been passed.
        if (event->LevelsComplete < _level) events.push_back(event);
    }
    return events;
}

bool BPStaged20PrizeTaskModel::CheckCondition(const BPStateData&) const {
    const auto events = GetStagedSimpleOffersWithReward();
    if (IsWeekly) return !events.empty();
    // A daily task needs one qualifying event that lasts through the day; the others may end
    // sooner.
    return std::ranges::any_of(events, [&](const auto& event) { return LastsToDayEnd(event->GetExpireTime()); });
}

UILocalizedTextData BPStaged20PrizeTaskModel::GetDescriptionText() const {
    return DescriptionWith(EnumName(Type),
                           {ReplaceTextDataConst(Constants::SubstringToReplace_0, std::to_string(_level))});
}

void BPStaged20PrizeTaskModel::ShowHowToCompleteTask() {
    const auto events = GetStagedSimpleOffersWithReward();
    if (events.empty()) return;
    // The reference points into the local list, which stays alive until the state change below has
    // taken the id.
    const auto& event = events[static_cast<std::size_t>(RandomIndex(static_cast<int>(events.size())))];
    _gameSession.FSM.SetState(
        std::make_shared<ToSELoaderState>(_gameSession, event->Id, SENoLevel, SENoLevel, SECoreInitialAction::None));
}

void BPStaged20PrizeTaskModel::OnEvent(const SELevelRewardReceivedEvent& e) {
    // Only the level number is compared, so the reward of any event that reports this level
    // scores.
    if (e.Level == _level) AddTaskScore(1);
}

}  // namespace Kavro
