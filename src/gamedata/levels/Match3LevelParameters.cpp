/*
 * Turns the named texts of a level's XML into typed numbers, flags, lists and grids.
 * ParameterTexts first gathers every name and value, then the constructor of Match3LevelParameters
 * fetches them one by one, either as required, where absence throws, or as optional, where absence
 * gives an empty text. Helpers convert the longer texts into lists and into grids of a fixed size.
 * The last step compares the finished fields with each other and throws for combinations that
 * can't be played.
 */
#include "gamedata/levels/Match3LevelParameters.h"

#include <fmt/format.h>

#include "core/utils/CommonUtils.h"
#include "core/utils/OrderedMap.h"
#include "core/utils/Strings.h"
#include "core/xml/Xml.h"

namespace Kavro {

namespace {

using namespace CommonUtils;

// 9 * 9 = 81 cells, the size of every grid that is given.
constexpr std::size_t CellCount = LevelSide * LevelSide;
constexpr std::size_t MagicBallChanceCount = 11;
// The colours of chips, and the most moves that a level's counter shows.
constexpr int ColorCount = 7, MostMoves = 999;

// The texts of a level's parameters. Of two with one name the first counts.
class ParameterTexts {
public:
    // Groups are gathered from any depth below the root and share one set of names. The map holds
    // views, not copies, so this object must not outlive the XML it was read from.
    explicit ParameterTexts(const XmlElement& root) {
        for (const XmlElement& group : root.Descendants("parameters")) {
            for (const XmlElement& parameter : group.Children("param")) {
                _texts.emplace(parameter.Attribute("name").value_or(""), parameter.Attribute("value").value_or(""));
            }
        }
    }

    // An absent parameter and one given with an empty value look the same to the caller: both are
    // an empty text.
    std::string_view Optional(std::string_view name) const { return GetValueSafe(_texts, name); }

