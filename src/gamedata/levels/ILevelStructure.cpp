/*
 * Builds a level from its XML element and answers questions about its rules, cells and starting
 * contents. The constructor reads the attributes, parameters and tasks once; the queries then only
 * read those members, mostly the grids inside _parameters. Counts describe the layout the level
 * starts with, not a board in play. A cell code has a meaning only within its grid, so the
 * counting methods first settle which grid to search. Malformed level data is refused with
 * LevelRefused, both while building and when the text of an under-tile object is parsed on
 * request.
 */
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/LevelRefused.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "core/log/GameLogger.h"
#include "core/utils/CommonUtils.h"
#include "core/xml/Xml.h"
#include "core/xml/XmlUtils.h"

namespace Kavro {

namespace {

// The few codes of the chip grid that a level counts by itself.
constexpr int Cogwheel1 = 8, Cogwheel2 = 46;
// Some of these numbers return in the modifier grid: 15, 19 and 20 are dice there and 21 is a
// fish. Count these codes with CountChips, which searches the chip grid; GetPredefinedCount would
// look for them among the modifiers.
constexpr int SimpleSpiderWeb = 15, Spider = 19, MetalSpiderWeb1 = 20, MetalSpiderWeb2 = 21;
constexpr int PredefinedColor = 33, Owl = 34, BlackStone1 = 35, BlackStone2 = 36, BookShelf = 49;
constexpr int ClosedFlower = 54, OpenFlower = 55;

// And those of the modifier grid.
constexpr int FirstDice = 15, LastDice = 20, Fish = 21;

std::string ReadDescription(const XmlElement& root) {
    constexpr std::string_view prefix = "messages://";
    const std::string text = XmlUtils::GetAttributeString(root, "description");
    return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

// Positions 0 to 8 and 10 are read, so the list needs at least eleven entries.
OrderedMap<MagicBallGenerateType, float> InitMagicBallChances(const std::optional<std::vector<float>>& given) {
    if (!given) throw LevelRefused("the level gives no magicBallChances");
    const std::vector<float>& chances = *given;
    OrderedMap<MagicBallGenerateType, float> byType;
    // The number of the enum value is also its position in the list, up to Wax at 8. Reordering
    // MagicBallGenerateType would hand the chances to the wrong types.
    for (int type = 0; type <= static_cast<int>(MagicBallGenerateType::Wax); ++type) {
        byType[static_cast<MagicBallGenerateType>(type)] = chances[type];
    }

    // Level files keep an unused entry between the wax and the petard.
    byType[MagicBallGenerateType::Petard] = chances[10];
    return byType;
}

}  // namespace

// The position comes from the caller, since the text holds only type and size: "1|2|3" is a
// goldbar two cells wide and three high. Pieces after the third are ignored.
UndertileObjectData::UndertileObjectData(int x, int y, std::string_view text) : X(x), Y(y) {
    const std::vector<std::string> pieces = CommonUtils::Split(text, '|');
    if (pieces.size() < 3) throw LevelRefused(fmt::format("'{}' is not an under-tile object", text));

    Type = CommonUtils::GetInt(pieces[0]);
    Width = CommonUtils::GetInt(pieces[1]);
    Height = CommonUtils::GetInt(pieces[2]);
}

// The parsed element lives only until the base constructor returns, so that constructor has to
// copy out whatever the level keeps.
Match3LevelStructureXML::Match3LevelStructureXML(std::string_view levelString)
    : ILevelStructure(XmlElement::Parse(levelString)) {}

// Members are initialised in the order of their declaration in the class, not of this list.
// _magicBallChanceByGenerateType reads _parameters and must stay declared after it.
ILevelStructure::ILevelStructure(const XmlElement& root)
    : _id(CommonUtils::GetInt(root.Attribute("id").value_or(""))),
      _version(XmlUtils::GetAttributeInt(root, "version")),
      _description(ReadDescription(root)),
      _helpId(XmlUtils::GetAttributeInt(root, "helpId")),
      _hard(XmlUtils::GetAttributeBool(root, "hard")),
      _parameters(root),
      _levelTasks(LevelTaskData::Parse(root)),
      _magicBallChanceByGenerateType(InitMagicBallChances(_parameters.magicBallChances)) {}

bool ILevelStructure::HasLevelTask(LevelTaskType type) const {
    return std::ranges::count(_levelTasks, type, &LevelTaskData::Type) > 0;
}

// A level without cover counters answers 0 for every colour. Otherwise the colour's number is the
// index, and at() throws if the list has no such entry.
int ILevelStructure::GetCoverLevel(ChipColor color) const {
    return _parameters.coverCounters.empty() ? 0 : _parameters.coverCounters.at(static_cast<std::size_t>(color));
}

std::optional<ChargingCatData> ILevelStructure::GetChargingCatData() const {
    // A CatMax of 0 means that the level lends no cat. A lent cat is always yellow.
    if (_parameters.CatMax == 0) return std::nullopt;
    return ChargingCatData{_parameters.CatMax, ChipColor::YELLOW};
}

// Covers the colours numbered 0 to `colors` - 1. Without a list of weights each gets 1, so four
// colours are equally likely; with one, entries past `colors` are ignored and a list that is too
// short throws. The weights are passed on as given, not scaled to a sum of 1.
OrderedMap<ChipColor, float> ILevelStructure::GetAvailableColorsByWeights() const {
    OrderedMap<ChipColor, float> weights;
    for (int color = 0; color < _parameters.colors; ++color) {
        weights[static_cast<ChipColor>(color)] =
            _parameters.colorWeights.empty() ? 1 : _parameters.colorWeights.at(color);
    }
    return weights;
}

bool ILevelStructure::GetTunerFish(int x, int y) const {
    return GetModifier(x, y) == Fish;
}

// Each decimal digit of the cell names one type: 15 stands for TIME_BOMB (1) and SPAWNER (5). This
// works because the types are numbered 1 to 9. A digit 0 names none, so it is logged and skipped
// while the other digits still count.
std::vector<CannonGenerateType> ILevelStructure::GetCanonGenerateTypes(int x, int y) const {
    std::vector<CannonGenerateType> types;
    for (const int digit : CommonUtils::IntToSeperateDigits(_parameters.cannonPattern.At(x, y))) {
        if (digit == 0) {
            GameLogger::LogWarning(fmt::format("Invalid type for: CannonGenerateType: {}", digit));
        } else {
            types.push_back(static_cast<CannonGenerateType>(digit));
        }
    }
    return types;
}

// Compares the whole number, not its digits: 5 is a spawner, but 15 is not, although
// GetCanonGenerateTypes lists SPAWNER for it.
bool ILevelStructure::IsCanonAsSpawner(int x, int y) const {
    return _parameters.cannonPattern.At(x, y) == static_cast<int>(CannonGenerateType::SPAWNER);
}

// The level never changes, so a cell with a chest gives nothing here even after the chest is gone
// from the board. Use GetChestUndertileObjectData then.
std::optional<UndertileObjectData> ILevelStructure::GetUndertileObjectData(int x, int y) const {
    return GetChest(x, y) > 0 ? std::nullopt : GetChestUndertileObjectData(x, y);
}

std::optional<UndertileObjectData> ILevelStructure::GetChestUndertileObjectData(int x, int y) const {
    const std::string text = _parameters.undertilePattern.At(x, y);
    // Most be tested first, because the constructor below refuses empty text.
    if (text.empty()) return std::nullopt;
    return UndertileObjectData(x, y, text);
}

int ILevelStructure::GetAvailableCellsCount() const {
    return static_cast<int>(std::ranges::count_if(_parameters.fieldPattern.Cells, [](int value) { return value > 0; }));
}

// The code decides which grid is searched, so the order and the ranges of these tests matter.
int ILevelStructure::GetPredefinedCount(int type) const {
    const auto isOneOf = [type](std::initializer_list<int> codes) { return std::ranges::count(codes, type) > 0; };

    if (isOneOf({1, 2, 4, 10})) return _parameters.specialsPattern.Count(type);
    // This element can be placed in two grids, as 3 among the specials and as 4 among the
    // modifiers. Two cells of the first and one of the second give 3. Asking for type 4 does not
    // reach the modifiers; it counts the specials.
    if (type == 3) return _parameters.specialsPattern.Count(3) + _parameters.modifiersPattern.Count(4);
    if (isOneOf({5, 6, 12}) || (type >= 14 && type <= Fish)) return _parameters.modifiersPattern.Count(type);
    if (isOneOf({Cogwheel1, Cogwheel2})) return _parameters.colorPattern.Count(type);

    GameLogger::LogError(fmt::format("Unknown type to check in predefines in levelStructire: {}", type));
    return 0;
}

bool ILevelStructure::ColorPatternHasPredefined() const {
    return _parameters.colorPattern.Count(PredefinedColor) > 0;
}

// A cell's value is its number of layers, hence a sum: cells of 2, 1 and 0 give 3, though only two
// of them have tiles.
int ILevelStructure::GetTunerTileCount() const {
    const std::vector<int>& tiles = _parameters.tilesPattern.Cells;
    return std::accumulate(tiles.begin(), tiles.end(), 0);
}

// Counts objects, not the cells they cover, since the text stands only in the starting cell.
// Objects under a chest are included. The position does not affect the type, so 0, 0 will do.
int ILevelStructure::GetGoldbarObjectsCount() const {
    return static_cast<int>(std::ranges::count_if(_parameters.undertilePattern.Cells, [](const std::string& text) {
        return !text.empty() && UndertileObjectData(0, 0, text).Type == UndertileObjectData::GoldbarType;
    }));
}

int ILevelStructure::GetSimpleSpiderWebCount() const {
    return CountChips({SimpleSpiderWeb});
}
int ILevelStructure::GetMetalSpiderWebCount() const {
    return CountChips({MetalSpiderWeb1, MetalSpiderWeb2});
}
int ILevelStructure::GetSpiderCount() const {
    return CountChips({Spider});
}
int ILevelStructure::GetOwlCount() const {
    return CountChips({Owl});
}
int ILevelStructure::GetBlackStonesCount() const {
    return CountChips({BlackStone1, BlackStone2});
}
int ILevelStructure::GetBookShelfsCount() const {
    return CountChips({BookShelf});
}
int ILevelStructure::GetFlowersCount() const {
    return CountChips({ClosedFlower, OpenFlower});
}
// Goes through GetPredefinedCount to reach the modifier grid; CountChips would count metal spider
// webs, which share the code 21.
int ILevelStructure::GetFishCount() const {
    return GetPredefinedCount(Fish);
}

int ILevelStructure::GetDiceCount() const {
    int count = 0;
    // The codes 15 to 20 all fall in the modifier range of GetPredefinedCount, so the six counts
    // come from one grid and add up without overlap.
    for (int type = FirstDice; type <= LastDice; ++type) count += GetPredefinedCount(type);
    return count;
}

// Searches the chip grid once for each code and adds the results, so a code listed twice would be
// counted twice.
int ILevelStructure::CountChips(std::initializer_list<int> codes) const {
    int count = 0;
    for (const int code : codes) count += _parameters.colorPattern.Count(code);
    return count;
}

}  // namespace Kavro
