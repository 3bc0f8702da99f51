// What each kind of design-data requirement asks of the player's progress.
#include <algorithm>
#include <stdexcept>
#include <variant>

#include "core/time/TimeHelper.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/levels/Match3LevelsHelper.h"

namespace Kavro::RequirementChecks {

using Result = RequirementCheckResult;

namespace {

// Visitor for the variant in RequirementBase::Kind, with one overload per kind of requirement. A
// kind added to the variant needs an overload here, or the std::visit in CheckRequirements does
// not compile. Both members are references, so a checker must not outlive the progress and
// parameters it was made from.
struct RequirementChecker {
    const PlayerProgress& progress;
    const RequirementParameters& extraParameters;

    Result operator()(const PuzzlesTutorialPassedRequirement&) const { return Result::Ok; }

    Result operator()(const FirstTimeOfferRequirement& requirement) const {
        // An id in the requirement itself wins over the one in the extra parameters. With neither
        // there is nothing to look up, which is a mistake in the data or the call, so it throws
        // instead of returning a result.
        if (!requirement.OfferId && !extraParameters.contains(RequirementParamNames::OFFER_ID)) {
            throw std::invalid_argument(
                "FirstTimeOfferRequirement needs 'offerId' parameter from config or from extraRequirementParams");
        }
        const std::string& offerId =
            requirement.OfferId ? *requirement.OfferId : extraParameters.at(RequirementParamNames::OFFER_ID);
        return OkIf(!progress.OffersState.OfferStateExists(offerId), Result::NotAllOfferRequirementsAreSatisfied);
    }

    Result operator()(const CompletedLevelsCountRequirement& requirement) const {
        return OkIf(Match3LevelsHelper::GetCompletedSagaLevelCount(progress) >= requirement.Count,
                    Result::SagaLevelIsNotEnough);
    }

    Result operator()(const HouseDisenchantedRequirement& requirement) const {
        return OkIf(progress.Buildings.GetEnchantState(requirement.BuildingId) == BuildingsEnchantState::Disenchanted,
                    Result::HouseDisenchantedCheckFailed);
    }

    Result operator()(const MinLifetimeDays& requirement) const {
        return OkIf(TimeHelper::IsPeriodExpired(progress.RegDate, requirement.Seconds), Result::NotEnoughLifetime);
    }

    Result operator()(const NoRubiesAddedDuringDays& requirement) const {
        return OkIf(TimeHelper::IsPeriodExpired(progress.Items.GetRubiesLastIncreaseDate(), requirement.Seconds),
                    Result::NoItemsAddedPeriodFailed);
    }

    Result operator()(const NotActiveDuringDaysRequirement& requirement) const {
        // The running session is left out, since its date would be the latest and hide the absence
        // before it.
        const std::vector<DateTime> sessions = progress.SessionsState.GetLastSessionsButCurrent();
        // Without an earlier session there is no absence to measure, and the maximum of an empty
        // range is undefined.
        if (sessions.empty()) return Result::WasActiveDuringDays;

        const std::int64_t absence =
            TimeHelper::NowTotalSeconds() - TimeHelper::GetTimestamp(std::ranges::max(sessions));
        // The lower end belongs to the range and the upper does not, so adjoining ranges don't
        // overlap: with 100 and 200, an absence of 100 passes and one of 200 fails.
        return OkIf(requirement.MinSeconds <= absence && absence < requirement.MaxSeconds, Result::WasActiveDuringDays);
    }

    Result operator()(const LastPaymentRealTimeRequirement& requirement) const {
        return NoRealPaymentsDuringPeriod(progress, requirement.Seconds);
    }

    Result operator()(const MaxPaymentRequirement& requirement) const {
        // Reaching the amount is enough: with Usd at 10, a RealSpentMax of 10 passes and 9.99
        // fails.
        return OkIf(progress.PaymentsState.RealSpentMax >= static_cast<float>(requirement.Usd),
                    Result::MaxPaymentCheckFailed);
    }

    Result operator()(const MaxPaymentInRangeRequirement& requirement) const {
        // The period is a constant of the requirement type; a single requirement sets only the
        // range.
        const float largest = progress.PaymentsState.GetPaymentMax(MaxPaymentInRangeRequirement::PeriodSeconds);
        return OkIf(MathUtils::IsValueInRange(largest, requirement.Range), Result::MaxPaymentNotInRange);
    }

    Result operator()(const AveragePaymentRequirement& requirement) const {
        const float average = progress.PaymentsState.GetAverageRealSpentByPayerType();
        return OkIf(MathUtils::CompareValuesByOperator(average, requirement.Operation, requirement.Usd),
                    Result::AveragePaymentCheckFailed);
    }
};

}  // namespace

Result CheckRequirements(const PlayerProgress& progress, std::span<const RequirementBase> requirements,
                         const RequirementParameters& extraRequirementParameters) {
    // The first requirement that fails gives the result and later ones are not looked at, so their
    // order decides which failure is reported. An empty list passes.
    for (const RequirementBase& requirement : requirements) {
        const Result result = std::visit(RequirementChecker{progress, extraRequirementParameters}, requirement.Kind);
        if (result != Result::Ok) return result;
    }
    return Result::Ok;
}

}  // namespace Kavro::RequirementChecks
