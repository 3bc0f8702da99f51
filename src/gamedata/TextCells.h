// The grammars of the design data's text cells: single strings that carry rewards, prices, dates and lists of them.
// Lists hold one entry a line. Unless a reader says otherwise, blanks are ignored and a malformed cell throws.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/DateTime.h"
#include "core/utils/OrderedMap.h"
#include "core/utils/Version.h"
#include "gamedata/GameEnums.h"
#include "gamedata/Requirements.h"
#include "gamedata/Reward.h"

namespace Kavro {

// One variant of an A/B test, written "on=50".
struct Cohort {
    std::string Id;
    // The variant's share, from 0 to 1.
    float Percent = 0;

    static Cohort FromCell(std::string_view text);
};

// A moment in UTC, written "1.3.2020 12:00:00".
struct EpochTimestamp {
    // Seconds since the Unix epoch.
    std::int64_t Value = 0;

    DateTime ValueDateTime() const;

    static EpochTimestamp FromCell(std::string_view text);
};

namespace GameDataDeserializeHelper {

Reward DeserializeReward(std::string_view text);
std::vector<Reward> DeserializeToListReward(std::string_view text);
std::vector<Reward> DeserializeToListReward(std::span<const std::string> lines);

Price DeserializeToPrice(std::string_view text);
std::vector<Price> DeserializeToListPrice(std::string_view text);

// An unknown name reads as BLAST.
BoosterId DeserializeToBooster(std::string_view text);
std::vector<BoosterId> DeserializeToListBoosterId(std::string_view text);

// An unknown name reads as NONE.
BonusType DeserializeToBonus(std::string_view text);
std::vector<BonusType> DeserializeToListBonus(std::string_view text);

Cohort DeserializeToCohortPercent(std::string_view text);
std::vector<Cohort> DeserializeToListCohort(std::string_view text);

RequirementBase DeserializeRequirement(std::string_view text);
std::vector<RequirementBase> DeserializeToListRequirements(std::string_view text);
std::vector<RequirementBase> DeserializeToListRequirements(std::span<const std::string> lines);

OrderedMap<std::string, std::string> DeserializeToDictParamsWithEqSeparator(std::string_view text,
                                                                            std::string_view separator);

// Exactly "yyyy-MM-dd".
DateTime DeserializeToDateTime(std::string_view text);
std::int64_t DeserializeToEpochTotalSeconds(std::string_view text);
// Nothing for a text that is no version.
std::optional<Version> DeserializeVersion(std::string_view text);

std::vector<std::string> DeserializeToListStringWithSeparator(std::string_view text, std::string_view separator);
std::vector<std::string> DeserializeToListStringLineSeparator(std::string_view text);
// Passes over the lines that are not whole numbers.
std::vector<int> DeserializeToListIntLineSeparator(std::string_view text);

}  // namespace GameDataDeserializeHelper

}  // namespace Kavro
