// The variants that offer configurations inside bundles carry. Their JSON keys are their field names.
#pragma once

#include <string>
#include <vector>

#include "gamedata/Reward.h"

namespace Kavro {

class JsonFields;

// One look and price of the unique pack offer, for players who have spent at least its bound.
class InAppOfferVariant {
public:
    const std::string& GetRealProductID() const { return _realProductID; }
    // Throws for a text that is not a reward.
    std::vector<Reward> GetRewards() const;
    const std::vector<std::string>& RewardCells() const { return _rewards; }
    const std::string& GetViewStateId() const { return _viewStateId; }
    float GetLowerUSDBound() const { return _lowerUSDBound; }
    int GetPriceRubies() const { return _priceRubies; }

    void Describe(JsonFields& fields);

private:
    std::string _realProductID;
    std::vector<std::string> _rewards;
    std::string _viewStateId;
    float _lowerUSDBound = 0;
    int _priceRubies = 0;
};

// One discount of the pioneer offer, for an average payment in (greater than, at most].
class POOfferVariant {
public:
    const std::string& Uid() const { return _uid; }
    const std::string& ProductId() const { return _productID; }
    const std::string& OldProductId() const { return _oldProductID; }
    float AvgPaymentGreaterThan() const { return _avgPaymentGreaterThan; }
    float AvgPaymentLessOrEqual() const { return _avgPaymentLessOrEqual; }
    int Discount() const { return _discount; }

    void Describe(JsonFields& fields);

private:
    std::string _uid;
    std::string _productID;
    std::string _oldProductID;
    float _avgPaymentGreaterThan = 0;
    float _avgPaymentLessOrEqual = 0;
    int _discount = 0;
};

struct SOOfferInApp {
    std::vector<Reward> GetRewards() const;
    void Describe(JsonFields& fields);

    std::string InAppId;
    std::vector<std::string> Rewards;
};

class SOOfferVariant {
public:
    float LowerUSDBound() const { return _lowerUSDBound; }
    float Multiplier() const { return _multiplier; }
    const std::vector<SOOfferInApp>& OfferInApps() const { return _offerInApps; }

    void Describe(JsonFields& fields);

private:
    float _lowerUSDBound = 0;
    float _multiplier = 0;
    std::vector<SOOfferInApp> _offerInApps;
};

}  // namespace Kavro
