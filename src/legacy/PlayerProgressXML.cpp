/*
 * Turns the older client's state into its XML document and back, from one list of field names for
 * each record. A Describe overload hands names and fields to a visitor, and the visitor decides
 * the direction: the writers turn values into text with ToText and build a tree of Node, which
 * Write prints, while the readers look names up in the parsed document and fill the fields through
 * FromText. Top-level fields are child elements, and most list items keep theirs in attributes. A
 * value that does not read ends the whole read with an XmlException.
 */
#include "legacy/PlayerProgressXML.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/utils/Parsing.h"
#include "core/xml/Xml.h"
#include "legacy/OldSaveFormat.h"

namespace Kavro {
namespace {

// Each record lists its fields once; the visitor either writes or reads them.
template <class V>
void Describe(V& v, AbTestData& r) {
    // The strings are the names used in the document, in both directions. Changing one would leave
    // the field at its default when an existing save is read, with no error. The record is not
    // const because the readers assign through it.
    v("id", r.id), v("group", r.group), v("enabled", r.enabled), v("finished", r.finished);
}
template <class V>
void Describe(V& v, OrangeState& r) {
    v("type", r.type), v("value", r.value);
}
template <class V>
void Describe(V& v, HouseState& r) {
    v("index", r.index), v("charmedLevel", r.charmedLevel), v("level", r.level), v("gameID", r.gameID);
}
template <class V>
void Describe(V& v, LevelStatistic& r) {
    v("id", r.id), v("looses", r.looses);
}
template <class V>
void Describe(V& v, SettingsState& r) {
    v("Music", r.Music), v("Sound", r.Sound);
}
template <class V>
void Describe(V& v, BoosterState& r) {
    v("type", r.type), v("added", r.added), v("shown", r.shown), v("infiniteEnding", r.infiniteEnding),
        v("infiniteInGame", r.infiniteInGame);
}
template <class V>
void Describe(V& v, OfferDataStateXML& r) {
    v("id", r.id), v("activatedSec", r.activatedSec), v("finishedSec", r.finishedSec), v("durationSec", r.durationSec),
        v("customDataStr", r.customDataStr);
}
template <class V>
void Describe(V& v, SpecialEventData& r) {
    v("eventID", r.eventID), v("promo", r.promo), v("startedTime", r.startedTime), v("completed", r.completed),
        v("customTime", r.customTime);
}
template <class V>
void Describe(V& v, PuzzleDataState& r) {
    v("enabled", r.enabled), v("bundleChance", r.bundleChance), v("bundleActive", r.bundleActive),
        v("bundleRarity", r.bundleRarity), v("bundlesWon", r.bundlesWon), v("rarityDemotionSeen", r.rarityDemotionSeen),
        v("firstHintShown", r.firstHintShown), v("rarityDemotedInAdvance", r.rarityDemotedInAdvance);
}

// The order of the calls is the order of the written elements; reading finds each element by name
// and does not depend on it. The visitor needs a List member, so the attribute visitors do not fit
// here.
template <class V>
void Describe(V& v, PlayerProgressXML& s) {
    v("userID", s.userID), v("initVersion", s.initVersion), v("currentVersion", s.currentVersion),
        v("abtest", s.abtest);
    v.List("abTestData", "AbTestData", s.abTestData);
    v("regDate", s.regDate);
    v.List("oranges", "Orange", s.oranges);
    v("realSpent", s.realSpent), v("realSpentLast", s.realSpentLast), v("realSpentTimes", s.realSpentTimes);
    v("realSpentDate", s.realSpentDate), v("nextLevel", s.nextLevel), v("streakSaga", s.streakSaga);
    v("streakGlobal", s.streakGlobal), v("lastNotWinGameFullId", s.lastNotWinGameFullId);
    v("lastNotWinGameGroupId", s.lastNotWinGameGroupId), v("lastNotWinLevelId", s.lastNotWinLevelId);
    v("tutorialPassed", s.tutorialPassed), v("tutorialTownLeft", s.tutorialTownLeft);
    v("tutorialBriefPassed", s.tutorialBriefPassed), v("tutorialBriefLeft", s.tutorialBriefLeft);
    v("tutorialPuzzlesPassed", s.tutorialPuzzlesPassed);
    v.List("houses", "HouseState", s.houses);
    v.List("levelStatistic", "LevelStatistic", s.levelStatistic);
    // The older client named these items after houses.
    v.List("settings", "House", s.settings);
    v.List("boosters", "Booster", s.boosters);
    // The second element's name ends in a B that the field's name lacks; the string is what counts
    // in the document.
    v("infiniteEnergyTime", s.infiniteEnergyTime), v("infiniteEnergyTimeInGameB", s.infiniteEnergyTimeInGame);
    v("liveUpdatedTime", s.liveUpdatedTime);
    v.List("offersData", "OfferData", s.offersData);
    v("localNotificationsInstalled", s.localNotificationsInstalled), v("askRateTime", s.askRateTime);
    v("syncIndex", s.syncIndex), v("nextDailyGiftDay", s.nextDailyGiftDay), v("dailyGiftIndex", s.dailyGiftIndex);
    v("lastAssignedSagaLoopLevelID", s.lastAssignedSagaLoopLevelID), v("sagaLoopsFinished", s.sagaLoopsFinished);
    v("disenchantedHousesCount", s.disenchantedHousesCount), v("googleGameService", s.googleGameService);
    v.List("specialEventsData", "SpecialEventData", s.specialEventsData);
    v("livesGrabbedIWatchTimestamp", s.livesGrabbedIWatchTimestamp), v("timeLapse", s.timeLapse);
    v("timeInGame", s.timeInGame), v("lastVisitActionDate", s.lastVisitActionDate);
    v("discountBlockage", s.discountBlockage), v("lastSessions", s.lastSessions);
    v("difficultyPoint", s.difficultyPoint), v("lastStoryLevelFailCount", s.lastStoryLevelFailCount);
    v("inactivityBoostUsedCount", s.inactivityBoostUsedCount);
    v("storyLevelMovesAdjustment", s.storyLevelMovesAdjustment), v("league", s.league);
    v("neighborhoodID", s.neighborhoodID), v("neighborhoodJoinRequest", s.neighborhoodJoinRequest);
    v.List("puzzles", "Puzzle", s.puzzles);
    v.List("puzzlesData", "PuzzleData", s.puzzlesData);
    v("puzzlesLastChanceShow", s.puzzlesLastChanceShow);
}

// Values as the document writes them: flags "true" and "false", decimals in their shortest round-trip form.
std::optional<std::string> ToText(int value) {
    return std::to_string(value);
}
std::optional<std::string> ToText(std::uint32_t value) {
    return std::to_string(value);
}
std::optional<std::string> ToText(double value) {
    return fmt::format("{}", value);
}
// A float is not widened to a double: 0.1f is written as 0.1, where the double made from it would
// give 0.10000000149011612.
std::optional<std::string> ToText(float value) {
    return fmt::format("{}", value);
}
std::optional<std::string> ToText(bool value) {
    return value ? "true" : "false";
}
// No value gives no text, and the writers then leave the field out. A present but empty string is
// still written.
std::optional<std::string> ToText(const std::optional<std::string>& value) {
    return value;
}
// A missing version still gives a text, the empty one, so its element is written empty and SetText
// reads it back as no version.
std::optional<std::string> ToText(const VersionXml& value) {
    return value.Text();
}

// Unwraps what a Try parser returned, or fails the read; the text serves only the message. The
// throw comes before the caller assigns, so a field is not set from a text that did not read.
template <class T>
T Believed(std::optional<T> value, std::string_view text) {
    if (!value) throw XmlException(fmt::format("'{}' is not a value of its field", text));
    return *value;
}
void FromText(std::string_view text, int& value) {
    value = Believed(Parsing::TryInt(text), text);
}
void FromText(std::string_view text, std::uint32_t& value) {
    value = Believed(Parsing::TryUInt(text), text);
}
void FromText(std::string_view text, double& value) {
    value = Believed(Parsing::TryDouble(text), text);
}
void FromText(std::string_view text, float& value) {
    value = Believed(Parsing::TryFloat(text), text);
}
void FromText(std::string_view text, bool& value) {
    value = Believed(Parsing::TryBool(text), text);
}
// An element that is there but empty gives a present, empty string; only a missing one leaves the
// field absent.
void FromText(std::string_view text, std::optional<std::string>& value) {
    value = std::string(text);
}
void FromText(std::string_view text, VersionXml& value) {
    // A bad version is reported with the same exception type as a bad number, so callers of
    // Deserialize have one type to catch for both.
    try {
        value.SetText(text);
    } catch (const std::invalid_argument& error) {
        throw XmlException(error.what());
    }
}

// One element of the document being built, held by value with its whole subtree. An element has
// either text or children: Write prints the text when it is not empty and would then pass over the
// children.
struct Node {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::optional<std::string> Text;
    std::vector<Node> Children;
};

// Works character by character, so an ampersand already in the text is escaped once and comes back
// as it was. Quotes need an entity only inside attributes, which Write encloses in double quotes.
std::string Escaped(std::string_view text, bool inAttribute) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += inAttribute ? "&quot;" : "\""; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// Appends the element and its subtree to the output, indented by two spaces a level.
void Write(const Node& node, int depth, std::string& out) {
    out += std::string(2 * depth, ' ') + "<" + node.Name;
    for (const auto& [name, value] : node.Attributes) out += fmt::format(" {}=\"{}\"", name, Escaped(value, true));
    // Text stays on one line with its tags, since added line breaks or indentation would become
    // part of the value when read back. An empty text takes the short closed form below.
    if (node.Text && !node.Text->empty()) {
        out += fmt::format(">{}</{}>\n", Escaped(*node.Text, false), node.Name);
    } else if (node.Children.empty()) {
        out += " />\n";
    } else {
        out += ">\n";
        for (const Node& child : node.Children) Write(child, depth + 1, out);
        out += std::string(2 * depth, ' ') + "</" + node.Name + ">\n";
    }
}

// The two plain overloads are preferred to the template for their types. Without the first,
// SettingsState would go through the template and be written as attributes; PuzzleStateXML has no
// Describe for the template to use.
void WriteRecord(Node& item, SettingsState& record);
void WriteRecord(Node& item, PuzzleStateXML& record);
template <class R>
void WriteRecord(Node& item, R& record);

// Fields as child elements.
struct ElementWriter {
    Node& Into;

