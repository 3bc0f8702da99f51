// The design data's rows for what the player owns, spends and buys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/GameEnums.h"
#include "gamedata/Requirements.h"
#include "gamedata/templates/GameDataTemplateBase.h"

namespace Kavro {

KAVRO_ENUM(ShopOfferType, Trick = 1, Lives, Booster)
KAVRO_ENUM(ProductType, Consumable, NonConsumable, Subscription)
KAVRO_ENUM(BankOfferType, Default, MostPopular, BestPrice)
KAVRO_ENUM(PurchaseUILocation, BuyMoves, BuyLives, BuyTrick, BuyBonus)

struct ItemTemplate : GameDataTemplateBase {
    // A text key, as are the names, descriptions and messages of the other templates.
    std::string Name;
    std::string Icon;
    std::string IconBig;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
};

// A tool that the player uses on the board during a level.
struct TrickTemplate : GameDataTemplateBase {
    TrickId Id{};
    std::string ItemId;
    std::string Description;
    std::string ShopOfferId;
    // The first level of the main chain in which it can be used.
    int RequiresLevel = 0;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
    void ValidateReferences(const TemplatesData& templates) const override;
};

// A bonus that the player may choose to start a level with.
struct BoosterTemplate : GameDataTemplateBase {
    Kavro::BoosterId BoosterId{};
    std::string ItemId;
    // How many restored buildings unlock it.
    int RequiresBuilding = 0;
    std::string ShopOffer;
    std::string Description;

    std::string AnimPrefubName() const { return "PREF_Booster_" + EnumName(BoosterId); }

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
    void ValidateReferences(const TemplatesData& templates) const override;
};

// Something bought with items, rubies as a rule.
struct ShopOfferTemplate : GameDataTemplateBase {
    ShopOfferType Type{};
    // None when the row leaves them out or gives null.
    std::vector<Reward> Rewards;
    Kavro::Price Price;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
    void ValidateReferences(const TemplatesData& templates) const override;

private:
    bool _priceGiven = true;
};

// Something bought with money.
struct InAppProductTemplate : GameDataTemplateBase {
    double USDPriceForStat = 0;
    std::vector<Reward> Rewards;
    ProductType Type{};
    std::string AppleStoreIdDebug;
    std::string AppleStoreIdProd;
    std::string GoogleStoreIdDebug;
    std::string GoogleStoreIdProd;
    std::string GoogleStoreIdProd_Harrowmire;
    std::string FacebookStoreIdDebug;
    std::string FacebookStoreIdProd;
    int Tier = 0;
    std::string Title;
    std::string Description;
    std::string Image;

    const std::string& GetCurrentAppleId() const { return AppleStoreIdProd; }
    const std::string& GetCurrentGoogleId() const { return GoogleStoreIdProd_Harrowmire; }
    const std::string& GetCurrentFacebookWebGLId() const { return FacebookStoreIdProd; }
    // The id that a purchase writes into the payment log.
    const std::string& GetCurrentStoreId() const { return GetCurrentGoogleId(); }

    void Describe(JsonFields& fields);
    void ValidateReferences(const TemplatesData& templates) const override;
};

// A product that the bank offers for a while, once its requirements hold.
struct OfferPackTemplate : GameDataTemplateBase {
    std::string Name;
    std::string Icon;
    std::string InAppProductId;
    std::int64_t DurationSec = 0;
    // None when the row leaves them out or gives null.
    std::vector<RequirementBase> Requirements;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
    void ValidateReferences(const TemplatesData& templates) const override;
};

// A permanent slot of the bank.
struct BankTemplate : GameDataTemplateBase {
    std::string Name;
    std::string Icon;
    std::string InAppProductId;
    BankOfferType OfferType{};
    std::vector<RequirementBase> ShowInShortViewRequirements;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
    void ValidateReferences(const TemplatesData& templates) const override;
};

// The lower price that a purchase window may offer a player who cannot pay the full one.
struct DiscountTemplate : GameDataTemplateBase {
    Kavro::PurchaseUILocation PurchaseUILocation{};
    std::vector<RequirementBase> Requirements;
    // In percent.
    int Probability = 0;
    // The discounted price is the player's rubies plus this.
    int DiscountShift = 0;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
};

// Decides from a player's recent payments whether the bank lists its dearest slots first.
struct PayerTypeTemplate : GameDataTemplateBase {
    std::string Id;
    std::string Name;
    // The longest time since the last payment that still counts as this type.
    std::uint32_t ValidationPeriodDays = 0;
    // The period over which the largest payment is taken.
    std::uint32_t CalculationPeriodDays = 0;
    // In US dollars.
    float BankOrderDescendingThreshold = 0;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
};

}  // namespace Kavro
