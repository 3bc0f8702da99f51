/*
 * Turns the type and the text parameters of a requirement into the one typed value that its checks
 * need. The constructor passes both to ReadKind, which picks the variant member by type and lets
 * small readers convert days, operators and payment ranges. Parameters that do not fit raise an
 * exception, so a requirement with a half-read Kind is never built. ToString works from the kept
 * type and parameters and not from Kind, so defaults filled in while reading do not appear in the
 * text.
 */
#include "gamedata/Requirements.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/EnumUtils.h"
#include "gamedata/TextCells.h"

namespace Kavro {

namespace {

namespace Names = RequirementParamNames;

// Compares the whole text and minds its case. An unknown text gives an empty result, so each
// caller picks its own answer: RequirementParamToCompareOperator throws, while the average payment
// falls back to Equal.
std::optional<CompareOperatorType> FindOperator(std::string_view text) {
    if (text == Names::LESS) return CompareOperatorType::Less;
    if (text == Names::LESS_OR_EQUAL) return CompareOperatorType::LessOrEqual;
    if (text == Names::GREATER) return CompareOperatorType::Greater;
    if (text == Names::GREATER_OR_EQUAL) return CompareOperatorType::GreaterOrEqual;
    if (text == Names::EQUAL) return CompareOperatorType::Equal;
    if (text == Names::NOT_EQUAL) return CompareOperatorType::NotEqual;
    return std::nullopt;
}

std::optional<std::string> Find(const RequirementParameters& parameters, const char* name) {
    const auto found = parameters.find(name);
    return found == parameters.end() ? std::nullopt : std::optional(found->second);
}

// The fallback of -1 lets one test reject both a text that is no number and a negative count. Zero
// passes. "3" gives 259200 seconds.
std::int64_t DaysAsSeconds(std::string_view days, const std::string& error) {
    const int count = CommonUtils::GetIntSafe(days, -1);
    if (count < 0) throw std::invalid_argument(error);
    return count * TimeHelper::DAY_IN_S;
}

// For kinds where the days have no sensible default: a missing parameter and an unusable one both
// throw, each with its own message.
std::int64_t RequiredDays(const RequirementParameters& parameters, std::string_view kind, const char* name) {
    const auto days = Find(parameters, name);
    if (!days) throw std::invalid_argument(fmt::format("{} requirement must have '{}' parameter", kind, name));
    return DaysAsSeconds(*days, fmt::format("{} requirement parameters '{}' must be positive integer", kind, name));
}

// Unlike RequiredDays, a missing parameter takes the fallback text, which then goes through the
// same check as a written one.
std::int64_t InactiveDays(const RequirementParameters& parameters, const char* name, const char* fallback) {
    return DaysAsSeconds(
        Find(parameters, name).value_or(fallback),
        fmt::format("NotActiveDuringDaysRequirement requirement parameter '{}' must be not negative integer", name));
}

MaxPaymentInRangeRequirement ReadPaymentRange(const RequirementParameters& parameters) {
    MaxPaymentInRangeRequirement requirement;
    try {
        // Here the parameter names are themselves the operators and the values are amounts:
        // "gte=5;lt=20" gives GreaterOrEqual 5 and Less 20. No parameters at all give an empty
        // range.
        for (const auto& [name, usd] : parameters) {
            requirement.Range[RequirementsHelper::RequirementParamToCompareOperator(name)] = CommonUtils::GetFloat(usd);
        }
    } catch (const std::exception& error) {
        // An unknown operator and an unreadable amount both end here, so the caller sees one kind
        // of exception that still carries the first message.
        throw std::invalid_argument(fmt::format(
            "Kavro.Game.GD.MaxPaymentInRangeRequirement requirement has invalid parameters. Error:{}", error.what()));
    }
    return requirement;
}

RequirementBase::AnyKind ReadKind(RequirementType type, const RequirementParameters& parameters) {
    // Only a missing parameter becomes "0"; one that is present goes to the number reader as
    // written, even if it is empty.
    const auto numberOrZero = [&](const char* name) { return Find(parameters, name).value_or("0"); };

    switch (type) {
        case RequirementType::FirstTimeRequirement: return FirstTimeOfferRequirement{Find(parameters, Names::OFFER_ID)};
        case RequirementType::CompletedLevelsCountRequirement:
            // The count has no default, so at() is used to make a missing value an error rather
            // than a requirement of zero levels.
            return CompletedLevelsCountRequirement{CommonUtils::GetInt(parameters.at(Names::VALUE))};
        case RequirementType::PuzzlesTutorialPassedRequirement: return PuzzlesTutorialPassedRequirement{};
        case RequirementType::MaxPaymentInRangeRequirement: return ReadPaymentRange(parameters);
        case RequirementType::MinLifetimeDaysRequirement:
            return MinLifetimeDays{RequiredDays(parameters, "MinLifetimeDays", Names::VALUE)};
        case RequirementType::NoRubiesAddedDuringDaysRequirement:
            return NoRubiesAddedDuringDays{RequiredDays(parameters, "NoRubiesAddedDuringDays", Names::DAYS)};
        case RequirementType::LastPaymentRealTimeRequirement:
            return LastPaymentRealTimeRequirement{CommonUtils::GetLong(numberOrZero(Names::VALUE))};
        case RequirementType::AveragePaymentRequirement:
            // A missing operation is read as an empty text, which names no operator, so it ends as
            // Equal just as an unknown one does.
            return AveragePaymentRequirement{
                CommonUtils::GetFloat(numberOrZero(Names::USD)),
                FindOperator(Find(parameters, Names::OPERATION).value_or("")).value_or(CompareOperatorType::Equal)};
        case RequirementType::NotActiveDuringDaysRequirement:
            // With neither parameter the span runs from 0 to 9999 days, which is 863913600
            // seconds.
            return NotActiveDuringDaysRequirement{InactiveDays(parameters, Names::MIN, "0"),
                                                  InactiveDays(parameters, Names::MAX, "9999")};
        case RequirementType::HouseDisenchantedRequirement:
            // The id passes through an int, so BuildingId holds the plain decimal form of the
            // number, and "0" when the value is missing.
            return HouseDisenchantedRequirement{std::to_string(CommonUtils::GetInt(numberOrZero(Names::VALUE)))};
        case RequirementType::MaxPaymentRequirement:
            return MaxPaymentRequirement{CommonUtils::GetInt(numberOrZero(Names::USD))};
    }
    // Reached only by a type that has no case above. A new RequirementType needs a case here and a
    // member in AnyKind.
    throw std::invalid_argument("Uknown requirement type: " + EnumName(type));
}

}  // namespace

CompareOperatorType RequirementsHelper::RequirementParamToCompareOperator(std::string_view text) {
    if (const auto found = FindOperator(text)) return *found;
    throw std::invalid_argument(fmt::format("'{}' is not a valid string for compare operator", text));
}

// Kind is read from the members and not from the arguments, as parameters has been moved from by
// then. This relies on Type and RequirementParams being declared before Kind.
RequirementBase::RequirementBase(RequirementType type, RequirementParameters parameters)
    : Type(type), RequirementParams(std::move(parameters)), Kind(ReadKind(Type, RequirementParams)) {}

std::string RequirementBase::ToString() const {
    std::string text = EnumName(Type);
    // The colon stands only before the first parameter and semicolons between the rest, as in
    // "NotActiveDuringDaysRequirement:min=3;max=7". Without parameters the text is the bare type
    // name.
    char separator = ':';
    for (const auto& [name, value] : RequirementParams) {
        text += fmt::format("{}{}={}", separator, name, value);
        separator = ';';
    }
    return text;
}

RequirementBase RequirementBase::FromCell(std::string_view text) {
    return GameDataDeserializeHelper::DeserializeRequirement(text);
}

}  // namespace Kavro
