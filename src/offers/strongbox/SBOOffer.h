// The strongbox offer's data: the cohorts of its configuration, the box of rubies that a player's wins fill, the rules
// that pick a cohort and count a win, and the commands that spawn, fill, show and expire the box.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/Requirements.h"
#include "offers/BaseOfferRepository.h"
#include "offers/OfferConfigs.h"
#include "offers/OfferKindCommands.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/offers/OfferCommands.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

class GameData;
class ManagersHub;
class PlayerProgress;

class SBOCohortOfferData {
public:
    void Describe(JsonFields& fields);

    const std::string& Uid() const { return _uid; }
    int EasyLevelRubies() const { return _easyLevelRubies; }
    int HardLevelRubies() const { return _hardLevelRubies; }
    int MinRubiesToBuy() const { return _minRubiesToBuy; }
    int MaxRubiesToBuy() const { return _maxRubiesToBuy; }
    const std::string& ProductId() const { return _productId; }
    const std::string& Usd() const { return _usd; }
    /// Parsed on each call.
    std::vector<RequirementBase> GetRequirements() const;

    std::string _uid;
    int _easyLevelRubies = 0;
    int _hardLevelRubies = 0;
    int _minRubiesToBuy = 0;
    int _maxRubiesToBuy = 0;
    std::string _productId;
    std::string _usd;
    int _tier = 0;
    std::vector<std::string> _requirements;
};

class SBOConfig : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;
    /// Every cohort's requirements must read.
    std::string Problem(const GameData& gameData) const override;

    const std::vector<SBOCohortOfferData>& CohortOffers() const { return _cohortOffers; }
    int MaxFullAnimationShowsCount() const { return _maxFullAnimationShowsCount; }
    const SBOCohortOfferData* GetCohort(std::string_view uid) const;

    std::vector<SBOCohortOfferData> _cohortOffers;
    int _maxFullAnimationShowsCount = 0;
};

class SBOStateData : public OfferStateBase {
public:
    SBOStateData() = default;
    SBOStateData(std::string id, bool lastChance, ManifestEntry manifest, std::string cohortId)
        : OfferStateBase(std::move(id), lastChance, std::move(manifest)), CohortId(std::move(cohortId)) {}

    void Describe(JsonFields& fields) override;

    bool WelcomeSeen = false;
    bool MaxRubiesCollectedSeen = false;
    int CollectedCount = 0;
    std::string CohortId;
    int FullAnimationShowsCount = 0;
};

using SBORepository = BaseOfferRepository<SBOConfig>;

/// Rubies went into a box.
struct SBORubiesCollectedEvent {
    std::string OfferId;
    int FromRubies = 0;
    int ToRubies = 0;
    int MaxRubies = 0;
};

namespace SBOHelper {

/// The first cohort, in the configuration's order, whose requirements all hold; none is logged.
const SBOCohortOfferData* SelectCohort(const GameData& gameData, const PlayerProgress& playerProgress,
                                       const SBOConfig& config);
bool IsCohortSuitable(const GameData& gameData, const PlayerProgress& playerProgress, const SBOCohortOfferData& cohort);
/// The cohort of the state in its model's configuration; null without a model or such a cohort.
const SBOCohortOfferData* GetCohort(const ManagersHub& managers, const SBOStateData& sboState);
int GetSBORewardRubiesForWinLevel(const ManagersHub& managers, const SBOStateData& sboState, bool hardLevel);

}  // namespace SBOHelper

