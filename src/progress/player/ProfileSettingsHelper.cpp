/*
 * Picks what stands for the player on screen: the saved nickname, the social first name or a
 * generated name, and a chosen avatar's picture or the default one. The name and avatar id are
 * read from the saved progress without changing it. A sprite is found by looking the id up in the
 * design data and loading its icon from the avatars atlas.
 */
#include "progress/player/ProfileSettingsHelper.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/text/TextInputHelper.h"
#include "core/text/UILocalizedTextData.h"
#include "core/utils/CommonUtils.h"
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "progress/PlayerProgress.h"

namespace Kavro {

bool ProfileSettingsHelper::HasSavedAvatar(const ProfileState& state) {
    // GetAvatar gives nothing for the id "0", so that id counts as no avatar here too.
    return !state.GetUseFBProfilePicture() && state.GetAvatar();
}

std::optional<std::string> ProfileSettingsHelper::GetSavedAvatarOrDefault(const ProfileState& state) {
    return state.GetAvatar();
}

std::string ProfileSettingsHelper::GetSavedNicknameOrGenerated(const PlayerProgress& progress,
                                                               std::string_view socialFirstName) {
    if (std::string nickname = progress.ProfileState.GetNickname().value_or(""); !nickname.empty()) return nickname;
    if (!socialFirstName.empty()) return TextInputHelper::BoundName(socialFirstName);

    // The precision .6 keeps only the first six characters of the hash, so one user id gets the
    // same suffix every time.
    return fmt::format("{} (#{:.6})", Localization::GetText("common.player"),
                       CommonUtils::GetMD5OfString(progress.UserID));
}

Sprite AvatarsHelper::GetDefaultAvatarSprite() {
    return ResourcesHelper::LoadSprite(Constants::DefaultAvatarIcon, Constants::AvatarsAtlasPath);
}

bool AvatarsHelper::TryGetAvatarSprite(const GameData& gameData, std::string_view avatarId, Sprite& avatarSprite) {
    const AvatarTemplate* avatar = gameData.Templates().TryGetAvatarTemplate(avatarId);
    avatarSprite = avatar ? ResourcesHelper::LoadSprite(avatar->Icon, Constants::AvatarsAtlasPath) : Sprite();
    // Covers both an unknown id and a known one whose icon did not load. The second case still
    // returns true if the default picture loads, so true does not prove that the avatar's own icon
    // was found.
    if (!avatarSprite) avatarSprite = GetDefaultAvatarSprite();
    return avatar && avatarSprite;
}

}  // namespace Kavro
