/*
 * Keeps a constant table of cultures, finds them by name and writes amounts of money by their
 * rules. Lookups differ in how they treat an unknown name: Get throws, while Find settles for
 * something broader. FormatCurrency reads only the fields of its own culture, so a new row needs
 * no new code. The references handed out point to static storage and stay valid.
 */
#include "platform/device/Cultures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kavro {
namespace {

// The narrow and the plain no-break spaces.
constexpr std::string_view Narrow = "\u202F", NoBreak = "\u00A0";

// The values follow the order of Culture's members. Only "th-TH" gives the last one, YearOffset,
// which turns 2024 into 2567; the other rows keep 0. Only "en" and "ru" are neutral, so they are
// the only languages Find can fall back to.
constexpr Culture Table[] = {
    {"en", true, "", "", true, "", ".", ",", 2, "M/d/yyyy"},
    {"en-US", false, "USD", "$", true, "", ".", ",", 2, "M/d/yyyy"},
    {"en-GB", false, "GBP", "£", true, "", ".", ",", 2, "dd/MM/yyyy"},
    {"de-DE", false, "EUR", "€", false, NoBreak, ",", ".", 2, "dd.MM.yyyy"},
    {"fr-FR", false, "EUR", "€", false, NoBreak, ",", Narrow, 2, "dd/MM/yyyy"},
    {"es-ES", false, "EUR", "€", false, NoBreak, ",", ".", 2, "dd/MM/yyyy"},
    {"ru", true, "", "", true, "", ".", ",", 2, "dd.MM.yyyy"},
    {"ru-RU", false, "RUB", "₽", false, NoBreak, ",", NoBreak, 2, "dd.MM.yyyy"},
    {"be-BY", false, "BYN", "Br", false, NoBreak, ",", NoBreak, 2, "dd.MM.yyyy"},
    {"uk-UA", false, "UAH", "₴", false, NoBreak, ",", NoBreak, 2, "dd.MM.yyyy"},
    {"tr-TR", false, "TRY", "₺", true, "", ",", ".", 2, "d.MM.yyyy"},
    {"pt-BR", false, "BRL", "R$", true, NoBreak, ",", ".", 2, "dd/MM/yyyy"},
    {"es-MX", false, "MXN", "$", true, "", ".", ",", 2, "dd/MM/yyyy"},
    {"es-AR", false, "ARS", "$", true, NoBreak, ",", ".", 2, "d/M/yyyy"},
    {"es-CO", false, "COP", "$", true, NoBreak, ",", ".", 2, "d/MM/yyyy"},
    {"es-PE", false, "PEN", "S/", true, NoBreak, ".", ",", 2, "d/MM/yyyy"},
    {"es-VE", false, "VES", "Bs.S", true, NoBreak, ",", ".", 2, "d/M/yyyy"},
    {"id-ID", false, "IDR", "Rp", true, "", ",", ".", 2, "dd/MM/yyyy"},
    {"en-PH", false, "PHP", "₱", true, "", ".", ",", 2, "M/d/yyyy"},
    {"th-TH", false, "THB", "฿", true, "", ".", ",", 2, "d/M/yyyy", 543},
    {"ar-EG", false, "EGP", "ج.م.‏", false, NoBreak, ".", ",", 2, "dd/MM/yyyy"},
    {"ar-IQ", false, "IQD", "د.ع.‏", false, NoBreak, ".", ",", 0, "dd/MM/yyyy"},
    {"vi-VN", false, "VND", "₫", false, NoBreak, ",", ".", 0, "dd/MM/yyyy"},
    {"sr-RS", false, "RSD", "RSD", false, NoBreak, ",", ".", 0, "d.M.yyyy"},
    {"en-IN", false, "INR", "₹", true, "", ".", ",", 2, "dd-MM-yyyy"},
    {"ms-MY", false, "MYR", "RM", true, "", ".", ",", 2, "d/MM/yyyy"},
    {"ja-JP", false, "JPY", "¥", true, "", ".", ",", 0, "yyyy/MM/dd"},
    {"ko-KR", false, "KRW", "₩", true, "", ".", ",", 0, "yyyy-MM-dd"},
    {"pl-PL", false, "PLN", "zł", false, NoBreak, ",", NoBreak, 2, "dd.MM.yyyy"},
    {"en-CA", false, "CAD", "$", true, "", ".", ",", 2, "yyyy-MM-dd"},
    {"en-AU", false, "AUD", "$", true, "", ".", ",", 2, "d/MM/yyyy"},
};

}  // namespace

// In "en-US", 1234.5 becomes 123450 units, then "1,234" and ".50", and at last "$1,234.50".
std::string Culture::FormatCurrency(double amount) const {
    const double scale = std::pow(10.0, Decimals);
    // Rounding once, in the smallest unit, lets a carry reach the whole part: 0.999 with two
    // decimals is 100 units, hence "1.00". The sign is taken off here and put back at the end.
    const long long units = std::llround(std::abs(amount) * scale);
    const std::string whole = std::to_string(units / static_cast<long long>(scale));

    std::string digits;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator precedes a digit when a multiple of three digits is left, so "1234" gets one
        // before the 2. The test of i keeps "123" from starting with one.
        if (i > 0 && (whole.size() - i) % 3 == 0) digits += GroupSeparator;
        digits += whole[i];
    }
    // Padding to the culture's decimals writes 5 units as "05". With no decimals the separator is
    // left out too.
    if (Decimals > 0)
        digits += fmt::format("{}{:0{}}", DecimalSeparator, units % static_cast<long long>(scale), Decimals);

    const std::string sign = amount < 0 ? "-" : "";
    if (SymbolFirst) return fmt::format("{}{}{}{}", sign, CurrencySymbol, Gap, digits);
    return fmt::format("{}{}{}{}", sign, digits, Gap, CurrencySymbol);
}

std::span<const Culture> Cultures::All() {
    return Table;
}

const Culture& Cultures::Invariant() {
    // Kept outside Table, so All does not list it.
    static constexpr Culture invariant{"", true, "", "", true, "", ".", ",", 2, "MM/dd/yyyy"};
    return invariant;
}

const Culture& Cultures::Find(std::string_view name) {
    if (const auto found = std::ranges::find(Table, name, &Culture::Name); found != std::end(Table)) return *found;
    // "en-NZ" has no row and yields "en"; "de-AT" finds no "de" either and ends at the invariant
    // culture. A name without a hyphen is searched for whole a second time, which changes nothing.
    const std::string_view language = name.substr(0, name.find('-'));
    if (const auto found = std::ranges::find(Table, language, &Culture::Name); found != std::end(Table)) return *found;
    return Invariant();
}

const Culture& Cultures::Get(std::string_view name) {
    const auto found = std::ranges::find(Table, name, &Culture::Name);
    if (found == std::end(Table)) throw std::out_of_range(fmt::format("No culture is called {}", name));
    return *found;
}

}  // namespace Kavro
