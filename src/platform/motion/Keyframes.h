// A number, colour or picture that changes over time, as templates write it:
//     "0:1, 0.2:1.3 OutBack, 0.5:1"   time:value, and the ease into that key
//     "1 1.3 1"                       spread evenly over the length
#pragma once

#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "platform/draw/Sprite.h"
#include "platform/motion/Ease.h"

namespace Kavro {

class Keyframes {
public:
    // A colour, or a number in every lane.
    using Value = glm::vec4;

    // None when the text is malformed, its times go backwards or it names a missing sprite.
    static std::optional<Keyframes> Parse(std::string_view text, float length, Ease defaultEase);

    Value At(float time) const;
    float NumberAt(float time) const { return At(time).x; }
    Color ColorAt(float time) const;
    const Sprite& SpriteAt(float time) const;
    float EndTime() const { return _keys.back().time; }

private:
    struct Key {
        float time;
        Value value;
        Ease ease;
        Sprite sprite;
    };

    std::vector<Key> _keys{{0, Value(1), Ease::Linear, {}}};
};

// Over the times 0 to 1, linearly.
bool ParseAttribute(std::string_view text, Keyframes& value);

// "min max", or one number for both.
struct RandomRange {
    float min = 0, max = 0;

    // From the generator of things that are only seen; no rule of a game may depend on it.
    float Draw() const;
};
bool ParseAttribute(std::string_view text, RandomRange& value);

// One of the indices below `count`, from the same generator.
size_t DrawIndex(size_t count);

}  // namespace Kavro
