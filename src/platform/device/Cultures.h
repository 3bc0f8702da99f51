// The cultures that the platform knows, with their region's currency, how they write an amount of money and in which
// order they write a date.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Kavro {

struct Culture {
    std::string_view Name;
    // A neutral culture names a language without a region, and so has no currency.
    bool IsNeutral = false;
    std::string_view IsoCurrencySymbol;
    std::string_view CurrencySymbol;
    bool SymbolFirst = true;
    // Between the symbol and the digits.
    std::string_view Gap;
    std::string_view DecimalSeparator = ".";
    std::string_view GroupSeparator = ",";
    int Decimals = 2;
    // The short date as the culture writes it, from which a date's order of fields and separator are read.
    std::string_view ShortDatePattern = "M/d/yyyy";
    // Added to a year of the common era in the culture's own calendar.
    int YearOffset = 0;

    // As the standard currency format has it: the symbol, the digits in groups of three and the decimals.
    std::string FormatCurrency(double amount) const;
};

namespace Cultures {

std::span<const Culture> All();
// Throws std::out_of_range for a name that is not among them.
const Culture& Get(std::string_view name);
// The culture of that name, else the neutral one of its language, else the invariant one.
const Culture& Find(std::string_view name);
// Dates month first, a 24-hour clock and "." for decimals, whatever the device says.
const Culture& Invariant();

}  // namespace Cultures
}  // namespace Kavro
