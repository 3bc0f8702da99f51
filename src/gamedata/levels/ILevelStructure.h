// One level as the board and the windows ask about it. Cell codes pass through unchanged: the board knows their
// meaning.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/OrderedMap.h"
#include "gamedata/GameEnums.h"
#include "gamedata/levels/LevelTaskData.h"
#include "gamedata/levels/Match3LevelParameters.h"

namespace Kavro {

// What a magic ball can turn into.
KAVRO_ENUM(MagicBallGenerateType, SpiderWebSimple, Stone1, Stone2, Cogwheel, TimeBomb, BonusBlast, BonusCross,
           BonusLightning, Wax, Petard)

// What a cannon can drop.
KAVRO_ENUM(CannonGenerateType, TIME_BOMB = 1, INGREDIENT, COGWHEEL, ICE, SPAWNER, ARROW, CHAMELEON_LEGACY, PETARD,
           LIZARD_MOVE)

// An object buried under the tiles.
struct UndertileObjectData {
    static constexpr int GoldbarType = 1;
    static constexpr int PetardPackType = 2;

    int Type = 0;
    // The top left cell.
    int X = 0, Y = 0;
    int Width = 0, Height = 0;

    // `text` is "type|width|height".
    UndertileObjectData(int x, int y, std::string_view text);
};

// The cat that a level lends to the player.
struct ChargingCatData {
    int ChargingValue = 0;
    ChipColor Color = ChipColor::YELLOW;
};

// Read-only. x is the column and y the row, with row 0 at the top.
class ILevelStructure {
public:
    int LevelId() const { return _id; }
    int GetLevelId() const { return _id; }
    int Version() const { return _version; }
    int GetLevelVersion() const { return _version; }
    int HelpId() const { return _helpId; }
    const std::string& GetDescription() const { return _description; }
    bool IsHardLevel() const { return _hard; }
    const Match3LevelParameters& Parameters() const { return _parameters; }

    // The rules of the level.
    std::uint32_t Seed() const { return _parameters.seed; }
    int GetMovesCount() const { return _parameters.turns; }
    const std::vector<LevelTaskData>& GetLevelTasksData() const { return _levelTasks; }
    bool HasOwlLevelTask() const { return HasLevelTask(LevelTaskType::REMOVE_OWL); }
    bool HasGoldBarLevelTask() const { return HasLevelTask(LevelTaskType::REMOVE_GOLDBAR); }
    bool IsBlockingHoles() const { return _parameters.blockingHoles; }
    bool IsDiagonalFallAllowed() const { return _parameters.obliqueFalling; }
    bool IsCreateWithEmpty() const { return _parameters.createWithEmpty; }
    bool NeedShuffleSpecials() const { return _parameters.specialShuffable; }
    int GetTimeBombTicks() const { return _parameters.bombTicks; }
    // How many chips of the colour open its cover.
    int GetCoverLevel(ChipColor color) const;
    std::optional<ChargingCatData> GetChargingCatData() const;

    // The chances of what is generated.
    OrderedMap<ChipColor, float> GetAvailableColorsByWeights() const;
    float GetUnbreakableWeight() const { return _parameters.unbreakable; }
    float GetVioletGenWeight() const { return _parameters.violetProbability; }
    float GetCannonPropability() const { return _parameters.cannonPropability; }
    const OrderedMap<MagicBallGenerateType, float>& GetMagicBallChances() const {
        return _magicBallChanceByGenerateType;
    }

    // How many of each element the board keeps in play.
    int GetRoadMoveMin() const { return _parameters.roadTurnMin; }
    int GetRoadMoveMax() const { return _parameters.roadTurnMax; }
    int GetArrowMin() const { return _parameters.arrowMin; }
    int GetArrowMax() const { return _parameters.arrowMax; }
    int GetIceMin() const { return _parameters.iceMin; }
    int GetIceMax() const { return _parameters.iceMax; }
    int GetBlockMin() const { return _parameters.blockMin; }
    int GetBlockMax() const { return _parameters.blockMax; }
    int GetCogWheelMin() const { return _parameters.cogwheelMin; }
    int GetCogWheelMax() const { return _parameters.cogwheelMax; }
    int GetBombMin() const { return _parameters.bombMin; }
    int GetBombMax() const { return _parameters.bombMax; }
    int GetMagicBallMin() const { return _parameters.magicBallsMin; }
    int GetMagicBallMax() const { return _parameters.magicBallsMax; }
    int GetPetardMin() const { return _parameters.petardMin; }
    int GetPetardMax() const { return _parameters.petardMax; }
    int GetTicketMin() const { return _parameters.ticketMin; }
    int GetTicketMax() const { return _parameters.ticketMax; }
    int GetToadMax() const { return _parameters.toadMax; }

