// The battle pass's offer manager: it spawns each season of the manifest whose time and requirements allow, walks it
// through its first opening, its sales, its daily and weekly tasks, its results period and its finish, and the
// commands at the ends of a season's life.
#pragma once

#include "battlepass/BPModel.h"
#include "offers/BaseOfferManager.h"
#include "offers/BaseOfferRepository.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

using BPRepository = BaseOfferRepository<BPConfig>;

class BPManager : public BaseOfferManager<BPRepository, BPConfig, BPModel, BPStateData> {
public:
    explicit BPManager(GameSession& gameSession);

    void Dispose() override;
    /// The weekly and then the daily update of every active season, once a second in every game state.
    void OnUpdate() { UpdateOfferTasks(); }
    void UpdateOfferTasks();

protected:
    void UpdateOffers() override;
    void OnOfferStarted(const std::string& id) override;
    void OnOfferFinished(const std::string& id) override;
    /// The season's texts, with its id in the place of the keys' "<BFID>".
    void OnModelAdded(const std::string& id) override;

private:
    void TrySpawnBPOffers();
    void TryFinishExpiredOffers();
    void TryAutoStartOffers();
    void UpdateDiscountOffer();

    TimerHandle _updateTimer;
};

class SpawnBPCommand : public BaseCommand {
public:
    SpawnBPCommand(ManifestEntry entry, std::shared_ptr<BPConfig> config)
        : _entry(std::move(entry)), _config(std::move(config)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    ManifestEntry _entry;
    std::shared_ptr<BPConfig> _config;
};

/// Finishes a season that reached its top score or its results period, and gives the rewards left to take.
class CompleteBPCommand : public BaseCommand {
public:
    CompleteBPCommand(std::shared_ptr<BPModel> model, std::vector<Reward> rewards)
        : _model(std::move(model)), _rewards(std::move(rewards)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override;
    std::shared_ptr<BPModel> _model;
    std::vector<Reward> _rewards;
};

/// Finishes a season still active at its expiry, and gives every reward still waiting.
class FinishExpiredBPCommand : public BaseCommand {
public:
    explicit FinishExpiredBPCommand(std::shared_ptr<BPModel> model) : _model(std::move(model)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override;
    std::shared_ptr<BPModel> _model;
};

/// The normal lives settings again, once a season with a gold pass has ended.
void RestoreLivesAfterGoldPass(const CommandContext& context);

/// The purchase flow's row for a season that sold its gold pass.
void SettleBPSale(const CommandContext& context, OfferStateBase& offer, const std::string& productId);

/// What a won level gives the tasks of every running season, in the order of the finish command's steps.
void ApplyLevelWinToPasses(const CommandContext& context, const LevelInfo& levelInfo,
                           const Match3::Match3GameStatistics* statistics, const Match3::MateData* mate);

}  // namespace Kavro
