// The base of every row of the design data, with the rules by which rows check themselves when they are loaded.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gamedata/Reward.h"

namespace Kavro {

class DateTime;
class JsonFields;
class TemplatesData;

namespace GameDataValidateHelper {

/// Nothing for a reward whose item the design data has, else what is wrong with it.
std::optional<std::string> IsRewardValid(const TemplatesData& data, const Reward& reward);

}  // namespace GameDataValidateHelper

class GameDataTemplateBase {
public:
    // Empty in the templates that declare an Id of their own.
    std::string Id;

    virtual ~GameDataTemplateBase() = default;

    // Both throw at the first broken rule.
    virtual void ValidateSelf() const {}
    virtual void ValidateReferences(const TemplatesData&) const {}

protected:
    static constexpr int MaxInt = std::numeric_limits<int>::max();

    // The dotted namespace under which messages name the class.
    virtual std::string_view TypeNamespace() const { return "Kavro.Game.GD"; }

    void ValidateStringNotEmpty(std::string_view value) const;
    void ValidateNotNull(bool isPresent) const;
    // While reading, whether the member is there and not null. A row made in code has all its members.
    static bool IsGiven(JsonFields& fields, std::string_view name);
    // While reading, whether the member is there and null: one left out keeps the value its template starts with.
    static bool IsNull(JsonFields& fields, std::string_view name);
    void ValidateIntInRange(int value, int min, int max) const;
    void ValidateUIntInRange(std::uint32_t value, std::uint32_t min, std::uint32_t max) const;
    void ValidateLongInRange(std::int64_t value, std::int64_t min, std::int64_t max) const;
    void ValidateInt(int value, int required) const;
    void ValidateStringIsInt(std::string_view value) const;
    // Zero passes.
    void ValidateNumberIsPositive(float value) const;
    void ValidateTimePeriod(const DateTime& startDate, const DateTime& endDate) const;

    void ValidateItemExists(const TemplatesData& templates, std::string_view itemId) const;
    void ValidateShopOfferExists(const TemplatesData& templates, std::string_view offerId) const;
    void ValidateQuestExists(const TemplatesData& templates, std::string_view questId) const;
    void ValidateBuildingExists(const TemplatesData& templates, std::string_view buildingId) const;
    void ValidateInAppProductExists(const TemplatesData& templates, std::string_view productId) const;
    void ValidatePriceIsValid(const TemplatesData& templates, const Price& price) const;
    void ValidatePrices(const TemplatesData& templates, std::span<const Price> prices) const;
    void ValidateRewardIsValid(const TemplatesData& templates, const Reward& reward) const;
    void ValidateRewards(const TemplatesData& templates, std::span<const Reward> rewards) const;

    std::string CreateInvalidMessage(std::string_view errorMessage) const;

private:
    // `opening`, the class and the id, then `problem`.
    std::string Message(std::string_view opening, std::string_view problem) const;
    void ValidateReference(bool exists, std::string_view table, std::string_view id) const;
};

}  // namespace Kavro