    // Only presence is checked here. An empty value passes, and it is up to the reader of the
    // number or flag to accept or reject it.
    std::string_view Required(std::string_view name) const {
        if (!_texts.contains(name))
            throw XmlException(fmt::format("Can't find node: //parameters/param[@name='{}']", name));
        return _texts.at(name);
    }

private:
    OrderedMap<std::string_view, std::string_view> _texts;
};

// An entry that can't be read becomes the fallback and is not skipped, so the later entries keep
// their index: "1,x,3" with fallback 0 gives 1, 0, 3. The index matters, since the lists of
// weights and counters are looked up by colour.
template <class T>
std::vector<T> ListByString(std::string_view text, T (*read)(std::string_view, T), T fallback) {
    std::vector<T> list;
    if (text.empty()) return list;

    for (const std::string_view entry : Strings::SplitView(text, ",")) list.push_back(read(entry, fallback));
    return list;
}

// Grids may be spread over several lines and indented, so white space is removed throughout the
// text, not just at its ends.
std::string WithoutWhiteSpace(std::string_view text) {
    std::string packed(text);
    std::erase_if(packed, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    return packed;
}

// Too few cells throw, while surplus ones are cut off: 80 entries are refused, and of 82 the last
// is dropped. That makes a comma after the last cell harmless in a grid that keeps its empty
// entries.
std::vector<std::string> FirstCells(std::vector<std::string> entries) {
    if (entries.size() < CellCount)
        throw XmlException(fmt::format("A grid has {} cells instead of {}", entries.size(), CellCount));
    entries.resize(CellCount);
    return entries;
}

// Empty entries are dropped.
LevelGrid<int> GridNumbersByString(std::string_view text) {
    LevelGrid<int> grid;
    if (text.empty()) return grid;

    // Since empty entries don't count as cells, a gap such as "1,,2" makes the grid one cell short
    // rather than leaving a hole in it. Each remaining cell is read strictly, so a single
    // malformed number throws.
    for (const std::string& entry : FirstCells(Strings::SplitNonEmpty(WithoutWhiteSpace(text), ",")))
        grid.Cells.push_back(GetInt(entry));
    return grid;
}

// The result always has all its cells, so a grid read through here never reports itself as
// missing.
LevelGrid<int> GridOrFilled(std::string_view text, int filling) {
    return text.empty() ? LevelGrid<int>{std::vector(CellCount, filling)} : GridNumbersByString(text);
}

// Empty entries are empty cells.
LevelGrid<std::string> GridStringByString(std::string_view text) {
    if (text.empty()) return {};
    return {FirstCells(Strings::Split(WithoutWhiteSpace(text), ","))};
}

// "4,7" gives x 4 and y 7, and further parts are ignored. An empty text gives -1, -1, which lies
// outside the grid and so can't be confused with a cell.
glm::ivec2 GetPositionByStringComma(std::string_view text) {
    if (text.empty()) return {-1, -1};

    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() < 2) throw XmlException(fmt::format("'{}' is not a position", text));
    return {GetInt(parts[0]), GetInt(parts[1])};
}

}  // namespace

Match3LevelParameters::Match3LevelParameters(const XmlElement& root) {
    const ParameterTexts texts(root);
    // Shorthands for optional parameters. A number or flag that is absent or malformed falls back
    // quietly, but a grid that is given is still held to its size and to readable cells.
    const auto number = [&](std::string_view name) { return GetIntSafe(texts.Optional(name)); };
    const auto flag = [&](std::string_view name) { return GetBoolSafe(texts.Optional(name)); };
    const auto grid = [&](std::string_view name) { return GridNumbersByString(texts.Optional(name)); };

    // The seed is read as a signed number and wraps when converted, so -1 becomes 4294967295.
    seed = static_cast<std::uint32_t>(number("seed"));
    colors = GetInt(texts.Required("colors"));
    time = number("time");
    turns = GetInt(texts.Required("turns"));
    unbreakable = GetFloat(texts.Required("unbreakable"));
    arrowMin = GetInt(texts.Required("arrowMin"));
    arrowMax = GetInt(texts.Required("arrowMax"));
    iceMin = GetInt(texts.Required("iceMin"));
    iceMax = GetInt(texts.Required("iceMax"));
    blockMin = number("blockMin");
    blockMax = number("blockMax");
    // These two must be present, yet unlike the other required numbers a malformed value is
    // tolerated.
    cogwheelMin = GetIntSafe(texts.Required("cogwheelMin"));
    cogwheelMax = GetIntSafe(texts.Required("cogwheelMax"));
    obliqueFalling = GetBool(texts.Required("obliqueFalling"));
    createWithEmpty = GetBool(texts.Required("createWithEmpty"));
    blockingHoles = GetBool(texts.Required("blockingHoles"));

    bombTicks = number("bombTicks");
    bombMin = number("bombMin");
    bombMax = number("bombMax");
    magicBallsMin = number("magicBallsMin");
    magicBallsMax = number("magicBallsMax");
    cannonPropability = GetFloatSafe(texts.Optional("cannonPropability"), 0.5f);
    roadTurnMin = number("roadTurnMin");
    roadTurnMax = number("roadTurnMax");
    ticketMin = number("ticketMin");
    ticketMax = number("ticketMax");
    // Two parameter names lead to the same setting, and either of them switches it on.
    specialShuffable = flag("arrowShuffable") || flag("specialShuffable");
    violetProbability = GetFloatSafe(texts.Optional("violetProbability"));
    shuffleUndertile = flag("shuffleUndertile");
    boostersLocked = flag("boostersLocked");
    // The parameter has a different name from the field here, as it does for toadPattern below.
    CatMax = number("hatMax");
    petardMin = number("petardMin");
    petardMax = number("petardMax");
    pandaMax = number("pandaMax");
    pandaColor = number("pandaColor");
    pandaPosition = GetPositionByStringComma(texts.Optional("pandaPosition"));
    toadMax = number("toadMax");
    disabledHintOnIdle = flag("disabledHintOnIdle");

    // Like a grid, a list whose value is empty is not given.
    if (const std::string_view given = texts.Optional("magicBallChances"); !given.empty()) {
        auto& chances = magicBallChances.emplace(ListByString<float>(given, GetFloatSafe, 0));
        // Short lists are padded with zeros and longer ones are kept whole: "0.5,0.2" becomes
        // those two chances followed by nine zeros.
        chances.resize(std::max(chances.size(), MagicBallChanceCount));
    }
    // A weight that can't be read counts as 1, while an unreadable counter in the next list counts
    // as 0.
    colorWeights = ListByString<float>(texts.Optional("colorWeights"), GetFloatSafe, 1);
    coverCounters = ListByString<int>(texts.Optional("coverCounters"), GetIntSafe, 0);

    // Without a pattern, every cell of the field is 1 and every cell of the cannons is 0. The
    // grids below have no such filling and stay empty when they are not given.
    fieldPattern = GridOrFilled(texts.Optional("fieldPattern"), 1);
    cannonPattern = GridOrFilled(texts.Optional("cannonPattern"), 0);
    colorPattern = grid("colorPattern");
    superPattern = grid("superPattern");
    modifiersPattern = grid("modifiersPattern");
    undertilePattern = GridStringByString(texts.Optional("undertilePattern"));
    tilesPattern = grid("tilesPattern");
    jamPattern = grid("jamPattern");
    gumPattern = grid("gumPattern");
    specialsPattern = grid("specialsPattern");
    roadPattern = grid("roadPattern");
    toadPattern = grid("toadSpawnerPattern");
    chestPattern = grid("chestPattern");
    coverPattern = grid("coverPattern");
    // Must come last, because it compares fields that are read at different points above.
    RefuseWhatNoBoardCanHold();
}

// The board takes counts and colours from here as they stand: one out of range would have it look past its tables, or
// loop for as long as the number says.
void Match3LevelParameters::RefuseWhatNoBoardCanHold() const {
    if (colors < 1 || colors > ColorCount)
        throw XmlException(fmt::format("A level has from 1 to {} colours, not {}", ColorCount, colors));
    // Leaving the weights out altogether is allowed, and so are more weights than colours. Five
    // colours with three weights throw, as the last two would have none.
    if (!colorWeights.empty() && std::ssize(colorWeights) < colors)
        throw XmlException(fmt::format("{} colours have only {} weights", colors, colorWeights.size()));
    if (turns < 1 || turns > MostMoves)
        throw XmlException(fmt::format("A level has from 1 to {} moves, not {}", MostMoves, turns));

    // A cover of no colour at all is the board's to refuse, by its cell.
    for (const int color : coverPattern.Cells) {
        // The colour is used as an index into the counters, so a cover of colour 6 needs at least
        // seven of them. A level that gives no counters at all is not held to this.
        if (color >= 0 && color < ColorCount && !coverCounters.empty() && color >= std::ssize(coverCounters))
            throw XmlException(fmt::format("The covers of colour {} have no counter", color));
    }
}

}  // namespace Kavro
