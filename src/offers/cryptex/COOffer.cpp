/*
 * Reads and checks the cryptex configuration, and changes the saved state of a running offer
 * through commands that pair preconditions with an Execute step. An offer is spawned, joined, may
 * have collection items drawn for its stages, then counts won levels and pays the stage each win
 * reaches, until it is completed or expires. The commands share one COStateData, looked up again
 * by offer id on each use, and several Execute steps dereference it on the strength of their
 * preconditions. LevelProgress decides which stage is paid and whether completion or expiry may
 * close the offer; both endings can queue a scene for the town.
 */
#include "offers/cryptex/COOffer.h"

#include <algorithm>
#include <stdexcept>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "gamedata/TextCells.h"
#include "match3/engine/level/BaseM3Context.h"
#include "offers/OfferLevelChecks.h"
#include "offers/OfferWelcomeScenes.h"
#include "offers/cryptex/COManager.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/checks/TownChecks.h"
#include "progress/items/RewardHelper.h"
#include "town/collections/CollectionsManager.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

namespace {

// Nothing below refers to this object: its constructor, run at static initialisation, ties the
// name to COStateData as a kind of OfferStateBase.
const JsonSubclass<COStateData, OfferStateBase> coStateType("COStateData");

// The result can be null, so the checks below test it before reading; the Execute steps that
// dereference it directly rely on CheckOfferIsActive among their preconditions.
std::shared_ptr<COStateData> ActiveCO(const PlayerProgress& progress, std::string_view offerId) {
    return progress.OffersState.GetActiveOffer<COStateData>(offerId);
}

}  // namespace

void COStage::Describe(JsonFields& fields) {
    fields.Add("_level", _level);
    fields.Add("_rewards", _rewards, JsonForm::Array);
    fields.Add("_collectionRewards", _collectionRewards);
    fields.Add("_seasonalCollectionRewards", _seasonalCollectionRewards);
    fields.Add("_backupRewardForPuzzlePiece", _backupRewardForPuzzlePiece);
}

// The cells are parsed once and the list is kept in a mutable member, so a later change to
// _rewards would not show here. The returned reference points into the stage and lives only as
// long as it does.
const std::vector<Reward>& COStage::Rewards() const {
    if (!_parsedRewards) _parsedRewards = GameDataDeserializeHelper::DeserializeToListReward(_rewards);
    return *_parsedRewards;
}

// Two optionals are nested: the outer one tells whether the cell was looked at, the inner one
// whether it held a reward.
const std::optional<Reward>& COStage::PuzzleBackupReward() const {
    if (!_parsedBackup) {
        // Engages the outer optional with an empty inner one, so a stage without a backup cell is
        // remembered as having none and is not examined again.
        _parsedBackup.emplace();
        if (!_backupRewardForPuzzlePiece.empty()) *_parsedBackup = Reward::FromCell(_backupRewardForPuzzlePiece);
    }
    return *_parsedBackup;
}

void COConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("_rewards", _rewards);
    fields.Add("_requirements", _requirements, JsonForm::Array);
    fields.Add("_collectionActiveItem", _collectionActiveItem, JsonForm::Number);
}

// Returns the first problem found, or an empty string when all stages pass. Stage numbers in the
// messages count from 0.
std::string COConfig::Problem(const GameData& gameData) const {
    if (!_rewards || _rewards->empty()) return "the cryptex has no stages";
    for (std::size_t i = 0; i < _rewards->size(); ++i) {
        try {
            (*_rewards)[i].Rewards();
            (*_rewards)[i].PuzzleBackupReward();
        } catch (const std::exception& e) {
            // Parsing reports a bad cell by throwing; it is turned into a message here so that the
            // caller gets text naming the stage instead of an exception.
            return fmt::format("stage {} of the cryptex has a reward that does not read: {}", i, e.what());
        }
        // A stage's rewards are handed out as they stand.
        const COStage& stage = (*_rewards)[i];
        // A copy, because the backup cell is appended for the check and must not become one of the
        // stage's own rewards.
        std::vector<std::string> cells = stage._rewards;
        if (!stage._backupRewardForPuzzlePiece.empty()) cells.push_back(stage._backupRewardForPuzzlePiece);
        std::string problem = RewardCellsProblem(gameData, cells);
        // The counts are looked at only when the cells are fine, otherwise their result would
        // overwrite the first message.
        if (problem.empty())
            problem = CountsProblem(gameData, {{"_collectionRewards", stage._collectionRewards},
                                               {"_seasonalCollectionRewards", stage._seasonalCollectionRewards}});
        if (!problem.empty()) return fmt::format("stage {} of the cryptex: {}", i, problem);
    }
    return {};
}

