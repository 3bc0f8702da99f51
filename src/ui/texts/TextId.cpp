/*
 * Builds the text keys that depend on an offer id, a day or a variation. Offer keys start from a
 * constant that holds a marker and have the id put in its place, while notification keys are
 * formatted from their parts. Each call returns a new string and leaves the constants unchanged.
 */
#include "ui/texts/TextId.h"

#include <fmt/format.h>

#include <string_view>

namespace Kavro::TextId {
namespace {

// Replaces the first marker only. The key must contain it, since otherwise find returns npos and
// replace throws std::out_of_range.
std::string WithOfferId(std::string key, const std::string& id) {
    const std::string_view marker = OfferIdSubstringToReplace;
    return key.replace(key.find(marker), marker.size(), id);
}

// A negative variation means the key without a variant. Zero is a real variant: "title" with 0
// ends in ".title.var.0", with -1 in ".title".
std::string DailyGiftNotification(std::string_view part, int variation) {
    return variation < 0 ? fmt::format("{}.{}", DailyBonusNotificationId, part)
                         : fmt::format("{}.{}.var.{}", DailyBonusNotificationId, part, variation);
}

}  // namespace

std::string GetNMForceUpdateTitleTextId(const std::string& id) {
    return WithOfferId(NM_FORCE_UPDATE_TITLE, id);
}

std::string GetNMForceUpdateDescriptionTextId(const std::string& id) {
    return WithOfferId(NM_FORCE_UPDATE_DESCRIPTION, id);
}

std::string GetNMForceUpdateButtonTextId(const std::string& id) {
    return WithOfferId(NM_FORCE_UPDATE_BUTTON, id);
}

std::string GetReturnNotificationTitle(int day) {
    return fmt::format("notification.local.return.day.{}.title", day);
}

std::string GetReturnNotificationDescription(int day) {
    return fmt::format("notification.local.return.day.{}.description", day);
}

std::string GetDailyGiftNotificationTitle(int variation) {
    return DailyGiftNotification("title", variation);
}

std::string GetDailyGiftNotificationDescription(int variation) {
    return DailyGiftNotification("description", variation);
}

}  // namespace Kavro::TextId