    template <class T>
    void operator()(std::string_view name, T& value) {
        if (auto text = ToText(value)) Into.Children.push_back({std::string(name), {}, std::move(text), {}});
    }
    template <class R>
    void List(std::string_view name, std::string_view itemName, std::optional<std::vector<R>>& records) {
        // An absent list writes nothing, while an empty one writes an empty element, so the reader
        // can tell the two apart.
        if (!records) return;
        Node list{std::string(name), {}, {}, {}};
        for (R& record : *records) {
            Node item{std::string(itemName), {}, {}, {}};
            WriteRecord(item, record);
            list.Children.push_back(std::move(item));
        }
        Into.Children.push_back(std::move(list));
    }
};

// Fields as attributes.
struct AttributeWriter {
    Node& Into;

    template <class T>
    void operator()(std::string_view name, T& value) {
        if (auto text = ToText(value)) Into.Attributes.emplace_back(name, std::move(*text));
    }
};

template <class R>
void WriteRecord(Node& item, R& record) {
    AttributeWriter writer{item};
    Describe(writer, record);
}
void WriteRecord(Node& item, SettingsState& record) {
    ElementWriter writer{item};
    Describe(writer, record);
}
void WriteRecord(Node& item, PuzzleStateXML& record) {
    AttributeWriter{item}("name", record.name);
    // The name is an attribute, but the pieces are a nested list: flags 1 and 0 become two "int"
    // elements inside "pieces". Absent pieces leave that element out.
    if (!record.pieces) return;
    Node pieces{"pieces", {}, {}, {}};
    for (const int piece : *record.pieces) pieces.Children.push_back({"int", {}, std::to_string(piece), {}});
    item.Children.push_back(std::move(pieces));
}

// The same split as for WriteRecord; both sides must agree on which records use attributes and
// which use elements.
void ReadRecord(const XmlElement& item, SettingsState& record);
void ReadRecord(const XmlElement& item, PuzzleStateXML& record);
template <class R>
void ReadRecord(const XmlElement& item, R& record);

struct ElementReader {
    const XmlElement& From;

