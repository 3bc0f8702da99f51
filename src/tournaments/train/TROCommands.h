// Every change of a train race's saved state, and the preconditions that guard them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gamedata/Reward.h"
#include "progress/offers/OfferCommands.h"
#include "tournaments/train/TROConfig.h"

namespace Kavro {

class ManagersHub;

// The race's tickets changed: those of a level, or those of a station's reward.
struct TROTicketsCollectedEvent {
    // The change, not the new total. It is published after Score has been updated, and can be 0
    // when a station's reward carries no tickets.
    int TicketsCollected = 0;
};

namespace RequirementChecks {

// This check and the next are exact opposites over one shared flag: the repeat scene requires the
// welcome to have been seen, the welcome itself requires that it has not.
RequirementCheckResult TROWelcomeSceneIsSeen(const PlayerProgress& progress);
RequirementCheckResult TROWelcomeSceneIsNotSeen(const PlayerProgress& progress);
RequirementCheckResult TROWelcomeRepeatSceneIsNotSeen(const PlayerProgress& progress, const std::string& offerId);
RequirementCheckResult TROFirstStationSceneIsNotSeen(const PlayerProgress& progress, const std::string& offerId);
RequirementCheckResult TROFinalStationSceneIsNotSeen(const PlayerProgress& progress, const std::string& offerId);
RequirementCheckResult CheckTROHasPendingReward(const PlayerProgress& progress, const std::string& offerId);
RequirementCheckResult TROIsInResultsPeriod(const ManagersHub& managers, const std::string& offerId);
RequirementCheckResult CheckTROCollectionRewardsAreNotGenerated(const PlayerProgress& progress,
                                                                const std::string& offerId);
// Looks at the number alone and needs no race; TROAddTicketsCommand pairs it with
// CheckOfferIsActive.
RequirementCheckResult CheckTROTicketsCollected(int ticketsCollected);
RequirementCheckResult TROIsExpired(const PlayerProgress& progress, const std::string& offerId);

}  // namespace RequirementChecks

// Not an OfferCommand, because no offer exists yet: the id comes from the manifest entry, and the
// command creates the race under it.
class SpawnTROCommand : public BaseCommand {
public:
    // The configuration must not be null, as both the preconditions and Execute read it directly.
    SpawnTROCommand(ManifestEntry entry, std::shared_ptr<TROConfig> config)
        : _entry(std::move(entry)), _config(std::move(config)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    ManifestEntry _entry;
    std::shared_ptr<TROConfig> _config;
};

// Pairs a saved race with its configuration; always runs.
class ValidateTROCommand : public BaseCommand {
public:
    // Takes the state object itself, not an offer id, so no lookup among the active offers is
    // involved. Both pointers are dereferenced unchecked and must be set.
    ValidateTROCommand(std::shared_ptr<TROStateData> state, std::shared_ptr<TROConfig> config)
        : _state(std::move(state)), _config(std::move(config)) {}

    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" offerId: {}").Logged(_state->Id); }

    // Shared with whoever passed it in, so Execute's changes are made to that same race and not to
    // a copy.
    std::shared_ptr<TROStateData> _state;
    std::shared_ptr<TROConfig> _config;
};

// Closes a race without paying anything; TROApplyConsolationReward is the one that pays before it
// closes.
class FinishExpiredTROCommand : public OfferCommand {
public:
    using OfferCommand::OfferCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

// Adds the tickets won in a level. Tickets that come with a station's reward do not pass through
// here; TROApplyPendingStationRewardCommand adds those itself.
class TROAddTicketsCommand : public OfferCommand {
public:
    TROAddTicketsCommand(const Match3::Match3GameStatistics* gameStatistics, std::string offerId, int ticketsCollected)
        : OfferCommand(std::move(offerId)), _gameStatistics(gameStatistics), _ticketsCollected(ticketsCollected) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(" offerId: {} ticketsCollected:{}")
            .Tracked("offerId", _offerId)
            .Tracked("ticketsCollected", _ticketsCollected);
    }

    // Not owned and may be null. When set, the statistics must outlive the command, since they are
    // read only in Execute.
    const Match3::Match3GameStatistics* _gameStatistics;
    int _ticketsCollected;
};

