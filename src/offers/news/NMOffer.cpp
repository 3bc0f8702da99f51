/*
 * Reads a news message's configuration, keeps its saved state, and decides when the message counts
 * as seen and as expired. Spawning copies the kind, lifetimes, referenced offer and target version
 * from the configuration into the state, and the expiry rules then work from that copy. The
 * helpers turn the state into answers, the requirement checks turn those answers into result
 * codes, and the commands use the checks as preconditions before they change anything. Seen and
 * expired are computed at each call, so installing an update or ending a referenced offer changes
 * the answer without any write to the message.
 */
#include "offers/news/NMOffer.h"

#include "core/Constants.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "gamedata/TextCells.h"
#include "offers/news/NMManager.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/items/RewardHelper.h"

namespace Kavro {

namespace {

const JsonSubclass<NMStateData, OfferStateBase> nmStateType("NMStateData");

// The kind tests are filled in by other features and may be empty. Calling an empty std::function
// throws, so an unset one counts as "not this kind".
bool IsKind(const std::function<bool(const OfferStateBase&)>& kind, const OfferStateBase& state) {
    return kind && kind(state);
}

// A lifetime has passed since `since` once that many whole seconds have gone by.
bool IsPeriodExpired(std::int64_t since, std::int64_t lifetime) {
    // The bound is inclusive: with a start at 1000 and a lifetime of 60, the period is over at
    // 1060. A lifetime of 0 is over within the same second.
    return TimeHelper::NowTotalSeconds() - since >= lifetime;
}

}  // namespace

// Rewards, requirements and the target version are read as plain text and parsed only by their
// getters, so a bad cell shows up in Problem or at use, not here.
void NMConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("_type", _type);
    fields.Add("_lifetimeNew", _lifetimeNew);
    fields.Add("_lifetimeOld", _lifetimeOld);
    fields.Add("_rewards", _rewards);
    fields.Add("_linkURL", _linkURL);
    fields.Add("_chinaLinkURL", _chinaLinkURL);
    fields.Add("_referencedOfferId", _referencedOfferId);
    fields.Add("_isPinned", _isPinned);
    fields.Add("_requirements", _requirements);
    fields.Add("_appVersionToUpdateTo", _appVersionToUpdateTo);
}

// Returns the first problem found, or an empty string when the message is usable.
std::string NMConfig::Problem(const GameData& gameData) const {
    for (const std::string& text : _rewards) {
        Reward reward;
        try {
            reward = Reward::FromCell(text);
        } catch (const std::exception&) {
            return "the reward \"" + text + "\" can't be read";
        }
        // Only item rewards carry an id to look up among the templates; the other reward types
        // pass this test.
        if (reward.Type == RewardType::Item && !gameData.Templates().ItemExists(reward.Id))
            return "unknown item " + reward.Id;
    }
    if (std::string problem = RewardCellsProblem(gameData, _rewards); !problem.empty()) return problem;
    switch (_type) {
        case NewsType::Reward:
            if (_rewards.empty()) return "a reward message has no _rewards";
            break;
        case NewsType::Update:
        case NewsType::HardUpdate:
            // Tests the parsed version rather than the text, so a version that can't be parsed is
            // refused as well as a missing one.
            if (!AppVersionToUpdateTo()) return "an update message has no _appVersionToUpdateTo";
            break;
        case NewsType::Offer:
            if (_referencedOfferId.empty()) return "an offer message has no _referencedOfferId";
            break;
        case NewsType::Direct:
            if (_linkURL.empty()) return "a direct message has no _linkURL";
            break;
        case NewsType::Simple: break;
    }
    return {};
}

// Parses the cells anew at each call, so a caller that needs the list repeatedly should keep the
// result.
std::vector<Reward> NMConfig::GetRewards() const {
    return GameDataDeserializeHelper::DeserializeToListReward(_rewards);
}

std::vector<RequirementBase> NMConfig::Requirements() const {
    return GameDataDeserializeHelper::DeserializeToListRequirements(_requirements);
}

