// Conditions on the player that design data and offers carry as text, such as
// "CompletedLevelsCountRequirement:value=30". They are read here and checked against the saved progress by
// RequirementChecks::CheckRequirements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/utils/MathUtils.h"
#include "core/utils/OrderedMap.h"
#include "platform/base/Enum.h"

namespace Kavro {

KAVRO_ENUM(RequirementType, FirstTimeRequirement = 1, CompletedLevelsCountRequirement, PuzzlesTutorialPassedRequirement,
           MaxPaymentInRangeRequirement, MinLifetimeDaysRequirement, NoRubiesAddedDuringDaysRequirement,
           LastPaymentRealTimeRequirement, AveragePaymentRequirement, NotActiveDuringDaysRequirement,
           HouseDisenchantedRequirement, MaxPaymentRequirement)

using RequirementParameters = OrderedMap<std::string, std::string>;

namespace RequirementParamNames {

inline constexpr char MIN[] = "min";
inline constexpr char MAX[] = "max";
inline constexpr char VALUE[] = "value";
inline constexpr char OFFER_ID[] = "offerId";
inline constexpr char DAYS[] = "days";
inline constexpr char ITEM_ID[] = "itemId";
inline constexpr char USD[] = "usd";
inline constexpr char OPERATION[] = "op";

inline constexpr char LESS[] = "lt";
inline constexpr char LESS_OR_EQUAL[] = "lte";
inline constexpr char GREATER[] = "gt";
inline constexpr char GREATER_OR_EQUAL[] = "gte";
inline constexpr char EQUAL[] = "e";
inline constexpr char NOT_EQUAL[] = "ne";

}  // namespace RequirementParamNames

namespace RequirementsHelper {

// Throws for a text that names no operator.
CompareOperatorType RequirementParamToCompareOperator(std::string_view text);

}  // namespace RequirementsHelper

// The player never had this offer. Without an id of its own it means the offer that is being checked.
struct FirstTimeOfferRequirement {
    std::optional<std::string> OfferId;
};

struct CompletedLevelsCountRequirement {
    int Count = 0;
};

// Always holds.
struct PuzzlesTutorialPassedRequirement {};

// The largest payment of the last PeriodSeconds stands in every one of these relations.
struct MaxPaymentInRangeRequirement {
    static constexpr std::int64_t PeriodSeconds = 30 * 86400;
    OrderedMap<CompareOperatorType, float> Range;
};

// The player registered at least this long ago.
struct MinLifetimeDays {
    std::int64_t Seconds = 0;
};

// The player's rubies last grew at least this long ago.
struct NoRubiesAddedDuringDays {
    std::int64_t Seconds = 0;
};

// The player last paid at least this long ago.
struct LastPaymentRealTimeRequirement {
    std::int64_t Seconds = 0;
};

struct AveragePaymentRequirement {
    float Usd = 0;
    CompareOperatorType Operation = CompareOperatorType::Equal;
};

// The previous session began at least MinSeconds, and less than MaxSeconds, ago.
struct NotActiveDuringDaysRequirement {
    std::int64_t MinSeconds = 0;
    std::int64_t MaxSeconds = 0;
};

struct HouseDisenchantedRequirement {
    std::string BuildingId;
};

// The player's largest payment ever is at least this.
struct MaxPaymentRequirement {
    int Usd = 0;
};

// One requirement: its text as written, and its parameters as its kind understands them.
struct RequirementBase {
    using AnyKind = std::variant<PuzzlesTutorialPassedRequirement, FirstTimeOfferRequirement,
                                 CompletedLevelsCountRequirement, MaxPaymentInRangeRequirement, MinLifetimeDays,
                                 NoRubiesAddedDuringDays, LastPaymentRealTimeRequirement, AveragePaymentRequirement,
                                 NotActiveDuringDaysRequirement, HouseDisenchantedRequirement, MaxPaymentRequirement>;

    RequirementType Type = RequirementType::PuzzlesTutorialPassedRequirement;
    RequirementParameters RequirementParams;
    AnyKind Kind;

    RequirementBase() = default;
    // Throws when the parameters do not suit the type.
    RequirementBase(RequirementType type, RequirementParameters parameters);

    std::string ToString() const;

    static RequirementBase FromCell(std::string_view text);
    std::string ToCell() const { return ToString(); }
};

}  // namespace Kavro
