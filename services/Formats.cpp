/*
 * Walks a JSON value beside the description of its format and builds a new value holding what the
 * format allows. HoldFormat starts at an object and RequireField at a single value; both make a
 * FormatHolder, whose Value picks a reader by kind and comes back to itself for list and map
 * entries and, through Object, for nested objects. The path to the current value is passed down as
 * text, so that an error can name the place. Every breach goes through Fail, which alone decides
 * by mode: it throws BadRequest, or returns and lets the reader mend or leave out the value.
 */
#include "services/Formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "services/Endpoints.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::ordered_json;
using StoredFormats::Bound;
using StoredFormats::Kind;

// The first `count` code points of a UTF-8 text.
std::string FirstCodePoints(const std::string& text, std::size_t count) {
    // Counts the bytes that start a code point, those not of the form 10xxxxxx, and stops at the
    // start of the one past `count`, so that no character is cut in half. For "aéb" and a count of
    // 2, the bytes are a, C3, A9, b: it stops at b and gives the three bytes of "aé".
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return text.substr(0, at);
}

// One walk over one value, with one time and one mode throughout. The readers give back the value
// itself when it is within its bound, and something else only after Fail has returned, which it
// does only when mending.
class FormatHolder {
public:
    FormatHolder(int64_t nowSeconds, OutOfBounds mode) : _now(nowSeconds), _mode(mode) {}

    Json Object(const Json& value, std::span<const StoredFormats::Field> format, const std::string& where) {
        if (!value.is_object()) return Fail(where, "is not an object");
        Json held = Json::object();
        // In the order that the value has them, as the clients write them.
        for (const auto& [name, member] : value.items()) {
            // A name that the format lacks is passed over without Fail, so even a refusing walk
            // accepts it and drops it. A null member goes the same way here, whether or not its
            // field is Nullable.
            const auto field = std::ranges::find(format, std::string_view(name), &StoredFormats::Field::Name);
            if (field == format.end() || member.is_null()) continue;
            const std::string at = where + " \"" + name + "\"";
            if (std::optional<Json> kept = Value(member, field->Value, field->Of, at)) held[name] = std::move(*kept);
        }
        // Measured after the fields are held, so that what was left out or cut does not count.
        // Nested objects have been through their own ceiling by then.
        return WithinCeiling(std::move(held), StoredFormats::MaxBytesOf(format), where);
    }

    // Nothing when the value is to be left out.
    std::optional<Json> Value(const Json& value, const Bound& bound, const Bound& of, const std::string& where) {
        // Matters for list and map entries and for RequireField, as Object drops null members
        // before they get here. A null that is not allowed falls through to its kind's reader,
        // which finds the wrong type.
        if (value.is_null() && bound.Nullable) return value;
        switch (bound.Type) {
            case Kind::Integer: return Integer(value, bound, where);
            case Kind::Number: return Number(value, bound, where);
            case Kind::Bool:
                if (!value.is_boolean()) return Missing(where, "is not true or false");
                return value;
            case Kind::Text: return Text(value, bound, where);
            case Kind::Numbers: return Numbers(value, bound, of, where);
            case Kind::List: return List(value, bound, of, where);
            case Kind::Map: return Map(value, bound, of, where);
            case Kind::Object: {
                // Checked before Object is called, as that mends a value that is no object to an
                // empty one: here the field is left out instead.
                if (!value.is_object()) return Missing(where, "is not an object");
                return Object(value, StoredFormats::FieldsOf(bound.Format), where);
            }
        }
        return Missing(where, "has no type");
    }

private:
    std::optional<Json> Integer(const Json& value, const Bound& bound, const std::string& where) {
        // Goes by how the number is stored: 5.0 is read as a floating-point number and is not
        // whole here.
        if (!value.is_number_integer()) return Missing(where, "is not a whole number");
        const int64_t high = StoredFormats::Highest(bound, _now);
        // An unsigned value above INT64_MAX would turn negative when read as int64_t:
        // 9223372036854775808 would become the lowest number and be mended to Min. It is taken as
        // INT64_MAX instead, and so mended to the upper bound.
        const bool isPast = value.is_number_unsigned() && !std::in_range<int64_t>(value.get<uint64_t>());
        const int64_t number = isPast ? INT64_MAX : value.get<int64_t>();
        if (!isPast && number >= bound.Min && number <= high) return value;
        Fail(where, "is " + value.dump() + ", outside " + std::to_string(bound.Min) + ".." + std::to_string(high));
        return Json(std::clamp(number, bound.Min, high));
    }

