/*
 * Binds the members of the economy templates to their JSON names and checks the values. Describe
 * serves as the single field list of a type, so a key changed there changes what the data must
 * contain. ValidateSelf looks at a template on its own, whereas ValidateReferences needs the full
 * set of templates, because it looks up the ids that point to others.
 */
#include "gamedata/templates/EconomyTemplates.h"

#include "core/json/JsonFields.h"

namespace Kavro {

void ItemTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Name", Name);
    fields.Add("Icon", Icon);
    fields.Add("IconBig", IconBig);
}

// IconBig is not checked, so a template without a big icon passes.
void ItemTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(Name);
    ValidateStringNotEmpty(Icon);
}

void TrickTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("ItemId", ItemId);
    fields.Add("Description", Description);
    fields.Add("ShopOfferId", ShopOfferId);
    fields.Add("RequiresLevel", RequiresLevel);
}

void TrickTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(ItemId);
    ValidateStringNotEmpty(Description);
    // Level 0 is accepted, and with MaxInt as the upper end only negative values are turned down.
    ValidateIntInRange(RequiresLevel, 0, MaxInt);
}

// An unset ShopOfferId is not looked at by ValidateSelf, so this lookup is the only check made on
// it.
void TrickTemplate::ValidateReferences(const TemplatesData& templates) const {
    ValidateItemExists(templates, ItemId);
    ValidateShopOfferExists(templates, ShopOfferId);
}

void BoosterTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("BoosterId", BoosterId);
    fields.Add("ItemId", ItemId);
    fields.Add("RequiresBuilding", RequiresBuilding);
    fields.Add("ShopOffer", ShopOffer);
    fields.Add("Description", Description);
}

void BoosterTemplate::ValidateSelf() const {
    // Counting starts at 1 here, unlike the required level of a trick, so a booster whose building
    // is left at 0 fails.
    ValidateIntInRange(RequiresBuilding, 1, MaxInt);
    ValidateStringNotEmpty(Description);
}

// ValidateSelf leaves both ids alone, so a wrong or forgotten one comes to light only in these
// lookups.
void BoosterTemplate::ValidateReferences(const TemplatesData& templates) const {
    ValidateItemExists(templates, ItemId);
    ValidateShopOfferExists(templates, ShopOffer);
}

void ShopOfferTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    // Stored by the name of the enum value, so renaming a value affects existing data, while
    // reordering the values does not.
    fields.Add("Type", Type, JsonForm::Name);
    fields.Add("Rewards", Rewards);
    fields.Add("Price", Price);
    // Notes whether the JSON had a "Price" at all, which the Price member alone need not reveal
    // after reading. It is recorded only when reading, since writing says nothing about the source
    // data.
    if (fields.IsReading()) _priceGiven = IsGiven(fields, "Price");
}

// The one thing required is that a price was given. Whether that price makes sense is decided in
// ValidateReferences, which has the other templates at hand.
void ShopOfferTemplate::ValidateSelf() const {
    ValidateNotNull(_priceGiven);
}

void ShopOfferTemplate::ValidateReferences(const TemplatesData& templates) const {
    ValidateRewards(templates, Rewards);
    ValidatePriceIsValid(templates, Price);
}

void InAppProductTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("USDPriceForStat", USDPriceForStat);
    fields.Add("Rewards", Rewards);
    fields.Add("Type", Type, JsonForm::Name);
    fields.Add("AppleStoreIdDebug", AppleStoreIdDebug);
    fields.Add("AppleStoreIdProd", AppleStoreIdProd);
    fields.Add("GoogleStoreIdDebug", GoogleStoreIdDebug);
    fields.Add("GoogleStoreIdProd", GoogleStoreIdProd);
    fields.Add("GoogleStoreIdProd_Harrowmire", GoogleStoreIdProd_Harrowmire);
    fields.Add("FacebookStoreIdDebug", FacebookStoreIdDebug);
    fields.Add("FacebookStoreIdProd", FacebookStoreIdProd);
    fields.Add("Tier", Tier);
    fields.Add("Title", Title);
    fields.Add("Description", Description);
    fields.Add("Image", Image);
}

// The rewards are the only part that refers to other templates. Store ids, tier and texts are not
// checked here, so a gap in them goes unreported by this method.
void InAppProductTemplate::ValidateReferences(const TemplatesData& templates) const {
    ValidateRewards(templates, Rewards);
}

void OfferPackTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Name", Name);
    fields.Add("Icon", Icon);
    fields.Add("InAppProductId", InAppProductId);
    fields.Add("DurationSec", DurationSec);
    fields.Add("Requirements", Requirements);
}

void OfferPackTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(Name);
    ValidateStringNotEmpty(Icon);
    // The duration is checked as a long but capped at MaxInt, and it must be at least one second,
    // so an offer pack whose duration was left at 0 is rejected.
    ValidateLongInRange(DurationSec, 1, MaxInt);
}

void OfferPackTemplate::ValidateReferences(const TemplatesData& templates) const {
    ValidateInAppProductExists(templates, InAppProductId);
}

void BankTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Name", Name);
    fields.Add("Icon", Icon);
    fields.Add("InAppProductId", InAppProductId);
    fields.Add("OfferType", OfferType);
    fields.Add("ShowInShortViewRequirements", ShowInShortViewRequirements);
}

// An empty product id is reported here as an empty string, before any lookup among the products.
// Unlike an offer pack, a bank entry may lack an icon.
void BankTemplate::ValidateSelf() const {
    ValidateStringNotEmpty(InAppProductId);
    ValidateStringNotEmpty(Name);
}

void BankTemplate::ValidateReferences(const TemplatesData& templates) const {
    ValidateInAppProductExists(templates, InAppProductId);
}

void DiscountTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("PurchaseUILocation", PurchaseUILocation, JsonForm::Name);
    fields.Add("Requirements", Requirements);
    fields.Add("Probability", Probability);
    fields.Add("DiscountShift", DiscountShift);
}

void DiscountTemplate::ValidateSelf() const {
    // The probability is a whole number on a scale up to 100, not a fraction: one chance in four
    // is 25. DiscountShift has no limits here.
    ValidateIntInRange(Probability, 0, 100);
}

void PayerTypeTemplate::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Name", Name);
    fields.Add("ValidationPeriodDays", ValidationPeriodDays);
    fields.Add("CalculationPeriodDays", CalculationPeriodDays);
    fields.Add("BankOrderDescendingThreshold", BankOrderDescendingThreshold);
}

void PayerTypeTemplate::ValidateSelf() const {
    // The only template here that checks its own Id. The two periods in days are not checked, so
    // zero or negative values pass.
    ValidateStringNotEmpty(Id);
    ValidateStringNotEmpty(Name);
    ValidateNumberIsPositive(BankOrderDescendingThreshold);
}

}  // namespace Kavro
