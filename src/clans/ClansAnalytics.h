// The clan events of the analytics hub, sent to the maker's service, the engine's analytics and the social network.
#pragma once

#include <string>

namespace Kavro {

class ClansAnalytics {
public:
    void TrackCreate(const std::string& clanId, bool isPrivate, int minLevel) const;
    void TrackEdit(const std::string& clanId, bool isPrivate, int minLevel) const;
    void TrackJoin(const std::string& clanId) const;
    /// Reads and clears the leave reason that the manager set; sends nothing without a clan id or a reason.
    void TrackLeave(const std::string& clanId) const;
    void TrackClose(const std::string& clanId) const;
    void TrackChatMessageClaim(const std::string& clanId, const std::string& messageId,
                               const std::string& messageAuthorId) const;
    void TrackLivesAsked(const std::string& clanId, const std::string& askerId) const;
    void TrackLivesSent(const std::string& clanId, const std::string& senderId, const std::string& receiverId) const;
    void TrackLivesReceived(const std::string& clanId, const std::string& receiverId, int livesCount) const;
    /// Without a clan the event has no "clan".
    void TrackClanIconClick(const std::string& clanId) const;
    void TrackClanSendJoinRequest(const std::string& clanId) const;
};

}  // namespace Kavro