    std::optional<Json> Number(const Json& value, const Bound& bound, const std::string& where) {
        if (!value.is_number()) return Missing(where, "is not a number");
        const double number = value.get<double>();
        const auto low = static_cast<double>(bound.Min),
                   high = static_cast<double>(StoredFormats::Highest(bound, _now));
        if (number >= low && number <= high) return value;
        Fail(where, "is " + value.dump() + ", outside " + std::to_string(bound.Min) + ".." +
                        std::to_string(StoredFormats::Highest(bound, _now)));
        // NaN fails both comparisons above and so gets here, but clamp would hand it back
        // unchanged; it becomes the lower bound.
        return Json(std::isnan(number) ? low : std::clamp(number, low, high));
    }

    std::optional<Json> Text(const Json& value, const Bound& bound, const std::string& where) {
        if (!value.is_string()) return Missing(where, "is not a text");
        const std::string& text = value.get_ref<const std::string&>();
        const int64_t length = StoredFormats::CodePoints(text);
        if (length < 0) return Missing(where, "is not UTF-8");
        if (length >= bound.Min && length <= bound.Max) return value;
        Fail(where, "holds " + std::to_string(length) + " characters, outside " + std::to_string(bound.Min) + ".." +
                        std::to_string(bound.Max));
        // A text that is too short can't be lengthened, so it is left out; one that is too long is
        // cut to its first Max code points.
        if (length < bound.Min) return std::nullopt;
        return Json(FirstCodePoints(text, static_cast<std::size_t>(bound.Max)));
    }

    // "5,5,2": each part a whole number; an empty text has none.
    std::optional<Json> Numbers(const Json& value, const Bound& bound, const Bound& of, const std::string& where) {
        if (!value.is_string()) return Missing(where, "is not a text of numbers");
        const std::string& text = value.get_ref<const std::string&>();
        if (text.empty()) return value;
        std::string kept;
        int64_t count = 0;
        // Runs while `from` is at most the size, not below it, so that a trailing comma is seen as
        // an empty last part: for "5," the second round starts at 2, the size, and the text is
        // refused or left out. After a proper last part, `from` is one past the size and the loop
        // ends.
        for (std::size_t from = 0; from <= text.size(); ++count) {
            const std::size_t comma = std::min(text.find(',', from), text.size());
            // Checked before the part is read: with 2 entries allowed, "5,5,2" is mended to "5,5",
            // and whatever follows is not looked at.
            if (count == bound.Entries) {
                Fail(where, "holds more than " + std::to_string(bound.Entries) + " numbers");
                break;
            }
            int64_t number = 0;
            const auto [end, error] = std::from_chars(text.data() + from, text.data() + comma, number);
            // from_chars must use up the whole part, so "5x", " 5" and a number too large for
            // int64_t all fail. One such part drops the whole text, as leaving out only that part
            // would shift the ones after it.
            if (comma == from || error != std::errc() || end != text.data() + comma)
                return Missing(where, "holds a part that is not a whole number");
            // Given a whole number, Integer returns one, clamped if need be, so `part` can be read
            // without a check. The text is written anew from the numbers: "05" comes out as "5".
            const std::optional<Json> part = Integer(Json(number), of, where);
            kept += (count ? "," : "") + std::to_string(part->get<int64_t>());
            from = comma + 1;
        }
        return Json(kept);
    }

