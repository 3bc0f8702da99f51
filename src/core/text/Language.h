// The languages of the interface.
#pragma once

#include "platform/base/Enum.h"

namespace Kavro {

KAVRO_ENUM(Language, RU, EN, DE, ES, FR, JA, KO, PT, ZH)

namespace LanguageUtils {

// The closest to the device's language; English when none is close. Safe on any thread.
Language GetSystemLanguage();

}  // namespace LanguageUtils
}  // namespace Kavro
