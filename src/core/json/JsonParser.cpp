// The one place that sees the JSON library: its event parser feeds a JsonValue tree.
#include <fmt/format.h>
#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/json/JsonValue.h"
#include "platform/storage/JsonDepth.h"

namespace Kavro {
namespace {

// Walks the text through a cursor that the builder shares, because the library tells a position for its own errors
// only.
class SharedCursor {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // Keeps the address of the position, not the position: every copy that the library makes moves
    // the same pointer. That pointer must outlive the parse, as `_position` and the local `end` in
    // Build do.
    explicit SharedCursor(const char*& position) : _position(&position) {}

    reference operator*() const { return **_position; }
    SharedCursor& operator++() {
        ++*_position;
        return *this;
    }
    // Compares where the two stand in the text, so the cursor over `_position` equals the one over
    // `end` once the last byte is read.
    bool operator==(const SharedCursor& other) const { return *_position == *other._position; }

private:
    const char** _position;
};

}  // namespace

// Turns the parser's events into a tree, with `_open` as the path from the root to the innermost
// open container. The pointers in it stay valid because only that innermost container grows: a
// vector that holds an open child gets no new element until the child is closed.
class JsonTreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit JsonTreeBuilder(std::string_view text) : _text(text), _position(text.data()) {}

    JsonValue Build() {
        const char* end = _text.data() + _text.size();
        nlohmann::json::sax_parse(SharedCursor(_position), SharedCursor(end), this);
        // A member is not moved on return by itself, and without the move the whole tree would be
        // copied. It leaves the builder spent, so one builder serves one text.
        return std::move(_root);
    }

    bool null() override { return Put(std::monostate()); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(std::int64_t value) override { return Put(value); }
    // The library reports non-negative integers here. Up to 9223372036854775807 they stay
    // integers; 9223372036854775808 becomes a double, which AsLong then refuses as out of range.
    bool number_unsigned(std::uint64_t value) override {
        return std::in_range<std::int64_t>(value) ? Put(static_cast<std::int64_t>(value))
                                                  : Put(static_cast<double>(value));
    }
    bool number_float(double value, const std::string&) override { return Put(value); }
    bool string(std::string& value) override { return Put(value); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return Open(JsonValue::Object()); }
    bool start_array(std::size_t) override { return Open(JsonValue::Array()); }
    // Runs before Close, while the object is still at the back of `_open`. The message takes at
    // most 64 bytes of the key, so a huge key cannot swell it.
    bool end_object() override {
        if (const std::string* twice = KeyTwice(std::get<JsonValue::Object>(_open.back()->_value)))
            Fail(fmt::format("the key \"{}\" twice in one object", twice->substr(0, 64)));
        return Close();
    }
    bool end_array() override { return Close(); }

    // Adds the member with a null value, which the next value event fills in through NextSlot.
    bool key(std::string& key) override {
        std::get<JsonValue::Object>(_open.back()->_value).emplace_back().Key = key;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) override {
        // The library's message quotes the offending token, which may be the better part of a huge document.
        const std::string_view message = error.what();
        // Drops the library's bracketed error id, which ends at the first space. The cut at 200
        // also holds when "; last read" is missing, since `find` then gives the largest number.
        const std::string_view reason = message.substr(message.find(' ') + 1);
        Fail(reason.substr(0, std::min(reason.find("; last read"), std::size_t{200})));
    }

private:
    // Where the next value belongs: the root when nothing is open, a new element in an array, or
    // the value of the latest key in an object. In an array each call adds an element, so it is
    // called once per value.
    JsonValue& NextSlot() {
        if (_open.empty()) return _root;

        auto& parent = _open.back()->_value;
        if (auto* elements = std::get_if<JsonValue::Array>(&parent)) return elements->emplace_back();
        return std::get<JsonValue::Object>(parent).back().Value;
    }

    template <class T>
    bool Put(const T& value) {
        // Names the alternative by its exact type, so that no conversion can pick another one.
        NextSlot()._value.emplace<T>(value);
        return true;
    }

    bool Open(JsonValue container) {
        // Checked before the push: 128 containers may be open at once, and the 129th fails.
        if (_open.size() == JsonValue::MaxDepth) Fail("nested too deeply");
        // NextSlot has to run first, while the parent is still at the back. The address kept is
        // that of the slot in the tree, not of the argument.
        _open.push_back(&(NextSlot() = std::move(container)));
        return true;
    }

    bool Close() {
        _open.pop_back();
        return true;
    }

    // A key that an object holds twice, which readers would take the one or the other copy of; none when each is
    // there once.
    static const std::string* KeyTwice(const JsonValue::Object& members) {
        // Up to 16 members, comparing each key with those before it takes at most 120 comparisons
        // and no allocation. Larger objects are sorted instead, so that the cost does not grow
        // with the square of their size.
        constexpr std::size_t FewMembers = 16;
        if (members.size() <= FewMembers) {
            for (auto member = members.begin(); member != members.end(); ++member) {
                if (std::any_of(members.begin(), member, [&](const auto& other) { return other.Key == member->Key; }))
                    return &member->Key;
            }
            return nullptr;
        }
        // Sorts pointers, which leaves the members in document order and copies no key. Equal keys
        // end up side by side, where one pass finds them.
        std::vector<const std::string*> keys;
        keys.reserve(members.size());
        for (const JsonValue::Member& member : members) keys.push_back(&member.Key);
        std::ranges::sort(keys, [](const std::string* a, const std::string* b) { return *a < *b; });
        const auto twice =
            std::ranges::adjacent_find(keys, [](const std::string* a, const std::string* b) { return *a == *b; });
        return twice == keys.end() ? nullptr : *twice;
    }

    // Derives the place from how far the shared cursor has got.
    [[noreturn]] void Fail(std::string_view reason) const {
        const std::string_view read(_text.data(), _position);
        const std::size_t lineStart = read.rfind('\n') + 1;
        throw JsonException(fmt::format("Invalid JSON at line {}, column {}: {}", std::ranges::count(read, '\n') + 1,
                                        read.size() - lineStart, reason));
    }

    std::string_view _text;
    // Moved by the cursors during the parse and read by Fail.
    const char* _position;
    JsonValue _root;
    std::vector<JsonValue*> _open;
};

namespace {

[[noreturn]] void FailTooLong(std::size_t length) {
    throw JsonException(
        fmt::format("Invalid JSON: {} bytes, more than the {} that a reader takes", length, JsonValue::MaxBytes));
}

}  // namespace

JsonValue JsonValue::Parse(std::string_view text) {
    if (text.size() > MaxBytes) FailTooLong(text.size());
    // The library takes a NUL byte for the end of the text, and would read "[1]\0anything" as "[1]": no JSON text
    // holds one, in a string or out of it.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::string_view read = text.substr(0, nul);
        throw JsonException(fmt::format("Invalid JSON at line {}, column {}: a NUL byte",
                                        std::ranges::count(read, '\n') + 1, nul - (read.rfind('\n') + 1)));
    }
    return JsonTreeBuilder(text).Build();
}

// Changing one limit alone stops the build.
static_assert(JsonValue::MaxDepth == MaxJsonDepth, "the game reads as deep as the platform");

// The length goes first, so the scan for nesting never runs over more than MaxBytes.
void JsonValue::CheckBounds(std::string_view text) {
    if (text.size() > MaxBytes) FailTooLong(text.size());
    if (!JsonNestsWithin(text, MaxDepth)) throw JsonException("Invalid JSON: nested too deeply");
}

}  // namespace Kavro
