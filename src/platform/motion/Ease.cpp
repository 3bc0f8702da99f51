/*
 * Turns progress, time or distance into eased numbers and points. Each family of eases has one
 * "in" formula, which Evaluate mirrors for the other two forms. A curve keeps a slope on either
 * side of each key and blends neighbouring keys by a cubic. A spline path measures itself once, on
 * construction, and later looks distances up in that table, so equal fractions cover nearly equal
 * lengths.
 */
#include "platform/motion/Ease.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kavro {
namespace {

// Four parabolas that meet at height 1, because Stiffness is Span squared: the first reaches
// 7.5625 * (1 / 2.75)² = 1 where the second begins. Changing one constant alone would make the
// curve jump.
float Bounce(float t) {
    constexpr float Stiffness = 7.5625f, Span = 2.75f;
    const auto arc = [t](float center, float floor) {
        return Stiffness * (t - center / Span) * (t - center / Span) + floor;
    };
    if (t < 1 / Span) return arc(0, 0);
    if (t < 2 / Span) return arc(1.5f, 0.75f);
    if (t < 2.5f / Span) return arc(2.25f, 0.9375f);
    return arc(2.625f, 0.984375f);
}

// The "in" form of each family; the other two forms are its mirror images.
float EaseIn(Ease family, float t) {
    constexpr float Overshoot = 1.70158f, ElasticPeriod = 0.3f;
    switch (family) {
        case Ease::InSine: return 1 - std::cos(t * Pi / 2);
        case Ease::InQuad: return t * t;
        case Ease::InCubic: return t * t * t;
        case Ease::InQuart: return t * t * t * t;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::InBack: return t * t * ((Overshoot + 1) * t - Overshoot);
        case Ease::InElastic: return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * Pi / ElasticPeriod);
        default: return 1 - Bounce(1 - t);
    }
}

float Slope(Vec2 from, Vec2 to) {
    return to.x > from.x ? (to.y - from.y) / (to.x - from.x) : 0;
}

}  // namespace

float Evaluate(Ease ease, float progress) {
    // The ends are settled here because not every formula meets them exactly: InElastic at 0 would
    // give about -0.0005.
    if (progress <= 0) return 0;
    if (progress >= 1) return 1;
    if (ease == Ease::Linear) return progress;
    if (ease == Ease::Step) return 0;

    // InOutQuad lies 5 places after InSine, so its form is 5 % 3 = 2 and its family, two places
    // back, is InQuad. At progress 0.75 it gives 1 - 0.5² / 2 = 0.875.
    const int form = (static_cast<int>(ease) - static_cast<int>(Ease::InSine)) % 3;
    const auto family = static_cast<Ease>(static_cast<int>(ease) - form);
    if (form == 0) return EaseIn(family, progress);
    if (form == 1) return 1 - EaseIn(family, 1 - progress);
    return progress < 0.5f ? EaseIn(family, 2 * progress) / 2 : 1 - EaseIn(family, 2 - 2 * progress) / 2;
}

// A key whose slopes equal those of its segments makes the cubic in Evaluate() collapse to a
// straight line. The end points stand in for their missing neighbours, which gives a slope of 0 on
// the outer side.
Curve Curve::Linear(const std::vector<Vec2>& points) {
    std::vector<Key> keys;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2 before = points[i == 0 ? 0 : i - 1], after = points[std::min(i + 1, points.size() - 1)];
        keys.push_back({points[i].x, points[i].y, Slope(before, points[i]), Slope(points[i], after)});
    }
    return Curve(std::move(keys));
}

// Inner keys take the slope between their neighbours: for (0,0), (1,2), (2,3) the middle one gets
// 3 / 2 = 1.5. The first and last keep their straight-line slopes.
Curve Curve::Smooth(const std::vector<Vec2>& points) {
    Curve curve = Linear(points);
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        Key& key = curve._keys[i];
        // Flat at peaks and plateaus, so that the curve does not swing beyond them.
        key.inSlope = key.outSlope = key.inSlope * key.outSlope > 0 ? Slope(points[i - 1], points[i + 1]) : 0;
    }
    return curve;
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0;

    // Finds the first key later than the time, so the span below is above zero even when two keys
    // share a time; the later of the two then wins.
    const auto next = std::ranges::upper_bound(_keys, time, {}, &Key::time);
    if (next == _keys.begin()) return _keys.front().value;
    if (next == _keys.end()) return _keys.back().value;

    const Key &from = next[-1], &to = *next;
    const float span = to.time - from.time, t = (time - from.time) / span, rest = 1 - t;
    return LerpUnclamped(from.value, to.value, t * t * (3 - 2 * t)) +
           span * t * rest * (rest * from.outSlope - t * to.inSlope);
}

SplinePath::SplinePath(std::vector<Vec3> points, int resolution)
    : _points(std::move(points)), _distances{0}, _resolution(std::max(resolution, 1)) {
    if (_points.empty()) throw std::invalid_argument("A path needs at least one point");

    Vec3 previous = _points.front();
    // Each entry is the length walked up to that sample: three points at resolution 10 give 20
    // samples after the initial 0. A single point gives none, and a length of 0.
    for (size_t sample = 1; sample <= (_points.size() - 1) * _resolution; ++sample) {
        const Vec3 point = AtParameter(static_cast<float>(sample) / _resolution);
        _distances.push_back(_distances.back() + glm::distance(previous, point));
        previous = point;
    }
}

Vec3 SplinePath::At(float fraction) const {
    const float distance = Clamp01(fraction) * Length();
    const auto next = std::ranges::upper_bound(_distances, distance);
    // Catches the end of the path and also a path of one point, which AtParameter() could not
    // handle as it reads two.
    if (next == _distances.end()) return _points.back();

    const float sample = (next - _distances.begin() - 1) + InverseLerp(next[-1], *next, distance);
    return AtParameter(sample / _resolution);
}

float SplinePath::HeadingAt(float fraction) const {
    constexpr float LookAround = 0.001f;
    const Vec3 direction = At(Clamp01(fraction) + LookAround) - At(Clamp01(fraction) - LookAround);
    return std::atan2(direction.y, direction.x) * RadToDeg;
}

// The whole part of the parameter counts points.
Vec3 SplinePath::AtParameter(float parameter) const {
    // The limit of last - 1 puts the very end into the final segment with t = 1. Beyond either
    // end, a neighbour is made up by mirroring the segment.
    const size_t last = _points.size() - 1, index = std::min(static_cast<size_t>(parameter), last - 1);
    const Vec3 from = _points[index], to = _points[index + 1];
    const Vec3 before = index > 0 ? _points[index - 1] : 2.0f * from - to;
    const Vec3 after = index + 2 <= last ? _points[index + 2] : 2.0f * to - from;

    const float t = parameter - index;
    return from +
           0.5f * t *
               (to - before +
                t * (2.0f * before - 5.0f * from + 4.0f * to - after + t * (3.0f * (from - to) + after - before)));
}

}  // namespace Kavro
