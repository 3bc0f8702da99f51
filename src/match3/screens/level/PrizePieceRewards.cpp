/*
 * Works out how likely the prize piece is to drop, draws what it pays, and rewrites the level's
 * own rewards where they repeat it. The two reward methods are tied by the manager's
 * AdditionalReward, which one writes and the other compares with. Each starts its own generator
 * from the level's seed, so the same seed and the same inputs give the same draws from it.
 */
#include "match3/screens/level/PrizePieceRewards.h"

#include <algorithm>

#include "core/random/RandomUtils.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Parsing.h"
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/prize/PrizePieceManager.h"
#include "progress/PlayerProgress.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/items/RewardHelper.h"
#include "progress/town/BuildingsHelper.h"

namespace Kavro::Match3 {

namespace {

constexpr int BackupLivesSeconds = 1800;

int IntSetting(const GameData& gameData, GameSettingId id) {
    return CommonUtils::GetInt(gameData.Templates().GetGameSetting(id));
}

float FloatSetting(const GameData& gameData, GameSettingId id) {
    return CommonUtils::GetFloat(gameData.Templates().GetGameSetting(id));
}

}  // namespace

float PrizePieceHelper::CalculateDropChance(const GameData& gameData, const PlayerProgress& progress) {
    const PrizePieceState& state = progress.PrizePieceState;
    // The first drop is certain. Returning here also keeps LastDropTime out of the sum for a
    // player who has none.
    if (state.NeverDropped()) return 1;

    // The device's clock may have been set back.
    const auto elapsed = static_cast<float>(TimeHelper::NowTotalSeconds() - state.LastDropTime);
    const float period = FloatSetting(gameData, GameSettingId::PrizePiecePeriod);
    // Kept between 0 and 1: a full period or more counts as 1, and a negative elapsed time as 0.
    // With a period of 3600, 1800 seconds give 0.5.
    const float ripeness = elapsed >= period ? 1 : std::max(elapsed / period, 0.0f);

    const int threshold = IntSetting(gameData, GameSettingId::PrizePieceAttemptThreshold);
    // A threshold below 1 turns the final chance off. With a threshold of 5, the fifth attempt
    // switches to it while the fourth still uses the start chance.
    const bool isOverdue = threshold >= 1 && state.Attempts >= threshold;
    // Half a period leaves a quarter of the chance: 0.5 * 0.5 * 0.4 = 0.1. From a full period on,
    // the setting applies unchanged.
    return ripeness * ripeness *
           FloatSetting(gameData,
                        isOverdue ? GameSettingId::PrizePieceFinalChance : GameSettingId::PrizePieceStartChance);
}

std::vector<Reward> PrizePieceHelper::GenerateRewards(const GameData& gameData, PlayerProgress& progress,
                                                      PrizePieceManager& prizePiece, const std::string& buildingId,
                                                      std::span<const Reward> winRewards) {
    // One generator serves the draws below in turn, so adding, removing or moving a draw changes
    // the later ones for the same seed.
    HashRandom random(Core().Context->Seed);

    std::vector<Reward> rewards =
        RandomUtils::GetRandomWithWeight(random, gameData.Templates().GetPrizePieceRandomRewardsWithProbabilities());
    const auto add = [&rewards](const std::optional<Reward>& reward) {
        if (reward) rewards.push_back(*reward);
    };

    // A puzzle piece is asked for, with half an hour of infinite lives (1800 seconds) handed over
    // as its backup.
    add(RewardHelper::ReplaceWithBackupReward({RewardType::PuzzlePiece, "0", 1}, gameData, progress,
                                              Reward(RewardType::InfiniteLives, "0", BackupLivesSeconds)));

    std::vector<std::string> winMaterials;
    for (const Reward& reward : winRewards) {
        if (reward.Type == RewardType::Item) winMaterials.push_back(reward.Id);
    }
    // Cleared first because there may be no material this time. An old one left here would be paid
    // again below and would make ReplaceWinRewards swap the wrong item.
    prizePiece.AdditionalReward.reset();
    if (const auto material = BuildingsHelper::GetPrizePieceMaterial(gameData, progress, buildingId, winMaterials)) {
        // Whatever the range yields, the amount never exceeds 2.
        prizePiece.AdditionalReward = Reward(RewardType::Item, *material, std::min(random.NextRange(1, 3), 2));
    }
    add(prizePiece.AdditionalReward);

    if (CollectionHelper::IsUnlocked(gameData, progress)) {
        add(CollectionHelper::GenerateOfferCollectionReward(gameData, progress, 1, CollectionItemType::item_active_1));
    }
    return rewards;
}

std::vector<Reward> PrizePieceHelper::ReplaceWinRewards(const GameData& gameData, const PrizePieceManager& prizePiece,
                                                        const std::string& buildingId,
                                                        std::span<const Reward> winRewards) {
    std::vector<Reward> rewards(winRewards.begin(), winRewards.end());
    const BuildingTemplate* building = gameData.Templates().GetBuildingTemplate(buildingId);
    // Without a prize material, a known building or materials to choose from, the level's rewards
    // come back unchanged. The last test also keeps the draw below from working on an empty list.
    if (!prizePiece.AdditionalReward || !building || building->GeneratesMaterials.empty()) return rewards;

    HashRandom random(Core().Context->Seed);
    for (Reward& reward : rewards) {
        // Only the id changes, while the amount stays: if the prize holds material A and the level
        // pays 3 of A, the player gets 3 of the drawn material. Each matching reward has its own
        // draw.
        if (reward.Type != RewardType::Item || reward.Id != prizePiece.AdditionalReward->Id) continue;
        reward.Id = RandomUtils::GetRandomElementFromList(random, building->GeneratesMaterials);
    }
    return rewards;
}

}  // namespace Kavro::Match3
