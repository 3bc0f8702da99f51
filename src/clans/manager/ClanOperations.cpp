// The clan operations of the clans manager: search, the list to join, members, create, edit, join, leave, the
// leader's actions, the ratings and the loading locker.
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "clans/commands/ClanCommands.h"
#include "clans/manager/ClansManager.h"
#include "clans/push/ConnectionObservers.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "platform/base/EnumNumbers.h"
#include "session/GameSession.h"
#include "shop/ShopEvents.h"

namespace Kavro {

// The check and the stamping are one step: a pass writes the server's time into the caller's
// timestamp, so callers test it last, after the conditions that may still call the refresh off. A
// stamp ahead of the clock refuses too, until the clock has passed it by the full pause. Setting a
// stamp to 0 lets the next call through, which is how JoinClan gets its look at the own clan after
// an accepted join.
bool ClansManager::PassThrottle(std::int64_t& timestamp) const {
    const std::int64_t now = CurrentServerTimestamp();
    if (now - timestamp < RefreshThrottleMs || timestamp > now) return false;
    timestamp = now;
    return true;
}

void ClansManager::SearchClans(const std::string& query) {
    _network->SendRequest<ClansListResponse>(
        "community/search", ClanSearchRequest(query),
        [this](const ClansListResponse& reply) {
            auto models = std::make_shared<std::vector<std::shared_ptr<ClanModel>>>();
            for (auto& model : Clans.AddMany(reply.Communities))
                if (model) models->push_back(std::move(model));
            // A search that finds nothing is still a success, with an empty list; nullptr and
            // false stand for a failed request.
            GlobalEventManager::Publish(ClansSearchReceivedEvent{models, true});
        },
        [](const ClanErrorResponse&) {
            GlobalEventManager::Publish(ClansSearchReceivedEvent{nullptr, false});
        });
}

void ClansManager::RefreshClansList() {
    // IsInClan comes first so that a call made while in a clan does not use up the pause of the
    // list.
    if (IsInClan() || !PassThrottle(_clanListToJoinUpdateTimestamp)) return;
    _network->SendEmptyRequest<ClansListResponse>("community/list", [this](const ClansListResponse& reply) {
        ClansList.clear();
        // Keeps the ids in the order of the reply and only the first of a repeated one: a, b, a
        // gives a, b.
        for (const auto& model : Clans.AddMany(reply.Communities))
            if (model && !model->Id.empty() && std::ranges::find(ClansList, model->Id) == ClansList.end())
                ClansList.push_back(model->Id);
        GlobalEventManager::Publish(ClansListChangedEvent{});
    });
}

void ClansManager::RefreshClansRatings() {
    // One stamp covers both ratings, so the two requests go out together or not at all.
    if (!PassThrottle(_clanRatingsUpdateTimestamp)) return;
    RefreshClansRating(ClanRatingType::Local);
    RefreshClansRating(ClanRatingType::World);
}

void ClansManager::RefreshClansRating(ClanRatingType ratingType) {
    _network->SendRequest<ClansListResponse>(
        "community/rating", ClanRatingRequest(ratingType == ClanRatingType::Local),
        [this, ratingType](const ClansListResponse& reply) {
            // try_emplace builds the rating on the first reply and finds the same object on later
            // ones, so a failed request leaves the rating received before in place.
            auto rating = ClanRatings.try_emplace(ratingType, ratingType).first;
            rating->second.UpdateClans(Clans.AddMany(reply.Communities));
            // With a saved clan this publishes an event for each rating held so far, so listeners
            // hear of ratingType twice for one reply: from there and from the next line.
            RefreshRatingsWithSelfClan();
            GlobalEventManager::Publish(ClanRatingReceivedEvent{ratingType, true});
        },
        [ratingType](const ClanErrorResponse&) {
            GlobalEventManager::Publish(ClanRatingReceivedEvent{ratingType, false});
        });
}

void ClansManager::RefreshRatingsWithSelfClan() {
    if (!IsInClan()) return;
    const auto clan = State().ClanModel();
    if (!clan || clan->Id.empty()) return;

    // The map holds only ratings that the server has already sent; before the first reply the loop
    // does nothing.
    for (auto& [type, rating] : ClanRatings) {
        rating.AddClan(*clan);
        GlobalEventManager::Publish(ClanRatingReceivedEvent{type, true});
    }
}

void ClansManager::GetClanMembers(const std::shared_ptr<ClanModel>& clanModel) {
    if (!clanModel || !clanModel->MembersDataOutdated) return;
    const std::string clanId = clanModel->Id;
    // insert reports false for an id already in the set, so a second call while the first request
    // is on its way sends nothing. Both callbacks must take the id out again, or the clan could
    // not be asked about until CleanUpClanData empties the set. After a failure the model stays
    // outdated, and the next call tries again.
    if (!_awaitingMembersOfClans.insert(clanId).second) return;

    _network->SendRequest<ClansListResponse>(
        "community/members", ClanMembersRequest({clanId}),
        [this, clanId, clanModel](const ClansListResponse& reply) {
            _awaitingMembersOfClans.erase(clanId);
            clanModel->MembersDataOutdated = false;
            for (const ClanDataResponse& clan : reply.Communities) {
                Clans.UpdateClanMembers(clan.Id, clan.Members);
                // Comes before the event, so that listeners already find the player's own record
                // with the current name, picture and level.
                FollowOwnMemberRecord();
                GlobalEventManager::Publish(ClanMembersReceivedEvent{clan.Id});
            }
        },
        [this, clanId](const ClanErrorResponse&) { _awaitingMembersOfClans.erase(clanId); });
}

void ClansManager::CreateClan(const std::shared_ptr<ClanModel>& localClanModel) {
    if (CheckFast(CreateClanCommand(localClanModel))) {
        DoCreateClan(localClanModel);
        return;
    }
    ::Kavro::Analytics().SetVar(AnalyticsVar::BankPopupSource, AnalyticsVar::BankPopupSourceClan);
    GlobalEventManager::Publish(OpenBankClickedEvent{Callback<bool>(this, [this, localClanModel](bool purchased) {
        // A purchase alone does not start the creation: the command was refused before the bank
        // opened, and what was bought may still not be enough, so it is checked once more.
        if (purchased && CheckFast(CreateClanCommand(localClanModel))) DoCreateClan(localClanModel);
    })});
}

// Expects a model that is not null and a command that CheckFast has just accepted.
void ClansManager::DoCreateClan(const std::shared_ptr<ClanModel>& localClanModel) {
    Execute(CreateClanCommand(localClanModel));
    // The counter goes up when the change is made and again when the server answers, so a reply
    // asked for before or during the creation can be told from a newer one. From 4 it goes to 5
    // here and to 6 on the answer: a clan refresh asked for at 4 or 5 no longer matches, and
    // UpdateClanStateWithRemoteState does not let it undo the new clan.
    ++_ownClanChanges;

    ClanCreateRequest request;
    request.Name = localClanModel->Name;
    request.Description = localClanModel->Description;
    request.Logo = localClanModel->LogoId;
    request.MinLevel = localClanModel->MinLevel;
    request.IsPrivate = localClanModel->IsPrivate;
    _network->SendRequest<ClanDataResponse>(
        "community/create", request,
        [this](const ClanDataResponse& reply) {
            ++_ownClanChanges;
            const auto created = Clans.Add(reply);
            Execute(CreateClanConfirmCommand(created));
            UpdateClanStateWithRemoteState(created);
        },
        [this](const ClanErrorResponse&) {
            ++_ownClanChanges;
            Execute(CreateClanFailedCommand());
            UpdateClanStateWithRemoteState(nullptr);
        });
}

void ClansManager::EditClan(const std::shared_ptr<ClanModel>& localClanModel) {
    ClanEditRequest request;
    request.Name = localClanModel->Name;
    request.Description = localClanModel->Description;
    request.Logo = localClanModel->LogoId;
    request.MinLevel = localClanModel->MinLevel;
    request.IsPrivate = localClanModel->IsPrivate;

    // The copy has to be made before EditClanCommand runs, since it is what EditClanFailedCommand
    // puts back if the server refuses. Merging into a new model keeps it apart from the saved one.
    auto notEdited = std::make_shared<ClanModel>();
    if (const auto saved = State().ClanModel()) notEdited->Merge(*saved);

    Execute(EditClanCommand(localClanModel));
    _network->SendRequest<ClanDataResponse>(
        "community/edit", request,
        [this](const ClanDataResponse& reply) {
            const auto edited = Clans.Add(reply);
            FollowOwnMemberRecord();
            Execute(EditClanConfirmCommand(edited));
            if (edited) Analytics.TrackEdit(edited->Id, edited->IsPrivate, edited->MinLevel);
        },
        [this, notEdited](const ClanErrorResponse&) { Execute(EditClanFailedCommand(notEdited)); });
}

void ClansManager::JoinClan(const std::shared_ptr<ClanModel>& clanModel) {
    if (!clanModel || !CheckFast(JoinClanCommand(clanModel))) return;

    ShowLoadingLocker();
    const std::string clanId = clanModel->Id;
    _network->SendRequest<ClanJoinResponse>(
        "community/join", ClanJoinRequest(clanId),
        [this, clanId](const ClanJoinResponse& reply) {
            // Hidden first, because RefreshUserClan(true) shows the locker anew for its own
            // request: the counter goes 1, 0, 1 and is back at 0 when that one is answered.
            HideLoadingLocker();
            // A status the game does not know costs this request: nothing is kept for it, so the clan stays open to
            // another try, and the own clan is looked at again as after a failed join.
            const std::optional<ClanRequestStatus> status = EnumFromNumber<ClanRequestStatus>(reply.Status);
            if (!status) {
                GameLogger::LogError(
                    fmt::format("The join of clan {} came back with the unknown status {}", clanId, reply.Status),
                    LogTag::ClansManager);
                RefreshUserClan(true);
                return;
            }
            if (*status == ClanRequestStatus::Accepted) {
                // The server has let the player in: the look at the own clan that shows it does not wait out the
                // pause after an earlier look, which may have found no clan a moment ago.
                _clanRefreshOwnInfoTimestamp = 0;
                RefreshUserClan(true);
                RefreshClansRatings();
                return;
            }
            const std::int64_t now = ClansNetwork::ClientTimestamp();
            // Holds the place of the server's record, so the clan shows the request at once.
            // RefreshOutcomeClanRequests empties the map when its reply comes and fills it with
            // the real requests; until then the lifetime given here bounds this one.
            CurrentOutcomeJoinRequests[clanId] = std::make_shared<ClanOutcomeRequestModel>(
                "tempClientId", now, now + TempJoinRequestLifetimeMs, *status, clanId);
            RefreshOutcomeClanRequests();
            GlobalEventManager::Publish(ClanRequestStatusChangedEvent{});
            GlobalEventManager::Publish(ClanJoinPendingEvent{});
        },
        [this](const ClanErrorResponse&) {
            HideLoadingLocker();
            RefreshUserClan(true);
        });
    // Runs right after sending, so it counts requests made, whatever the answer; an open clan is
    // not counted.
    if (clanModel->IsPrivate) Analytics.TrackClanSendJoinRequest(clanId);
}

void ClansManager::LeaveClan() {
    if (!CheckFast(LeaveClanCommand())) return;

    const auto saved = State().ClanModel();
    // Copied before LeaveClanCommand changes the save: the id, the member count and the model for
    // undoing a failed leave are all read from it.
    auto left = std::make_shared<ClanModel>();
    if (saved) left->Merge(*saved);
    const std::string clanId = left->Id;
    // The last member's leave ends the clan. Without a saved model the copy has no members, and
    // this is false.
    const bool disbands = left->Members.size() == 1;
    if (disbands) LeftAndDisbandedClansCache.insert(clanId);

    Execute(LeaveClanCommand());
    ++_ownClanChanges;
    StopConnectionObserver();
    // Must follow LeaveClanCommand, as RefreshClansList does nothing for a player who is in a
    // clan.
    RefreshClansList();
    ::Kavro::Analytics().SetVar(AnalyticsVar::ClanLeftReason, "leave");

    _network->SendEmptyRequest<ClanEmptyResponse>(
        "community/leave",
        [this, clanId, disbands](const ClanEmptyResponse&) {
            ++_ownClanChanges;
            EmptyChatHistory();
            Execute(LeaveClanConfirmCommand());
            Analytics.TrackLeave(clanId);
            if (disbands) Analytics.TrackClose(clanId);
        },
        [this, clanId, left](const ClanErrorResponse&) {
            ++_ownClanChanges;
            LeftAndDisbandedClansCache.erase(clanId);
            RefreshClanHistory();
            Execute(LeaveClanFailedCommand(left));
        });
}

// Changes nothing locally and has no callbacks; the constructor registers this method and the
// decline with TakeRefusalAsOutcome for requests already settled elsewhere.
void ClansManager::AcceptJoinRequest(const std::string& requestId) {
    _network->SendRequest<ClanEmptyResponse>("community/accept", ClanAcceptJoinRequest(requestId));
}

void ClansManager::DeclineJoinRequest(const std::string& requestId) {
    _network->SendRequest<ClanEmptyResponse>("community/decline", ClanDeclineJoinRequest(requestId));
}

void ClansManager::KickClanMember(const std::string& userId) {
    Execute(KickClanUserCommand(userId));
    // Counted here and on either answer, as in DoCreateClan. A refusal is not undone on the spot:
    // the first clan reply asked for after it matches the counter again, and UpdateClanCommand
    // then brings the server's members into the save.
    ++_ownClanChanges;
    _network->SendRequest<ClanEmptyResponse>(
        "community/kick", ClanKickMemberRequest(userId), [this](const ClanEmptyResponse&) { ++_ownClanChanges; },
        [this](const ClanErrorResponse&) { ++_ownClanChanges; });
}

void ClansManager::PromoteClanMember(const std::string& userId) {
    Execute(PromoteClanUserCommand(userId));
    ++_ownClanChanges;
    _network->SendRequest<ClanEmptyResponse>(
        "community/promote", ClanPromoteMemberRequest(userId), [this](const ClanEmptyResponse&) { ++_ownClanChanges; },
        [this](const ClanErrorResponse&) { ++_ownClanChanges; });
}

void ClansManager::ShowLoadingLocker() {
    // Requests may overlap, so the locker is counted and stays until each one has hidden it. The
    // time is renewed on every show, which puts the timeout off for all of them.
    ++_loadingLockerCounter;
    _loadingLockerLastShowTimestamp = CurrentServerTimestamp();
    GlobalEventManager::Publish(ClanLoadingLockerChangeEvent{});
}

void ClansManager::HideLoadingLocker() {
    // A late answer may hide a locker that the timeout or CleanUpClanData has already reset.
    // Without this check the counter would fall to -1, and the next show would bring it only to 0,
    // leaving that request without a locker.
    if (_loadingLockerCounter <= 0) return;
    --_loadingLockerCounter;
    GlobalEventManager::Publish(ClanLoadingLockerChangeEvent{});
}

bool ClansManager::IsLoadingLocker() {
    // The timeout is applied only when somebody asks, and dropping the counter here publishes no
    // event.
    if (CurrentServerTimestamp() - _loadingLockerLastShowTimestamp > LoadingLockerTimeoutMs) {
        _loadingLockerCounter = 0;
        return false;
    }
    return _loadingLockerCounter > 0;
}

}  // namespace Kavro