std::vector<RequirementBase> COConfig::Requirements() const {
    return GameDataDeserializeHelper::DeserializeToListRequirements(_requirements);
}

// The comparison is strict, so a stage already reached is left out. With stages at levels 2, 6 and
// 12, a level of 2 gives indices 1 and 2, and a level of 12 gives an empty list. The result holds
// indices, not levels, and does not need the stages to be sorted.
std::vector<int> COConfig::NextStages(int level) const {
    std::vector<int> stages;
    for (int i = 0; i < Stages(); ++i) {
        if (GetStage(i).Level() > level) stages.push_back(i);
    }
    return stages;
}

int COConfig::TotalLevels() const {
    // std::ranges::max must not be given an empty range, so a missing list and an empty one both
    // end here with 0.
    if (!_rewards || _rewards->empty()) return 0;
    return std::ranges::max(*_rewards, {}, &COStage::Level).Level();
}

void COCollectionStateData::Describe(JsonFields& fields) {
    fields.Add("Rewards", Rewards, JsonForm::Array);
}

// CollectionStates stays optional so that "not drawn yet" differs from "drawn, but nothing came
// out"; the generation check depends on that difference.
void COStateData::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("WelcomeRepeatSceneSeen", WelcomeRepeatSceneSeen);
    fields.Add("LevelProgress", LevelProgress);
    fields.Add("CollectionStates", CollectionStates);
}

namespace RequirementChecks {

// One stage without reward cells is enough to fail the check. Collection counts do not make up for
// them.
RequirementCheckResult CheckCOHasRewards(const GameData& /*gameData*/, const PlayerProgress& /*progress*/,
                                         const COConfig& config) {
    for (int i = 0; i < config.Stages(); ++i) {
        if (config.GetStage(i)._rewards.empty()) return RequirementCheckResult::CODoesNotHaveRewards;
    }
    return RequirementCheckResult::Ok;
}

// Reaching the highest stage's level counts as completed: with a top level of 12, progress 12
// passes and 11 does not.
RequirementCheckResult CheckCOIsCompleted(const PlayerProgress& progress, const std::string& offerId,
                                          const COConfig& config) {
    const auto state = ActiveCO(progress, offerId);
    return state && state->LevelProgress >= config.TotalLevels() ? RequirementCheckResult::Ok
                                                                 : RequirementCheckResult::OfferIsNotCompleted;
}

// Not the plain negation of the completed check: without an active state both fail. With a state
// exactly one of them passes, so completion and expiry cannot both be allowed for the same
// progress.
RequirementCheckResult CheckCOIsNotCompleted(const PlayerProgress& progress, const std::string& offerId,
                                             const COConfig& config) {
    const auto state = ActiveCO(progress, offerId);
    return state && state->LevelProgress < config.TotalLevels() ? RequirementCheckResult::Ok
                                                                : RequirementCheckResult::COIsCompleted;
}

// Looks at whether the list exists, not at what it holds, so a draw that gave no items still
// counts as generated.
RequirementCheckResult CheckCOCollectionRewardsAreNotGenerated(const PlayerProgress& progress,
                                                               const std::string& offerId) {
    const auto state = ActiveCO(progress, offerId);
    return state && !state->CollectionStates ? RequirementCheckResult::Ok : RequirementCheckResult::AlreadyGenerated;
}

// This flag belongs to the player's whole offers state and is shared by all cryptexes, while the
// repeat scene's flag is kept in each offer's own state.
RequirementCheckResult COWelcomeSceneIsNotSeen(const PlayerProgress& progress) {
    return WelcomeScene::IsNotSeen(progress.OffersState.COTutorialSceneSeen);
}

RequirementCheckResult COWelcomeSceneIsSeen(const PlayerProgress& progress) {
    return WelcomeScene::IsSeen(progress.OffersState.COTutorialSceneSeen);
}

RequirementCheckResult COWelcomeRepeatSceneIsNotSeen(const PlayerProgress& progress, const std::string& offerId) {
    return WelcomeScene::RepeatIsNotSeen(ActiveCO(progress, offerId));
}

}  // namespace RequirementChecks

