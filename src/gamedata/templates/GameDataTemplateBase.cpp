/*
 * Turns a broken rule in a data row into an exception that names the row's class and id. The value
 * checks look only at what they are given, while the existence, price and reward checks look ids
 * up in TemplatesData, so its tables have to be filled before they run. A check that passes
 * returns silently; one that fails builds its text through Message and throws through Fail, which
 * ends the row's validation at the first problem. IsGiven and IsNull serve a row's Describe
 * instead, recording what the filled fields can no longer show.
 */
#include "gamedata/templates/GameDataTemplateBase.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/json/JsonFields.h"
#include "core/json/JsonValue.h"
#include "core/time/DateTime.h"
#include "core/utils/CommonUtils.h"
#include "gamedata/TemplatesData.h"
#include "platform/base/TypeName.h"

namespace Kavro {

namespace {

// The opening tells the kind of rule that broke: BadField for text, null and date checks,
// BadNumber for plain numbers, BadReference for lookups and price counts.
constexpr std::string_view BadField = "GameData invalid: type: ";
constexpr std::string_view BadNumber = "GameData invalid: : ";
constexpr std::string_view BadReference = "GameData invalid! type: ";

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// Takes 64-bit values so that int, unsigned 32-bit and 64-bit checks can share it without losing a
// digit.
std::string OutOfRange(std::string_view kind, std::int64_t value, std::int64_t min, std::int64_t max) {
    return fmt::format("Error: {} value is not in range! value: {} min: {}max: {}", kind, value, min, max);
}

}  // namespace

void GameDataTemplateBase::ValidateStringNotEmpty(std::string_view value) const {
    if (value.empty()) Fail(CreateInvalidMessage("String is Null Or Empty: "));
}

void GameDataTemplateBase::ValidateNotNull(bool isPresent) const {
    if (!isPresent) Fail(Message(BadField, "Null object"));
}

// A member left out and a member set to null both give false here, whereas IsNull tells the two
// apart. When not reading there is no source document to search, so the answer is true.
bool GameDataTemplateBase::IsGiven(JsonFields& fields, std::string_view name) {
    if (!fields.IsReading()) return true;
    const JsonValue* member = fields.Find(name);
    return member && !member->IsNull();
}

// False for a missing member as well as for one with a value; only an explicit null gives true.
bool GameDataTemplateBase::IsNull(JsonFields& fields, std::string_view name) {
    if (!fields.IsReading()) return false;
    const JsonValue* member = fields.Find(name);
    return member && member->IsNull();
}

void GameDataTemplateBase::ValidateIntInRange(int value, int min, int max) const {
    if (value < min || value > max) Fail(Message(BadNumber, OutOfRange("INT", value, min, max)));
}

// Every 32-bit unsigned value fits in 64 signed bits, so 4294967295 stays that number here instead
// of becoming -1 as it could in an int. The message says "uint" for both this check and the 64-bit
// one.
void GameDataTemplateBase::ValidateUIntInRange(std::uint32_t value, std::uint32_t min, std::uint32_t max) const {
    ValidateLongInRange(value, min, max);
}

void GameDataTemplateBase::ValidateLongInRange(std::int64_t value, std::int64_t min, std::int64_t max) const {
    if (value < min || value > max) Fail(Message(BadNumber, OutOfRange("uint", value, min, max)));
}

void GameDataTemplateBase::ValidateInt(int value, int required) const {
    if (value == required) return;
    Fail(Message(BadNumber, fmt::format("Error: INT value is not equals required value. value: {} required: {}", value,
                                        required)));
}

void GameDataTemplateBase::ValidateStringIsInt(std::string_view value) const {
    if (!CommonUtils::CanParseToInt(value)) Fail(CreateInvalidMessage(fmt::format("String is NOT INT: {}", value)));
}

void GameDataTemplateBase::ValidateNumberIsPositive(float value) const {
    if (value < 0) Fail(Message(BadNumber, fmt::format("Error: number is not positive: {}", value)));
}

// Equal dates pass, so a period may start and end at the same moment.
void GameDataTemplateBase::ValidateTimePeriod(const DateTime& startDate, const DateTime& endDate) const {
    if (startDate <= endDate) return;
    Fail(CreateInvalidMessage(
        fmt::format("end date {} is before start date {}", endDate.ToString(), startDate.ToString())));
}

void GameDataTemplateBase::ValidateItemExists(const TemplatesData& templates, std::string_view itemId) const {
    ValidateReference(templates.ItemExists(itemId), "item", itemId);
}

void GameDataTemplateBase::ValidateShopOfferExists(const TemplatesData& templates, std::string_view offerId) const {
    ValidateReference(templates.ShopOfferExists(offerId), "shopOffer", offerId);
}

void GameDataTemplateBase::ValidateQuestExists(const TemplatesData& templates, std::string_view questId) const {
    ValidateReference(templates.QuestExists(questId), "quest", questId);
}

void GameDataTemplateBase::ValidateBuildingExists(const TemplatesData& templates, std::string_view buildingId) const {
    ValidateReference(templates.BuildingExists(buildingId), "building", buildingId);
}

void GameDataTemplateBase::ValidateInAppProductExists(const TemplatesData& templates,
                                                      std::string_view productId) const {
    ValidateReference(templates.InAppProductExists(productId), "InAppProduct", productId);
}

// The item is looked up first, so an unknown item is reported even when the count is wrong too. A
// count of 0 is refused: 1 is the smallest price.
void GameDataTemplateBase::ValidatePriceIsValid(const TemplatesData& templates, const Price& price) const {
    ValidateItemExists(templates, price.ItemId);
    if (price.Count <= 0) Fail(Message(BadReference, fmt::format("invalid price count: {}", price.Count)));
}

void GameDataTemplateBase::ValidatePrices(const TemplatesData& templates, std::span<const Price> prices) const {
    for (const Price& price : prices) ValidatePriceIsValid(templates, price);
}

// Only the two item types carry an Id that is looked up; a reward of another type passes whatever
// its Id holds. The problem is returned rather than thrown, which lets ValidateRewardIsValid put
// the row's class and id in front of it.
std::optional<std::string> GameDataValidateHelper::IsRewardValid(const TemplatesData& data, const Reward& reward) {
    const bool namesItem = reward.Type == RewardType::Item || reward.Type == RewardType::InfiniteItem;
    if (!namesItem || data.ItemExists(reward.Id)) return std::nullopt;
    return " Reward invalid: invalid reference to item: " + reward.Id;
}

void GameDataTemplateBase::ValidateRewardIsValid(const TemplatesData& templates, const Reward& reward) const {
    if (const auto error = GameDataValidateHelper::IsRewardValid(templates, reward))
        Fail(Message("GameData invalid! ValidateRewardIsValid type: ", *error));
}

// An empty list passes; a row that needs at least one reward has to check the size itself.
void GameDataTemplateBase::ValidateRewards(const TemplatesData& templates, std::span<const Reward> rewards) const {
    for (const Reward& reward : rewards) ValidateRewardIsValid(templates, reward);
}

std::string GameDataTemplateBase::CreateInvalidMessage(std::string_view errorMessage) const {
    return Message(BadField, fmt::format("Error: {}", errorMessage));
}

// Since the class is polymorphic, typeid(*this) gives the row's actual type, not the base, and
// TypeNamespace may be overridden to match. Id is the base's field, even when a derived row
// declares its own.
std::string GameDataTemplateBase::Message(std::string_view opening, std::string_view problem) const {
    return fmt::format("{}{}.{} Id: {} {}", opening, TypeNamespace(), TypeName(typeid(*this)), Id, problem);
}

void GameDataTemplateBase::ValidateReference(bool exists, std::string_view table, std::string_view id) const {
    if (!exists) Fail(Message(BadReference, fmt::format("invalid reference to {}: {}", table, id)));
}

}  // namespace Kavro
