#include "platform/device/Cultures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kavro {
namespace {

// The narrow and the plain no-break spaces.
constexpr std::string_view Narrow = "\u202F", NoBreak = "\u00A0";

constexpr Culture Table[] = {
    {"en", true},
    {"en-US", false, "USD", "$"},
    {"en-GB", false, "GBP", "£"},
    {"de-DE", false, "EUR", "€", false, NoBreak, ",", "."},
    {"fr-FR", false, "EUR", "€", false, NoBreak, ",", Narrow},
    {"es-ES", false, "EUR", "€", false, NoBreak, ",", "."},
    {"ru", true},
    {"ru-RU", false, "RUB", "₽", false, NoBreak, ",", NoBreak},
    {"be-BY", false, "BYN", "Br", false, NoBreak, ",", NoBreak},
    {"uk-UA", false, "UAH", "₴", false, NoBreak, ",", NoBreak},
    {"tr-TR", false, "TRY", "₺", true, "", ",", "."},
    {"pt-BR", false, "BRL", "R$", true, NoBreak, ",", "."},
    {"es-MX", false, "MXN", "$"},
    {"es-AR", false, "ARS", "$", true, NoBreak, ",", "."},
    {"es-CO", false, "COP", "$", true, NoBreak, ",", "."},
    {"es-PE", false, "PEN", "S/", true, NoBreak},
    {"es-VE", false, "VES", "Bs.S", true, NoBreak, ",", "."},
    {"id-ID", false, "IDR", "Rp", true, "", ",", "."},
    {"en-PH", false, "PHP", "₱"},
    {"th-TH", false, "THB", "฿"},
    {"ar-EG", false, "EGP", "ج.م.‏", false, NoBreak},
    {"ar-IQ", false, "IQD", "د.ع.‏", false, NoBreak, ".", ",", 0},
    {"vi-VN", false, "VND", "₫", false, NoBreak, ",", ".", 0},
    {"sr-RS", false, "RSD", "RSD", false, NoBreak, ",", ".", 0},
    {"en-IN", false, "INR", "₹"},
    {"ms-MY", false, "MYR", "RM"},
    {"ja-JP", false, "JPY", "¥", true, "", ".", ",", 0},
    {"ko-KR", false, "KRW", "₩", true, "", ".", ",", 0},
    {"pl-PL", false, "PLN", "zł", false, NoBreak, ",", NoBreak},
    {"en-CA", false, "CAD", "$"},
    {"en-AU", false, "AUD", "$"},
};

}  // namespace

std::string Culture::FormatCurrency(double amount) const {
    const double scale = std::pow(10.0, Decimals);
    const long long units = std::llround(std::abs(amount) * scale);
    const std::string whole = std::to_string(units / static_cast<long long>(scale));

    std::string digits;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) digits += GroupSeparator;
        digits += whole[i];
    }
    if (Decimals > 0)
        digits += fmt::format("{}{:0{}}", DecimalSeparator, units % static_cast<long long>(scale), Decimals);

    const std::string sign = amount < 0 ? "-" : "";
    if (SymbolFirst) return fmt::format("{}{}{}{}", sign, CurrencySymbol, Gap, digits);
    return fmt::format("{}{}{}{}", sign, digits, Gap, CurrencySymbol);
}

std::span<const Culture> Cultures::All() {
    return Table;
}

const Culture& Cultures::Get(std::string_view name) {
    const auto found = std::ranges::find(Table, name, &Culture::Name);
    if (found == std::end(Table)) throw std::out_of_range(fmt::format("No culture is called {}", name));
    return *found;
}

}  // namespace Kavro
