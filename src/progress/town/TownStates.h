// How far the towns have been restored: the buildings, their quests and the town that the player is in.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Enum.h"

namespace Kavro {

class JsonFields;
struct LevelInfo;

/// Enchanted is the one building being restored; Disenchanted ones are restored and hold a level.
KAVRO_ENUM(BuildingsEnchantState, Unavailable, Enchanted, Disenchanted)
KAVRO_ENUM(QuestCompleteState, Unavailable, Active, Complete)
KAVRO_ENUM(QuestStateChangeReason, UserAction, Cheat, LegacySync, GameLoading, AirToVelqorMigration)

class BuildingState {
public:
    explicit BuildingState(std::string id = {}) : Id(std::move(id)) {}

    /// Null when the building holds none. A running level shares this object and counts its attempts on it.
    const std::shared_ptr<LevelInfo>& Match3LevelInfo() const { return _match3LevelInfo; }
    /// Announces a different level, unless it comes from a loop.
    void SetMatch3LevelInfo(std::shared_ptr<LevelInfo> levelInfo);
    void SetMatch3LevelInfoSilently(std::shared_ptr<LevelInfo> levelInfo) { _match3LevelInfo = std::move(levelInfo); }

    void Describe(JsonFields& fields);

    std::string Id;
    BuildingsEnchantState State = BuildingsEnchantState::Unavailable;
    bool IntroCutsceneSeen = false;
    /// One more than the levels won in this building.
    int LevelNumber = 1;

private:
    std::shared_ptr<LevelInfo> _match3LevelInfo;
};

struct BuildingsState {
    BuildingState* FindBuildingState(std::string_view id);
    const BuildingState* FindBuildingState(std::string_view id) const;
    std::vector<const BuildingState*> FindBuildingState(
        const std::function<bool(const BuildingState&)>& predicate) const;

    BuildingsEnchantState GetEnchantState(std::string_view id) const;
    /// `townId` is empty for the main town.
    void SetEnchantState(std::string_view buildingId, std::string_view townId, BuildingsEnchantState newState);

    /// The building's level, or null. A building without a state gives a stand-in with the level id -1.
    std::shared_ptr<LevelInfo> GetMatch3Level(std::string_view id) const;

    void Describe(JsonFields& fields);

    /// A deque, so that a state stays where it is while others are added.
    std::deque<BuildingState> States;
};

struct QuestState {
    std::string Id;
    QuestCompleteState CompleteState = QuestCompleteState::Unavailable;
    std::int64_t ActivatedTime = 0;

    void Describe(JsonFields& fields);
};

struct QuestsState {
    const QuestState* FindQuestState(std::string_view id) const;
    std::vector<const QuestState*> SelectQuests(const std::function<bool(const QuestState&)>& predicate) const;

    QuestCompleteState GetState(std::string_view id) const;
    void SetCompleteState(std::string_view id, QuestCompleteState completeState, QuestStateChangeReason reason);

    int GetCompletedQuestsCount() const;
    int GetCompletedHouseQuestsCount(std::span<const std::string> houseQuests) const;

    void Describe(JsonFields& fields);

    std::deque<QuestState> States;
};

struct TownsState {
    void Describe(JsonFields& fields);

    /// Absent in the main town.
    std::optional<std::string> ActiveTown;
    std::vector<std::string> Seen;
};

}  // namespace Kavro
