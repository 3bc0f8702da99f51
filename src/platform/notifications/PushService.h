// The device's push-notification service: the player's tags, by which pushes are aimed, and the notes it has shown.
// No push service reaches a desktop; the stand-in keeps the tags that it is told in the data folder.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Kavro::PushService {

enum class Permission { NotDetermined, Denied, Authorised };

struct OpenedNote {
    std::string body;
    std::string actionId;
};

struct Setup {
    std::string appId;
    std::string senderId;
    std::map<std::string, bool> settings;
    std::function<void(const OpenedNote&)> opened;
};

void Start(Setup setup);
void SetVerboseLog(bool verbose);
// Pushes that arrive while the game is in front are not shown.
void HideNotesInFront();
Permission GetPermission();
void SendTags(const std::vector<std::pair<std::string, std::string>>& tags);
void ClearNotifications();

// What the stand-in keeps, in the order given.
std::vector<std::pair<std::string, std::string>> KeptTags();

}  // namespace Kavro::PushService
