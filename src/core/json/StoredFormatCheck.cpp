/*
 * Walks a JSON value beside a table of fields and returns the first breach as a message, or an
 * empty string when there is none. Breach starts at the whole record, Object picks out the named
 * members, and Within checks one value by the type of its bound, going back to Object for nested
 * formats. The message travels up unchanged, so each caller stops as soon as it gets a text that
 * is not empty. The path in `where` grows on the way down, as in "the record 'a' entry".
 */
#include "core/json/StoredFormatCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "core/json/JsonValue.h"

namespace Kavro::StoredFormatCheck {
namespace {

using StoredFormats::Bound;
using StoredFormats::Kind;

// Declared ahead because Object and Within call each other.
std::string Within(const JsonValue& value, const Bound& bound, const Bound& of, std::int64_t now,
                   const std::string& where);

// Serves single integers and the parts of a Numbers text alike. The upper end comes from Highest,
// which is given `now`, so the range in the message is the one in force at that moment. Both ends
// are included.
std::string Integer(std::int64_t number, const Bound& bound, std::int64_t now, const std::string& where) {
    const std::int64_t high = StoredFormats::Highest(bound, now);
    if (number >= bound.Min && number <= high) return {};
    return fmt::format("{} is {}, outside {}..{}", where, number, bound.Min, high);
}

std::string Object(const JsonValue& value, std::span<const StoredFormats::Field> format, std::int64_t now,
                   const std::string& where) {
    if (!value.IsObject()) return where + " is not an object";
    for (const StoredFormats::Field& field : format) {
        const JsonValue* member = value.Find(field.Name);
        // A null member is skipped before its bound is looked at, so Nullable makes a difference
        // only for the entries of lists and maps.
        if (!member || member->IsNull()) continue;
        if (std::string breach = Within(*member, field.Value, field.Of, now, fmt::format("{} '{}'", where, field.Name));
            !breach.empty())
            return breach;
    }
    return {};
}

std::string Within(const JsonValue& value, const Bound& bound, const Bound& of, std::int64_t now,
                   const std::string& where) {
    if (value.IsNull() && bound.Nullable) return {};
    switch (bound.Type) {
        case Kind::Integer:
            if (value.GetKind() != JsonValue::Kind::Integer) return where + " is not a whole number";
            return Integer(value.AsLong(), bound, now, where);
        case Kind::Number: {
            if (!value.IsNumber()) return where + " is not a number";
            const double number = value.AsDouble();
            const auto high = StoredFormats::Highest(bound, now);
            // Written as "inside, then accept" so that a NaN, which fails both comparisons, is
            // refused.
            if (number >= static_cast<double>(bound.Min) && number <= static_cast<double>(high)) return {};
            return fmt::format("{} is {}, outside {}..{}", where, number, bound.Min, high);
        }
        case Kind::Bool: return value.IsBool() ? std::string() : where + " is not true or false";
        case Kind::Text: {
            if (!value.IsString()) return where + " is not a text";
            const std::int64_t length = StoredFormats::CodePoints(value.AsString());
            if (length < 0) return where + " is not UTF-8";
            if (length >= bound.Min && length <= bound.Max) return {};
            return fmt::format("{} holds {} characters, outside {}..{}", where, length, bound.Min, bound.Max);
        }
        case Kind::Numbers: {
            if (!value.IsString()) return where + " is not a text of numbers";
            const std::string text = value.AsString();
            // No text at all means a list of no numbers. Without this the loop would meet an empty
            // part and refuse it.
            if (text.empty()) return {};
            std::int64_t count = 0;
            // The `<=` gives a trailing comma one more round: for "1," `from` becomes 2, equal to
            // the size, and the empty part is refused. For "1,2" it goes 0, 2, 4 and the loop ends
            // after two numbers.
            for (std::size_t from = 0; from <= text.size(); ++count) {
                // Tested before the next part is parsed, so exactly Entries numbers pass and a
                // long text is given up early.
                if (count == bound.Entries) return fmt::format("{} holds more than {} numbers", where, bound.Entries);
                const std::size_t comma = std::min(text.find(',', from), text.size());
                std::int64_t number = 0;
                const auto [end, error] = std::from_chars(text.data() + from, text.data() + comma, number);
                // from_chars stops at the first character it cannot use, so "12a" is caught by
                // `end`, while a number too large for 64 bits is caught by `error`. A leading
                // space or plus sign is refused too.
                if (comma == from || error != std::errc() || end != text.data() + comma)
                    return where + " holds a part that is not a whole number";
                if (std::string breach = Integer(number, of, now, where); !breach.empty()) return breach;
                from = comma + 1;
            }
            return {};
        }
        case Kind::List: {
            if (!value.IsArray()) return where + " is not a list";
            if (static_cast<std::int64_t>(value.AsArray().size()) > bound.Entries)
                return fmt::format("{} holds more than {} entries", where, bound.Entries);
            for (const JsonValue& entry : value.AsArray()) {
                // The entry is held to `of`, and the empty Bound passed on means that entries have
                // no described entries of their own.
                if (std::string breach = Within(entry, of, {}, now, where + " entry"); !breach.empty()) return breach;
            }
            return {};
        }
        case Kind::Map: {
            if (!value.IsObject()) return where + " is not an object";
            if (static_cast<std::int64_t>(value.AsObject().size()) > bound.Entries)
                return fmt::format("{} holds more than {} entries", where, bound.Entries);
            for (const JsonValue::Member& entry : value.AsObject()) {
                // The key is cut to 64 bytes for the message only; the length check below reads
                // all of it.
                const std::string at = fmt::format("{} entry '{}'", where, entry.Key.substr(0, 64));
                if (const std::int64_t length = StoredFormats::CodePoints(entry.Key);
                    length < 1 || length > StoredFormats::MaxKeyLength)
                    return at + " has a key that is not UTF-8, of no length or past its bound";
                if (std::string breach = Within(entry.Value, of, {}, now, at); !breach.empty()) return breach;
            }
            return {};
        }
        case Kind::Object: return Object(value, StoredFormats::FieldsOf(bound.Format), now, where);
    }
    return where + " has no type";
}

}  // namespace

std::string Breach(const JsonValue& value, std::span<const StoredFormats::Field> format, std::int64_t nowSeconds) {
    return Object(value, format, nowSeconds, "the record");
}

}  // namespace Kavro::StoredFormatCheck
