/*
 * Carries out the changes to the player's saved clan state, each as an Execute that edits
 * ClansState and, where listeners need to know, publishes an event. Creating and leaving take
 * effect at once and raise an await flag; the confirm command lowers it, and the failed command
 * also undoes the change. While a flag is up, preconditions hold back requests that would collide
 * with it. State is written before the event goes out, so handlers that read it see the new
 * values. The ruby payment, its refund and the analytics of joins and confirmed creations belong
 * to the same steps.
 */
#include "clans/commands/ClanCommands.h"

#include <fmt/format.h>

#include "clans/ClansHelper.h"
#include "clans/events/ClanEvents.h"
#include "clans/manager/ClansManager.h"
#include "clans/models/HistoryEntries.h"
#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/items/RewardHelper.h"

namespace Kavro {
namespace {

using namespace RequirementChecks;

// Serves both as the key of the price check and as the item taken, so that the check looks at the
// same item as the payment.
constexpr char Ruby[] = "ruby";

ClansState& State(const CommandContext& context) {
    return context.Progress.ClansState;
}

ClansManager& Manager(const CommandContext& context) {
    return context.Managers.Get<ClansManager>();
}

template <class Event>
void Publish() {
    GlobalEventManager::Publish(Event{});
}

RequirementCheckResult Is(bool condition, RequirementCheckResult failure) {
    return condition ? RequirementCheckResult::Ok : failure;
}

}  // namespace

// A null model leaves the saved clan as it is, yet the calling commands go on to set their flags
// and publish their events.
void ClanModelCommand::UpdateClan(const CommandContext& context) const {
    if (_clanModel) State(context).UpdateClan(*_clanModel);
}

void UpdateClanActivityCommand::Execute(const CommandContext& context) const {
    State(context).MutedUntil = _mutedUntil;
    State(context).LastClanActivity = _lastClanActivity;
}

void UpdateClanCommand::Execute(const CommandContext& context) const {
    UpdateClan(context);
    Publish<ClanUpdatedEvent>();
}

Preconditions PromoteClanUserCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(IsClanLead, context.Progress), Require(HaveClan, context.Progress)};
}

void PromoteClanUserCommand::Execute(const CommandContext& context) const {
    if (const auto clan = State(context).ClanModel()) clan->Owner = _userId;
    Publish<ClanUpdatedEvent>();
}

Preconditions KickClanUserCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(IsClanLead, context.Progress), Require(HaveClan, context.Progress)};
}

void KickClanUserCommand::Execute(const CommandContext& context) const {
    if (const auto clan = State(context).ClanModel()) {
        std::erase(clan->Members, _userId);
        // Taken from the list after the erase rather than lowered by one, so kicking an id that is
        // not listed leaves 5 members at 5.
        clan->MembersCount = static_cast<int>(clan->Members.size());
    }
    Publish<ClanUpdatedEvent>();
}

ReportClanChatMessageCommand::ReportClanChatMessageCommand(const ClanChatMessageModel& chatMessage,
                                                           std::int64_t currentTimestamp)
    : _messageId(chatMessage.Id), _expireAt(chatMessage.ExpiredAt), _currentTimestamp(currentTimestamp) {}

Preconditions ReportClanChatMessageCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(HaveClan, context.Progress)};
}

void ReportClanChatMessageCommand::Execute(const CommandContext& context) const {
    // Drops expired reports before adding the new one, so the saved list does not keep growing
    // with reports whose time has passed.
    State(context).CleanupExpiredReportedMessages(_currentTimestamp);
    State(context).ReportedChatMessages.push_back({_messageId, _expireAt});
    Publish<ClanReportedChatMessagesChangedEvent>();
}

// The second check turns the command down when no report has expired. Its lambda captures `this`,
// so the list must not be used after the command is destroyed.
Preconditions CleanupReportedClanChatMessagesCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(HaveClan, context.Progress),
            Require([this](const PlayerProgress& progress) { return HasExpiredReportedMessages(progress); },
                    context.Progress)};
}

RequirementCheckResult CleanupReportedClanChatMessagesCommand::HasExpiredReportedMessages(
    const PlayerProgress& playerProgress) const {
    return Is(playerProgress.ClansState.HasExpiredReportedMessages(_currentTimestamp),
              RequirementCheckResult::NotExists);
}

void CleanupReportedClanChatMessagesCommand::Execute(const CommandContext& context) const {
    if (State(context).CleanupExpiredReportedMessages(_currentTimestamp))
        Publish<ClanReportedChatMessagesChangedEvent>();
}

