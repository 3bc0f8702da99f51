// Hands out levels: the main chain in order, and after its end an endless loop over it, shuffled for each player.
#pragma once

#include <optional>
#include <vector>

#include "core/managers/ManagersHub.h"
#include "gamedata/levels/LevelInfo.h"

namespace Kavro {

class PlayerProgress;

class LevelsManager : public IManager {
public:
    LevelsManager(const GameData& gameData, PlayerProgress& playerProgress)
        : _gameData(gameData), _playerProgress(playerProgress) {}

    /// A level of the chain changes nothing here; a level of the loop uses up its place. Nothing past the chain's end
    /// without the loop, or when the set is too small to have one.
    std::optional<LevelInfo> GetNextLevelInfo(bool includingLoop);
    LevelInfo NextEasyLevelInfo() const;

    /// The current loop's order. It is not saved: the user id and the loop's number always give the same one.
    const std::vector<int>& ReshuffledLevels();
    /// Throws for an empty loop.
    int GetNextRandomLevelId();
    /// Starts the next loop when this one is used up, or none has begun.
    void HandleFinishedLoop();

    void Dispose() override;

private:
    const GameData& _gameData;
    PlayerProgress& _playerProgress;
    std::vector<int> _reshuffledLevels;
    /// The loop that the order was shuffled for. The legacy sync may move the progress to another.
    std::optional<int> _shuffledLoop;
};

}  // namespace Kavro
