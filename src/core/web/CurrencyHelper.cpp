/*
 * Turns dollar prices into the figures shown to the player, and local prices back into US cents.
 * The constructor settles the rates and has UpdateCurrencyMultiplier pick the discount, which is
 * picked again when the country table is replaced. PrepareRealMoneyValue works in cents and
 * applies rate and discount before Prettify rounds. The way back to cents uses a rate but no
 * discount.
 */
#include "core/web/CurrencyHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/web/FBJSHelper.h"

namespace Kavro {
namespace {

// A price in cents is a whole number but for what the binary fraction of a double adds to it: 4.99 × 100 is
// 499.00000000000006, and 0.29 × 100 is 28.999999999999996. Cents are counted after dropping that.
double DropBinaryNoise(double value) {
    constexpr double Steps = 1e6;
    return std::round(value * Steps) / Steps;
}

}  // namespace

const std::map<std::string, double>& CurrencyHelper::PriceMultipliersByCurrency() {
    static const std::map<std::string, double> multipliers = {{"EUR", 1.0}, {"USD", 1.0}};
    return multipliers;
}

// The keys are in lower case and matched exactly, so "TR" would find nothing.
const std::map<std::string, double>& CurrencyHelper::PriceMultipliersByCountry() {
    static const std::map<std::string, double> multipliers = [] {
        std::map<std::string, double> byCountry = {{"ru", 0.5}, {"tr", 0.5}};
        for (const char* country :
             {"by", "br", "id", "ph", "th", "eg", "ar", "vn", "mx", "ve", "iq", "pe", "rs", "in", "co", "my"})
            byCountry[country] = 0.25;
        return byCountry;
    }();
    return multipliers;
}

// Each helper starts with its own copy of the country table, so ParseMultipliersByCountry changes
// this helper alone.
CurrencyHelper::CurrencyHelper(std::string userCurrency, std::string userCountry, double usdExchange,
                               double usdExchangeInverse, double currencyOffset)
    : _multipliersByCountry(PriceMultipliersByCountry()) {
    FBJSHelper::Log(fmt::format("Creating CurrencyHelper with params: {0}({1}), {2}({3}), {4}({5}), {6}({7}), {8}({9})",
                                "userCurrency", userCurrency, "userCountry", userCountry, "usdExchange", usdExchange,
                                "usdExchangeInverse", usdExchangeInverse, "currencyOffset", currencyOffset));

    // The texts are moved only after the log above has read them, and both must be in place before
    // UpdateCurrencyMultiplier looks them up.
    _userCurrency = std::move(userCurrency);
    _userCountry = std::move(userCountry);
    UpdateCurrencyMultiplier();

    const bool isShownAsDollars =
        std::ranges::find(EqualToDefaultCurrencies, _userCurrency) != EqualToDefaultCurrencies.end();
    // Euros and pounds get a rate of 1 in both directions, which keeps their figures equal to the
    // dollar ones. The rate that was passed in survives in _usdExchangeReal for
    // GetUSCentsIgnoreCurrencyEquality.
    _usdExchange = isShownAsDollars ? 1.0 : usdExchange;
    _usdExchangeInverse = isShownAsDollars ? 1.0 : usdExchangeInverse;
    _usdExchangeReal = usdExchange;
    _currencyOffset = currencyOffset;
    _currencyForms = {_userCurrency, _userCurrency, _userCurrency};

    FBJSHelper::Log(fmt::format(
        "{0}.{1} created currency: {2} usdExchange: {3} usdExchangeInverse: {4} "
        "usdExchangeReal: {5}",
        "FBJSHelper", "CurrencyHelper", _userCurrency, _usdExchange, _usdExchangeInverse, _usdExchangeReal));
}

// The currency is asked before the country, so a player in "tr" who pays in USD gets 1.0, not 0.5.
void CurrencyHelper::UpdateCurrencyMultiplier() {
    const auto& byCurrency = PriceMultipliersByCurrency();
    if (const auto found = byCurrency.find(_userCurrency); found != byCurrency.end()) {
        _userPricesMultiplier = found->second;
    } else if (const auto country = _multipliersByCountry.find(_userCountry); country != _multipliersByCountry.end()) {
        _userPricesMultiplier = country->second;
    } else {
        _userPricesMultiplier = DefaultMultiplier;
    }
}

// The given table replaces the old one whole: a country missing from it falls back to the default
// multiplier.
void CurrencyHelper::ParseMultipliersByCountry(const std::map<std::string, double>& multipliers) {
    _multipliersByCountry.clear();
    for (const auto& [country, multiplier] : multipliers) {
        if (!country.empty()) _multipliersByCountry[country] = multiplier;
    }
    UpdateCurrencyMultiplier();
}

double CurrencyHelper::PrepareRealMoneyValue(double usd) const {
    double value = DropBinaryNoise(usd * 100);

    bool mustPrettify = false;
    // A rate within 0.9 to 1.1 counts as parity, and the price is not converted.
    if (_usdExchangeInverse < 0.9 || _usdExchangeInverse > 1.1) {
        value *= _usdExchangeInverse;
        mustPrettify = true;
    }
    // With parity and a multiplier of 1 the price skips the rounding, so 4.99 stays 4.99.
    if (mustPrettify || std::abs(_userPricesMultiplier - 1) > std::numeric_limits<double>::denorm_min()) {
        value *= _userPricesMultiplier;
        value = Prettify(value, _currencyOffset);
    }
    if (value == 0) value = 1;
    return value / 100;
}

// Keeps two leading digits and goes just below them. With an offset of 1, 1234 has a step of 100
// and rounds to 12 steps, which gives 1199; 1260 rounds to 13 steps and gives 1299.
double CurrencyHelper::Prettify(double value, double currencyOffset) {
    if (value == 0) return 0;

    const double power = std::pow(10.0, std::trunc(std::log10(value)));
    const double step = power / 10;
    // Halves go to the even neighbour, as the default rounding mode has it.
    const double steps = std::nearbyint(value / step);
    // Taking off a millionth of a step turns 1200 into 1199.9999, which the truncation makes 1199.
    double pretty = step * (steps - 0.000001);
    pretty = pretty <= 0.1 ? 0.1 : std::trunc(pretty);

    // A rate table without an offset would divide by zero: such prices go in whole units.
    const double offset = currencyOffset > 0 ? currencyOffset : 1;
    const double result = std::ceil(pretty * offset) / offset;
    FBJSHelper::Log(fmt::format("Prettify price {0} returns {1}", value, result));
    return result;
}

int CurrencyHelper::GetUSCentsIgnoreCurrencyEquality(double localValue, bool ignoreCurrencyEquality) const {
    const double rate = ignoreCurrencyEquality ? _usdExchangeReal : _usdExchange;
    // The noise must go before the truncation, or 0.29 at a rate of 1 would count as 28 cents.
    return static_cast<int>(std::trunc(DropBinaryNoise(localValue * 100 * rate)));
}

}  // namespace Kavro
