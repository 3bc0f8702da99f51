#include "ui/texts/NotificationTextIds.h"

#include <fmt/format.h>

#include <string_view>

namespace Kavro::TextId {
namespace {

std::string SENotification(const std::string& seId, std::string_view part) {
    return fmt::format("special.event.{}.notification.{}", seId, part);
}

}  // namespace

std::string GetSENotificationTitle(const std::string& seId) {
    return SENotification(seId, "title");
}

std::string GetSENotificationDescription(const std::string& seId) {
    return SENotification(seId, "description");
}

std::string GetSEStageNotificationTitle(const std::string& seId) {
    return SENotification(seId, "stage.title");
}

std::string GetSEStageNotificationDescription(const std::string& seId) {
    return SENotification(seId, "stage.description");
}

std::string GetSENextStageNotificationTitle(const std::string& seId) {
    return SENotification(seId, "stage.next.title");
}

std::string GetSENextStageNotificationDescription(const std::string& seId) {
    return SENotification(seId, "stage.next.description");
}

std::string GetTOPlaceNotificationTitle(int variant) {
    return fmt::format("notification.local.to.range.{}.title", variant);
}

std::string GetTOPlaceNotificationDescription(int variant) {
    return fmt::format("notification.local.to.range.{}.description", variant);
}

}  // namespace Kavro::TextId
