/*
 * Runs the repairs that an older save needs, then stamps the progress with the new version.
 * Execute merges the built-in steps with those registered through AddStep, sorts them by version
 * and order, and walks the list one version at a time. A versioned group runs when the save's old
 * version is below the group's. A failure in such a step is logged and the rest go on, while one
 * in an unversioned step leaves Execute before the version is stamped.
 */
#include "progress/save/MigrateCommand.h"

#include <algorithm>
#include <span>
#include <tuple>

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/items/ItemChangeReason.h"

namespace Kavro {

namespace {

std::vector<MigrationStep> addedSteps;
const ResetRegistration reset(ResetPhase::Game, [] { addedSteps.clear(); });

void RemoveRetiredEvent(const CommandContext& context) {
    const std::string id = "20190130SEChina";
    OffersState& offers = context.Progress.OffersState;

    // The lookup only chooses the words of the log line; the removal below is called either way.
    const char* action = offers.OfferStateExists(id) ? "deleting offer state" : "no offer state found";
    GameLogger::Log(fmt::format("[v.<45.364.14] {}: {}", action, id), LogTag::Migrate);
    offers.RemoveOfferById(id);
}

void LockSecondSetUntilTutorial(const CommandContext& context) {
    // A player past the tutorial keeps the set as it is. This step has order 1, so it runs before
    // UnlockDefaultCollections, which has order 2 in the same version.
    if (context.Progress.TutorialsState.CollectionsTutorialCompleted) return;
    context.Progress.CollectionsState.GetCollectionState("set_2").Unlocked = false;
}

void UnlockDefaultCollections(const CommandContext& context) {
    context.Progress.CollectionsState.UnlockDefaultCollections();
}

/// Adds instead of setting, because a migration that fails later runs again with the old count already at 0.
void TurnPuzzlePiecesIntoItems(const CommandContext& context) {
    PuzzlesState& puzzles = context.Progress.PuzzlesState;
    context.Progress.Items.SetDelta(Constants::PuzzlePieceItemId, puzzles.GetUnassembledPiecesCount(),
                                    ItemChangeReasonType::PuzzleSystemConversion);
    // Cleared only after the items were added, so the old count survives if SetDelta throws.
    // Twelve old pieces are added once, and a second run adds 0.
    puzzles.SetUnassembledPiecesCount(0);
}

std::vector<MigrationStep> StepsInOrder() {
    std::vector<MigrationStep> steps = {
        {Version(45, 364, 14), 2, "delete 20190130SEChina", RemoveRetiredEvent},
        {Version(50, 21, 0), 1, "collection tutorials", LockSecondSetUntilTutorial},
        {Version(50, 21, 0), 2, "collections", UnlockDefaultCollections},
        {Version(50, 23, 0), 1, "puzzle pieces", TurnPuzzlePiecesIntoItems},
    };
    steps.insert(steps.end(), addedSteps.begin(), addedSteps.end());
    // Execute relies on this sort. An empty version compares below any real one, which puts the
    // unversioned steps first, and equal_range needs the list ordered by Below. Because the sort
    // is stable, steps with the same version and order keep their place: built-in ones first, then
    // added ones as they were registered.
    std::ranges::stable_sort(steps, {}, [](const MigrationStep& step) { return std::tie(step.Below, step.Order); });
    return steps;
}

/// A step that fails does not hold up the others.
void RunStepsOfVersion(const Version& version, std::span<const MigrationStep> steps, const CommandContext& context) {
    // The later steps write to the platform's own log, which no tag filter holds back.
    const bool isLater = !(version < Version(50, 22, 0));
    const std::string prefix =
        fmt::format(isLater ? fmt::runtime("[Migrate v.<{}]") : fmt::runtime("[v.<{}]"), version.ToString());
    const auto log = [&](const std::string& line) {
        isLater ? Log::Info(line) : GameLogger::Log(line, LogTag::Migrate);
    };
    const auto logError = [&](const std::string& line) {
        isLater ? Log::Error(line) : GameLogger::LogError(line, LogTag::Migrate);
    };

    // The step that retired the first offers announced itself in the general log.
    if (version == Version(45, 364, 14)) {
        GameLogger::Log("[Migrate v.<45.364.14] Started");
    } else {
        log(prefix + " Started");
    }
    for (const MigrationStep& step : steps) {
        try {
            step.Run(context);
        } catch (...) {
            const std::string subject = step.Subject.empty() ? "" : " " + step.Subject;
            logError(step.ReportsBareFailure
                         ? DescribeCurrentException()
                         : fmt::format("{}{} failed! Exception : {}", prefix, subject, DescribeCurrentException()));
        }
    }
    log(prefix + " Complete");
}

}  // namespace

void MigrateCommand::AddStep(MigrationStep step) {
    addedSteps.push_back(std::move(step));
}

Preconditions MigrateCommand::GetPreconditionFuncs(const CommandContext&) const {
    return {Expect(RequirementChecks::NewVersionIsHigherThanCurrent, _oldVersion, _newVersion)};
}

void MigrateCommand::Execute(const CommandContext& context) const {
    const std::vector<MigrationStep> steps = StepsInOrder();
    // Each pass handles one group of equal versions and jumps to its end. For a save of 50.20.0,
    // the 45.364.14 group is passed over, and those of 50.21.0 and 50.23.0 run. Only the old
    // version decides; the new one is not compared with the steps.
    for (auto next = steps.begin(); next != steps.end();) {
        const std::optional<Version> version = next->Below;
        const auto group = std::ranges::equal_range(steps, version, {}, &MigrationStep::Below);
        next = group.end();

        if (!version) {
            for (const MigrationStep& step : group) step.Run(context);
        } else if (_oldVersion < *version) {
            RunStepsOfVersion(*version, group, context);
        }
    }

    // Comes after the steps, since some of them lock or unlock collections.
    CollectionHelper::HandleAlreadyUnlockedCollections(context.GameData, context.Progress);
    // Stamped last: if an unversioned step throws, the progress still carries its old version, and
    // a new migration would choose the same groups again.
    context.Progress.CurrentClientVersion = _newVersion;
}

}  // namespace Kavro
