/*
 * Turns the position kept in the saved progress into the next level of the design data. A request
 * tries the main chain at NextLevelId first, and only when that id is missing may it draw from the
 * loop, which moves the saved loop counters. The shuffled order is a cache, rebuilt whenever the
 * saved loop number differs from the one it was made for.
 */
#include "progress/levels/LevelsManager.h"

#include <ranges>

#include "core/Constants.h"
#include "core/random/RandomUtils.h"
#include "core/utils/CommonUtils.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "progress/PlayerProgress.h"

namespace Kavro {

std::optional<LevelInfo> LevelsManager::GetNextLevelInfo(bool includingLoop) {
    const Match3LevelsState& state = _playerProgress.Match3Levels;
    const auto& levels = _gameData.Match3Levels().Levels;

    if (const auto found = levels.find(state.NextLevelId); found != levels.end()) {
        return LevelInfo(state.NextLevelId, Constants::SAGA_GROUP_ID, found->second.Version);
    }
    // The empty check comes before the draw, because the draw would start a loop and then throw on
    // its first index.
    if (!includingLoop || ReshuffledLevels().empty()) return std::nullopt;

    // Drawn before SagaLoopsFinished is read below, since the draw itself may begin a new loop and
    // the level must carry that loop's number.
    const int id = GetNextRandomLevelId();
    return LevelInfo(id, state.SagaLoopsFinished, Constants::SAGA_GROUP_ID, levels.at(id).Version, 0);
}

LevelInfo LevelsManager::NextEasyLevelInfo() const {
    const int id = _playerProgress.Match3Levels.NextEasyLevelId;
    return {id, Constants::EASY_GROUP_ID, _gameData.Match3EasyLevels().Levels.at(id).Version};
}

const std::vector<int>& LevelsManager::ReshuffledLevels() {
    const int loop = _playerProgress.Match3Levels.SagaLoopsFinished;
    // An empty _shuffledLoop equals no number, so the first call, and the first after Dispose,
    // builds the order.
    if (_shuffledLoop == loop) return _reshuffledLevels;

    auto ids =
        _gameData.Match3Levels().Levels | std::views::keys | std::views::drop(Constants::SkipFirstLevelsFromLoop);
    _reshuffledLevels.assign(ids.begin(), ids.end());

    // The sum is unsigned, so a large hash or a negative loop number wraps round harmlessly.
    // Neighbouring loops of one player get seeds that differ by one.
    HashRandom random(static_cast<std::uint32_t>(CommonUtils::GetTextHash(_playerProgress.UserID)) +
                      static_cast<std::uint32_t>(loop));
    RandomUtils::Shuffle(_reshuffledLevels, random);
    _shuffledLoop = loop;
    return _reshuffledLevels;
}

int LevelsManager::GetNextRandomLevelId() {
    HandleFinishedLoop();

    Match3LevelsState& state = _playerProgress.Match3Levels;
    // The index may stand one past the end until HandleFinishedLoop has run. In a loop of 3
    // levels, index 3 starts the next loop, returns its first level and leaves the index at 1.
    const int id = ReshuffledLevels().at(state.SagaLoopsLevelIndex);
    ++state.SagaLoopsLevelIndex;
    ++state.SagaLoopsTotalLevelsFinished;
    return id;
}

void LevelsManager::HandleFinishedLoop() {
    Match3LevelsState& state = _playerProgress.Match3Levels;
    // A negative SagaLoopsFinished means that no loop has begun: -1 becomes 0 below, whatever the
    // index was.
    if (state.SagaLoopsFinished >= 0 && state.SagaLoopsLevelIndex < std::ssize(ReshuffledLevels())) return;

    ++state.SagaLoopsFinished;
    state.SagaLoopsLevelIndex = 0;
    state.SagaLoopsLevelsCount = static_cast<int>(_gameData.Match3Levels().Levels.size());
}

void LevelsManager::Dispose() {
    _reshuffledLevels.clear();
    _shuffledLoop.reset();
}

}  // namespace Kavro
