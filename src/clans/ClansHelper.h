// The clan rules that the clan windows and the chat share: logo names, what may be typed into clan texts, avatars
// of clan users, whether the player may join a clan, and the no-connection alert.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "clans/models/ClanModels.h"
#include "core/text/UILocalizedTextData.h"

namespace Kavro {

class AvatarLoader;
class AvatarsManager;
class GameSession;
class Image;
class ManagersHub;
class PlayerProgress;

namespace ClansHelper {

inline constexpr int ClanMinLogoId = 1;
inline constexpr int ClanMaxLogoId = 40;

bool AreValidChar(char32_t c);
/// Runs of white space shortened to their first character; characters that the fonts lack removed, and white space
/// too unless allowed.
std::string RemoveInvalidClanNameChars(std::string_view value, bool allowSpacing);
std::string RemoveInvalidClanDescriptionChars(std::string_view value);
std::string RemoveBadWords(std::string_view source);

/// "clan_7"; nothing outside 1 to 40.
std::optional<std::string> GetClanLogoName(int logoId);
int GetRandomLogoId();

/// The sprite key that an avatar address that is not a web address names.
std::string GetAvatarSpriteKey(std::string_view avatarUri);
bool LoadClanMemberAvatar(const AvatarsManager& avatarsManager, const ClanMemberModel* clanMemberModel,
                          AvatarLoader* urlLoader, Image* avatar);
bool LoadClanUserAvatar(const AvatarsManager& avatarsManager, const std::string& userId, const std::string& avatarUri,
                        AvatarLoader* urlLoader, Image* avatar);

ClanRequestStatus GetOutcomeRequestStatus(const GameSession& gameSession, const ClanModel* clanModel);
/// When not, `cannotJoinReasonText` says why, or stays empty.
bool CheckIfCanJoinClan(const GameSession& gameSession, const ClanModel& clanToJoin,
                        std::optional<UILocalizedTextData>& cannotJoinReasonText);
bool TryGetSelfClanMemberModel(const PlayerProgress& playerProgress, const ManagersHub& managers,
                               std::shared_ptr<ClanMemberModel>& clanMemberModel);
/// Offline, asks for the no-connection window and answers true.
bool CheckForNoConnectionAndShowAlertIfNeeded();

}  // namespace ClansHelper
}  // namespace Kavro