// Goes by the stage's position in the list, not by its configured level; every index other than 0
// and 1 takes the last reason.
ItemChangeReason COStageReason(const std::string& offerId, int stageIndex) {
    switch (stageIndex) {
        case 0: return {ItemChangeReasonType::CO2, offerId, "2"};
        case 1: return {ItemChangeReasonType::CO6, offerId, "6"};
        default: return {ItemChangeReasonType::CO12, offerId, "12"};
    }
}

std::vector<Reward> GetCORewards(const COConfig& config, const COStateData& state, int stage, const GameData& gameData,
                                 const PlayerProgress& progress) {
    const COStage& data = config.GetStage(stage);
    std::vector<Reward> rewards = data.Rewards();
    // Drawn items exist only after the generation command has run, and the saved list may be
    // shorter than the configured one, so both are tested before indexing.
    if (state.CollectionStates && stage < static_cast<int>(state.CollectionStates->size())) {
        const auto& drawn = (*state.CollectionStates)[static_cast<std::size_t>(stage)].Rewards;
        rewards.insert(rewards.end(), drawn.begin(), drawn.end());
    }
    // Replacement comes after the drawn items are appended, so they pass through it together with
    // the fixed rewards and share the stage's backup reward.
    return RewardHelper::ReplaceWithBackupRewards(rewards, gameData, progress, data.PuzzleBackupReward());
}

Preconditions SpawnCOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::CheckHasActiveOfferOfType<COStateData>, context.Progress),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till()),
            Require(RC::CheckRequirements, context.Progress, _config->Requirements(),
                    RequirementParameters{{"offerId", _entry.Id()}}),
            Require(RC::CheckCOHasRewards, context.GameData, context.Progress, *_config)};
}

// The new state begins not started, with no won levels and no drawn items; joining starts it
// later.
void SpawnCOCommand::Execute(const CommandContext& context) const {
    context.Progress.OffersState.AddOffer(std::make_shared<COStateData>(_entry.Id(), _entry), true);
}

Preconditions JoinCOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsNotStarted, context.Progress, _offerId)};
}

void JoinCOCommand::Execute(const CommandContext& context) const {
    ActiveOffer(context).Start();
}

// The last requirement makes the draw happen once per offer, since Execute fills the very list
// that it tests.
Preconditions COGenerateCollectionRewardsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CollectionsAreUnlocked, context.GameData, context.Progress),
            Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _offerId),
            Require(RC::CheckCOCollectionRewardsAreNotGenerated, context.Progress, _offerId)};
}

void COGenerateCollectionRewardsCommand::Execute(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;
    COStateData& state = *ActiveCO(progress, _offerId);
    const auto* collections = managers.TryGet<CollectionsManager>();
    // Without a collections manager the seasonal list is empty, and the ordinary draw goes on
    // regardless.
    const std::vector<std::string> seasonal =
        collections ? collections->SeasonalCollections() : std::vector<std::string>{};

    // Engaging the optional before the loop marks the draw as done even if no stage yields an
    // item.
    auto& states = state.CollectionStates.emplace();
    for (int i = 0; i < _config->Stages(); ++i) {
        const COStage& stage = _config->GetStage(i);
        COCollectionStateData drawn;
        // An active item of item_house turns off the ordinary draw only; the seasonal draw below
        // does not look at it.
        if (stage.CollectionRewards() != 0 && _config->CollectionActiveItem() != CollectionItemType::item_house) {
            if (auto reward = CollectionHelper::GenerateOfferCollectionReward(
                    gameData, progress, stage.CollectionRewards(), _config->CollectionActiveItem()))
                drawn.Rewards.push_back(*reward);
        }
        if (stage.SeasonalCollectionRewards() != 0) {
            if (auto reward = CollectionHelper::GenerateOfferSeasonalCollectionReward(
                    seasonal, gameData, progress, stage.SeasonalCollectionRewards()))
                drawn.Rewards.push_back(*reward);
        }
        // Pushed for each stage, even when nothing was drawn, because GetCORewards finds a stage's
        // items by the same index.
        states.push_back(std::move(drawn));
    }
}

// The match context is held by reference and must outlive the command. The offer id is settled
// here, from the first active cryptex, and is not looked up again when the command runs.
ApplyCORewardCommand::ApplyCORewardCommand(GameSession& session, const Match3::BaseM3Context& context,
                                           std::shared_ptr<COConfig> config)
    : _session(session), _context(context), _config(std::move(config)) {
    const auto states = session.PlayerProgress().OffersState.GetActiveOffers<COStateData>();
    if (!states.empty()) _offerId = states.front()->Id;
}