namespace RequirementChecks {

RequirementCheckResult CheckSBOEnoughRubiesCollected(const PlayerProgress& progress, const ManagersHub& managers,
                                                     const std::string& sboId);
RequirementCheckResult CheckSBOMaxRubiesCollected(const PlayerProgress& progress, const ManagersHub& managers,
                                                  const std::string& sboId);
RequirementCheckResult CheckSBOMaxRubiesCollectedNotSeen(const PlayerProgress& progress, const std::string& sboId);
RequirementCheckResult CheckSBOWelcomeNotSeen(const PlayerProgress& progress, const std::string& sboId);
RequirementCheckResult SBOCanShowFullAnimation(const PlayerProgress& progress, const ManagersHub& managers,
                                               const std::string& offerId);
RequirementCheckResult CheckCohortValid(const PlayerProgress& progress, const SBOConfig& config,
                                        const std::string& sboId);
RequirementCheckResult AnyCohortIsSuitable(const GameData& gameData, const PlayerProgress& progress,
                                           const SBOConfig& config);
RequirementCheckResult SBOInAppIsValid(const GameData& gameData, const std::string& sboId, const SBOConfig& config,
                                       const PlayerProgress& progress, const ManagersHub& managers);
RequirementCheckResult SBODoesntHaveLastChance(const PlayerProgress& progress, const ManagersHub& managers,
                                               const std::string& offerId);

}  // namespace RequirementChecks

class SpawnSBOCommand : public SpawnOfferCommand<SBOConfig> {
public:
    using SpawnOfferCommand::SpawnOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// A cohort that a newer configuration no longer has is chosen anew.
class ValidateSBOCommand : public ValidateOfferCommand<SBOStateData, SBOConfig> {
public:
    using ValidateOfferCommand::ValidateOfferCommand;
    void Execute(const CommandContext& context) const override;
    static bool IsValid(const SBOStateData& state, const SBOConfig& config);
};

/// A won level's rubies, up to the box's capacity.
class ApplySBORewardCommand : public OfferCommand {
public:
    ApplySBORewardCommand(std::string offerId, bool hardLevel)
        : OfferCommand(std::move(offerId)), _hardLevel(hardLevel) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" offerId: {}").Logged(_offerId); }

    bool _hardLevel;
};

/// The commands on one active strongbox, which check its kind first and then their own conditions. Their log line
/// names the box.
class SBOOfferCommand : public OfferCommand {
public:
    using OfferCommand::OfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const final;

protected:
    virtual Preconditions OwnChecks(const CommandContext& context) const = 0;
    CommandInfo Describe() const override { return CommandInfo(", sboId: {}").Tracked("sboId", _offerId); }
    SBOStateData& State(const CommandContext& context) const;
};

class SBOWelcomeSeenCommand : public SBOOfferCommand {
public:
    using SBOOfferCommand::SBOOfferCommand;
    void Execute(const CommandContext& context) const override { State(context).WelcomeSeen = true; }

private:
    Preconditions OwnChecks(const CommandContext& context) const override;
    CommandInfo Describe() const override { return CommandInfo(", "); }
};

/// The full box is seen once; so is one that only holds enough to be bought, which shares the mark.
class SBOMaxRubiesCollectedSeenCommand : public SBOOfferCommand {
public:
    using SBOOfferCommand::SBOOfferCommand;
    void Execute(const CommandContext& context) const override { State(context).MaxRubiesCollectedSeen = true; }

private:
    Preconditions OwnChecks(const CommandContext& context) const override;
};

class SBOEnoughRubiesCollectedSeenCommand : public SBOOfferCommand {
public:
    using SBOOfferCommand::SBOOfferCommand;
    void Execute(const CommandContext& context) const override { State(context).MaxRubiesCollectedSeen = true; }

private:
    Preconditions OwnChecks(const CommandContext& context) const override;
};

class SBOIncreaseFullAnimationShowsCountCommand : public SBOOfferCommand {
public:
    using SBOOfferCommand::SBOOfferCommand;
    void Execute(const CommandContext& context) const override { ++State(context).FullAnimationShowsCount; }

private:
    Preconditions OwnChecks(const CommandContext& context) const override;
    CommandInfo Describe() const override { return CommandInfo(", offerId: {}").Tracked("offerId", _offerId); }
};

/// Only for a box that holds enough to be bought.
class ActivateSBOLastChanceMode : public ActivateOfferLastChanceMode {
public:
    using ActivateOfferLastChanceMode::ActivateOfferLastChanceMode;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
};

/// A box below its minimum finishes at expiry even with a last chance.
class FinishExpiredSBOCommand : public FinishExpiredOfferCommand {
public:
    using FinishExpiredOfferCommand::FinishExpiredOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
};

}  // namespace Kavro