std::optional<Version> NMConfig::AppVersionToUpdateTo() const {
    return Version::TryParse(_appVersionToUpdateTo);
}

// The old lifetime comes before the new one, here and in Migrate. Both are plain integers, so
// swapped arguments would compile unnoticed.
NMStateData::NMStateData(std::string id, NewsType type, std::string referencedOfferId, std::int64_t lifetimeOld,
                         std::int64_t lifetimeNew, std::optional<Version> appVersionToUpdateTo, bool lastChance,
                         ManifestEntry manifest)
    : OfferStateBase(std::move(id), lastChance, std::move(manifest)),
      _type(type),
      _referencedOfferId(std::move(referencedOfferId)),
      _lifetimeOld(lifetimeOld),
      _lifetimeNew(lifetimeNew),
      _appVersionToUpdateTo(std::move(appVersionToUpdateTo)) {}

void NMStateData::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("_isSeen", _isSeen);
    fields.Add("_isPostUpdateSeen", _isPostUpdateSeen);
    fields.Add("_seenTimeSec", _seenTimeSec);
    fields.Add("_isRewardCollected", _isRewardCollected);
    fields.Add("_type", _type);
    fields.Add("_referencedOfferId", _referencedOfferId);
    fields.Add("_lifetimeOld", _lifetimeOld);
    fields.Add("_lifetimeNew", _lifetimeNew);
    fields.Add("_appVersionToUpdateTo", _appVersionToUpdateTo);
}

void NMStateData::SetSeen() {
    // An update message has two separate looks, one before the update is installed and one after.
    // The reference picks the flag of the current phase, the same one that IsSeen reads.
    bool& flag = NMOfferHelper::IsNMInPostUpdateState(*this) ? _isPostUpdateSeen : _isSeen;
    // A repeated look must not move the seen time, or reopening the message would keep extending
    // its old lifetime.
    if (flag) return;
    flag = true;
    // Both phases share this time. Seen at 1000 and again after the update at 5000, a message with
    // an old lifetime of 172800 expires at 177800, not at 173800.
    _seenTimeSec = TimeHelper::NowTotalSeconds();
}

void NMStateData::Migrate(NewsType type, std::string referencedOfferId, std::int64_t lifetimeOld,
                          std::int64_t lifetimeNew) {
    _type = type;
    _referencedOfferId = std::move(referencedOfferId);
    _lifetimeOld = lifetimeOld;
    _lifetimeNew = lifetimeNew;
}