Preconditions CreateClanCommand::GetPreconditionFuncs(const CommandContext& context) const {
    OrderedMap<std::string, int> price;
    price[Ruby] = Manager(context).ClanCreateRubiesPrice();
    return {Require(HasClanProfile, context.Progress), Require(IsNotAwaitingOfClanCreate, context.Progress),
            Require(IsNotAwaitingOfClanLeave, context.Progress), Require(DontHaveClan, context.Progress),
            Require(CheckEnoughItems, context.Progress, std::move(price))};
}

void CreateClanCommand::Execute(const CommandContext& context) const {
    const int price = Manager(context).ClanCreateRubiesPrice();
    // A negative amount takes the item: at a price of 100 the reward is -100 rubies.
    // CreateClanFailedCommand applies a positive one.
    RewardHelper::ApplyReward(context.Progress, context.GameData, Reward(RewardType::Item, Ruby, -price),
                              ItemChangeReasonType::CommunityCreate);
    UpdateClan(context);
    // Set before the event, so that a listener already sees the creation as unconfirmed. The
    // confirm and failed commands are accepted only while this is true.
    State(context).AwaitCreateClan = true;
    Publish<ClanJoinedEvent>();
}

Preconditions CreateClanConfirmCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(HasClanProfile, context.Progress), Require(IsAwaitingOfClanCreate, context.Progress)};
}

void CreateClanConfirmCommand::Execute(const CommandContext& context) const {
    UpdateClan(context);
    State(context).AwaitCreateClan = false;
    Publish<ClanUpdatedEvent>();
    // Creation is tracked here and not in CreateClanCommand, so a failed creation is not counted.
    // Without a model nothing is tracked.
    if (_clanModel) Manager(context).Analytics.TrackCreate(_clanModel->Id, _clanModel->IsPrivate, _clanModel->MinLevel);
}

// The await flag also guards the refund: Execute clears it, so a second failure for the same
// creation is turned down here.
Preconditions CreateClanFailedCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(HasClanProfile, context.Progress), Require(IsAwaitingOfClanCreate, context.Progress)};
}

void CreateClanFailedCommand::Execute(const CommandContext& context) const {
    const int price = Manager(context).ClanCreateRubiesPrice();
    RewardHelper::ApplyReward(context.Progress, context.GameData, Reward(RewardType::Item, Ruby, price),
                              ItemChangeReasonType::CommunityCreateFailed);
    State(context).LeaveClan();
    State(context).AwaitCreateClan = false;
    Publish<ClanLeftEvent>();
}

Preconditions EditClanCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(HasClanProfile, context.Progress), Require(HaveClan, context.Progress)};
}

void EditClanCommand::Execute(const CommandContext& context) const {
    UpdateClan(context);
    Publish<ClanUpdatedEvent>();
}

// A leave that is not settled yet blocks joining, since its failure would put the old clan back
// over the new one.
Preconditions JoinClanCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(HasClanProfile, context.Progress), Require(DontHaveClan, context.Progress),
            Require(IsNotAwaitingOfClanLeave, context.Progress)};
}

void JoinClanCommand::Execute(const CommandContext& context) const {
    // Has to be a copy, because UpdateClan may change the id in place before the two are compared.
    const auto before = State(context).ClanId;
    UpdateClan(context);
    Publish<ClanJoinedEvent>();
    const auto& after = State(context).ClanId;
    // Tracks only a real change to a clan: from none to "a" counts, from "a" to "a" does not.
    if (after != before && after) Manager(context).Analytics.TrackJoin(*after);
}

Preconditions LeaveClanCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(HasClanProfile, context.Progress), Require(HaveClan, context.Progress),
            Require(IsNotAwaitingOfClanLeave, context.Progress)};
}

void LeaveClanCommand::Execute(const CommandContext& context) const {
    State(context).LeaveClan();
    // Keeps create, join and another leave from being accepted until LeaveClanConfirmCommand or
    // LeaveClanFailedCommand clears it.
    State(context).AwaitLeaveClan = true;
    Publish<ClanLeftEvent>();
}

Preconditions LeaveClanConfirmCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(HasClanProfile, context.Progress), Require(IsAwaitingOfClanLeave, context.Progress)};
}

void LeaveClanConfirmCommand::Execute(const CommandContext& context) const {
    State(context).AwaitLeaveClan = false;
}

