/*
 * Parses keyframe text into sorted keys and samples them by time, and supplies the random draws
 * for visual effects. Parsing refuses text that yields no keys, so sampling can rely on at least
 * one. Both samplers look for the first key later than the time; values blend towards it, while
 * pictures stay with the one before.
 */
#include "platform/motion/Keyframes.h"

#include <algorithm>
#include <random>

#include "platform/base/Reset.h"
#include "platform/templates/TemplateElement.h"

namespace Kavro {
namespace {

std::minstd_rand generator;
// Reseeding with the default seed makes the same sequence of draws start again after a reset.
const ResetRegistration reset(ResetPhase::Work, [] { generator.seed(); });

std::vector<std::string_view> Words(std::string_view text) {
    constexpr std::string_view Separators = ", \t\r\n";
    std::vector<std::string_view> words;
    for (size_t start = 0; (start = text.find_first_not_of(Separators, start)) != text.npos;) {
        start += words.emplace_back(text.substr(start, text.find_first_of(Separators, start) - start)).size();
    }
    return words;
}

// A slash marks a picture, so that test comes first. "true" and "false" become 1 and 0 in every
// lane.
bool ParseValue(std::string_view text, Keyframes::Value& value, Sprite& sprite) {
    if (text.find('/') != text.npos) return ParseAttribute(text, sprite);

    if (const auto color = Color::Parse(text)) {
        value = {color->r, color->g, color->b, color->a};
        return true;
    }

    float number = text == "true";
    if (text != "true" && text != "false" && !ParseAttribute(text, number)) return false;
    value = Keyframes::Value(number);
    return true;
}

}  // namespace

std::optional<Keyframes> Keyframes::Parse(std::string_view text, float length, Ease defaultEase) {
    std::vector<Key> keys;
    size_t timedKeys = 0;
    for (std::string_view word : Words(text)) {
        Key key{0, Value(0), defaultEase, {}};
        if (const size_t colon = word.find(':'); colon != word.npos) {
            if (!ParseAttribute(word.substr(0, colon), key.time)) return std::nullopt;
            word.remove_prefix(colon + 1);
            ++timedKeys;
        }

        // A word that is no value is tried as the ease of the key before it, so an ease cannot
        // open the text.
        if (ParseValue(word, key.value, key.sprite)) {
            keys.push_back(key);
        } else if (keys.empty() || !ParseAttribute(word, keys.back().ease)) {
            return std::nullopt;
        }
    }

    // Over a length of 0.6, three numbers fall at 0, 0.3 and 0.6, but three pictures at 0, 0.2 and
    // 0.4, which leaves the last its own share. Times are given for all keys or for none.
    if (timedKeys == 0) {
        // Pictures each get a share of the length; numbers run from its start to its end.
        for (size_t i = 1; i < keys.size(); ++i) keys[i].time = length * i / (keys.size() - (keys[i].sprite ? 0 : 1));
    } else if (timedKeys != keys.size()) {
        return std::nullopt;
    }
    if (keys.empty() || !std::ranges::is_sorted(keys, {}, &Key::time)) return std::nullopt;

    Keyframes result;
    result._keys = std::move(keys);
    return result;
}

Keyframes::Value Keyframes::At(float time) const {
    const auto next = std::ranges::upper_bound(_keys, time, {}, &Key::time);
    if (next == _keys.begin()) return next->value;
    if (next == _keys.end()) return _keys.back().value;

    // The ease belongs to the key being approached, so the first key's ease has no effect.
    return LerpUnclamped(next[-1].value, next->value,
                         Evaluate(next->ease, InverseLerp(next[-1].time, next->time, time)));
}

Color Keyframes::ColorAt(float time) const {
    const Value value = At(time);
    return {value.r, value.g, value.b, value.a};
}

const Sprite& Keyframes::SpriteAt(float time) const {
    const auto next = std::ranges::upper_bound(_keys, time, {}, &Key::time);
    return (next == _keys.begin() ? next : next - 1)->sprite;
}

// The value keeps its old keys when the text does not parse.
bool ParseAttribute(std::string_view text, Keyframes& value) {
    auto parsed = Keyframes::Parse(text, 1, Ease::Linear);
    if (parsed) value = std::move(*parsed);
    return parsed.has_value();
}

float RandomRange::Draw() const {
    return Lerp(min, max, static_cast<float>(generator()) / generator.max());
}

bool ParseAttribute(std::string_view text, RandomRange& value) {
    Vec2 ends;
    if (!ParseAttribute(text, ends)) return false;
    value = {ends.x, ends.y};
    return true;
}

// Counts of 0 and 1 return 0 without advancing the generator, which also avoids a remainder by
// zero. The caller must make sure that the list is not empty.
size_t DrawIndex(size_t count) {
    return count > 1 ? generator() % count : 0;
}

}  // namespace Kavro
