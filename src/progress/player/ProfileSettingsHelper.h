// The name and the picture that are shown for the player. What may be typed as a name is in
// core/text/TextInputHelper.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text/TextInputHelper.h"
#include "platform/draw/Sprite.h"

namespace Kavro {

class GameData;
class PlayerProgress;
class ProfileState;

namespace ProfileSettingsHelper {

// A nickname follows the rules of any typed text, white space allowed.
inline bool AreValidChar(char32_t c) {
    return TextInputHelper::AreValidChar(c);
}
inline bool AreValidChars(std::string_view str) {
    return TextInputHelper::AreValidChars(str);
}
inline std::string RemoveInvalidChars(std::string_view str) {
    return TextInputHelper::RemoveInvalidChars(str, true);
}
inline bool ContainsBadWords(std::string_view str) {
    return BadWordsHelper::ContainsBadWords(str);
}
inline std::string RemoveBadWords(std::string_view source) {
    return BadWordsHelper::RemoveBadWords(source);
}

// Whether one of the game's avatars is chosen, rather than none or the social network's picture.
bool HasSavedAvatar(const ProfileState& state);
// Nothing when no avatar was ever chosen.
std::optional<std::string> GetSavedAvatarOrDefault(const ProfileState& state);

// The nickname; else the first name from the social network's profile, if one is loaded; else a name made from the user
// id.
std::string GetSavedNicknameOrGenerated(const PlayerProgress& progress, std::string_view socialFirstName = "");

}  // namespace ProfileSettingsHelper

namespace AvatarsHelper {

Sprite GetDefaultAvatarSprite();
// Gives the default picture, and false, for an id that the design data does not know.
bool TryGetAvatarSprite(const GameData& gameData, std::string_view avatarId, Sprite& avatarSprite);

}  // namespace AvatarsHelper
}  // namespace Kavro
