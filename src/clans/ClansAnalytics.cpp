/*
 * Builds named events for clan actions and passes them to the shared analytics hub through one
 * sender, so they all go out with the same Standard target. The class keeps no state of its own.
 * Leaving a clan is the exception to plain forwarding: its event also needs a reason stored in the
 * hub beforehand, and that reason is used up by the call.
 */
#include "clans/ClansAnalytics.h"

#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"

namespace Kavro {
namespace {

constexpr char Source[] = "clan";

// The one place that picks the target, so a change here moves all the clan events at once.
void SendEvent(AnalyticEventData event) {
    Analytics().SendEvent(event, AnalyticsApiTypes::Standard);
}

const char* TypeOf(bool isPrivate) {
    return isPrivate ? "private" : "public";
}

}  // namespace

void ClansAnalytics::TrackCreate(const std::string& clanId, bool isPrivate, int minLevel) const {
    SendEvent({"clanCreate", {{"clan", clanId}, {"type", TypeOf(isPrivate)}, {"level", minLevel}}});
}

void ClansAnalytics::TrackEdit(const std::string& clanId, bool isPrivate, int minLevel) const {
    SendEvent({"clanEdit", {{"clan", clanId}, {"type", TypeOf(isPrivate)}, {"level", minLevel}}});
}

void ClansAnalytics::TrackJoin(const std::string& clanId) const {
    SendEvent({"clanJoin", {{"clan", clanId}}});
}

void ClansAnalytics::TrackLeave(const std::string& clanId) const {
    // Checked before the reason is read, so a call without a clan id leaves the stored reason in
    // place.
    if (clanId.empty()) {
        GameLogger::LogError("ClansAnalytics.TrackLeave with empty clanId", LogTag::Trash);
        return;
    }
    const std::string reason = Analytics().GetVarString(AnalyticsVar::ClanLeftReason);
    // Deleted right after reading, even if it turns out empty, so that a reason can't be reported
    // again with a later leave.
    Analytics().DeleteVar(AnalyticsVar::ClanLeftReason);
    if (reason.empty()) {
        GameLogger::LogError("ClansAnalytics.TrackLeave with empty reason", LogTag::Trash);
        return;
    }
    SendEvent({"clanLeave", {{"clan", clanId}, {"reason", reason}}});
}

void ClansAnalytics::TrackClose(const std::string& clanId) const {
    SendEvent({"clanClose", {{"clan", clanId}}});
}

void ClansAnalytics::TrackChatMessageClaim(const std::string& clanId, const std::string& messageId,
                                           const std::string& messageAuthorId) const {
    SendEvent({"clanClaim", {{"clan", clanId}, {"post_id", messageId}, {"author_user_fk", messageAuthorId}}});
}

void ClansAnalytics::TrackLivesAsked(const std::string& clanId, const std::string& askerId) const {
    // An ask names no single player, so the receiver key stays in the event with an empty value.
    SendEvent({"livesAsked", {{"asker", askerId}, {"receiver", ""}, {"source", Source}, {"clan", clanId}}});
}

void ClansAnalytics::TrackLivesSent(const std::string& clanId, const std::string& senderId,
                                    const std::string& receiverId) const {
    // after_ask is fixed at true, so this event fits lives sent in answer to an ask.
    SendEvent(
        {"livesSent",
         {{"sender", senderId}, {"receiver", receiverId}, {"source", Source}, {"after_ask", true}, {"clan", clanId}}});
}

void ClansAnalytics::TrackLivesReceived(const std::string& clanId, const std::string& receiverId,
                                        int livesCount) const {
    SendEvent({"livesReceived",
               {{"sender", clanId},
                {"receiver", receiverId},
                {"source", Source},
                {"lives_count", livesCount},
                {"clan", clanId}}});
}

void ClansAnalytics::TrackClanIconClick(const std::string& clanId) const {
    // Built apart from the call because the clan key is optional: a click with no clan is still
    // sent, with empty parameters.
    AnalyticParams parameters;
    if (!clanId.empty()) parameters["clan"] = clanId;
    SendEvent({"clanIconClick", parameters});
}

void ClansAnalytics::TrackClanSendJoinRequest(const std::string& clanId) const {
    SendEvent({"clanSendRequest", {{"clan", clanId}}});
}

}  // namespace Kavro
