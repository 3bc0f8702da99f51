// Keeps the saved clan state in line with the server: the player's own clan, the player's join requests, applying
// the server's clan to the save, and the notice of having been removed from a clan.
#include "clans/commands/ClanCommands.h"
#include "clans/manager/ClansManager.h"
#include "core/analytics/IAnalyticsManager.h"

namespace Kavro {

void ClansManager::RefreshUserClan(bool activateBlocker) {
    const std::int64_t previous = _clanRefreshOwnInfoTimestamp;
    if (!PassThrottle(_clanRefreshOwnInfoTimestamp)) return;
    if (activateBlocker) ShowLoadingLocker();

    const std::uint64_t askedAt = _ownClanChanges;
    _network->SendEmptyRequest<ClanDataResponse>(
        "community/get",
        [this, activateBlocker, askedAt](const ClanDataResponse& reply) {
            if (activateBlocker) HideLoadingLocker();
            _clanRefreshOwnInfoTimestamp = reply.ServerTimestamp;
            UpdateClanStateWithRemoteState(Clans.Add(reply), askedAt);
        },
        [this, activateBlocker, previous](const ClanErrorResponse&) {
            if (activateBlocker) HideLoadingLocker();
            _clanRefreshOwnInfoTimestamp = previous;
        });
}

void ClansManager::RefreshOutcomeClanRequests() {
    const std::int64_t previous = _clanOutcomeRequestsTimestamp;
    if (!PassThrottle(_clanOutcomeRequestsTimestamp)) return;

    _network->SendRequest<ClanOutcomeRequestsResponse>(
        "community/status", ClanStatusRequest(0),
        [this](const ClanOutcomeRequestsResponse& reply) {
            const std::int64_t now = reply.ServerTimestamp;
            _clanOutcomeRequestsTimestamp = now;
            const bool inClan = IsInClan();
            const std::string clanId = State().ClanId.value_or("");

            bool hadPending = false;
            for (const auto& [id, request] : CurrentOutcomeJoinRequests)
                if (request && now < request->ExpiredAt && request->Status == ClanRequestStatus::Pending)
                    hadPending = true;
            const std::size_t heldBefore = CurrentOutcomeJoinRequests.size();
            CurrentOutcomeJoinRequests.clear();

            bool hasPending = false, needRefresh = false, kicked = false;
            for (const auto& request : OutcomeJoinRequests.AddMany(reply.Requests)) {
                if (!request || request->ClanId.empty()) continue;
                CurrentOutcomeJoinRequests[request->ClanId] = request;
                if (now >= request->ExpiredAt) continue;
                switch (request->Status) {
                    case ClanRequestStatus::Pending: hasPending = true; break;
                    case ClanRequestStatus::Accepted:
                        needRefresh = true;
                        kicked = false;
                        break;
                    case ClanRequestStatus::Declined:
                    case ClanRequestStatus::Left:
                    case ClanRequestStatus::Kicked:
                        if (inClan && request->ClanId == clanId) needRefresh = kicked = true;
                        break;
                    default: break;
                }
            }

            if (needRefresh || (hadPending && !hasPending) || heldBefore != CurrentOutcomeJoinRequests.size()) {
                RefreshUserClan(false);
                GlobalEventManager::Publish(ClanRequestStatusChangedEvent{});
            }
            if (kicked) NoticeKickedFromClan();
        },
        [this, previous](const ClanErrorResponse&) { _clanOutcomeRequestsTimestamp = previous; });
}

void ClansManager::UpdateClanStateWithRemoteState(const std::shared_ptr<ClanModel>& remoteClanModel) {
    UpdateClanStateWithRemoteState(remoteClanModel, _ownClanChanges);
}

void ClansManager::UpdateClanStateWithRemoteState(const std::shared_ptr<ClanModel>& remoteClanModel,
                                                  std::uint64_t askedAtOwnClanChange) {
    _clanUpdatedTimestamp = CurrentServerTimestamp();
    const std::string savedClanId = State().ClanId.value_or("");
    const bool local = IsInClan();
    const bool remote = remoteClanModel && !remoteClanModel->Id.empty();

    if (local != remote) {
        // The server may have answered before it saw a leave or a creation the player made since: such a reply
        // shows the clan just left, or no clan beside the one just founded. The answer to the leave or the creation
        // settles the save; the stale reply changes nothing. So does a reply without a clan while the new clan is
        // still on its way.
        if (askedAtOwnClanChange != _ownClanChanges || (!remote && State().AwaitCreateClan)) {
            RefreshClansRatings();
            return;
        }
        if (remote) {
            // While a leave waits for the server the join is refused, quietly: the player stays out of the clan.
            if (TryExecute(JoinClanCommand(remoteClanModel))) {
                _clanChatHistoryTimestamp = 0;
                RestartConnectionObserver();
                FollowOwnMemberRecord();
            }
        } else {
            StopConnectionObserver();
            EmptyChatHistory();
            TryExecute(SaveClanLifeRespondsCommand(nullptr));
            Execute(LeaveClanCommand());
            Execute(LeaveClanConfirmCommand());
            RefreshClansList();
            Analytics.TrackLeave(savedClanId);
        }
        RefreshClansRatings();
        return;
    }
    if (!local) return;

    // Before the windows and the ratings hear of the clan.
    FollowOwnMemberRecord();
    const auto saved = State().ClanModel();
    const std::size_t savedMembers = saved ? saved->Members.size() : 0;
    if (savedMembers == remoteClanModel->Members.size()) {
        RefreshRatingsWithSelfClan();
    } else {
        RefreshClansRatings();
    }
    // A clan asked for before the leader's kick or promotion was answered still shows the member or the owner as
    // they were: the save keeps the leader's change till a newer reply.
    if (askedAtOwnClanChange == _ownClanChanges) TryExecute(UpdateClanCommand(remoteClanModel));
    StartConnectionObserver();
    CurrentOutcomeJoinRequests.erase(remoteClanModel->Id);
}

void ClansManager::RefreshHeavyClansData() {
    if (!_isProfileReceived || _isAppPaused) return;
    RefreshClansList();
    RefreshClansRatings();
    RefreshOutcomeClanRequests();
}

void ClansManager::NoticeKickedFromClan() {
    if (_kickedFromClanNotice) return;
    _kickedFromClanNotice = true;
    GlobalEventManager::Publish(ClanKickedNoticeEvent{});
    ::Kavro::Analytics().SetVar(AnalyticsVar::ClanLeftReason, "kick");
}

void ClansManager::KickedFromClanNoticeSeen() {
    if (!_kickedFromClanNotice) return;
    _kickedFromClanNotice = false;
    GlobalEventManager::Publish(ClanKickedNoticeEvent{});
}

}  // namespace Kavro
