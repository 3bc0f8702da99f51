// The text keys of the reminders of live content: a special event's, by its offer id, and a tournament place's, by
// the place's text variant.
#pragma once

#include <string>

namespace Kavro::TextId {

std::string GetSENotificationTitle(const std::string& seId);
std::string GetSENotificationDescription(const std::string& seId);
std::string GetSEStageNotificationTitle(const std::string& seId);
std::string GetSEStageNotificationDescription(const std::string& seId);
std::string GetSENextStageNotificationTitle(const std::string& seId);
std::string GetSENextStageNotificationDescription(const std::string& seId);
std::string GetTOPlaceNotificationTitle(int variant);
std::string GetTOPlaceNotificationDescription(int variant);

}  // namespace Kavro::TextId
