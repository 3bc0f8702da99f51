/*
 * Turns the text cells of the design data into rewards, prices, cohorts, requirements, moments and
 * plain lists. A reader of a single entry cuts the text at a separator and converts the pieces; a
 * list of such entries is cut into lines, and ReadLines passes them one by one to that reader.
 * Text with too few pieces ends in FailCell, whose exception also ends the list being read.
 * Boosters, bonuses, versions and lists of whole numbers are milder and answer unknown text with a
 * default, nothing or a shorter list. The functions keep no state between calls.
 */
#include "gamedata/TextCells.h"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <stdexcept>

#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Strings.h"

namespace Kavro {

Cohort Cohort::FromCell(std::string_view text) {
    return GameDataDeserializeHelper::DeserializeToCohortPercent(text);
}

DateTime EpochTimestamp::ValueDateTime() const {
    return TimeHelper::ConvertEpochTotalSecondsToDateTime(Value);
}

EpochTimestamp EpochTimestamp::FromCell(std::string_view text) {
    return {GameDataDeserializeHelper::DeserializeToEpochTotalSeconds(text)};
}

namespace GameDataDeserializeHelper {

namespace {

// `expected` completes the sentence "'...' is not ...", so callers pass a phrase such as "a
// price". Since it never returns, callers may use the checked value straight after the call.
[[noreturn]] void FailCell(std::string_view text, std::string_view expected) {
    throw std::invalid_argument(fmt::format("'{}' is not {}", text, expected));
}

// Further pieces are left for the caller to ignore.
std::vector<std::string> SplitAtLeast(std::string_view text, char separator, std::size_t count,
                                      std::string_view expected) {
    std::vector<std::string> pieces = CommonUtils::Split(text, separator);
    // Only pieces with content count, because the split drops empty ones: "a==5" has two pieces,
    // not three, and fails where three are needed. Callers index up to `count` - 1 without a check
    // of their own.
    if (pieces.size() < count) FailCell(text, expected);
    return pieces;
}

// Entries keep the order of their lines. Empty lines vanish in the split, so a cell without
// content gives an empty list and `read` is not called.
template <class T>
std::vector<T> ReadLines(std::string_view text, T (*read)(std::string_view)) {
    std::vector<T> entries;
    for (const std::string& line : CommonUtils::Split(text, '\n')) entries.push_back(read(line));
    return entries;
}

// The joined text is split again by the list readers, so an element that itself contains a line
// break becomes several entries.
std::string JoinLines(std::span<const std::string> lines) {
    return Strings::Join({lines.begin(), lines.end()}, "\n");
}

// Blanks go and empty pieces are dropped, as in every split of a cell: "1..3.2020" is the first of March.
std::array<int, 3> ThreeNumbers(std::string_view text, char separator) {
    const std::vector<std::string> pieces = CommonUtils::Split(text, separator);
    if (pieces.size() < 3) FailCell(text, "three numbers");
    return {CommonUtils::GetInt(pieces[0]), CommonUtils::GetInt(pieces[1]), CommonUtils::GetInt(pieces[2])};
}

bool InRange(int value, int min, int max) {
    return min <= value && value <= max;
}

}  // namespace

// Reads "type=id=count". The count goes through TryInt so that a bad number is reported with the
// whole cell, not just the piece.
Reward DeserializeReward(std::string_view text) {
    const auto pieces = SplitAtLeast(text, '=', 3, "a reward");
    const std::optional<int> count = Parsing::TryInt(pieces[2]);
    if (!count) FailCell(text, "a reward");
    return Reward(CommonUtils::GetEnumFromString<RewardType>(pieces[0]), pieces[1], *count);
}

std::vector<Reward> DeserializeToListReward(std::string_view text) {
    return ReadLines(text, DeserializeReward);
}

std::vector<Reward> DeserializeToListReward(std::span<const std::string> lines) {
    return DeserializeToListReward(JoinLines(lines));
}

Price DeserializeToPrice(std::string_view text) {
    const auto pieces = SplitAtLeast(text, '=', 2, "a price");
    return Price(pieces[0], CommonUtils::GetInt(pieces[1]));
}

std::vector<Price> DeserializeToListPrice(std::string_view text) {
    return ReadLines(text, DeserializeToPrice);
}

// In a list an unknown name still takes up its line, as BLAST, so the list does not get shorter.
BoosterId DeserializeToBooster(std::string_view text) {
    return ParseEnum<BoosterId>(Strings::Trim(text)).value_or(BoosterId::BLAST);
}

std::vector<BoosterId> DeserializeToListBoosterId(std::string_view text) {
    return ReadLines(text, DeserializeToBooster);
}

BonusType DeserializeToBonus(std::string_view text) {
    return ParseEnum<BonusType>(Strings::Trim(text)).value_or(BonusType::NONE);
}

std::vector<BonusType> DeserializeToListBonus(std::string_view text) {
    return ReadLines(text, DeserializeToBonus);
}

Cohort DeserializeToCohortPercent(std::string_view text) {
    const auto pieces = SplitAtLeast(text, '=', 2, "a cohort");
    // "on=50" becomes {"on", 0.5}. The cast comes before the division because dividing whole
    // numbers would turn 50 / 100 into 0.
    return {pieces[0], static_cast<float>(CommonUtils::GetInt(pieces[1])) / 100};
}

std::vector<Cohort> DeserializeToListCohort(std::string_view text) {
    return ReadLines(text, DeserializeToCohortPercent);
}

// Reads "type:key=value;key=value", where the type is a name or a number. A type alone gives a
// requirement with no parameters. Pieces after a second ':' are ignored, so a value cannot contain
// one.
RequirementBase DeserializeRequirement(std::string_view text) {
    const auto pieces = SplitAtLeast(text, ':', 1, "a requirement");
    // A number is read as a type even where no kind of requirement belongs to it.
    if (const auto number = Parsing::TryInt(pieces[0]); number && !EnumFromNumber<RequirementType>(*number))
        throw std::invalid_argument(fmt::format("Uknown requirement type: {}", *number));
    // By now a numeric type is known to match a RequirementType; a name has not been checked
    // before this call.
    const auto type = CommonUtils::GetEnumFromString<RequirementType>(pieces[0]);
    return RequirementBase(type, DeserializeToDictParamsWithEqSeparator(pieces.size() > 1 ? pieces[1] : "", ";"));
}

std::vector<RequirementBase> DeserializeToListRequirements(std::string_view text) {
    return ReadLines(text, DeserializeRequirement);
}

std::vector<RequirementBase> DeserializeToListRequirements(std::span<const std::string> lines) {
    return DeserializeToListRequirements(JoinLines(lines));
}

// `separator` stands between entries, while '=' between key and value is fixed. With ";", the text
// "a=1;b=2" gives a→1 and b→2. An entry "a=" throws, because its empty value is dropped and one
// piece remains.
OrderedMap<std::string, std::string> DeserializeToDictParamsWithEqSeparator(std::string_view text,
                                                                            std::string_view separator) {
    OrderedMap<std::string, std::string> table;
    for (const std::string& entry : CommonUtils::Split(text, separator)) {
        const auto pieces = SplitAtLeast(entry, '=', 2, "a key and a value");
        // emplace does not overwrite, so a repeated key shows up as a failed insertion: "a=1;a=2"
        // throws instead of silently keeping one of the values.
        if (!table.emplace(pieces[0], pieces[1]).second) FailCell(entry, "the first value of its key");
    }
    return table;
}

DateTime DeserializeToDateTime(std::string_view text) {
    return JsonCustomConverterDate::Deserialize(text);
}

std::int64_t DeserializeToEpochTotalSeconds(std::string_view text) {
    const std::vector<std::string_view> halves = Strings::SplitView(text, " ");
    if (halves.size() < 2) FailCell(text, "a date and a time");

    // The day comes first: "1.3.2020" is the first of March.
    const auto [day, month, year] = ThreeNumbers(halves[0], '.');
    const auto [hour, minute, second] = ThreeNumbers(halves[1], ':');

    // The ranges are tested first, and && stops at the first failure, because chrono's month and
    // day hold only small numbers and could take on another value if given a large one. ok() then
    // checks the length of the month: "29.2.2021" passes the ranges but is refused, as 2021 is no
    // leap year.
    const bool isDate = InRange(year, 1, 9999) && InRange(month, 1, 12) && InRange(day, 1, 31) &&
                        (std::chrono::year(year) / month / day).ok();
    const bool isTime = InRange(hour, 0, 23) && InRange(minute, 0, 59) && InRange(second, 0, 59);
    // Has to come before the DateTime below is built, so that it only receives a moment that
    // exists.
    if (!isDate || !isTime) FailCell(text, "a possible moment");

    return TimeHelper::ToUnixTime(DateTime(year, month, day, hour, minute, second, DateTimeKind::Utc));
}

std::optional<Version> DeserializeVersion(std::string_view text) {
    return Version::TryParse(text);
}

std::vector<std::string> DeserializeToListStringWithSeparator(std::string_view text, std::string_view separator) {
    // Empty text returns before the separator is looked at, so an empty separator throws only when
    // there is something to split.
    if (text.empty()) return {};
    if (separator.empty()) throw std::invalid_argument("Separator is null or empty!");
    return CommonUtils::Split(text, separator);
}

std::vector<std::string> DeserializeToListStringLineSeparator(std::string_view text) {
    return DeserializeToListStringWithSeparator(text, "\n");
}

// The result can be shorter than the cell: "5", "x" and "7" on three lines give {5, 7}. An index
// into it is therefore not a line number.
std::vector<int> DeserializeToListIntLineSeparator(std::string_view text) {
    std::vector<int> numbers;
    for (const std::string_view line : Strings::SplitView(text, "\n")) {
        if (const auto number = Parsing::TryInt(line)) numbers.push_back(*number);
    }
    return numbers;
}

}  // namespace GameDataDeserializeHelper

}  // namespace Kavro
