/*
 * Emits and draws particles, and draws a fading band behind a moving node. A particle stores only
 * what was drawn for it at birth; its place, turn and colour are computed from its age whenever
 * needed. Run() moves the emitter's own clock, removes what has outlived its life and then emits,
 * so ages depend on that clock and not on the game's. The trail instead records world positions
 * with the game time and drops them as they age.
 */
#include "platform/motion/Particles.h"

#include <cmath>

#include "platform/base/Clock.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

constexpr int MaxParticles = 500;

Vec2 Heading(float degrees) {
    return {std::cos(degrees * DegToRad), std::sin(degrees * DegToRad)};
}

template <class T>
void ReadChoices(const TemplateElement& element, std::string_view name, std::vector<T>& choices) {
    const auto words = element.Get<std::vector<std::string>>(name);
    // Without the attribute the choices stay as they were, so the list is cleared only once there
    // is something to replace it.
    if (words.empty()) return;

    choices.clear();
    for (const std::string& word : words) {
        if (!ParseAttribute(word, choices.emplace_back())) element.Fail(fmt::format("bad {} \"{}\"", name, word));
    }
}

}  // namespace

KAVRO_COMPONENT(Particles);
KAVRO_COMPONENT(Trail);

void Particles::Configure(const TemplateElement& element) {
    Graphic::Configure(element);
    ReadChoices(element, "sprite", _sprites);
    ReadChoices(element, "colors", _colors);

    element.Read("burst", _burst);
    element.Read("rate", _rate);
    element.Read("duration", _duration);
    element.Read("delay", _delay);
    element.Read("loop", _loop);
    element.Read("autoplay", _autoplay);
    element.Read("prewarm", _prewarm);
    element.Read("ambient", _ambient);

    element.Read("area", _area);
    element.Read("radius", _radius);
    element.Read("angle", _angle);
    element.Read("spread", _spread);
    element.Read("speed", _speed);
    element.Read("gravity", _gravity);
    element.Read("drag", _drag);
    element.Read("leaveBehind", _leaveBehind);

    element.Read("life", _life);
    element.Read("startSize", _size);
    element.Read("turn", _turn);
    element.Read("spin", _spin);
    element.Read("faceForward", _faceForward);
    element.Read("stretch", _stretch);
    element.Read("sizeOverLife", _sizeOverLife);
    element.Read("alphaOverLife", _alphaOverLife);
    element.Read("colorOverLife", _colorOverLife);
}

void Particles::OnEnable() {
    if (_autoplay) Begin();
}

void Particles::OnDisable() {
    _playing = false;
    _particles.clear();
}

void Particles::Play() {
    for (Particles* emitter : GetNode().GetAllInChildren<Particles>()) emitter->Begin();
}

// Ends emission here and in the emitters below, but leaves the particles already in flight, which
// Clear() removes.
void Particles::Stop() {
    for (Particles* emitter : GetNode().GetAllInChildren<Particles>()) emitter->_playing = false;
}

void Particles::Clear() {
    for (Particles* emitter : GetNode().GetAllInChildren<Particles>()) emitter->_particles.clear();
}

void Particles::Begin() {
    _playing = _burstDue = true;
    // Starting below zero makes the delay part of the cycle: Run() emits nothing until the time
    // reaches 0.
    _cycleTime = -_delay;
    _owed = 0;

    constexpr int PrewarmSteps = 30;
    // Plays one longest life ahead in small steps, so that births are spread out: a life of 3
    // gives 30 steps of 0.1 seconds. Any delay uses up part of this time.
    for (int step = 0; _prewarm && step < PrewarmSteps; ++step) Run(_life.max / PrewarmSteps);
}

void Particles::LateUpdate() {
    if (!IsPlaying()) return;
    if (const auto seconds = _step.Take(Time.deltaTime, _ambient)) Run(*seconds);
}

void Particles::Run(float seconds) {
    _clock += seconds;
    std::erase_if(_particles, [this](const Particle& particle) { return _clock - particle.birth >= particle.life; });

    _cycleTime += seconds;
    if (!_playing || _cycleTime < 0) return;

    // Fractions carry over between frames. A rate of 25 at 0.016 seconds owes 0.4 a frame, so the
    // third frame emits one and keeps 0.2. The burst is added once a cycle.
    _owed += _rate * seconds + (std::exchange(_burstDue, false) ? _burst : 0);
    const int count = static_cast<int>(_owed);
    // Taken off even while emission is disabled, so no backlog bursts out when it is enabled
    // again.
    _owed -= count;
    if (_emissionEnabled && count > 0) Emit(count);

    // A rate without a duration never ends its cycle. A burst alone with a duration of 0 ends in
    // the same run that emitted it.
    const bool isEndlessStream = _duration <= 0 && _rate > 0;
    if (!isEndlessStream && _cycleTime >= _duration) {
        _playing = _burstDue = _loop;
        // A repeated cycle starts at 0, so the delay applies only to the first one.
        _cycleTime = 0;
    }
}

