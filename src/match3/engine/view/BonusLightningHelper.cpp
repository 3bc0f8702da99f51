/*
 * Rebuilds a bolt in each LateUpdate as a row of points whose ends are fixed and whose inner
 * points are shifted by noise. The seed and the clock move the noise on, and both lines get the
 * same points.
 */
#include "match3/engine/view/BonusLightningHelper.h"

#include <glm/gtc/noise.hpp>

#include "core/random/Random.h"
#include "platform/base/Clock.h"
#include "platform/draw/Graphic.h"
#include "platform/scene/Node.h"

#include "platform/templates/Template.h"

namespace Kavro::Match3 {

KAVRO_COMPONENT(BonusLightningHelper);

namespace {

constexpr int SeedCount = 5000;

// From 0 to 1.
float Noise(float x, float y) {
    return (glm::perlin(Vec2(x, y)) + 1) / 2;
}

}  // namespace

BonusLightningHelper::BonusLightningHelper() : _top(this, ""), _lower(this, "lower") {}

void BonusLightningHelper::Configure(const TemplateElement& element) {
    element.Read("count", _count);
    element.Read("amp", _amp);
    element.Read("power", _power);
    element.Read("horizontalPower", _horizontalPower);
    element.Read("verticalPower", _verticalPower);
    element.Read("powerOnLenght", _powerOnLenght);
    element.Read("speed", _speed);
}

void BonusLightningHelper::OnEnable() {
    // A random start keeps bolts that are enabled together from bending alike.
    _seed = static_cast<float>(GlobalRandom().NextRange(0, SeedCount));
}

void BonusLightningHelper::LateUpdate() {
    _seed += Time.deltaTime;

    std::vector<Vec2> points{_firstPoint};
    // A count of 16 gives 14 inner points; at 2 or less the loop is skipped and just the ends
    // remain.
    for (int i = 1; i < _count - 1; ++i) points.push_back(PointAt(i));
    points.push_back(_lastPoint);

    _lower->SetPoints(points);
    // Moved last, since the lower line has to copy the points first.
    _top->SetPoints(std::move(points));
}

// Both axes are as long as the bolt, so a longer one strays further.
Vec2 BonusLightningHelper::PointAt(int index) const {
    const Vec2 along = _lastPoint - _firstPoint;
    const Vec2 across{along.y, -along.x};
    // _amp is a divisor here, so it must not be 0.
    const float phase = static_cast<float>(Time.time) * _speed + static_cast<float>(index) / _amp;

    // The sideways noise is centred to reach both sides, while the noise along the bolt is not and
    // pushes one way.
    const Vec2 stray = across * _horizontalPower * (Noise(_seed, -phase) - 0.5f) +
                       along * _verticalPower * Noise(-_seed, phase - 0.5f);
    const float share = static_cast<float>(index) / static_cast<float>(_count - 1);
    return _firstPoint + along * share + stray * _power / 10.0f * _powerOnLenght;
}

}  // namespace Kavro::Match3
