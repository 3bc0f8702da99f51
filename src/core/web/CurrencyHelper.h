// The prices that a player of the web build sees, in the player's own currency, and the dollars and cents that a
// local price comes to.
#pragma once

#include <array>
#include <map>
#include <string>

namespace Kavro {

class CurrencyHelper {
public:
    static constexpr char DefaultCurrency[] = "USD";
    static constexpr double DefaultMultiplier = 1.0;
    // Prices in these are shown as the dollar prices.
    static constexpr std::array<const char*, 2> EqualToDefaultCurrencies = {"EUR", "GBP"};

    static const std::map<std::string, double>& PriceMultipliersByCurrency();
    static const std::map<std::string, double>& PriceMultipliersByCountry();

    // The country in lower case; either text may be empty.
    CurrencyHelper(std::string userCurrency, std::string userCountry, double usdExchange, double usdExchangeInverse,
                   double currencyOffset);

    // The price shown for a dollar price: unchanged in dollars, euros and pounds without a discount for the country,
    // else converted, discounted and rounded to a pleasant figure ending in 9s. Never 0.
    double PrepareRealMoneyValue(double usd) const;
    // Rounds down to a figure ending in 9s, to whole steps of 1 / currencyOffset.
    static double Prettify(double value, double currencyOffset);

    // A local price in whole US cents, at the shown rate or, when ignoring the currencies shown as dollars, the real
    // one.
    int GetUSCentsIgnoreCurrencyEquality(double localValue, bool ignoreCurrencyEquality) const;
    static double GetUSDollarsByCents(double usCents) { return usCents / 100; }

    // Replaces the discounts by country with the entries that have a country.
    void ParseMultipliersByCountry(const std::map<std::string, double>& multipliers);

    // The code three times: the forms of the currency's name.
    const std::array<std::string, 3>& CurrencyForms() const { return _currencyForms; }
    const std::string& UserCurrency() const { return _userCurrency; }
    double UserPricesMultiplier() const { return _userPricesMultiplier; }

private:
    void UpdateCurrencyMultiplier();

    std::array<std::string, 3> _currencyForms;
    std::string _userCurrency;
    std::string _userCountry;
    double _usdExchange;
    double _usdExchangeInverse;
    double _usdExchangeReal;
    double _currencyOffset;
    double _userPricesMultiplier = DefaultMultiplier;
    std::map<std::string, double> _multipliersByCountry;
};

}  // namespace Kavro
