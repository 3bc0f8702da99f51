// The design data's rows for the town and what feeds it: quests, puzzles, collections, daily rewards and mates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/GameEnums.h"
#include "gamedata/Requirements.h"
#include "gamedata/templates/GameDataTemplateBase.h"

namespace Kavro {

KAVRO_ENUM(ReturnVisitType, NONE, SEVEN_DAYS, THIRTY_DAYS)

// Its id is a whole number written as text.
struct BuildingTemplate : GameDataTemplateBase {
    std::string Name;
    std::string Description;
    // Absent for the last building.
    std::optional<std::string> NextBuildingId;
    // In the order in which they are played.
    std::vector<std::string> QuestsToDisenchant;
    // The materials that its levels can award.
    std::vector<std::string> GeneratesMaterials;
    // The background of its level briefing.
    std::string Icon;
    std::string Town;
    // The collection item that its levels can drop; empty for none.
    std::string HouseElement;

    int GetTotalQuests() const { return static_cast<int>(QuestsToDisenchant.size()); }

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
    void ValidateReferences(const TemplatesData& templates) const override;
};

struct QuestTemplate : GameDataTemplateBase {
    std::string Name;
    std::string Description;
    std::vector<Price> RequiredItems;
    std::vector<Reward> Rewards;
    std::string CharacterIcon;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
    void ValidateReferences(const TemplatesData& templates) const override;
};

struct PuzzleTemplate : GameDataTemplateBase {
    // Puzzles are offered in ascending order.
    int Order = 0;
    std::vector<Reward> Rewards;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
    void ValidateReferences(const TemplatesData& templates) const override;
};

// One of the reward sets from which a collected prize piece draws.
struct PrizePieceRandomRewardTemplate : GameDataTemplateBase {
    int Order = 0;
    std::vector<Reward> Rewards;
    // Its weight in the draw.
    int Probability = 0;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
    void ValidateReferences(const TemplatesData& templates) const override;
};

struct CollectionTemplate : GameDataTemplateBase {
    std::string TextId;
    std::string DescriptionId;
    std::vector<Price> RequiredItems;
    std::vector<Reward> Rewards;
    bool Seasonal = false;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
    void ValidateReferences(const TemplatesData& templates) const override;
};

// A wheel of the daily bonus.
struct DailyBonusSlotRewardsTemplate : GameDataTemplateBase {
    // A reward of the item "material" stands for a material that the current quests need.
    std::vector<Reward> RewardInSlots;

    static constexpr int SlotCount = 9;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
    void ValidateReferences(const TemplatesData& templates) const override;

private:
    bool _rewardInSlotsGiven = true;
};

// A run of days of the daily bonus.
struct DailyBonusTemplate : GameDataTemplateBase {
    // For each day, the slot of the wheel that is won.
    std::vector<int> RewardsByDay;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;

private:
    bool _rewardsByDayGiven = true;
};

// The welcome for a player who comes back after a long time.
struct ReturnVisitTemplate : GameDataTemplateBase {
    ReturnVisitType Type{};
    std::vector<RequirementBase> Requirements;
    std::string Message;
    std::vector<Reward> Rewards;
    // The building opened first after the return gets a level of the easy chain.
    bool EasyLevelInFirstBuilding = false;
    // All other buildings drop their levels and get new ones.
    bool SkipLevelsInBuildings = false;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
};

// A pet that the player takes into a level.
struct MateTemplate : GameDataTemplateBase {
    MateId Id{};
    // The player has the mate while this item is infinite.
    std::string ItemId;
    // How many chips of its colour activate it.
    int ChargeValue = 0;
    ChipColor Color{};
    // What it places on the board when it activates; none when the row leaves them out or gives null.
    std::vector<BonusType> Boosters;

    void Describe(JsonFields& fields);
    void ValidateSelf() const override;
    void ValidateReferences(const TemplatesData& templates) const override;
};

}  // namespace Kavro
