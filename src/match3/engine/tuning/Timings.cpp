/*
 * Reads curves and per-element durations from one JSON resource and answers lookups by name. The
 * first call to `TimingCurve::Get` or `ElementTimings::Of` loads everything into a single shared
 * object; later calls only search its maps. Loading goes from curves to the default row to the
 * element rows, since each stage uses the one before. The references handed out point into that
 * object, which is not changed after loading.
 */
#include "match3/engine/tuning/Timings.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "core/json/JsonValue.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "platform/base/Reset.h"
#include "platform/storage/Resources.h"

namespace Kavro::Match3 {
namespace {

constexpr const char* TimingsPath = "Match3/Timings.json";

// Turns views back on at a reset, so a run without them does not affect the next one. The loaded
// timings are not touched.
const ResetRegistration reset(ResetPhase::Work, [] { Match3Constants::Match3WithVisual = true; });

float AsFloat(const JsonValue& value) {
    return static_cast<float>(value.AsDouble());
}

// A curve is a list of [input, value] points or the name of an earlier curve. An element's row lists only what
// differs from the default row.
class TimingsFile {
public:
    static const TimingsFile& Instance() {
        // Built on first use. If the constructor throws, the object does not count as built, and
        // the next call tries again.
        static const TimingsFile file;
        return file;
    }

    const Curve& GetCurve(std::string_view name) const {
        const auto found = _curves.find(name);
        // An unknown curve is an error, whereas an unknown element below quietly gets the default
        // row.
        if (found == _curves.end()) throw std::runtime_error("No curve " + std::string(name) + " in " + TimingsPath);
        return found->second;
    }

    const ElementTimings& GetElement(std::string_view className) const {
        const auto found = _elements.find(className);
        return found != _elements.end() ? found->second : _default;
    }

private:
    TimingsFile() {
        const std::optional<std::string> text = Resources::Read(TimingsPath);
        if (!text) throw std::runtime_error(std::string("Can't find ") + TimingsPath);
        const JsonValue root = JsonValue::Parse(*text);

        // Shapes come first so that an entry in Curves can refer to them. `emplace` keeps the
        // first entry, so a name found in both sections keeps its shape.
        for (const char* section : {"Shapes", "Curves"}) {
            for (const auto& [name, curve] : root[section].AsObject()) _curves.emplace(name, ReadCurve(curve));
        }

        // At this point `_default` still has its initial values, which fill whatever the default
        // row omits. It must be assigned before the element rows, which start as copies of it.
        _default = ReadElement(root["Default"]);
        for (const auto& [name, row] : root["Elements"].AsObject()) _elements.emplace(name, ReadElement(row));
    }

    Curve ReadCurve(const JsonValue& curve) const {
        // Asks this object directly, because calling `Instance()` here would re-enter its own
        // construction. The alias gets its own copy of the curve.
        if (curve.IsString()) return GetCurve(curve.AsString());

        std::vector<Vec2> points;
        for (const JsonValue& point : curve.AsArray()) {
            points.emplace_back(AsFloat(point.AsArray().at(0)), AsFloat(point.AsArray().at(1)));
        }
        return Curve::Smooth(points);
    }

    ElementTimings ReadElement(const JsonValue& row) const {
        ElementTimings timings = _default;

        const auto readNumber = [&](const char* key, float& number) {
            if (const JsonValue* value = row.Find(key)) number = AsFloat(*value);
        };
        const auto readLevels = [&](const char* key, std::vector<float>& levels) {
            if (!row.Find(key)) return;
            // The copied default levels are dropped, so a row's list replaces the default list as
            // a whole: one value given against three leaves one.
            levels.clear();
            for (const JsonValue& duration : row[key].AsArray()) levels.push_back(AsFloat(duration));
        };
        const auto readCurve = [&](const char* key, const Curve*& curve) {
            // Stores a pointer into `_curves`. Map entries do not move when others are added, so
            // it stays valid, and a misspelt name fails at load.
            if (const JsonValue* name = row.Find(key)) curve = &GetCurve(name->AsString());
        };

        readNumber("DestroyDuration", timings.DestroyDuration);
        readNumber("DelayedDestroy", timings.DelayedDestroy);
        readLevels("DecrementLevelDuration", timings.DecrementLevelDuration);
        readLevels("IncrementLevelDuration", timings.IncrementLevelDuration);
        readCurve("TaskFlyDurationByDistanceCurve", timings.TaskFlyDurationByDistanceCurve);
        readCurve("TaskFlyCurveX", timings.TaskFlyCurveX);
        readCurve("TaskFlyCurveY", timings.TaskFlyCurveY);
        readNumber("TaskFlyMaxDurationMultiplier", timings.TaskFlyMaxDurationMultiplier);
        return timings;
    }

    std::map<std::string, Curve, std::less<>> _curves;
    std::map<std::string, ElementTimings, std::less<>> _elements;
    ElementTimings _default;
};

float DurationOfLevel(const std::vector<float>& durations, int level) {
    // Levels count from 1 and are clamped: with 0.2, 0.3 and 0.5, level 2 gives 0.3, level 0 gives
    // 0.2 and level 7 gives 0.5. The empty test must come first, as clamping between 1 and 0 is
    // undefined.
    return durations.empty() ? 0 : durations[std::clamp(level, 1, static_cast<int>(durations.size())) - 1];
}

}  // namespace

const Curve& TimingCurve::Get() const {
    return TimingsFile::Instance().GetCurve(_name);
}

const ElementTimings& ElementTimings::Of(std::string_view className) {
    return TimingsFile::Instance().GetElement(className);
}

float ElementTimings::GetDecrementDurationOfLevel(int level) const {
    return DurationOfLevel(DecrementLevelDuration, level);
}

float ElementTimings::GetIncrementDurationOfLevel(int level) const {
    return DurationOfLevel(IncrementLevelDuration, level);
}

}  // namespace Kavro::Match3