// Particles beyond the limit are dropped and not made up for later, since Run() has already taken
// them off what is owed.
void Particles::Emit(int count) {
    const Affine toWorld = _leaveBehind ? GetNode().LocalToWorld() : Affine();
    const RandomRange centred{-0.5f, 0.5f};

    for (int i = 0; i < count && Count() < MaxParticles; ++i) {
        // The spread is the full angle: an angle of 90 with a spread of 40 gives headings from 70
        // to 110. The same heading places the particle on its radius, so with a positive speed it
        // flies outwards.
        const Vec2 heading = Heading(_angle + _spread * centred.Draw());
        const Vec2 place{centred.Draw(), centred.Draw()};
        _particles.push_back({.birth = _clock,
                              .life = _life.Draw(),
                              .size = _size.Draw(),
                              .turn = _turn.Draw(),
                              .spin = _spin.Draw(),
                              .origin = place * _area + heading * _radius.Draw(),
                              .velocity = heading * _speed.Draw(),
                              .color = _colors[DrawIndex(_colors.size())],
                              .sprite = DrawIndex(_sprites.size()),
                              .toWorld = toWorld});
    }
}

// Solves the motion directly, so the result does not depend on the frame rate and any age can be
// asked for. Drag wears the speed down exponentially: with a drag of 2, one second carries a
// particle as far as 0.43 seconds would without it. The case of no drag is separate because the
// formulas divide by it.
Vec2 Particles::Flight(const Particle& particle, float age) const {
    const float coasting = _drag > 0 ? (1 - std::exp(-_drag * age)) / _drag : age;
    const float falling = _drag > 0 ? (age - coasting) / _drag : age * age / 2;
    return particle.origin + particle.velocity * coasting + _gravity * falling;
}

// The transform stored at birth leads into the world and the node's present one leads back, so a
// particle left behind stays put while its node moves on.
Vec2 Particles::ToLocal(const Particle& particle, Vec2 point, const Affine& fromWorld) const {
    return _leaveBehind ? fromWorld(particle.toWorld(point)) : point;
}

Vec2 Particles::PositionOf(int index) const {
    const Particle& particle = _particles.at(index);
    return ToLocal(particle, Flight(particle, _clock - particle.birth), GetNode().LocalToWorld().Inverse());
}

void Particles::Draw(Painter& painter) {
    const Affine fromWorld = _leaveBehind ? GetNode().LocalToWorld().Inverse() : Affine();

    for (const Particle& particle : _particles) {
        const float age = _clock - particle.birth, t = age / particle.life;
        const Vec2 position = ToLocal(particle, Flight(particle, age), fromWorld);

        float degrees = particle.turn + particle.spin * age;
        if (_faceForward) {
            // The direction comes from the place a hundredth of a second ahead, so it follows the
            // bend that gravity and drag give the path.
            const Vec2 step = ToLocal(particle, Flight(particle, age + 0.01f), fromWorld) - position;
            degrees += std::atan2(step.y, step.x) * RadToDeg;
        }

        const Sprite& sprite = _sprites[particle.sprite];
        // The height follows the picture's proportions: 64 by 32 gives a shape of 1 by 0.5 at a
        // stretch of 1. Stretch changes the width alone.
        const Vec2 shape(_stretch, sprite ? sprite.Size().y / sprite.Size().x : 1);
        Color color = particle.color * _colorOverLife.ColorAt(t);
        color.a *= _alphaOverLife.NumberAt(t);
        painter.Stamp(sprite, position, shape * particle.size * _sizeOverLife.NumberAt(t), degrees, color);
    }
}

// By default a trail narrows and fades from its newest point to nothing at the end of its life.
Trail::Trail() {
    ParseAttribute("1 0", _sizeOverLife);
    _alphaOverLife = _sizeOverLife;
}

void Trail::Configure(const TemplateElement& element) {
    Graphic::Configure(element);
    element.Read("sprite", _sprite);
    element.Read("thickness", _thickness);
    element.Read("life", _life);
    element.Read("sizeOverLife", _sizeOverLife);
    element.Read("alphaOverLife", _alphaOverLife);
    element.Read("colorOverLife", _colorOverLife);
}

void Trail::LateUpdate() {
    while (!_points.empty() && Time.time - _points.front().time > _life) _points.pop_front();

    const Vec2 here = GetNode().LocalToWorld().origin;
    // A resting node adds no points, so its trail shortens as the old ones expire. Points stay in
    // order of time, which lets expiry work from the front.
    if (_points.empty() || _points.back().world != here) _points.push_back({here, Time.time});
}

void Trail::Draw(Painter& painter) {
    if (_points.size() < 2) return;

    // The points are kept in world space and must be brought back into the node's own space, or
    // the band would move along with the node.
    const Affine fromWorld = GetNode().LocalToWorld().Inverse();
    std::vector<Painter::BandPoint> band;
    for (const Point& point : _points) {
        const float t = (Time.time - point.time) / _life;
        Color color = _colorOverLife.ColorAt(t);
        color.a *= _alphaOverLife.NumberAt(t);
        band.push_back({fromWorld(point.world), _thickness * _sizeOverLife.NumberAt(t), color});
    }
    painter.Band(_sprite, band);
}

}  // namespace Kavro