Preconditions LeaveClanFailedCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(HasClanProfile, context.Progress), Require(IsAwaitingOfClanLeave, context.Progress)};
}

// The clan has to come with the command, because the saved state has already left it. Listeners
// are told of a join, but analytics are not.
void LeaveClanFailedCommand::Execute(const CommandContext& context) const {
    UpdateClan(context);
    State(context).AwaitLeaveClan = false;
    Publish<ClanJoinedEvent>();
}

Preconditions SaveClanLifeRespondsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(HaveClan, context.Progress)};
}

CommandInfo SaveClanLifeRespondsCommand::Describe() const {
    return CommandInfo(" lifeRequest: {}").Logged(_lifeRequestModel ? _lifeRequestModel->Id : std::string("null"));
}

void SaveClanLifeRespondsCommand::Execute(const CommandContext& context) const {
    ClansState& state = State(context);
    ClansManager& manager = Manager(context);
    const int limit = manager.ClanRequestMaxLives();

    if (!_lifeRequestModel) {
        state.LifeRequestId.reset();
        state.LifeResponders.clear();
        Publish<ClanLivesUpdatedEvent>();
        return;
    }

    const ClanLifeRequestModel& request = *_lifeRequestModel;
    // A new request starts with an empty list; for the same id the kept responders stay, with
    // whatever was recorded on them since.
    if (state.LifeRequestId != request.Id) {
        state.LifeRequestId = request.Id;
        state.LifeResponders.clear();
    }
    for (const ClanLifeResponseModel& response : request.Responses) {
        // Skips responses without a user and users already kept, including those added earlier in
        // this loop, so a repeated save adds nobody twice.
        if (response.UserId.empty() ||
            std::ranges::any_of(state.LifeResponders, [&](const auto& kept) { return kept.UserId == response.UserId; }))
            continue;
        const auto member = manager.Members.Get(response.UserId);
        // A responder stands for a life to collect, so no more are kept than the lives cap.
        if (static_cast<int>(state.LifeResponders.size()) >= limit) {
            // With a limit of 5, a sixth new user is logged and ends the loop; repeated users were
            // skipped above and do not count.
            GameLogger::LogError(fmt::format("Clan life responders count exceed {}", limit));
            break;
        }
        state.LifeResponders.push_back(
            {response.UserId, request.Id, request.ExpiredAt, member ? member->Avatar : std::string(), false});
    }
    Publish<ClanLivesUpdatedEvent>();
}

Preconditions SaveClanProfileCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require([this](const PlayerProgress& progress) { return IsProfileChanged(progress); }, context.Progress)};
}

RequirementCheckResult SaveClanProfileCommand::IsProfileChanged(const PlayerProgress& playerProgress) const {
    const ClansState& state = playerProgress.ClansState;
    const bool changed = _level != state.UserLevel || _mutedUntil != state.MutedUntil ||
                         _lastClanActivity != state.LastClanActivity || _name != state.UserName ||
                         _avatar != state.UserAvatar || _country != state.UserCountry ||
                         _language != state.UserLanguage;
    return Is(changed, RequirementCheckResult::AlreadyExists);
}

void SaveClanProfileCommand::Execute(const CommandContext& context) const {
    ClansState& state = State(context);
    // This and the old activity are read before the fields below are overwritten, as the decision
    // to publish needs the former values.
    const bool isNew = !state.HasProfile() && !_userId.empty();
    const std::int64_t oldActivity = state.LastClanActivity;

    state.UserId = _userId;
    state.UserName = _name;
    state.UserAvatar = _avatar;
    state.UserLevel = _level;
    state.UserCountry = _country;
    state.UserLanguage = _language;
    state.MutedUntil = _mutedUntil;
    state.LastClanActivity = _lastClanActivity;

    std::shared_ptr<ClanMemberModel> self;
    // The player's entry among the clan members keeps its own name, avatar and level, which must
    // follow the profile. Without such an entry only the profile is saved.
    if (ClansHelper::TryGetSelfClanMemberModel(context.Progress, context.Managers, self)) {
        self->Name = _name;
        self->Avatar = _avatar;
        self->Level = _level;
    }
    // A new name or avatar alone publishes nothing: with the activity at 100 before and after,
    // only a first profile gets the event.
    if (isNew || _lastClanActivity > oldActivity) GlobalEventManager::Publish(ClanProfileUpdatedEvent{_userId});
}

}  // namespace Kavro
