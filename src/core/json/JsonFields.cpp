/*
 * Holds the part of JSON reading that needs no templates: it finds an object's members, converts
 * numbers, flags and list cells, and reports failures. A value that can be taken only with a
 * change is logged and noted to the watches of the thread, and reading goes on. One that cannot be
 * taken throws, and each level that the exception passes adds its step to the path in the message.
 */
#include "core/json/JsonFields.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/utils/Parsing.h"
#include "core/utils/Strings.h"
#include "platform/base/Log.h"
#include "platform/base/TypeName.h"

namespace Kavro {

namespace {

// Head of this thread's chain of living watches, linked through `_outer`.
thread_local JsonCoercionWatch* innermostWatch = nullptr;

}  // namespace

JsonCoercionWatch::JsonCoercionWatch() : _outer(std::exchange(innermostWatch, this)) {}

// Restores the head that the constructor saved, so watches must end in the reverse order of their
// creation, as local variables do.
JsonCoercionWatch::~JsonCoercionWatch() {
    innermostWatch = _outer;
}

void JsonCoercionWatch::Note(std::string_view what) {
    for (JsonCoercionWatch* watch = innermostWatch; watch; watch = watch->_outer) {
        // Each watch keeps its own count and first text. If an inner watch starts after one
        // change, a second change brings the outer count to 2 and the inner to 1, and only the
        // inner one stores the new text.
        if (watch->_count++ == 0) watch->_first = what;
    }
}

const JsonValue* JsonFields::Find(std::string_view name) {
    if (!_members) return nullptr;

    const std::size_t count = _members->size();
    for (std::size_t step = 0; step < count; ++step) {
        // The search wraps round, so keys in any order are found. After a hit on the last of 3
        // members `_next` is 3, and the next search starts at 3 % 3 = 0. An empty object never
        // gets here, which avoids a division by zero. A miss leaves `_next` alone.
        const std::size_t index = (_next + step) % count;
        const JsonValue::Member& member = (*_members)[index];
        if (member.Key == name) {
            _next = index + 1;
            return &member.Value;
        }
    }
    return nullptr;
}

// `target` travels untyped so that this needs no template; `read` must cast it back to the type
// that Add passed in.
void JsonFields::ReadMember(std::string_view name, void* target, void (*read)(const JsonValue&, void*)) {
    const JsonValue* json = Find(name);
    if (!json || json->IsNull()) return;

    try {
        read(*json, target);
    } catch (const std::exception&) {
        Json::RethrowAt(name);
    }
}

namespace Json {
namespace {

// A value that reading had to change is logged, and told to whoever watches.
void TellCoerced(const std::string& note) {
    Log::Warning(note);
    JsonCoercionWatch::Note(note);
}

// A read failure that knows where in the document it happened.
class PathException : public JsonException {
public:
    // The base class is initialised first, so the message is formatted before `reason` and `path`
    // are moved from.
    PathException(std::string reason, std::string path)
        : JsonException(fmt::format("{} (at {})", reason, path)), Reason(std::move(reason)), Path(std::move(path)) {}

