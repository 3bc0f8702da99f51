// The news messages' data and rules: a message's configuration from its bundle, its saved state, when it counts as
// seen and as expired, and the commands that spawn it, see it, reward it and finish it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/Version.h"
#include "gamedata/Requirements.h"
#include "offers/BaseOfferRepository.h"
#include "offers/OfferConfigs.h"
#include "offers/OfferKindCommands.h"
#include "progress/commands/BaseCommand.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

class ManagersHub;
class OffersState;
class PlayerProgress;

KAVRO_ENUM(NewsType, Simple, Reward, Update, Offer, Direct, HardUpdate)

class NMConfig : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;
    /// What the message's kind cannot do without: rewards of known items, a link, a target version, an offer.
    std::string Problem(const GameData& gameData) const override;

    NewsType Type() const { return _type; }
    std::int64_t LifetimeNew() const { return _lifetimeNew; }
    std::int64_t LifetimeOld() const { return _lifetimeOld; }
    const std::string& LinkURL() const { return _linkURL; }
    const std::string& ChinaLinkURL() const { return _chinaLinkURL; }
    const std::string& ReferencedOfferId() const { return _referencedOfferId; }
    bool IsPinned() const { return _isPinned; }
    std::vector<Reward> GetRewards() const;
    std::vector<RequirementBase> Requirements() const;
    std::optional<Version> AppVersionToUpdateTo() const;

    NewsType _type = NewsType::Simple;
    std::int64_t _lifetimeNew = 604800;
    std::int64_t _lifetimeOld = 172800;
    std::vector<std::string> _rewards;
    std::string _linkURL;
    std::string _chinaLinkURL;
    std::string _referencedOfferId;
    bool _isPinned = false;
    std::vector<std::string> _requirements;
    std::string _appVersionToUpdateTo;
};

class NMStateData : public OfferStateBase {
public:
    NMStateData() = default;
    NMStateData(std::string id, NewsType type, std::string referencedOfferId, std::int64_t lifetimeOld,
                std::int64_t lifetimeNew, std::optional<Version> appVersionToUpdateTo, bool lastChance,
                ManifestEntry manifest);

    void Describe(JsonFields& fields) override;

    void SetSeen();
    void SetRewardCollected() { _isRewardCollected = true; }
    void Migrate(NewsType type, std::string referencedOfferId, std::int64_t lifetimeOld, std::int64_t lifetimeNew);

    bool IsSeen() const { return _isSeen; }
    bool IsPostUpdateSeen() const { return _isPostUpdateSeen; }
    bool IsRewardCollected() const { return _isRewardCollected; }
    std::int64_t SeenTimeSec() const { return _seenTimeSec; }
    NewsType Type() const { return _type; }
    const std::string& ReferencedOfferId() const { return _referencedOfferId; }
    std::int64_t LifetimeOld() const { return _lifetimeOld; }
    std::int64_t LifetimeNew() const { return _lifetimeNew; }
    const std::optional<Version>& AppVersionToUpdateTo() const { return _appVersionToUpdateTo; }

private:
    bool _isSeen = false;
    bool _isPostUpdateSeen = false;
    std::int64_t _seenTimeSec = 0;
    bool _isRewardCollected = false;
    NewsType _type = NewsType::Simple;
    std::string _referencedOfferId;
    std::int64_t _lifetimeOld = 0;
    std::int64_t _lifetimeNew = 0;
    std::optional<Version> _appVersionToUpdateTo;
};

using NMRepository = BaseOfferRepository<NMConfig>;

namespace NMOfferHelper {

/// The save migration of messages saved before they had kinds: every active one becomes a plain message without
/// lifetimes.
void MigrateToKinds(const CommandContext& context);

bool IsNMUpdateType(const NMStateData& state);
/// The running client has reached the version the message asks for; a message that names none is never updated to.
bool IsUpdatedToTargetVersion(const NMStateData& state);
bool IsNMInPostUpdateState(const NMStateData& state);
/// After the asked update is installed, only a look after it counts.
bool IsSeen(const NMStateData& state);
bool IsNMExpired(std::string_view nmId, const OffersState& offersState);
/// What an "Offer" message may open: the states of the special events and of the battle pass, told apart by those
/// features, which fill this. Without them a message finds no offer and opens its link.
struct ReferencedOfferKinds {
    std::function<bool(const OfferStateBase&)> IsSpecialEvent;
    std::function<bool(const OfferStateBase&)> IsBattlePass;
};
ReferencedOfferKinds& ReferencedKinds();
/// The offer that a message names: the state of that id as a special event, else as a pass; with `activeOnly`, the
/// first active special event of that id, else the first active pass.
std::shared_ptr<OfferStateBase> FindReferencedOffer(const OffersState& offersState, std::string_view id,
                                                    bool activeOnly);

}  // namespace NMOfferHelper

namespace RequirementChecks {

RequirementCheckResult NMNotSeen(const PlayerProgress& playerProgress, std::string_view offerId);
RequirementCheckResult NMIsExpired(std::string_view nmId, const OffersState& offersState);
RequirementCheckResult NMNotExpired(std::string_view nmId, const OffersState& offersState);
RequirementCheckResult NMExpiredBeforeGameSession(const ManagersHub& managers, std::string_view offerId);
RequirementCheckResult NMHasReward(const ManagersHub& managers, std::string_view offerId);
RequirementCheckResult NMReferencedOfferIsExpired(const ManagersHub& managers, const PlayerProgress& playerProgress,
                                                  std::string_view offerId);

}  // namespace RequirementChecks

class SpawnNMCommand : public SpawnOfferCommand<NMConfig, SpawnLog::Bare> {
public:
    using SpawnOfferCommand::SpawnOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class SetNewsMessageSeenCommand : public BaseCommand {
public:
    explicit SetNewsMessageSeenCommand(std::string offerId) : _offerId(std::move(offerId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" offerId: {}").Tracked("offerId", _offerId); }

    std::string _offerId;
};

class ApplyNMRewardCommand : public BaseCommand {
public:
    ApplyNMRewardCommand(std::string offerId, std::shared_ptr<NMStateData> state, std::shared_ptr<NMConfig> config)
        : _offerId(std::move(offerId)), _state(std::move(state)), _config(std::move(config)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", offerId: {} ").Logged(_offerId); }

    std::string _offerId;
    std::shared_ptr<NMStateData> _state;
    std::shared_ptr<NMConfig> _config;
};

class FinishExpiredNMCommand : public BaseCommand {
public:
    explicit FinishExpiredNMCommand(std::string offerId) : _offerId(std::move(offerId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", offerId: {} ").Logged(_offerId); }

    std::string _offerId;
};

}  // namespace Kavro