    template <class T>
    void operator()(std::string_view name, T& value) {
        // A missing element is no error: the field keeps the default from its declaration. The
        // same holds for attributes below.
        if (const XmlElement child = From.Child(name)) FromText(child.InnerText(), value);
    }
    template <class R>
    void List(std::string_view name, std::string_view itemName, std::optional<std::vector<R>>& records) {
        const XmlElement list = From.Child(name);
        if (!list) return;
        // The list is made present before any item is read, so an empty element gives an empty
        // list and not an absent one. Each item is then filled in place, and children with other
        // names are passed over.
        records.emplace();
        for (const XmlElement& item : list.Children(itemName)) ReadRecord(item, records->emplace_back());
    }
};

struct AttributeReader {
    const XmlElement& From;

    template <class T>
    void operator()(std::string_view name, T& value) {
        if (const auto text = From.Attribute(name)) FromText(*text, value);
    }
};

template <class R>
void ReadRecord(const XmlElement& item, R& record) {
    AttributeReader reader{item};
    Describe(reader, record);
}
void ReadRecord(const XmlElement& item, SettingsState& record) {
    ElementReader reader{item};
    Describe(reader, record);
}
void ReadRecord(const XmlElement& item, PuzzleStateXML& record) {
    AttributeReader{item}("name", record.name);
    const XmlElement pieces = item.Child("pieces");
    if (!pieces) return;
    // As in the element reader, "pieces" without items still counts as present. Each "int" must
    // read as a number, or the whole read fails.
    record.pieces.emplace();
    for (const XmlElement& piece : pieces.Children("int")) FromText(piece.InnerText(), record.pieces->emplace_back());
}

}  // namespace

std::string PlayerProgressXML::Serialize() const {
    // The namespace declarations are written as ordinary attributes of the root; they are not part
    // of the described fields, so reading does not ask for them.
    Node root{
        "State",
        {{"xmlns:fx", std::string(MxmlNamespace)}, {"xmlns:b", "kavro.mxml.b.*"}, {"xmlns", "kavro.qlv.core.model.*"}},
        {},
        {}};
    // The writer only reads the fields it is handed.
    ElementWriter writer{root};
    Describe(writer, const_cast<PlayerProgressXML&>(*this));

    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    Write(root, 0, text);
    return text;
}

PlayerProgressXML PlayerProgressXML::Deserialize(std::string_view text) {
    const XmlElement root = XmlElement::Parse(text);
    // Without this check another well-formed document would read as a state full of defaults,
    // because missing elements are accepted.
    if (root.Name() != "State") throw XmlException(fmt::format("The document's root is {}, not State", root.Name()));

    PlayerProgressXML state;
    ElementReader reader{root};
    Describe(reader, state);
    return state;
}

}  // namespace Kavro