    // The cells.
    int GetWidth() const { return LevelSide; }
    int GetHeight() const { return LevelSide; }
    int GetFieldValue(int x, int y) const { return _parameters.fieldPattern.At(x, y); }
    int GetWallType(int x, int y) const { return GetFieldValue(x, y); }
    int GetChipType(int x, int y) const { return _parameters.colorPattern.At(x, y, -1); }
    int GetModifier(int x, int y) const { return _parameters.modifiersPattern.At(x, y); }
    int GetSpecials(int x, int y) const { return _parameters.specialsPattern.At(x, y); }
    int GetTunerTile(int x, int y) const { return _parameters.tilesPattern.At(x, y); }
    int GetTunerWax(int x, int y) const { return _parameters.gumPattern.At(x, y); }
    int GetTunerRoad(int x, int y) const { return _parameters.roadPattern.At(x, y); }
    int GetTunerToad(int x, int y) const { return _parameters.toadPattern.At(x, y); }
    bool GetTunerFish(int x, int y) const;
    bool HasJam(int x, int y) const { return _parameters.jamPattern.At(x, y) != 0; }
    int GetChest(int x, int y) const { return _parameters.chestPattern.At(x, y); }
    ChipColor GetCoverColor(int x, int y) const {
        return static_cast<ChipColor>(_parameters.coverPattern.At(x, y, -1));
    }
    // Whether the level fixes the cell's chip, its modifier or its special.
    bool IsSetInConfig(int x, int y) const {
        return GetChipType(x, y) >= 0 || GetModifier(x, y) > 0 || GetSpecials(x, y) > 0;
    }
    std::vector<CannonGenerateType> GetCanonGenerateTypes(int x, int y) const;
    bool IsCanonAsSpawner(int x, int y) const;
    // The object that starts in the cell, unless a chest holds it back.
    std::optional<UndertileObjectData> GetUndertileObjectData(int x, int y) const;
    // The object that starts in the cell, chest or not.
    std::optional<UndertileObjectData> GetChestUndertileObjectData(int x, int y) const;

    // What the level starts with.
    int GetAvailableCellsCount() const;
    // `type` is a code of the specials, the modifiers or the chips, whichever grid places that element.
    int GetPredefinedCount(int type) const;
    bool ColorPatternHasPredefined() const;
    // Counts every layer of a tile.
    int GetTunerTileCount() const;
    int GetTunerWaxCount() const { return _parameters.gumPattern.CountOtherThan(0); }
    int GetJamCount() const { return _parameters.jamPattern.CountOtherThan(0); }
    int GetGoldbarObjectsCount() const;
    int GetSimpleSpiderWebCount() const;
    int GetMetalSpiderWebCount() const;
    int GetSpiderCount() const;
    int GetOwlCount() const;
    int GetBlackStonesCount() const;
    int GetBookShelfsCount() const;
    int GetDiceCount() const;
    int GetFlowersCount() const;
    int GetFishCount() const;

    virtual ~ILevelStructure() = default;

protected:
    explicit ILevelStructure(const XmlElement& root);

private:
    bool HasLevelTask(LevelTaskType type) const;
    int CountChips(std::initializer_list<int> codes) const;

    int _id;
    int _version;
    std::string _description;
    int _helpId;
    bool _hard;
    Match3LevelParameters _parameters;
    std::vector<LevelTaskData> _levelTasks;
    OrderedMap<MagicBallGenerateType, float> _magicBallChanceByGenerateType;
};

// A level built from the text of its "task" element. Throws when the level is malformed.
class Match3LevelStructureXML : public ILevelStructure {
public:
    explicit Match3LevelStructureXML(std::string_view levelString);
};

}  // namespace Kavro