Preconditions ApplyCORewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _offerId),
            Require(RC::CheckOfferActiveInMatch3Context, _context, OfferType::CO)};
}

// Without a configuration the win is still counted, but nothing is paid.
void ApplyCORewardCommand::Execute(const CommandContext& context) const {
    COStateData& state = *ActiveCO(context.Progress, _offerId);
    if (_config) {
        const COConfig& config = *_config;
        for (int i = 0; i < config.Stages(); ++i) {
            // The win being applied is not counted yet, hence the + 1. With progress 5, a stage at
            // level 6 is paid and progress then becomes 6; with progress 3 and stages at 2, 6 and
            // 12, nothing matches and only the count moves.
            if (config.GetStage(i).Level() != state.LevelProgress + 1) continue;
            const std::vector<Reward> rewards = GetCORewards(config, state, i, context.GameData, context.Progress);
            RewardHelper::ApplyRewards(context.Progress, context.GameData, rewards, COStageReason(_offerId, i));
            // At most one stage is paid per win; if two had the same level, the first in the list
            // would be taken.
            break;
        }
    }
    // Counted after paying, since the comparison above needs the old value.
    ++state.LevelProgress;
}

Preconditions CompleteCOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _offerId),
            Require(RC::CheckCOIsCompleted, context.Progress, _offerId, *_config)};
}

// The state is fetched while the offer is still active, and the shared pointer then keeps it alive
// for the win scene that is queued after the finish.
void CompleteCOCommand::Execute(const CommandContext& context) const {
    const auto state = ActiveCO(context.Progress, _offerId);
    FinishActive(context, OfferFinishReason::Applied);
    QueueInTown<COWinPopupAction>(_session, state);
}

// A cryptex whose last level was reached is refused here even when its time is up;
// CompleteCOCommand is the one that closes it.
Preconditions FinishExpiredCOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::OfferIsExpired, context.Progress, _offerId),
            Require(RC::CheckCOIsNotCompleted, context.Progress, _offerId, *_config)};
}

void FinishExpiredCOCommand::Execute(const CommandContext& context) const {
    const auto state = ActiveCO(context.Progress, _offerId);
    // The started flag and the expiry are read before FinishActive, so the choice of scene rests
    // on the offer as it was while running.
    const bool started = state->IsStarted();
    const std::int64_t expiry = state->GetExpireTime();
    // The offer is always finished as expired; _reason only helps to decide whether the lose scene
    // follows.
    FinishActive(context, OfferFinishReason::Expired);
    // A player who never joined sees no lose scene, nor does one who returns too late. The window
    // is 43200 seconds, or 12 hours, with its end included: an expiry at 100000 allows the scene
    // up to 143200.
    if (started && _reason == OfferFinishReason::Expired &&
        TimeHelper::NowTotalSeconds() <= expiry + LoseSceneWindowSec)
        QueueInTown<COLosePopupAction>(_session, state);
}

Preconditions COWelcomeSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::COWelcomeSceneIsNotSeen, context.Progress)};
}

void COWelcomeSceneSeenCommand::Execute(const CommandContext& context) const {
    WelcomeScene::MarkSeen(context.Progress.OffersState.COTutorialSceneSeen, *ActiveCO(context.Progress, _offerId));
}

// The repeat scene can be marked only after the first welcome scene was seen, and once for each
// offer.
Preconditions COWelcomeRepeatSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::COWelcomeSceneIsSeen, context.Progress),
            Require(RC::COWelcomeRepeatSceneIsNotSeen, context.Progress, _offerId)};
}

void COWelcomeRepeatSceneSeenCommand::Execute(const CommandContext& context) const {
    ActiveCO(context.Progress, _offerId)->WelcomeRepeatSceneSeen = true;
}

Preconditions COCheatSetLevelCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::CheckOfferIsActive, context.Progress, _offerId)};
}

// Sets the count alone, paying nothing for stages that are jumped over. After setting 5, the next
// win pays a stage at level 6, while one at level 2 stays unpaid.
void COCheatSetLevelCommand::Execute(const CommandContext& context) const {
    ActiveCO(context.Progress, _offerId)->LevelProgress = _level;
}

}  // namespace Kavro