// The caller picks the variant and the command pays it as given, without comparing it with the
// configuration of the pending station. A station can be paid only while one is pending.
class TROApplyPendingStationRewardCommand : public OfferCommand {
public:
    TROApplyPendingStationRewardCommand(std::string offerId, StationRewardVariant rewardVariant)
        : OfferCommand(std::move(offerId)), _rewardVariant(std::move(rewardVariant)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    // The variant is written as a fixed word, so the description does not show which rewards were
    // paid.
    CommandInfo Describe() const override {
        return CommandInfo(" offerId: {} rewardVariant:{}")
            .Tracked("offerId", _offerId)
            .Tracked("rewardVariant", std::string("StationRewardVariant"));
    }

    StationRewardVariant _rewardVariant;
};

// Takes rewards already chosen by the caller and ends the race. It is allowed only in the results
// period, which is read from the manager's model.
class TROApplyConsolationReward : public OfferCommand {
public:
    TROApplyConsolationReward(std::string offerId, std::vector<Reward> rewards, bool firstStationReached)
        : OfferCommand(std::move(offerId)), _rewards(std::move(rewards)), _firstStationReached(firstStationReached) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" offerId: {}").Tracked("offerId", _offerId); }

    std::vector<Reward> _rewards;
    // Chooses only the label of the item change, "advanced" or "started"; it has no influence on
    // which rewards are paid.
    bool _firstStationReached;
};

// Runs once per lap: rewards already drawn block it until a new lap clears them.
class TROGenerateCollectionRewardsCommand : public OfferCommand {
public:
    using OfferCommand::OfferCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return {}; }
};

// Stores how many tickets the map has shown to the player, which can lag behind the race's Score.
class TROSetLastTicketsSeenOnMapCommand : public OfferCommand {
public:
    TROSetLastTicketsSeenOnMapCommand(std::string offerId, int ticketsLastSeen)
        : OfferCommand(std::move(offerId)), _ticketsLastSeen(ticketsLastSeen) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(" offerId: {} ticketsLastSeen:{}")
            .Tracked("offerId", _offerId)
            .Tracked("ticketsLastSeen", _ticketsLastSeen);
    }

    int _ticketsLastSeen;
};

// The commands that only set a flag of the race, or of all races, share one shape.
class TROFlagCommand : public OfferCommand {
public:
    using OfferCommand::OfferCommand;

protected:
    // The default description for the flag commands. The two welcome commands below replace it
    // with one that uses Logged in place of Tracked.
    CommandInfo Describe() const override { return CommandInfo(" offerId: {}").Tracked("offerId", _offerId); }
};

// Clears the flag that TROApplyPendingStationRewardCommand raises when a lap is completed; the lap
// itself has already advanced by then.
class TROSetNextIterationPopupSeenCommand : public TROFlagCommand {
public:
    using TROFlagCommand::TROFlagCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

// Its flag belongs to the race, so a new race starts with its own. It has no check against being
// set twice, and repeating it changes nothing.
class TROSetSceneSeenCommand : public TROFlagCommand {
public:
    using TROFlagCommand::TROFlagCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

// For the first welcome of all races; once it has run, only the repeat scene remains possible.
class TROWelcomeSceneSeenCommand : public TROFlagCommand {
public:
    using TROFlagCommand::TROFlagCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" offerId: {}").Logged(_offerId); }
};

// For later races: it needs the first welcome to have been seen, and stops after three repeats in
// total.
class TROWelcomeRepeatSceneSeenCommand : public TROFlagCommand {
public:
    using TROFlagCommand::TROFlagCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" offerId: {}").Logged(_offerId); }
};

// Needs an active race to run, yet the flags it sets are shared by all races and none is written
// to the race itself.
class TROFirstStationSceneSeenCommand : public TROFlagCommand {
public:
    using TROFlagCommand::TROFlagCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

// Independent of the first station's scene: it neither requires that flag nor sets it, but it does
// mark the welcome as seen.
class TROFinalStationSceneSeenCommand : public TROFlagCommand {
public:
    using TROFlagCommand::TROFlagCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
