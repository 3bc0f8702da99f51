// What the clans feature announces on the bus.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "clans/models/ClanModels.h"
#include "progress/clans/ClanLivesEvents.h"

namespace Kavro {

/// A clan request failed. A connection error is one the server did not report itself.
struct ClanRequestErrorEvent {
    bool IsConnectionError = false;
};

struct ClansUnlockedEvent {
    bool IsUnlocked = true;
};
struct ClanProfileIdChangedEvent {};
struct ClanProfileUpdatedEvent {
    std::string ProfileId;
};

/// Null models on failure.
struct ClansSearchReceivedEvent {
    std::shared_ptr<std::vector<std::shared_ptr<ClanModel>>> ClanModels;
    bool Success = false;
};
struct ClansListChangedEvent {};
struct ClanMembersReceivedEvent {
    std::string ClanId;
};
struct ClanRatingReceivedEvent {
    ClanRatingType Type = ClanRatingType::Local;
    bool Success = false;
};
struct ClanLoadingLockerChangeEvent {};
struct ClanRequestStatusChangedEvent {};
struct ClanJoinPendingEvent {};
struct ClanKickedNoticeEvent {};

struct ClanChatUpdatedEvent {};
struct ClanChatMessageNoticeEvent {};
struct ClanMembersUpdatedEvent {};

struct ClanJoinedEvent {};
struct ClanLeftEvent {};
struct ClanUpdatedEvent {};
struct ClanReportedChatMessagesChangedEvent {};

/// The player asks to join this clan, from a join button; the open clan window checks and sends it.
struct ClanJoinEvent {
    std::shared_ptr<Kavro::ClanModel> ClanModel;
};
/// The player confirmed leaving the clan.
struct ClanLeaveEvent {};

}  // namespace Kavro
