// The analytics events about the profile's picture.
#pragma once

#include <string>
#include <string_view>

namespace Kavro {

class ProfileState;

namespace AvatarsAnalytics {

// The avatar id that stands for the social network's picture in these events.
inline constexpr std::string_view FacebookAvatarId = "0";

/// "0" stands for the social network's picture; empty when there is no picture.
std::string GetCurrentAvatarId(const ProfileState& profile);

// Nothing is sent unless the new id is another one.
void TrackPremiumAvatarsShow(const std::string& currentId, const std::string& newId);
void TrackPremiumAvatarsAccept(const std::string& currentId, const std::string& newId);
void TrackProfileAvatarChange(const std::string& currentId, const std::string& newId);

}  // namespace AvatarsAnalytics

}  // namespace Kavro
