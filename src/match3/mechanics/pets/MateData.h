// The pet that the player takes into a level, and its charge.
#pragma once

#include <string>
#include <vector>

#include "gamedata/GameEnums.h"

namespace Kavro {
class GameData;
}

namespace Kavro::Match3 {

// The four kinds behave alike; they differ in their design data, texts and pictures.
class MateData {
public:
    MateData(MateId id, ChipColor color, int needValue, bool isFree = false)
        : Id(id), Color(color), NeedValue(needValue), IsFree(isFree) {}

    void SetDelta(int delta);
    bool IsFullyCharged() const { return CurrentValue == NeedValue; }
    void Reset() { CurrentValue = 0; }

    // The bonuses that it makes when it is full.
    const std::vector<BonusType>& GetActivateBoosters(const GameData& gameData) const;

    // Text keys.
    const char* GetInfoText() const;
    const char* GetDescriptionText() const;

    // Template paths: for the briefing, the figure alone, the information popup, the HUD, and the token of a charge.
    std::string GetPreviewPrefabName() const { return GetMatePrefabName() + "_Preview"; }
    std::string GetMatePrefabName() const { return "Prefabs/UI/Mates/PREF_" + EnumName(Id); }
    std::string GetInfoPrefabName() const { return GetMatePrefabName() + "_Info"; }
    std::string GetMatch3PrefabName() const;
    std::string GetFlyPrefabName() const;

    const MateId Id;
    const ChipColor Color;  // Only chips of this colour charge it.
    const int NeedValue;
    const bool IsFree;  // Lent by the level.
    int CurrentValue = 0;
};

}  // namespace Kavro::Match3
