#include "match3/mechanics/prize/PrizePieceManager.h"

#include <algorithm>

#include "core/random/RandomUtils.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Parsing.h"
#include "gamedata/TemplatesData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hints/HintManager.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/mechanics/common/Elements.h"
#include "match3/mechanics/pets/MatesManager.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/items/RewardHelper.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"

namespace Kavro::Match3 {

namespace {

constexpr IPoint BoardCenter{4, 4};
constexpr int BackupLivesSeconds = 1800;

int IntSetting(const GameData& gameData, GameSettingId id) {
    return CommonUtils::GetInt(gameData.Templates().GetGameSetting(id));
}

float FloatSetting(const GameData& gameData, GameSettingId id) {
    return CommonUtils::GetFloat(gameData.Templates().GetGameSetting(id));
}

// The chips of the move's best match, wherever they stand before it.
std::vector<Chip*> GetMatchedChipsForMove(Move move) {
    const std::vector<MatchInfo> matches = Core().HintManager->GetMatchesAfterMove(move);
    if (matches.empty()) return {};

    std::vector<Chip*> chips;
    for (const IPoint pos : std::ranges::max_element(matches, {}, &MatchInfo::Type)->Points) {
        chips.push_back(Core().Grid->GetChip(pos == move.Pos1 ? move.Pos2 : pos == move.Pos2 ? move.Pos1 : pos));
    }
    return chips;
}

}  // namespace

float PrizePieceHelper::CalculateDropChance(const GameData& gameData, const PlayerProgress& progress) {
    const PrizePieceState& state = progress.PrizePieceState;
    if (state.NeverDropped()) return 1;

    // The device's clock may have been set back.
    const auto elapsed = static_cast<float>(TimeHelper::NowTotalSeconds() - state.LastDropTime);
    const float period = FloatSetting(gameData, GameSettingId::PrizePiecePeriod);
    const float ripeness = elapsed >= period ? 1 : std::max(elapsed / period, 0.0f);

    const int threshold = IntSetting(gameData, GameSettingId::PrizePieceAttemptThreshold);
    const bool isOverdue = threshold >= 1 && state.Attempts >= threshold;
    return ripeness * ripeness *
           FloatSetting(gameData,
                        isOverdue ? GameSettingId::PrizePieceFinalChance : GameSettingId::PrizePieceStartChance);
}

Chip* PrizePieceHelper::FindChipInitial() {
    const Grid& grid = *Core().Grid;
    const IRect& used = grid.Bounds;
    if (used.MinX + used.MaxX != grid.Width - 1 || used.MinY + used.MaxY != grid.Height - 1) return nullptr;

    Chip* chip = grid.GetChip(BoardCenter);
    return chip && chip->CanAddPrizePiece(PrizePieceFlow::EasyStrict) ? chip : nullptr;
}

Chip* PrizePieceHelper::FindChipEasy() {
    const auto canMatchFreely = [](const Chip* chip) { return chip->CanAddPrizePiece(PrizePieceFlow::Easy); };

    std::vector<Chip*> candidates;
    for (const Move move : Core().HintManager->GetAllPossibleMoves(false)) {
        const std::vector<Chip*> chips = GetMatchedChipsForMove(move);
        if (std::ranges::all_of(chips, canMatchFreely)) candidates.insert(candidates.end(), chips.begin(), chips.end());
    }
    std::erase_if(candidates, [](const Chip* chip) { return !chip->CanAddPrizePiece(PrizePieceFlow::EasyStrict); });

    const auto nearest = std::ranges::min_element(
        candidates, {}, [](const Chip* chip) { return IPoint::Distance(chip->Pos, BoardCenter); });
    return nearest != candidates.end() ? *nearest : nullptr;
}

Chip* PrizePieceHelper::FindChipHard() {
    const auto chips =
        Core().Grid->GetChipsByFunc([](const Chip& chip) { return chip.CanAddPrizePiece(PrizePieceFlow::Hard); });
    HashRandom random(Core().Context->Seed);
    return chips.empty() ? nullptr : RandomUtils::GetRandomElementFromList(random, chips);
}

PrizePieceManager::PrizePieceManager(GameSession& session) : _gameSession(session) {
    const int completed = Match3LevelsHelper::GetCompletedSagaLevelCount(session.PlayerProgress());
    _isEasyLevelCompleted = completed >= IntSetting(session.GameData, GameSettingId::PrizePieceStartLevelEasy);
    _isHardLevelCompleted = completed >= IntSetting(session.GameData, GameSettingId::PrizePieceStartLevelHard);
}

void PrizePieceManager::OnLevelLoaded() {
    if (IsFeatureAllowed() && IsLevelStructureAllowed() && !Core().MatesManager->AnyExists())
        _targetChip = GeneratePrizeChip();
}

bool PrizePieceManager::IsFeatureAllowed() const {
    return CommonUtils::GetBool(_gameSession.GameData.Templates().GetGameSetting(GameSettingId::IsPrizePieceEnabled)) &&
           _isEasyLevelCompleted && Match3LevelsHelper::IsSagaGroup(Core().Context->LevelInfo.LevelGroup);
}

// A pet would take the panel's place, and a web could swallow the chip.
bool PrizePieceManager::IsLevelStructureAllowed() const {
    const ILevelStructure& level = Core().LevelStructure;
    return !level.GetChargingCatData() && level.GetSimpleSpiderWebCount() == 0 && level.GetMetalSpiderWebCount() == 0 &&
           level.GetSpiderCount() == 0;
}

Chip* PrizePieceManager::GeneratePrizeChip() const {
    const GameData& gameData = _gameSession.GameData;
    const PlayerProgress& progress = _gameSession.PlayerProgress();
    if (progress.PrizePieceState.NeverDropped()) return PrizePieceHelper::FindChipInitial();

    HashRandom random(Core().Context->Seed);
    if (random.NextDouble() >= PrizePieceHelper::CalculateDropChance(gameData, progress)) return nullptr;

    const bool isHard = _isHardLevelCompleted &&
                        random.NextDouble() < FloatSetting(gameData, GameSettingId::PrizePieceConvertBlockerChance);
    return isHard ? PrizePieceHelper::FindChipHard() : PrizePieceHelper::FindChipEasy();
}

void PrizePieceManager::OnGameStart() {
    // The forced first move may have replaced the chip since it was chosen.
    if (_targetChip && !_targetChip->TopModel()) _targetChip = nullptr;
    if (_targetChip) Core().Screen->EnqueueShowPrizePiece(_targetChip);
}

bool PrizePieceManager::PrizePieceDropped() const {
    return _targetChip || Core().GameStatistics->PrizePieceCollected;
}

void PrizePieceManager::CollectPrizePiece() {
    if (std::exchange(_targetChip, nullptr)) Core().GameStatistics->PrizePieceCollected = true;
}

std::vector<Reward> PrizePieceManager::GenerateRewards(const std::string& buildingId,
                                                       std::span<const Reward> winRewards) {
    const GameData& gameData = _gameSession.GameData;
    PlayerProgress& progress = _gameSession.PlayerProgress();
    HashRandom random(Core().Context->Seed);

    std::vector<Reward> rewards =
        RandomUtils::GetRandomWithWeight(random, gameData.Templates().GetPrizePieceRandomRewardsWithProbabilities());
    const auto add = [&rewards](const std::optional<Reward>& reward) {
        if (reward) rewards.push_back(*reward);
    };

    add(RewardHelper::ReplaceWithBackupReward({RewardType::PuzzlePiece, "0", 1}, gameData, progress,
                                              Reward(RewardType::InfiniteLives, "0", BackupLivesSeconds)));

    std::vector<std::string> winMaterials;
    for (const Reward& reward : winRewards) {
        if (reward.Type == RewardType::Item) winMaterials.push_back(reward.Id);
    }
    AdditionalReward.reset();
    if (const auto material = BuildingsHelper::GetPrizePieceMaterial(gameData, progress, buildingId, winMaterials)) {
        AdditionalReward = Reward(RewardType::Item, *material, std::min(random.NextRange(1, 3), 2));
    }
    add(AdditionalReward);

    if (CollectionHelper::IsUnlocked(gameData, progress)) {
        add(CollectionHelper::GenerateOfferCollectionReward(gameData, progress, 1, CollectionItemType::item_active_1));
    }
    return rewards;
}

std::vector<Reward> PrizePieceManager::ReplaceWinRewards(const std::string& buildingId,
                                                         std::span<const Reward> winRewards) const {
    std::vector<Reward> rewards(winRewards.begin(), winRewards.end());
    const BuildingTemplate* building = _gameSession.GameData.Templates().GetBuildingTemplate(buildingId);
    if (!AdditionalReward || !building || building->GeneratesMaterials.empty()) return rewards;

    HashRandom random(Core().Context->Seed);
    for (Reward& reward : rewards) {
        if (reward.Type != RewardType::Item || reward.Id != AdditionalReward->Id) continue;
        reward.Id = RandomUtils::GetRandomElementFromList(random, building->GeneratesMaterials);
    }
    return rewards;
}

ActivatePrizePiece_LogicProcess::ActivatePrizePiece_LogicProcess(Chip* targetChip)
    : LogicProcessTimedBase(Timings::PrizePieceFlightShowDuration), _targetChip(targetChip) {}

void ActivatePrizePiece_LogicProcess::DoOnEnter() {
    Pin(*_targetChip);
}

void ActivatePrizePiece_LogicProcess::DoOnExit() {
    Unpin(*_targetChip);
    RequestSettle();
}

CollectPrizePiece_LogicProcess::CollectPrizePiece_LogicProcess(Chip* chip)
    : LogicProcessTimedBase(Timings::PrizePieceFlightTotalDuration), _chip(chip) {}

void CollectPrizePiece_LogicProcess::DoOnEnter() {
    Core().PrizePieceManager->CollectPrizePiece();
}

}  // namespace Kavro::Match3
