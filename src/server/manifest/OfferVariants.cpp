/*
 * Decodes reward texts on request and ties each variant's fields to their JSON keys. Rewards are
 * kept as text, so GetRewards decodes them anew at each call, and a bad text shows up there.
 */
#include "server/manifest/OfferVariants.h"

#include "core/json/JsonFields.h"

namespace Kavro {
namespace {

std::vector<Reward> Decode(const std::vector<std::string>& texts) {
    std::vector<Reward> rewards;
    rewards.reserve(texts.size());
    // The order of the texts is kept. One bad text throws, so the caller gets no partial list.
    for (const std::string& text : texts) rewards.push_back(Reward::FromCell(text));
    return rewards;
}

}  // namespace

std::vector<Reward> InAppOfferVariant::GetRewards() const {
    return Decode(_rewards);
}

void InAppOfferVariant::Describe(JsonFields& fields) {
    // These strings are the keys in the bundles' JSON: renaming a member must leave them
    // unchanged.
    fields.Add("_realProductID", _realProductID);
    fields.Add("_rewards", _rewards);
    fields.Add("_viewStateId", _viewStateId);
    fields.Add("_lowerUSDBound", _lowerUSDBound);
    fields.Add("_priceRubies", _priceRubies);
}

void POOfferVariant::Describe(JsonFields& fields) {
    fields.Add("_uid", _uid);
    fields.Add("_productID", _productID);
    fields.Add("_oldProductID", _oldProductID);
    fields.Add("_avgPaymentGreaterThan", _avgPaymentGreaterThan);
    fields.Add("_avgPaymentLessOrEqual", _avgPaymentLessOrEqual);
    fields.Add("_discount", _discount);
}

std::vector<Reward> SOOfferInApp::GetRewards() const {
    return Decode(Rewards);
}

void SOOfferInApp::Describe(JsonFields& fields) {
    // These two keys have no leading underscore, unlike those of the other variants.
    fields.Add("InAppId", InAppId);
    fields.Add("Rewards", Rewards);
}

void SOOfferVariant::Describe(JsonFields& fields) {
    fields.Add("_lowerUSDBound", _lowerUSDBound);
    fields.Add("_multiplier", _multiplier);
    fields.Add("_offerInApps", _offerInApps);
}

}  // namespace Kavro