    std::string Reason;
    std::string Path;
};

}  // namespace

// Call this only inside a catch block, since a bare `throw` with no exception in flight ends the
// program. Steps are added from the inside out: a failure at "2" passing through "Items" becomes
// "Items.2". The reason is kept apart from the message, so "(at ...)" appears once.
void RethrowAt(std::string_view step) {
    try {
        throw;
    } catch (const PathException& inner) {
        throw PathException(inner.Reason, fmt::format("{}.{}", step, inner.Path));
    } catch (const std::exception& inner) {
        throw PathException(inner.what(), std::string(step));
    }
}

void RethrowAsBadCell(const std::type_info& type, const JsonValue& json) {
    try {
        throw;
    } catch (const std::exception& cause) {
        throw JsonException(fmt::format("Error parsing {} string: {} ({})", FullTypeName(type),
                                        json.IsString() ? json.AsString() : "", cause.what()));
    }
}

void ThrowNoForm(const std::type_info& type, std::string_view form) {
    throw JsonException(fmt::format("{} has no {} form", FullTypeName(type), form));
}

std::int64_t BoundedInteger(const JsonValue& json, std::int64_t low, std::int64_t high, const std::type_info& type) {
    std::int64_t number = 0;
    bool beyond = false;
    if (json.GetKind() == JsonValue::Kind::Float) {
        // The parser keeps a whole number past 64 bits as a floating one.
        const double value = json.AsDouble();
        if (!std::isfinite(value) || value != std::trunc(value)) json.ThrowUnexpected();
        // Casting a double of 2^63 or more to 64 bits is undefined, so such a value takes the
        // nearest 64-bit end before the clamp below.
        beyond = std::abs(value) >= 0x1p63;
        number = beyond
                     ? (value < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max())
                     : static_cast<std::int64_t>(value);
    } else {
        number = json.AsLong();
    }
    // `beyond` is needed for 64-bit fields: 1e19 has become the largest 64-bit number, which lies
    // within their limits, and its loss would go untold. With limits of 0 and 255, 300 is held at
    // 255 and -5 at 0.
    if (!beyond && number >= low && number <= high) return number;

    const std::int64_t bounded = std::clamp(number, low, high);
    TellCoerced(fmt::format("A value of {} beyond its limits is held at {}: {}", FullTypeName(type), bounded,
                            json.AsString().substr(0, 40)));
    return bounded;
}

float ReadSingle(const JsonValue& json) {
    const double number = json.AsDouble();
    constexpr double most = std::numeric_limits<float>::max();
    // NaN and the infinities have a single-precision form and pass unchanged; only finite numbers
    // such as 1e39 are held.
    if (!std::isfinite(number) || std::abs(number) <= most) return static_cast<float>(number);

    const float held = static_cast<float>(std::clamp(number, -most, most));
    TellCoerced(fmt::format("A single-precision value beyond its limits is held at {}: {}", held,
                            json.AsString().substr(0, 40)));
    return held;
}

bool ReadFlag(const JsonValue& json) {
    const bool flag = json.AsBool();
    // The game writes true and false; 0 and 1 are the same flags in another form, any other number is not.
    if (json.GetKind() == JsonValue::Kind::Integer && json.AsLong() != 0 && json.AsLong() != 1) {
        TellCoerced("A flag of " + json.AsString().substr(0, 40) + " is taken for true");
    }
    return flag;
}

bool EnumNumberStands(const EnumTable& table, std::int64_t number, const std::type_info& type) {
    if (number == -1) return true;
    // The range is checked before the cast, because 2^32 narrowed to int would become 0 and could
    // pass for a member.
    if (std::in_range<int>(number) && !table.NameOf(static_cast<int>(number)).empty()) return true;
    TellCoerced(fmt::format("A value of {} that it does not have is dropped: {}", FullTypeName(type), number));
    return false;
}

// The lines are views into `cell`, which must outlive them. "a\r\n\r\nb" gives "a" and "b"; spaces
// around an entry stay.
std::vector<std::string_view> SplitLines(std::string_view cell) {
    std::vector<std::string_view> lines;
    for (std::string_view line : Strings::SplitView(cell, "\n")) {
        while (line.starts_with('\r')) line.remove_prefix(1);
        while (line.ends_with('\r')) line.remove_suffix(1);
        if (!Strings::IsBlank(line)) lines.push_back(line);
    }
    return lines;
}

std::vector<int> ParseIntLines(std::string_view cell) {
    std::vector<int> numbers;
    if (cell.empty()) return numbers;

    for (const std::string_view line : Strings::SplitView(cell, "\n")) {
        if (line == "NaN") TellCoerced("A whole number of NaN in a list is taken for 0");
        numbers.push_back(CommonUtils::GetInt(line));
    }
    return numbers;
}

// The reference points into `json` itself, so the document must outlive its use.
const JsonValue::Array& ElementsOf(const JsonValue& json) {
    const JsonValue* values = json.Find("$values");
    return (values ? *values : json).AsArray();
}

// The caller owns the object returned and must cast it to the very class that `base` names, as
// ReadPointer does. An unknown name throws instead of giving null, since ReadPointer takes null as
// leave to fill the present object or make a plain one.
void* CreateNamedType(const std::type_info& base, const JsonValue& object) {
    const JsonValue* type = object.Find("$type");
    if (!type) return nullptr;

    const std::string name = type->AsString();
    void* created = JsonTypes::Create(base, name);
    if (!created) throw JsonException(fmt::format("Type '{}' is not a known kind of {}", name, FullTypeName(base)));
    return created;
}

}  // namespace Json
}  // namespace Kavro
