/*
 * Decides whether a player may enter or leave an A/B test, and does it. The checks look a test up
 * by id in the progress or the game data and answer with a result code. Each command lists the
 * checks it needs, and its Execute counts on their having passed. Starting draws a cohort by
 * weight, stores it in the progress and reports it to analytics; finishing closes the stored state
 * and reports the variant it held.
 */
#include "progress/abtests/ABTestCommands.h"

#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"

namespace Kavro {

namespace ABTestsRequirementChecks {

using Result = RequirementCheckResult;

Result ABTestNotStarted(const PlayerProgress& progress, std::string_view id) {
    return OkIf(!progress.ABTestsState.ABTestExists(id), Result::AlreadyStarted);
}

Result ABTestIsStartedAndNotFinished(const PlayerProgress& progress, std::string_view testId) {
    const ABTestState* state = progress.ABTestsState.GetABState(testId);
    return state ? OkIf(state->IsActive(), Result::AlreadyFinished) : Result::NotExists;
}

// A test that the game data lacks gives the same answer as one that is switched off.
Result AbTestIsEnabledInGameData(const GameData& gameData, std::string_view id) {
    const ABTestTemplate* test = gameData.Templates().GetABTestSafe(id);
    return OkIf(test && test->IsEnabled(), Result::IsNotActiveInGameData);
}

// The exact opposite of the check above, so a test removed from the game data can still be
// finished.
Result AbTestIsNotActiveInGameData(const GameData& gameData, std::string_view testId) {
    return OkIf(AbTestIsEnabledInGameData(gameData, testId) != Result::Ok, Result::NotFinishedInGameData);
}

Result RegDateIsValidForABTest(const GameData& gameData, const PlayerProgress& progress, std::string_view testId) {
    const ABTestTemplate* test = gameData.Templates().GetABTestSafe(testId);
    if (!test) return Result::NotExists;

    // Both bounds are inclusive and a missing one leaves its side open: with 100 and 200, dates of
    // 100 and 200 pass while 99 and 201 fail.
    const bool isTooEarly = test->MinRegTime && progress.RegDate < test->MinRegTime->Value;
    const bool isTooLate = test->MaxRegTime && progress.RegDate > test->MaxRegTime->Value;
    return OkIf(!isTooEarly && !isTooLate, Result::RegDateInNotValid);
}

}  // namespace ABTestsRequirementChecks

Preconditions StartABTestCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Expect(ABTestsRequirementChecks::ABTestNotStarted, context.Progress, _testId),
            Expect(ABTestsRequirementChecks::RegDateIsValidForABTest, context.GameData, context.Progress, _testId),
            Expect(ABTestsRequirementChecks::AbTestIsEnabledInGameData, context.GameData, _testId)};
}

// The variant is drawn once, so the progress and analytics get the same one.
void StartABTestCommand::Execute(const CommandContext& context) const {
    const std::string variant = GetRandomVariant(context.GameData);
    context.Progress.ABTestsState.StartABTest(_testId, variant);
    AnalyticsHelper::SendABTestEvent(_testId, "startedAbtest", variant);
}

std::string StartABTestCommand::GetRandomVariant(const GameData& gameData) const {
    // The clock counts milliseconds and all tests are entered within one, so the id keeps their draws apart.
    const auto seed = static_cast<std::uint32_t>(TimeHelper::Now().Ticks() + CommonUtils::GetTextHash(_testId));
    // A generator of its own leaves the progress's saved Random where it was.
    const auto draw = static_cast<float>(SplitmixRandom(seed).NextDouble());

    // Dereferenced unchecked: the preconditions have already turned away a test that the game data
    // lacks.
    const ABTestTemplate& test = *gameData.Templates().GetABTestSafe(_testId);
    float sum = 0;
    for (const Cohort& cohort : test.Cohorts) {
        sum += cohort.Percent;
        GameLogger::LogWarning(
            fmt::format(" +++ Selecting AB variant: {} cohort: {} percent: {} sum: {} random Val: {}", _testId,
                        cohort.Id, cohort.Percent, sum, draw));
        // The running sum gives each cohort a stretch as wide as its share. With two cohorts of
        // 0.5, a draw of 0.7 passes over the first at 0.5 and takes the second at 1.0.
        if (sum >= draw) {
            GameLogger::LogWarning("AB Selected Variant: " + cohort.Id);
            return cohort.Id;
        }
    }

    // Reached when the shares add up to less than the draw, such as 0.25 and 0.25 against 0.9, or
    // when there are no cohorts.
    GameLogger::LogError("Can't Select random for ab: " + _testId + " default taker: " + test.DefaultVariant);
    return test.DefaultVariant;
}

Preconditions FinishABTestCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Expect(ABTestsRequirementChecks::ABTestIsStartedAndNotFinished, context.Progress, _testId),
            Expect(ABTestsRequirementChecks::AbTestIsNotActiveInGameData, context.GameData, _testId)};
}

void FinishABTestCommand::Execute(const CommandContext& context) const {
    const ABTestState* state = context.Progress.ABTestsState.FinishABTest(_testId);
    // With no state to finish, the event still goes out, with an empty variant.
    AnalyticsHelper::SendABTestEvent(_testId, "finishedAbtest", state ? state->Variant : "");
}

}  // namespace Kavro
