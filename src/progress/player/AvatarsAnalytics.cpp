/*
 * Reports avatar changes as analytics events. The three Track functions differ only in the event
 * name and share Send, which drops an event with a warning when the new id is empty or unchanged.
 * Callers compare ids made by GetCurrentAvatarId, taken before and after a change.
 */
#include "progress/player/AvatarsAnalytics.h"

#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "progress/player/ServiceStates.h"

namespace Kavro::AvatarsAnalytics {

namespace {

void Send(const std::string& eventId, const std::string& currentId, const std::string& newId) {
    // Tested first, so two empty ids are logged as an empty avatar, not as the same one.
    if (newId.empty()) return GameLogger::LogWarning("AvatarsAnalytics new avatar is empty - skip '" + eventId + "'");
    if (newId == currentId)
        return GameLogger::LogWarning("AvatarsAnalytics same avatar " + newId + " - skip '" + eventId + "'");

    // A player without a previous avatar gets an event with no current id, instead of an empty
    // one.
    if (currentId.empty()) {
        Analytics().SendEvent({eventId, {{"new_avatar_id", newId}}}, AnalyticsApiTypes::Standard);
    } else {
        Analytics().SendEvent({eventId, {{"current_avatar_id", currentId}, {"new_avatar_id", newId}}},
                              AnalyticsApiTypes::Standard);
    }
}

}  // namespace

std::string GetCurrentAvatarId(const ProfileState& profile) {
    // The picture flag wins: while it is set, a stored avatar is not looked at.
    return profile.GetUseFBProfilePicture() ? std::string(FacebookAvatarId) : profile.GetAvatar().value_or("");
}

void TrackPremiumAvatarsShow(const std::string& currentId, const std::string& newId) {
    Send("avatarsShow", currentId, newId);
}

void TrackPremiumAvatarsAccept(const std::string& currentId, const std::string& newId) {
    Send("avatarsAccept", currentId, newId);
}

void TrackProfileAvatarChange(const std::string& currentId, const std::string& newId) {
    Send("avatarsChange", currentId, newId);
}

}  // namespace Kavro::AvatarsAnalytics
