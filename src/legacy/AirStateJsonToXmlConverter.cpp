/*
 * Turns the JSON of a saved state into an XML document by building strings, with no XML library.
 * GetStateXML parses the text once and then appends one element per field to a list of lines, in a
 * fixed order, before wrapping them in the root element. The helpers above it form layers:
 * escaping and value text at the bottom, then attributes and elements, then fields, bags and
 * lists, and last the few parts with a shape of their own. Element content is passed on as
 * finished XML, so values must be escaped where they are first turned into text.
 */
#include "legacy/AirStateJsonToXmlConverter.h"

#include <fmt/format.h>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "core/json/JsonValue.h"
#include "legacy/OldSaveFormat.h"

namespace Kavro::AirStateJsonToXmlConverter {
namespace {

using Json = nlohmann::ordered_json;

// Works in one pass into a new string, so the ampersands it writes are not escaped again. A quote
// is replaced just for attributes, because GetPropertyString puts those in double quotes; in
// element text it stays as it is.
std::string Escape(std::string_view text, bool attribute) {
    std::string escaped;
    for (char c : text) {
        if (c == '&') {
            escaped += "&amp;";
        } else if (c == '<') {
            escaped += "&lt;";
        } else if (c == '"' && attribute) {
            escaped += "&quot;";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The text form of a value inside an attribute: texts as they are, flags capitalised, the rest as JSON.
std::string ValueText(const Json& value) {
    // Taken out with get and not dump, since dump would put JSON quotes around the text.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_null()) return "";
    // Numbers keep their JSON spelling. A nested object or list becomes its JSON text, whose
    // quotes Escape then replaces when it goes into an attribute.
    return value.dump();
}

// Attributes and children must come in already escaped, as they are pasted in unchanged. The
// newLine text goes after the opening tag and before the closing one: callers pass "" for plain
// values, where a line break would become part of the value, and "\n" around nested elements.
std::string CreateXmlElement(std::string_view name, std::string_view attributes, std::string_view children,
                             std::string_view newLine) {
    std::string element = fmt::format("<{}", name);
    if (!attributes.empty()) element += fmt::format(" {}", attributes);
    // Empty children give the short self-closing form, so an empty text field and an empty list
    // both end up as a bare element.
    if (children.empty()) return element + "/>";
    return element + fmt::format(">{0}{1}{0}</{2}>", newLine, children, name);
}

std::string GetPropertyString(const std::string& name, const Json& value) {
    return fmt::format("{}=\"{}\"", name, Escape(ValueText(value), true));
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (const std::string& part : parts) {
        // The test looks at the text so far and not at the position, so empty parts at the front
        // leave no separator: "", "a", "b" joined by "," give "a,b".
        if (!joined.empty()) joined += separator;
        joined += part;
    }
    return joined;
}

// Every property of the object as an attribute, leaving out the names given.
std::string AllAttributes(const Json& object, std::initializer_list<std::string_view> except = {}) {
    std::vector<std::string> pairs;
    // A missing, null or non-object value gives no attributes, and the caller then writes a bare
    // element.
    if (!object.is_object()) return {};
    // The ordered JSON type keeps the properties in the order of the input, so the attributes come
    // out in that order too.
    for (const auto& [name, value] : object.items()) {
        if (std::ranges::find(except, std::string_view(name)) != except.end()) continue;
        pairs.push_back(GetPropertyString(name, value));
    }
    return Join(pairs, " ");
}

std::string GetXmlElementWithAllAttributesString(std::string_view name, const Json& object) {
    return CreateXmlElement(name, AllAttributes(object), "", "");
}

// Unlike AllAttributes, this writes just the names given, in their order, and writes each of them
// even when the object lacks it: a missing "till" becomes an empty till attribute.
std::string GetAttributesString(const Json& object, std::initializer_list<std::string_view> names) {
    std::vector<std::string> pairs;
    for (std::string_view name : names) {
        const std::string key(name);
        // The contains test has to come first, because operator[] on a const object must not be
        // used with a key that is absent.
        const Json value = object.is_object() && object.contains(key) ? object[key] : Json();
        pairs.push_back(GetPropertyString(key, value));
    }
    return Join(pairs, " ");
}

// An empty object counts as no data here, which lets CustomData leave out the whole element.
bool HasDataObject(const Json& json, std::string_view name) {
    const std::string key(name);
    return json.is_object() && json.contains(key) && json[key].is_object() && !json[key].empty();
}

// Returns a reference into json, or to one shared null when the key is absent, so callers treat an
// absent field and an explicit null alike. A json that is not an object also gives the null, as
// find then returns end. The reference is good only while json lives.
const Json& Member(const Json& json, std::string_view key) {
    static const Json null;
    const auto found = json.find(std::string(key));
    return found == json.end() ? null : *found;
}

// Selects how GetSimpleXmlNodeString reads and prints a field: Number is limited to int, Long to
// 64 bits, and Flag prints True or False.
enum class Kind { Text, Number, Long, Flag };

// A whole number of the element's width. One beyond it cannot be read as that kind, and fails the conversion rather
// than be written wrapped round.
template <class T>
T WholeNumber(const Json& value) {
    const auto refuse = [&] {
        return std::invalid_argument("The number " + value.dump() + " does not fit its element");
    };
    // This test must stay ahead of the next one, because is_number_integer is also true for
    // unsigned values, and reading a very large one as int64 would turn it negative. For int,
    // 3000000000 is above 2147483647 and is refused.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) throw refuse();
        return static_cast<T>(number);
    }
    // Negative numbers from the parser arrive here, so the lower limit matters as well: -1 passes,
    // -3000000000 does not fit an int.
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) throw refuse();
        return static_cast<T>(number);
    }
    // What is left is not a whole number. A text makes nlohmann throw its type error, which
    // GetStateXML passes on as std::invalid_argument.
    return value.get<T>();
}

// The element name is also the JSON key unless jsonKey is given. The default counts for Number and
// Long alone, when the field is absent or null; a missing Text becomes empty and a missing Flag
// becomes False.
std::string GetSimpleXmlNodeString(const Json& json, std::string_view name, Kind kind, std::int64_t defaultValue = 0,
                                   std::string_view jsonKey = {}) {
    const Json& value = Member(json, jsonKey.empty() ? name : jsonKey);
    std::string text;
    switch (kind) {
        case Kind::Text: text = value.is_null() ? "" : Escape(ValueText(value), false); break;
        case Kind::Number:
            text = std::to_string(value.is_null() ? static_cast<int>(defaultValue) : WholeNumber<int>(value));
            break;
        case Kind::Long:
            text = std::to_string(value.is_null() ? defaultValue : WholeNumber<std::int64_t>(value));
            break;
        // A value that is present must be a real JSON boolean; 1 or "true" makes get throw and
        // ends the conversion.
        case Kind::Flag: text = !value.is_null() && value.get<bool>() ? "True" : "False"; break;
    }
    return CreateXmlElement(name, "", text, "");
}

// The inner element is written even when the field is absent, so a state without "settings" still
// gets a settings element holding a bare Settings.
std::string GetNestedObjectDataXmlString(const Json& json, std::string_view dataName, std::string_view dataObjName) {
    return CreateXmlElement(dataName, "", GetXmlElementWithAllAttributesString(dataObjName, Member(json, dataName)),
                            "\n");
}

// A field that is absent or not an array gives a bare list element, in contrast to the nested
// object above. Each member becomes one element on a line of its own, with its properties as
// attributes.
std::string GetObjectDataListXmlString(const Json& json, std::string_view listName, std::string_view listItemName) {
    std::vector<std::string> items;
    const Json& list = Member(json, listName);
    if (list.is_array()) {
        for (const Json& member : list) items.push_back(GetXmlElementWithAllAttributesString(listItemName, member));
    }
    return CreateXmlElement(listName, "", Join(items, "\n"), "\n");
}

// The values become one text inside the element and not elements of their own: [1, 2, 5] is
// written as 1,2,5.
std::string CommaList(const Json& json, std::string_view name) {
    std::vector<std::string> values;
    const Json& list = Member(json, name);
    if (list.is_array()) {
        for (const Json& value : list) values.push_back(Escape(ValueText(value), false));
    }
    return CreateXmlElement(name, "", Join(values, ","), "");
}

std::string GetChargesXmlString(const Json& json) {
    return CommaList(json, "charges");
}

std::string GetDoneCommandsXmlString(const Json& json) {
    return CommaList(json, "done_commands");
}

// The consumables arrive as one text of id:count entries and leave as attributes of a nested bag.
// For example, "gold:3, gem:0, key:2:9" gives gold="3" and key="2": the zero count is dropped and
// so is the third piece.
std::string GetTwoTownsMigrationXmlString(const Json& json) {
    const Json& migration = Member(json, "twoTownsMigration");
    // Left out of the attributes because it is written below as a child element.
    const std::string attributes = AllAttributes(migration, {"migrationConsumablesData"});
    std::string children;
    // Both branches yield a temporary copy, which this reference keeps alive to the end of the
    // function.
    const Json& consumables = migration.is_object() ? Member(migration, "migrationConsumablesData") : Json();
    if (!consumables.is_null()) {
        std::string text = ValueText(consumables);
        // The cast is needed because isspace is undefined for negative char values, which bytes of
        // non-ASCII text can be.
        std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
        std::vector<std::string> pairs;
        std::size_t at = 0;
        while (at <= text.size()) {
            // Without a further comma, find gives npos and min turns it into the end of the text,
            // so the last entry is read like the others.
            const std::size_t comma = std::min(text.find(',', at), text.size());
            const std::string entry = text.substr(at, comma - at);
            // Moved on before any continue, or a skipped entry would be read forever. After the
            // last entry it lies one past the size, which ends the loop.
            at = comma + 1;
            const std::size_t colon = entry.find(':');
            if (entry.empty() || colon == std::string::npos) continue;
            // The entry's pieces at ':' are the id and the count; any further piece is not read.
            const std::size_t end = entry.find(':', colon + 1);
            const std::string id = entry.substr(0, colon),
                              count = entry.substr(colon + 1, end == std::string::npos ? end : end - colon - 1);
            if (id.empty() || count.empty() || count == "0") continue;
            pairs.push_back(fmt::format("{}=\"{}\"", id, Escape(count, true)));
        }
        // The bag is written even if no entry was kept; migrationConsumables is left out only when
        // the field is absent or null.
        const std::string bag = "<b:Uints" + (pairs.empty() ? "" : " " + Join(pairs, " ")) + "/>";
        children = CreateXmlElement("migrationConsumables", "", bag, "\n");
    }
    return CreateXmlElement("twoTownsMigration", "", CreateXmlElement("TwoTownsMigration", attributes, children, "\n"),
                            "\n");
}

// Gives an empty text when there is nothing to write, where GetNestedObjectDataXmlString alone
// would still produce both elements.
std::string CustomData(const Json& member) {
    if (!HasDataObject(member, "customData")) return {};
    return GetNestedObjectDataXmlString(member, "customData", "fx:Object");
}

std::string GetOfferDataXmlString(const Json& json) {
    std::vector<std::string> offers;
    const Json& list = Member(json, "offersData");
    if (list.is_array()) {
        // customData is an object, so it is kept out of the attributes and becomes a child element
        // instead.
        for (const Json& member : list)
            offers.push_back(
                CreateXmlElement("OfferData", AllAttributes(member, {"customData"}), CustomData(member), "\n"));
    }
    return CreateXmlElement("offersData", "", Join(offers, "\n"), "\n");
}

std::string GetSpecialEventsDataXmlString(const Json& json) {
    std::vector<std::string> events;
    const Json& list = Member(json, "specialEventsData");
    if (list.is_array()) {
        for (const Json& member : list) {
            std::vector<std::string> children;
            // Added only when not empty, since an empty child ahead of others would still count as
            // a part for Join.
            if (std::string custom = CustomData(member); !custom.empty()) children.push_back(custom);
            const Json& houses = member.is_object() ? Member(member, "houses") : Json();
            std::vector<std::string> houseElements;
            // Houses may come as an array or as an object keyed by house. Both give the same
            // elements; the keys of the object form are not written.
            if (houses.is_array()) {
                for (const Json& house : houses)
                    houseElements.push_back(GetXmlElementWithAllAttributesString("SpecialHouseData", house));
            } else if (houses.is_object()) {
                for (const auto& [key, house] : houses.items())
                    houseElements.push_back(GetXmlElementWithAllAttributesString("SpecialHouseData", house));
            }
            // Without houses the element is left out, so an event with no custom data either
            // becomes a single self-closing element.
            if (!houseElements.empty())
                children.push_back(CreateXmlElement("houses", "", Join(houseElements, "\n"), "\n"));
            events.push_back(CreateXmlElement("SpecialEventData", AllAttributes(member, {"customData", "houses"}),
                                              Join(children, "\n"), "\n"));
        }
    }
    return CreateXmlElement("specialEventsData", "", Join(events, "\n"), "\n");
}

std::string GetNewsDataXmlString(const Json& json) {
    struct NewsKind {
        std::string_view type, element;
        std::initializer_list<std::string_view> names;
    };
    // Maps the "_type" of a news entry to its element and to the attributes written for it. A new
    // type needs a row here, and a new property must be added to each row that should carry it.
    static const NewsKind kinds[] = {
        {"DirectNews", "news:DirectNews", {"id", "from", "till", "seen", "active", "expired", "direct"}},
        {"RewardNews", "news:RewardNews", {"id", "from", "till", "seen", "active", "expired", "reward"}},
        {"UpdateNews", "news:UpdateNews", {"id", "from", "till", "seen", "active", "expired", "direct", "reward"}},
        {"OfferNews", "news:OfferNews", {"id", "from", "till", "seen", "active", "expired", "target"}},
        {"DirectOfferNews",
         "news:DirectOfferNews",
         {"id", "from", "till", "seen", "active", "expired", "target", "direct"}},
        {"News", "news:News", {"id", "from", "till", "seen", "active", "expired"}},
    };
    std::vector<std::string> items;
    const Json& list = Member(json, "news");
    if (list.is_array()) {
        for (const Json& member : list) {
            // An entry that is not an object is skipped here, while the plain lists write a bare
            // element for it.
            if (!member.is_object()) continue;
            const Json& type = Member(member, "_type");
            const std::string typeText = type.is_string() ? type.get<std::string>() : "";
            for (const NewsKind& kind : kinds) {
                // The match is exact and the types in the table differ, so an entry gives at most
                // one element. One with an unknown or missing type gives none.
                if (kind.type != typeText) continue;
                const std::string attributes =
                    "xmlns:news=\"kavro.qlv.core.model.news.*\" " + GetAttributesString(member, kind.names);
                items.push_back(CreateXmlElement(kind.element, attributes, "", ""));
            }
        }
    }
    return CreateXmlElement("news", "", Join(items, "\n"), "\n");
}

}  // namespace

std::string GetStateXML(std::string_view stateJson) {
    Json state;
    try {
        // Runs on the raw text, before the parser builds anything from it.
        JsonValue::CheckBounds(stateJson);
        state = Json::parse(stateJson);
        // Valid JSON such as 5 or [] gets this far and is refused here. Neither handler below is
        // for this exception type, which already is the one that callers expect.
        if (!state.is_object()) throw std::invalid_argument("The state is not a JSON object");

        std::vector<std::string> lines;
        // This and the following lambdas each append to lines, so the order of the calls below is
        // the order of the elements in the document.
        const auto text = [&](std::string_view name, std::string_view key = {}) {
            lines.push_back(GetSimpleXmlNodeString(state, name, Kind::Text, 0, key));
        };
        const auto number = [&](std::string_view name, int defaultValue = 0) {
            lines.push_back(GetSimpleXmlNodeString(state, name, Kind::Number, defaultValue));
        };
        // Goes through number with its default of 0; a field with another default needs its own
        // call, as avatarID does.
        const auto numbers = [&](std::initializer_list<std::string_view> names) {
            for (std::string_view name : names) number(name);
        };
        const auto longs = [&](std::initializer_list<std::string_view> names) {
            for (std::string_view name : names) lines.push_back(GetSimpleXmlNodeString(state, name, Kind::Long));
        };
        const auto flags = [&](std::initializer_list<std::string_view> names) {
            for (std::string_view name : names) lines.push_back(GetSimpleXmlNodeString(state, name, Kind::Flag));
        };
        const auto texts = [&](std::initializer_list<std::string_view> names) {
            for (std::string_view name : names) text(name);
        };
        const auto bag = [&](std::string_view name, std::string_view inner) {
            lines.push_back(GetNestedObjectDataXmlString(state, name, inner));
        };
        const auto list = [&](std::string_view name, std::string_view item) {
            lines.push_back(GetObjectDataListXmlString(state, name, item));
        };

        // The one field whose JSON key differs from its element name.
        text("userID", "_id");
        number("saveID");
        texts({"initVersion", "currentVersion", "nickname"});
        // An absent avatar is written as -1, so that it differs from avatar 0.
        number("avatarID", -1);
        flags({"changedProfileOnce"});
        numbers({"profileNumChanges", "abtest"});
        list("abTestData", "AbTestData");
        number("regDate");
        bag("consumables", "b:Uints");
        list("oranges", "Orange");
        bag("storage", "fx:Object");
        bag("abTestStorage", "fx:Object");
        lines.push_back(GetChargesXmlString(state));
        bag("prevSyncMaterials", "b:Uints");
        text("prevSyncGlobalID");
        numbers({"realSpent", "realSpentLast", "realSpentTimes", "realSpentDate", "realSpentGameTime", "realSpentMax"});
        list("paylog", "Paylog");
        numbers({"nextLevel", "streakSaga", "streakGlobal", "gamesWithoutBoostersHighlight"});
        texts({"lastNotWinGameFullId", "lastNotWinGameGroupId"});
        number("lastNotWinLevelId");
        flags({"tutorialPassed"});
        number("tutorialTownLeft");
        flags({"tutorialBriefPassed"});
        number("tutorialBriefLeft");
        flags({"tutorialPuzzlesPassed", "tutorialPropellerPassed", "tutorialTicketsPassed",
               "tutorialBriefBlockersPassed", "tutorialCollectionsPassed"});
        bag("medalsTutorialData", "MedalsTOTutorialData");
        list("houses", "House");
        // Written empty in each document, whatever the state holds under that name.
        lines.push_back("<levelStatistic/>");
        bag("settings", "Settings");
        list("boosters", "Booster");
        bag("tutorial", "Tutorial");
        bag("tricksState", "TricksState");
        bag("wins", "Wins");
        lines.push_back(GetTwoTownsMigrationXmlString(state));
        numbers({"infiniteEnergyTime", "infiniteEnergyTimeInGame", "liveUpdatedTime"});
        lines.push_back(GetOfferDataXmlString(state));
        flags({"localNotificationsInstalled"});
        number("askRateTime", -1);
        number("syncIndex");
        lines.push_back(GetDoneCommandsXmlString(state));
        numbers({"nextDailyGiftDay", "dailyGiftDayIndex", "dailyGiftRouteIndex", "lastAssignedSagaLoopLevelID",
                 "sagaLoopsFinished", "lastAssignedPayerLoopLevelID", "payerLoopsFinished", "disenchantedHousesCount"});
        flags({"googleGameService"});
        lines.push_back(GetSpecialEventsDataXmlString(state));
        lines.push_back(GetNewsDataXmlString(state));
        bag("statsKeyValue", "fx:Object");
        numbers({"livesGrabbedIWatchTimestamp", "timeLapse"});
        // These are read with 64 bits; under numbers, a value above 2147483647 would make the
        // whole conversion fail.
        longs({"timeInGame", "lastVisitActionDate"});
        text("adsTimestamps");
        longs({"discountBlockage"});
        bag("shownHelp", "fx:Object");
        number("sessionCounter");
        texts({"lastSessions", "lastLocalNotifications"});
        numbers({"difficultyPoint", "lastStoryLevelFailCount", "inactivityBoostUsedCount", "storyLevelMovesAdjustment",
                 "league", "leagueAirships", "leagueMedals"});
        longs({"neighborhoodID", "neighborhoodJoinRequest"});
        list("puzzles", "Puzzle");
        bag("puzzlesData", "PuzzlesData");
        bag("prizePieceData", "PrizePieceData");
        flags({"puzzlesLastChanceShow"});
        bag("forceUpdateData", "ForceUpdateData");
        bag("lastLevelData", "LastLevelData");
        bag("rateData", "RateData");
        list("specialBundleData", "SpecialBundleData");
        list("mateData", "MateData");
        list("collectionData", "CollectionData");
        bag("engagement", "EngagementData");
        texts({"facebookID", "appleGCID", "neighborhoodUserID"});

        // The prefixes fx, b and news are used by elements inside, so the root has to declare
        // them. The joined lines are an argument and not part of the format string, so braces in a
        // player's text are not taken for placeholders.
        return fmt::format(
            "<State xmlns:fx='{}' xmlns='kavro.qlv.core.model.*' xmlns:b='kavro.mxml.b.*' "
            "xmlns:news='kavro.qlv.core.model.news.*'>\n{}\n</State>",
            MxmlNamespace, Join(lines, "\n"));
    } catch (const nlohmann::json::exception& error) {
        // Covers both broken JSON and a value of the wrong kind met while writing, so callers have
        // one exception type to handle. No partial document is returned.
        throw std::invalid_argument(error.what());
    } catch (const JsonException& error) {
        throw std::invalid_argument(error.what());
    }
}

}  // namespace Kavro::AirStateJsonToXmlConverter
