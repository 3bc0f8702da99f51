// Why and how a level is played: its boosters, pet, seed and moves, and what happens around the board.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/GameEnums.h"
#include "gamedata/levels/LevelInfo.h"
#include "match3/engine/level/LevelEnums.h"

namespace Kavro {
class GameData;
class PlayerProgress;
class Sprite;
enum class OfferType;
}  // namespace Kavro

namespace Kavro::Match3 {

class LevelScreen;
class MateData;

class BaseM3Context {
public:
    // A seed of 0 is replaced by one from the clock.
    BaseM3Context(Kavro::LevelInfo levelInfo, std::vector<BoosterId> selectedBoosters, std::shared_ptr<MateData> mate,
                  std::uint32_t seed, float turnsModificator);
    virtual ~BaseM3Context() = default;

    virtual Match3GameReason GameReason() const = 0;
    virtual bool ShowTutorialOnStart() const { return true; }
    virtual bool ShowStartTaskPanelOnStart() const { return true; }
    virtual bool IsTrickUnlocked(const PlayerProgress& progress, const GameData& gameData, TrickId trickId) const = 0;
    virtual bool IsValidForPrizePiece() const { return false; }
    virtual bool IsOfferActiveInMatch3Context(OfferType) const { return false; }
    virtual std::optional<std::string> GetLevelBuildingId() const { return std::nullopt; }
    virtual Sprite GetIcon(const std::string& iconName) const;

    // Opens the level's HUD and windows, once the board is built. The screen is made with New<T>().
    virtual LevelScreen* CreateScreen();

    const Kavro::LevelInfo LevelInfo;
    const std::vector<BoosterId> SelectedBoosters;
    const std::shared_ptr<MateData> Mate;  // Null without a pet.
    const std::uint32_t Seed;
    const float TurnsModificator;
};

// A level played for its own sake, by a tool or a test: no windows, no rewards, every trick at hand.
class SandboxM3Context : public BaseM3Context {
public:
    using BaseM3Context::BaseM3Context;

    Match3GameReason GameReason() const override { return Match3GameReason::LevelEditor; }
    bool IsTrickUnlocked(const PlayerProgress&, const GameData&, TrickId) const override { return true; }
};

}  // namespace Kavro::Match3
