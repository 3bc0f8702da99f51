// The text keys of the local notifications that carry a number: the return reminders by day, the daily gift by its
// variation (a negative one asks for the plain wording) and a tournament place by the place's text variant.
#pragma once

#include <string>

namespace Kavro::TextId {

std::string GetReturnNotificationTitle(int day);
std::string GetReturnNotificationDescription(int day);
std::string GetDailyGiftNotificationDescription(int variation);
std::string GetDailyGiftNotificationTitle(int variation);
std::string GetTONotificationTitle(int variation);
std::string GetTONotificationDescription(int variation);

}  // namespace Kavro::TextId
