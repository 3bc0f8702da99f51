// The catalogue of text keys that the game's code uses. Live features add their own keys to the same namespace.
//
// The keys are a contract with the locale files, so even the misspelt ones stay as they are.
#pragma once

#include <string>

#include "gamedata/texts/LevelTextIds.h"
#include "ui/texts/CommonTextIds.h"
#include "ui/texts/OfferTextIds.h"
#include "ui/texts/SocialTextIds.h"
#include "ui/texts/StoryTextIds.h"
#include "ui/texts/TownTextIds.h"

namespace Kavro::TextId {

std::string GetNMForceUpdateTitleTextId(const std::string& id);
std::string GetNMForceUpdateDescriptionTextId(const std::string& id);
std::string GetNMForceUpdateButtonTextId(const std::string& id);

std::string GetReturnNotificationTitle(int day);
std::string GetReturnNotificationDescription(int day);

// A negative variation asks for the plain wording.
std::string GetDailyGiftNotificationTitle(int variation);
std::string GetDailyGiftNotificationDescription(int variation);

}  // namespace Kavro::TextId
