// A restless bolt of lightning between two points.
#pragma once

#include "platform/scene/Component.h"

namespace Kavro {
class Line;
}

namespace Kavro::Match3 {

// Bends its node's line, and the line "lower" that glows behind it, by noise that crawls along them.
// Attributes: count (of points), amp (points to one wave), power, horizontalPower, verticalPower, powerOnLenght, speed.
class BonusLightningHelper : public Component {
public:
    BonusLightningHelper();

    // In the node's coordinates.
    void SetStartPos(Vec2 pos) { _firstPoint = pos; }
    void SetEndPos(Vec2 pos) { _lastPoint = pos; }
    void Reset(Vec2 pos) { _firstPoint = _lastPoint = pos; }

private:
    void Configure(const TemplateElement& element) override;
    void OnEnable() override;
    void LateUpdate() override;

    Vec2 PointAt(int index) const;

    Ref<Line> _top;
    Ref<Line> _lower;

    int _count = 16;
    float _amp = 1;
    float _power = 2;
    float _horizontalPower = 1;
    float _verticalPower = 1;
    float _powerOnLenght = 1;
    float _speed = 2;

    float _seed = 0;
    Vec2 _firstPoint{0};
    Vec2 _lastPoint{0};
};

}  // namespace Kavro::Match3