namespace NMOfferHelper {

void MigrateToKinds(const CommandContext& context) {
    // With both lifetimes at 0, a started message counts as expired from the next check on,
    // whether seen or not. The seen flags and the seen time stay as they were.
    for (const auto& state : context.Progress.OffersState.GetActiveOffers<NMStateData>())
        state->Migrate(NewsType::Simple, "", 0, 0);
}

bool IsNMUpdateType(const NMStateData& state) {
    return state.Type() == NewsType::Update || state.Type() == NewsType::HardUpdate;
}

// Reaching the target is enough: for a target of 1.2, clients 1.2 and 1.3 both count as updated,
// and 1.1 doesn't.
bool IsUpdatedToTargetVersion(const NMStateData& state) {
    return state.AppVersionToUpdateTo() && Constants::ClientVersion >= *state.AppVersionToUpdateTo();
}

bool IsNMInPostUpdateState(const NMStateData& state) {
    return IsNMUpdateType(state) && IsUpdatedToTargetVersion(state);
}

bool IsSeen(const NMStateData& state) {
    return IsNMInPostUpdateState(state) ? state.IsPostUpdateSeen() : state.IsSeen();
}

ReferencedOfferKinds& ReferencedKinds() {
    // Created on first use, so a feature can fill it during static initialization whatever the
    // order of the source files.
    static ReferencedOfferKinds kinds;
    return kinds;
}

std::shared_ptr<OfferStateBase> FindReferencedOffer(const OffersState& offersState, std::string_view id,
                                                    bool activeOnly) {
    const ReferencedOfferKinds& kinds = ReferencedKinds();
    if (!activeOnly) {
        // The state of that id, taken as a special event, else as a pass.
        const auto state = offersState.FindOffer(id);
        if (state && (IsKind(kinds.IsSpecialEvent, *state) || IsKind(kinds.IsBattlePass, *state))) return state;
        return nullptr;
    }
    // The first active special event of that id, else the first active pass.
    for (const auto* kind : {&kinds.IsSpecialEvent, &kinds.IsBattlePass}) {
        // The kind is the outer loop, so an active special event wins even when a pass with the
        // same id stands earlier in the list.
        for (const auto& state : offersState.WithId(id)) {
            if (state->IsActive() && IsKind(*kind, *state)) return state;
        }
    }
    return nullptr;
}

bool IsNMExpired(std::string_view nmId, const OffersState& offersState) {
    const auto state = offersState.GetActiveOffer<NMStateData>(nmId);
    // An unknown or finished message is reported as not expired. NMNotExpired therefore passes for
    // it, which is why the commands also require an active offer.
    if (!state) return false;

    if (state->Type() == NewsType::Offer) {
        // Looks among inactive offers too. An active-only search would return nothing for an ended
        // offer, and the message would live on by its lifetimes instead of expiring with the
        // offer.
        const auto referenced = FindReferencedOffer(offersState, state->ReferencedOfferId(), false);
        if (referenced && !referenced->IsActive()) return true;
        // An unseen message counts from the spawn of its offer, or from its own start when no such
        // offer is found. With a spawn at 1000 and a new lifetime of 604800, it expires at 605800.
        // This branch comes before the started check, so it also covers messages that haven't
        // started.
        if (!IsSeen(*state))
            return IsPeriodExpired(referenced ? referenced->SpawnedSec : state->StartedSec, state->LifetimeNew());
        return IsPeriodExpired(state->SeenTimeSec(), state->LifetimeOld());
    }
    // Without a start there is no time to count from, so a waiting message of the other kinds
    // doesn't expire.
    if (!state->IsStarted()) return false;
    if (IsSeen(*state)) return IsPeriodExpired(state->SeenTimeSec(), state->LifetimeOld());
    return IsPeriodExpired(state->StartedSec, state->LifetimeNew());
}

}  // namespace NMOfferHelper

namespace RequirementChecks {

RequirementCheckResult NMNotSeen(const PlayerProgress& playerProgress, std::string_view offerId) {
    const auto state = playerProgress.OffersState.GetActiveOffer<NMStateData>(offerId);
    // A missing or inactive message also gives NMIsSeen, so this result alone doesn't prove that
    // the player looked at it.
    return state && !NMOfferHelper::IsSeen(*state) ? RequirementCheckResult::Ok : RequirementCheckResult::NMIsSeen;
}

RequirementCheckResult NMIsExpired(std::string_view nmId, const OffersState& offersState) {
    return NMOfferHelper::IsNMExpired(nmId, offersState) ? RequirementCheckResult::Ok
                                                         : RequirementCheckResult::OfferIsNotYetExpired;
}

RequirementCheckResult NMNotExpired(std::string_view nmId, const OffersState& offersState) {
    return NMOfferHelper::IsNMExpired(nmId, offersState) ? RequirementCheckResult::OfferIsExpired
                                                         : RequirementCheckResult::Ok;
}

// Asks the live model rather than the saved state. Without a manager or a model the check fails.
RequirementCheckResult NMExpiredBeforeGameSession(const ManagersHub& managers, std::string_view offerId) {
    const auto* manager = managers.TryGet<NMManager>();
    const auto model = manager ? manager->GetModel(offerId) : nullptr;
    return model && model->ExpiredBeforeGameSession() ? RequirementCheckResult::Ok
                                                      : RequirementCheckResult::NMNotExpiredBeforeGameSession;
}

RequirementCheckResult NMHasReward(const ManagersHub& managers, std::string_view offerId) {
    const auto* manager = managers.TryGet<NMManager>();
    const auto model = manager ? manager->GetModel(offerId) : nullptr;
    return model && model->HasRewardToCollect() ? RequirementCheckResult::Ok
                                                : RequirementCheckResult::NMDoesntHaveReward;
}

RequirementCheckResult NMReferencedOfferIsExpired(const ManagersHub& managers, const PlayerProgress& playerProgress,
                                                  std::string_view offerId) {
    const auto* manager = managers.TryGet<NMManager>();
    const auto model = manager ? manager->GetModel(offerId) : nullptr;
    if (!model) return RequirementCheckResult::NMReferencedOfferIsNotExpired;
    // Messages of the other kinds have no offer to wait for, so they pass.
    if (model->TypedConfig()->Type() != NewsType::Offer) return RequirementCheckResult::Ok;
    const auto referenced = NMOfferHelper::FindReferencedOffer(playerProgress.OffersState,
                                                               model->TypedConfig()->ReferencedOfferId(), false);
    // An offer that can't be found counts as not expired, unlike one that is found and finished.
    return referenced && referenced->IsFinished() ? RequirementCheckResult::Ok
                                                  : RequirementCheckResult::NMReferencedOfferIsNotExpired;
}

}  // namespace RequirementChecks

