// The player's side of the prize piece: how likely it is to drop, and what a level won with it pays.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "gamedata/Reward.h"

namespace Kavro {
class GameData;
class PlayerProgress;
}  // namespace Kavro

namespace Kavro::Match3 {

class PrizePieceManager;

namespace PrizePieceHelper {

// It grows with the square of the time since the last drop.
float CalculateDropChance(const GameData& gameData, const PlayerProgress& progress);

// For the running level, won with the piece, in this order. The first keeps the building material that it draws in
// the manager's AdditionalReward; the second swaps any of the level's own rewards that the prize repeats.
std::vector<Reward> GenerateRewards(const GameData& gameData, PlayerProgress& progress, PrizePieceManager& prizePiece,
                                    const std::string& buildingId, std::span<const Reward> winRewards);
std::vector<Reward> ReplaceWinRewards(const GameData& gameData, const PrizePieceManager& prizePiece,
                                      const std::string& buildingId, std::span<const Reward> winRewards);

}  // namespace PrizePieceHelper

}  // namespace Kavro::Match3
