/*
 * Turns the device's language code into an interface language: "uk", which has no entry in the
 * enum, gives RU, and a code that does not parse gives EN.
 */
#include "core/text/Language.h"

#include "platform/device/Device.h"

namespace Kavro::LanguageUtils {

Language GetSystemLanguage() {
    const std::string code = Device::LanguageCode();
    if (code == "uk") return Language::RU;
    return ParseEnum<Language>(code, true).value_or(Language::EN);
}

}  // namespace Kavro::LanguageUtils
