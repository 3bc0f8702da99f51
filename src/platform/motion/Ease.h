// The shapes of movement: the standard eases, curves drawn through keys, and smooth paths through points.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/base/Enum.h"
#include "platform/base/Math.h"

namespace Kavro {

// After Linear and Step the eases come in threes (in, out, in-out); Evaluate() relies on that order.
KAVRO_ENUM(Ease, Linear, Step, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
           InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InCirc, OutCirc, InOutCirc, InBack, OutBack,
           InOutBack, InElastic, OutElastic, InOutElastic, InBounce, OutBounce, InOutBounce)

// Maps progress from 0 to 1 onto eased progress, which is exactly 0 and 1 at the ends and may overshoot between.
float Evaluate(Ease ease, float progress);

// A value over time, drawn as a cubic through keys. It holds its first and last value outside them.
class Curve {
public:
    struct Key {
        float time = 0, value = 0;
        float inSlope = 0, outSlope = 0;
    };

    Curve() = default;
    // The keys are in the order of their times.
    explicit Curve(std::vector<Key> keys) : _keys(std::move(keys)) {}

    // Through the points (time, value), by straight lines or without corners.
    static Curve Linear(const std::vector<Vec2>& points);
    static Curve Smooth(const std::vector<Vec2>& points);

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return _keys; }

private:
    std::vector<Key> _keys;
};

// A Catmull-Rom spline through points, walked at an even speed.
class SplinePath {
public:
    // The resolution is the number of lengths measured between two points.
    explicit SplinePath(std::vector<Vec3> points, int resolution = 10);

    // The point after the given fraction of the whole length.
    Vec3 At(float fraction) const;
    // The direction of travel there, in degrees from the x axis.
    float HeadingAt(float fraction) const;
    float Length() const { return _distances.back(); }

private:
    Vec3 AtParameter(float parameter) const;

    std::vector<Vec3> _points;
    std::vector<float> _distances;
    int _resolution;
};

}  // namespace Kavro
