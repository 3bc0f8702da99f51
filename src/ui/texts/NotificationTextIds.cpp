/*
 * Builds notification keys that vary by a number. The return and TO getters put the number into
 * the middle of a template through WithNumber, while the daily gift getters append it to a shared
 * stem through DailyGiftNotification. Nothing is kept between calls, and no range is checked here.
 */
#include "ui/texts/NotificationTextIds.h"

#include <string_view>

#include "ui/texts/CommonTextIds.h"
#include "ui/texts/SocialTextIds.h"
#include "ui/texts/TextIdTemplates.h"

namespace Kavro::TextId {
namespace {

// The template has to contain the marker held in Substring_Param0, or the number has no place to
// go.
std::string WithNumber(std::string_view keyTemplate, int number) {
    return FillTemplate(keyTemplate, Substring_Param0, std::to_string(number));
}

// With part "title", variation 2 gives "notification.local.daily.title.var.2" and -1 gives
// "notification.local.daily.title". Zero counts as a real variation and gives ".var.0".
std::string DailyGiftNotification(std::string_view part, int variation) {
    std::string key = std::string(DailyBonusNotificationId) + "." + std::string(part);
    return variation < 0 ? key : key + ".var." + std::to_string(variation);
}

}  // namespace

std::string GetReturnNotificationTitle(int day) {
    return WithNumber("notification.local.return.day.{0}.title", day);
}

std::string GetReturnNotificationDescription(int day) {
    return WithNumber("notification.local.return.day.{0}.description", day);
}

std::string GetDailyGiftNotificationDescription(int variation) {
    return DailyGiftNotification("description", variation);
}

std::string GetDailyGiftNotificationTitle(int variation) {
    return DailyGiftNotification("title", variation);
}

std::string GetTONotificationTitle(int variation) {
    return WithNumber("notification.local.to.range.{0}.title", variation);
}

std::string GetTONotificationDescription(int variation) {
    return WithNumber("notification.local.to.range.{0}.description", variation);
}

}  // namespace Kavro::TextId