Preconditions SpawnNMCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till()),
            Require(RC::CheckRequirements, context.Progress, _config->Requirements(),
                    RequirementParameters{{"offerId", _entry.Id()}})};
}

void SpawnNMCommand::Execute(const CommandContext& context) const {
    auto state = std::make_shared<NMStateData>(_entry.Id(), _config->Type(), _config->ReferencedOfferId(),
                                               _config->LifetimeOld(), _config->LifetimeNew(),
                                               _config->AppVersionToUpdateTo(), _config->LastChanceMode, _entry);
    // The state joins the offers before it may start, so it is already listed there when Start
    // runs.
    context.Progress.OffersState.AddOffer(state, true);
    const std::string distribution = _entry.DistributionType();
    // A FLOAT message without AutoOpenOnActive is added but stays unstarted, and any other
    // distribution type does too.
    if (distribution == ManifestEntry::FIXED || (_config->AutoOpenOnActive && distribution == ManifestEntry::FLOAT))
        state->Start();
}

Preconditions SetNewsMessageSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::NMNotSeen, context.Progress, _offerId)};
}

void SetNewsMessageSeenCommand::Execute(const CommandContext& context) const {
    // Relies on the active-offer precondition: the lookup result is used without a null test.
    context.Progress.OffersState.GetActiveOffer<NMStateData>(_offerId)->SetSeen();
}

Preconditions ApplyNMRewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::NMNotExpired, _offerId, context.Progress.OffersState),
            Require(RC::NMHasReward, context.Managers, _offerId)};
}

void ApplyNMRewardCommand::Execute(const CommandContext& context) const {
    // The state and the configuration come from the constructor, while the preconditions look the
    // message up by id, so all three must belong to the same message. The collected mark is set
    // before the rewards are granted.
    _state->SetRewardCollected();
    RewardHelper::ApplyRewards(context.Progress, context.GameData, _config->GetRewards(),
                               ItemChangeReason(ItemChangeReasonType::NM, _offerId));
}

Preconditions FinishExpiredNMCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // Expiry is evaluated again when the command is checked, so a caller's earlier finding isn't
    // enough to finish a message.
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::NMIsExpired, _offerId, context.Progress.OffersState)};
}

void FinishExpiredNMCommand::Execute(const CommandContext& context) const {
    context.Progress.OffersState.GetActiveOffer<NMStateData>(_offerId)->Finish(
        OfferFinishReason::Expired, context.Progress.SessionsState.InGameTime);
}

}  // namespace Kavro
