// What the bus says when the saved state of the town and of the features around it changes.
#pragma once

#include <memory>
#include <string>

#include "progress/town/TownStates.h"

namespace Kavro {

struct BuildingStateChangedEvent {
    std::string BuildingId;
    /// Empty for the main town.
    std::string TownId;
    BuildingsEnchantState OldState{};
    BuildingsEnchantState NewState{};
};

struct QuestStateChangedEvent {
    std::string QuestId;
    QuestCompleteState NewState{};
    QuestStateChangeReason Reason{};
};

/// The building's level has been won; its rewards are not applied yet.
struct BuildingLevelCompletedEvent {
    std::string BuildingId;
    std::shared_ptr<Kavro::LevelInfo> LevelInfo;
};

/// Points the arrow at a building; without one, takes the arrow away.
struct ShowBuildingArrowEvent {
    std::string BuildingId;
};

struct DailyBonusStateChangedEvent {};

struct PuzzlesLockedStateChangedEvent {
    bool IsUnlocked = false;
};

struct ActivePuzzleCompleteEvent {};

struct CollectionUnlockedEvent {
    std::string CollectionId;
};

/// A collection was seen or assembled.
struct CollectionChangedEvent {};

}  // namespace Kavro
