// When start boosters and tricks are unlocked, which booster the briefing suggests, and the player's choice of them.
// Their prices and the tricks' item ids are in progress/items/Consumables.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/items/Consumables.h"

namespace Kavro {

class GameData;
class PlayerProgress;
struct ItemTemplate;

namespace BoosterHelper {

// By the player's level, the booster's introduction, having been given one, or the restored buildings.
bool IsBoosterUnlocked(const PlayerProgress& progress, const GameData& gameData, BoosterId id);

bool BoosterTutorialCompleted(const PlayerProgress& progress, BoosterId id);

// Whether the player has been given one.
bool IsBoosterUnlock(const PlayerProgress& progress, BoosterId id);

// Whether an unlocked booster still waits for its introduction.
bool IsBoosterTutorialNeeded(const PlayerProgress& progress, const GameData& gameData);

// After a few losses in a row: a booster of which the player has more than he started with. `isLossUncounted` says that
// the level just lost is not counted yet, as when the briefing opens over it.
std::optional<BoosterId> GetBoosterUseHint(const PlayerProgress& progress, const GameData& gameData,
                                           bool isLossUncounted);

// Half of the time it prefers the best-stocked booster. There must be a candidate.
BoosterId GetRandomBoosterForHint(const PlayerProgress& progress, std::vector<BoosterId> candidates);

std::string GetBoosterItemId(BoosterId id);
bool IsBooster(std::string_view itemId);
bool IsBoosterWithItemId(const GameData& gameData, std::string_view itemId);

// Throws for an item that is no booster.
BoosterId GetBoosterIdByItemId(const GameData& gameData, std::string_view itemId);

const ItemTemplate& GetItemTemplateByBoosterId(const GameData& gameData, BoosterId id);

}  // namespace BoosterHelper

namespace TrickHelper {

// For a level of the main chain.
bool IsSagaTrickUnlocked(const PlayerProgress& progress, const GameData& gameData, int levelId, TrickId id);

bool IsSeTrickUnlocked(const PlayerProgress& progress, TrickId id);
bool IsTrickTutorialCompleted(const PlayerProgress& progress, TrickId id);
bool IsTrick(std::string_view itemId);

}  // namespace TrickHelper

struct BoosterSelectedEvent {
    BoosterId Booster;
};

struct BoosterDeselectedEvent {
    BoosterId Booster;
};

// The boosters chosen for the next level, in the order of choosing. Each change is announced on the bus.
class SelectedBoosters {
public:
    void SelectBooster(BoosterId id);
    void DeselectBooster(BoosterId id);

    bool IsBoosterSelected(BoosterId id) const;
    bool AnyBoosterSelected() const { return !_boosters.empty(); }
    const std::vector<BoosterId>& Boosters() const { return _boosters; }

    std::string ToString() const;

private:
    std::vector<BoosterId> _boosters;
};

}  // namespace Kavro
