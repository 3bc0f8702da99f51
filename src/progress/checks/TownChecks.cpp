/*
 * Answers whether a step in the town may go ahead: buildings and quests, puzzles, collections,
 * things already seen, the daily bonus, return visits and the Facebook slot. Whether an id exists
 * is asked of the design data, its state is read from the progress, and rules that need both are
 * left mostly to the helpers. Existence and state are separate checks, so a caller that needs both
 * has to run both. Several checks come in opposite pairs, one for each direction of a change.
 */
#include "progress/checks/TownChecks.h"

#include <algorithm>

#include "core/time/TimeHelper.h"
#include "core/utils/Parsing.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "progress/puzzles/PuzzleHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/QuestsHelper.h"

namespace Kavro::RequirementChecks {

using Result = RequirementCheckResult;

namespace {

// Either of these opens the Facebook slot. They are fixed here, unlike the conditions of the daily
// bonus, which are read from the game settings.
constexpr std::string_view FacebookSlotBuildingId = "3";
constexpr int FacebookSlotLevelId = 35;

bool IsRestored(const PlayerProgress& progress, std::string_view buildingId) {
    return progress.Buildings.GetEnchantState(buildingId) == BuildingsEnchantState::Disenchanted;
}

// Null when the id stored in the progress names no template of the design data, so callers must
// test the pointer before they use it.
const DailyBonusTemplate* CurrentCycle(const GameData& gameData, const PlayerProgress& progress) {
    return gameData.Templates().GetDailyBonusTemplate(progress.DailyBonusState.DailyBonusTemplate);
}

}  // namespace

Result BuildingIdExists(const GameData& gameData, std::string_view buildingId) {
    return OkIf(gameData.Templates().BuildingExists(buildingId), Result::BuildingIdDoesntExist);
}

// Compares with its own state and is not written as the negation of the next check, so a state
// that is neither of the two would fail both.
Result BuildingIsEnchanted(const PlayerProgress& progress, std::string_view buildingId) {
    return OkIf(progress.Buildings.GetEnchantState(buildingId) == BuildingsEnchantState::Enchanted,
                Result::BuildingIsNotEnchanted);
}

Result BuildingIsDisenchanted(const PlayerProgress& progress, std::string_view buildingId) {
    return OkIf(IsRestored(progress, buildingId), Result::BuildingIsNotDisenchanted);
}

// The same rule as BuildingIsEnchanted, so a failure is reported as BuildingIsNotEnchanted.
Result BuildingEnchantStateIsAvailable(const PlayerProgress& progress, std::string_view buildingId) {
    return BuildingIsEnchanted(progress, buildingId);
}

// A building that has no state in the progress has no level either, and passes. The pointer test
// must stay first, as the level is read through it.
Result BuildingHasNoMatch3Level(const PlayerProgress& progress, std::string_view buildingId) {
    const BuildingState* building = progress.Buildings.FindBuildingState(buildingId);
    return OkIf(!building || !building->Match3LevelInfo(), Result::BuildingAlreadyHasMatch3Level);
}

Result BuildingQuestsToDisenchantAreComplete(const GameData& gameData, const PlayerProgress& progress,
                                             std::string_view buildingId) {
    return OkIf(BuildingsHelper::IsAllQuestsCompleted(gameData, progress, buildingId),
                Result::NotAllBuildingDisenchantQuestsAreComplete);
}

Result BuildingCurrentQuestCanBeCompleted(const GameData& gameData, const PlayerProgress& progress,
                                          std::string_view buildingId) {
    // Has to come before the lookup of the current quest: once all quests are complete there may
    // be no current one, and value() throws on an empty optional.
    if (BuildingsHelper::IsAllQuestsCompleted(gameData, progress, buildingId))
        return Result::AllBuildingDisenchantQuestsAreComplete;

    const auto questId = BuildingsHelper::GetCurrentBuildingQuest(gameData, progress, buildingId);
    return OkIf(QuestsHelper::IsQuestCanBeCompleted(gameData, progress, questId.value()), Result::NotEnoughItems);
}

Result QuestIdExists(const GameData& gameData, std::string_view questId) {
    return OkIf(gameData.Templates().QuestExists(questId), Result::QuestIdDoesntExist);
}

// A quest that exists but is not active gets the same result as an unknown id. To tell the two
// apart, run QuestIdExists first.
Result QuestStateIsActive(const PlayerProgress& progress, std::string_view questId) {
    return OkIf(progress.Quests.GetState(questId) == QuestCompleteState::Active, Result::QuestIdDoesntExist);
}

Result PuzzlesUnlocked(const PlayerProgress& progress) {
    return OkIf(progress.PuzzlesState.GetIsUnlocked(), Result::PuzzlesLocked);
}

// The function passes while the puzzles are locked, whereas the result code of the same name is
// the failure of the check above. NoActivePuzzle and its code below are related in the same way.
Result PuzzlesLocked(const PlayerProgress& progress) {
    return OkIf(!progress.PuzzlesState.GetIsUnlocked(), Result::PuzzlesAlreadyUnlocked);
}

Result HasActivePuzzle(const PlayerProgress& progress) {
    return OkIf(PuzzleHelper::HasActivePuzzle(progress), Result::NoActivePuzzle);
}

Result NoActivePuzzle(const PlayerProgress& progress) {
    return OkIf(!PuzzleHelper::HasActivePuzzle(progress), Result::ActivePuzzleAlreadySet);
}

// Neither this check nor its opposite below asks whether a puzzle is active at all; that is what
// HasActivePuzzle is for.
Result ActivePuzzleIsFullyAssembled(const PlayerProgress& progress) {
    return OkIf(PuzzleHelper::IsActivePuzzleFullyAssembled(progress), Result::ActivePuzzleIsNotFullyAssembled);
}

Result ActivePuzzleIsNotFullyAssembled(const PlayerProgress& progress) {
    return OkIf(!PuzzleHelper::IsActivePuzzleFullyAssembled(progress), Result::ActivePuzzleIsAlreadyFullyAssembled);
}

// Asks about collections as a whole. CollectionIsLocked below uses the other overload of
// IsUnlocked, which takes the id of one collection.
Result CollectionsAreUnlocked(const GameData& gameData, const PlayerProgress& progress) {
    return OkIf(CollectionHelper::IsUnlocked(gameData, progress), Result::IsLocked);
}

Result CollectionExists(const GameData& gameData, std::string_view id) {
    return OkIf(gameData.Templates().HasCollectionTemplate(id), Result::NotExists);
}

Result CollectionIsLocked(const PlayerProgress& progress, std::string_view collectionId) {
    return OkIf(!CollectionHelper::IsUnlocked(progress, collectionId), Result::CollectionIsAlreadyUnlocked);
}

Result CollectionIsNotSeen(const PlayerProgress& progress, std::string_view id) {
    return OkIf(!progress.CollectionsState.GetCollectionState(id).CollectionSeen, Result::IsAlreadySeen);
}

Result HasItemsToAssembleCollection(const GameData& gameData, const PlayerProgress& progress, std::string_view id) {
    return OkIf(CollectionHelper::CanAssembleCollection(gameData, progress, id), Result::NotEnoughItems);
}

// The exact opposite of the check above, on the same helper, so for one progress and id just one
// of the two passes.
Result CantAssembleCollection(const GameData& gameData, const PlayerProgress& progress, std::string_view id) {
    return OkIf(!CollectionHelper::CanAssembleCollection(gameData, progress, id), Result::EnoughItems);
}

// Passes when the list holds no entry for the mate. An id that was recorded twice is treated like
// one recorded once.
Result MateIsNotSeen(const PlayerProgress& progress, MateId mateId) {
    return OkIf(std::ranges::count(progress.MatesState.Seen, mateId) == 0, Result::MateIsAlreadySeen);
}

Result TownIsNotSeen(const PlayerProgress& progress, std::string_view townId) {
    return OkIf(std::ranges::count(progress.TownsState.Seen, townId) == 0, Result::TownIsAlreadySeen);
}

// The main town is the one with an empty id, so any other text passes, whether or not such a town
// exists.
Result IsNotMainTown(std::string_view townId) {
    return OkIf(!townId.empty(), Result::IsMainTown);
}

// Either condition is enough. A restored building answers at once; otherwise the number of
// completed saga levels decides. With a setting of 20, 19 levels fail and 20 pass.
Result DailyBonusUnlockConditionsSatisfied(const GameData& gameData, const PlayerProgress& progress) {
    const TemplatesData& templates = gameData.Templates();
    if (IsRestored(progress, templates.GetGameSetting(GameSettingId::DailyBonusBuildingCondition))) return Result::Ok;

    const int levels = CommonUtils::GetIntSafe(templates.GetGameSetting(GameSettingId::DailyBonusLevelCondition));
    return OkIf(Match3LevelsHelper::GetCompletedSagaLevelCount(progress) >= levels, Result::DailyBonusNotUnlocked);
}

Result DailyBonusTemplateExists(const GameData& gameData) {
    return OkIf(gameData.Templates().GetDailyBonusTemplatesCount() != 0, Result::DailyBonusTemplateNotExists);
}

// Looks up the slots template for 0 only; others are not tested.
Result DailyBonusSlotRewardsExists(const GameData& gameData) {
    return OkIf(gameData.Templates().GetDailyBonusSlotsTemplate(0), Result::DailyBonusSlotRewardsNotExists);
}

// Days are compared, not hours. If the next bonus day is 101, day 100 fails, while 101 and any
// later day pass, so a skipped day does not block the bonus.
Result DailyBonusIsNotAlreadyTaken(const PlayerProgress& progress) {
    return OkIf(DailyBonusState::Today() >= progress.DailyBonusState.NextDailyBonusDay,
                Result::DailyBonusIsAlreadyTaken);
}

Result DailyBonusTemplateIdIsValid(const GameData& gameData, const PlayerProgress& progress) {
    return OkIf(CurrentCycle(gameData, progress), Result::DailyBonusTemplateIdIsNotValid);
}

// The day is an index from 0: with 7 days of rewards, 0 to 6 pass and 7 fails. The cycle is tested
// first because its rewards are read next, so an unknown cycle is reported here as an invalid day
// number. DailyBonusTemplateIdIsValid reports it under its own code.
Result DailyBonusDayNumberIsValid(const GameData& gameData, const PlayerProgress& progress) {
    const DailyBonusTemplate* cycle = CurrentCycle(gameData, progress);
    const int day = progress.DailyBonusState.Day;
    return OkIf(cycle && day >= 0 && day < std::ssize(cycle->RewardsByDay), Result::DailyBonusDayNumberIsNotValid);
}

// The reward and the easing of levels are pending separately, yet both checks fail with the same
// code, so the result does not show which one was missing.
Result PendingReturnVisitRewardExists(const PlayerProgress& progress) {
    return OkIf(progress.ReturnVisitState.HasPendingReward(), Result::NoPendingReturnVisit);
}

Result PendingReturnVisitLevelsEasingExists(const PlayerProgress& progress) {
    return OkIf(progress.ReturnVisitState.HasPendingLevelsEasing(), Result::NoPendingReturnVisit);
}

// The level condition looks at the next level, so it already holds when level 35 is the one to be
// played, not only after it is won.
Result FacebookSlotRequirementsAreSatisfied(const PlayerProgress& progress) {
    return OkIf(
        IsRestored(progress, FacebookSlotBuildingId) || progress.Match3Levels.NextLevelId >= FacebookSlotLevelId,
        Result::FacebookSlotRequirementsAreNotSafisfied);
}

// Named after its failure: it passes while the time is still running. A slot that was never shown
// has no start time and passes. With a period of 3600, a slot first shown 600 seconds ago passes
// and one shown 4000 seconds ago fails.
Result FacebookSlotTimeIsExpired(const GameData& gameData, const PlayerProgress& progress) {
    if (!progress.FacebookSlotFirstShowTime) return Result::Ok;

    const int period =
        CommonUtils::GetIntSafe(gameData.Templates().GetGameSetting(GameSettingId::FBConnectButtonAppearPeriodSeconds));
    return OkIf(!TimeHelper::IsPeriodExpired(*progress.FacebookSlotFirstShowTime, period),
                Result::FacebookSlotTimeIsExpired);
}

}  // namespace Kavro::RequirementChecks
