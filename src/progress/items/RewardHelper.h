// The one way by which a reward reaches the player's progress. A payment is an Item reward with a negative count.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/UILocalizedTextData.h"
#include "gamedata/Reward.h"
#include "progress/items/ItemChangeReason.h"

namespace Kavro {

class GameData;
class PlayerProgress;

/// What the interface shows for one reward.
struct RewardDescriptionStruct {
    /// A text key.
    std::string Name;
    std::string Icon;
    std::string IconBig;
    /// Absent for a reward that has no amount.
    std::optional<UILocalizedTextData> Count;
    /// Whether Count is a duration.
    bool IsInfinite = false;
};

namespace RewardHelper {

enum class RewardDescriptionType { COMMON, SHORT };

/// Applies the list as one batch, with the bus events around it. A reward of a type that cannot be given is logged
/// and skipped.
void ApplyRewards(PlayerProgress& progress, const GameData& gameData, std::span<const Reward> rewards,
                  const ItemChangeReason& reason);
/// Without the events of a batch.
void ApplyReward(PlayerProgress& progress, const GameData& gameData, const Reward& reward,
                 const ItemChangeReason& reason);

/// The rewards that take `price` from the player.
std::vector<Reward> AsPayment(std::span<const Price> price);

/// Both lists in one, with the counts of equal items added up.
std::vector<Reward> SumRewards(std::span<const Reward> a, std::span<const Reward> b);

/// The reward as far as the player can use it now: puzzle pieces are capped or replaced by the backup, and an unlock
/// that would do nothing is dropped.
std::optional<Reward> ReplaceWithBackupReward(const Reward& reward, const GameData& gameData,
                                              const PlayerProgress& progress,
                                              const std::optional<Reward>& puzzleBackupReward = {});
std::vector<Reward> ReplaceWithBackupRewards(std::span<const Reward> rewards, const GameData& gameData,
                                             const PlayerProgress& progress,
                                             const std::optional<Reward>& puzzleBackupReward = {});

/// Empty for a type that cannot be given. Throws for an item that the design data lacks.
RewardDescriptionStruct GetRewardDescription(const GameData& gameData, const Reward& reward,
                                             RewardDescriptionType descriptionType = RewardDescriptionType::COMMON);
/// The amount, such as "x5"; a duration gets no prefix.
UILocalizedTextData GetRewardLocalizedTextData(const GameData& gameData, const Reward& reward,
                                               std::string_view finitePrefix,
                                               RewardDescriptionType descriptionType = RewardDescriptionType::COMMON);

bool IsMate(const Reward& reward);

}  // namespace RewardHelper

}  // namespace Kavro