    std::optional<Json> List(const Json& value, const Bound& bound, const Bound& of, const std::string& where) {
        if (!value.is_array()) return Missing(where, "is not a list");
        // When refusing, this throws before an entry is looked at; when mending, the loop below
        // does the cutting.
        if (static_cast<int64_t>(value.size()) > bound.Entries)
            Fail(where, "holds more than " + std::to_string(bound.Entries) + " entries");
        Json kept = Json::array();
        for (const Json& entry : value) {
            // Counts the entries kept, not those read: with 2 allowed, a list of integers [1, "x",
            // 3, 4] is mended to [1, 3].
            if (static_cast<int64_t>(kept.size()) == bound.Entries) break;
            if (std::optional<Json> held = Value(entry, of, {}, where + " entry")) kept.push_back(std::move(*held));
        }
        return kept;
    }

    std::optional<Json> Map(const Json& value, const Bound& bound, const Bound& of, const std::string& where) {
        if (!value.is_object()) return Missing(where, "is not an object");
        if (static_cast<int64_t>(value.size()) > bound.Entries)
            Fail(where, "holds more than " + std::to_string(bound.Entries) + " entries");
        Json kept = Json::object();
        for (const auto& [key, entry] : value.items()) {
            if (static_cast<int64_t>(kept.size()) == bound.Entries) break;
            // The key is not yet checked at this point, so only its first 64 code points go into
            // the path.
            const std::string at = where + " entry \"" + FirstCodePoints(key, 64) + "\"";
            const int64_t length = StoredFormats::CodePoints(key);
            if (length < 1 || length > StoredFormats::MaxKeyLength) {
                Missing(at, "has a key that is not UTF-8, of no length or past " +
                                std::to_string(StoredFormats::MaxKeyLength));
                continue;
            }
            // The keys of a parsed object are each there once: appended, they are not looked for among the others,
            // which would take the square of their number.
            if (std::optional<Json> held = Value(entry, of, {}, at))
                kept.get_ref<Json::object_t&>().emplace_back(key, std::move(*held));
        }
        return kept;
    }

    // An object of a format within its ceiling in bytes, written as the services write it. Mended, its largest fields
    // go until it fits: only a value made to break the format comes near its ceiling.
    Json WithinCeiling(Json held, int64_t ceiling, const std::string& where) {
        // A ceiling of zero or less means that the format has none.
        if (ceiling <= 0) return held;
        for (;;) {
            const auto bytes = static_cast<int64_t>(JsonText(held).size());
            if (bytes <= ceiling) return held;
            Fail(where,
                 "takes " + std::to_string(bytes) + " bytes, past the " + std::to_string(ceiling) + " of its format");
            std::string largest;
            std::size_t most = 0;
            for (const auto& [name, member] : held.items()) {
                // Sizes are those of the values without their names; of equally large fields, the
                // last one goes. A field is dropped whole, and the object is then measured again.
                if (const std::size_t size = JsonText(member).size(); size >= most) most = size, largest = name;
            }
            held.erase(largest);
        }
    }

    // What breaks the format: refused, or to be mended by the caller.
    Json Fail(const std::string& where, const std::string& why) {
        // The one place that throws. The empty object returned otherwise is what Object gives for
        // a value that is no object; the other callers ignore it.
        if (_mode == OutOfBounds::Refuse) throw BadRequest(where + " " + why);
        return Json::object();
    }

    // What breaks the format and has nothing to mend it to: refused, or left out.
    std::optional<Json> Missing(const std::string& where, const std::string& why) {
        Fail(where, why);
        return std::nullopt;
    }

    // Passed to Highest, as an upper bound may depend on the time.
    int64_t _now;
    OutOfBounds _mode;
};

}  // namespace

Json HoldFormat(const Json& value, std::span<const StoredFormats::Field> format, int64_t nowSeconds, OutOfBounds mode,
                std::string_view what) {
    return FormatHolder(nowSeconds, mode).Object(value, format, std::string(what));
}

void RequireField(const Json& value, const StoredFormats::Field& field, int64_t nowSeconds, std::string_view what) {
    // The held value is thrown away: in this mode a breach throws, so returning at all means that
    // the value fits.
    FormatHolder(nowSeconds, OutOfBounds::Refuse)
        .Value(value, field.Value, field.Of, std::string(what) + " \"" + std::string(field.Name) + "\"");
}

}  // namespace Kavro::Services
