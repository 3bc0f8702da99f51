// Particle emitters and trails. docs/motion.md lists their attributes.
#pragma once

#include <deque>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/draw/Graphic.h"
#include "platform/motion/Keyframes.h"

namespace Kavro {

class Particles : public Graphic {
public:
    // These three also act on the emitters below this one.
    void Play();
    // The living particles fly on.
    void Stop();
    void Clear();

    // Lets out that many at once, playing or not.
    void Emit(int count);
    // While this is off a playing emitter lets nothing out.
    void SetEmissionEnabled(bool enabled) { _emissionEnabled = enabled; }
    // How many times longer than wide a particle is drawn.
    void SetStretch(float stretch) { _stretch = stretch; }

    bool IsEmitting() const { return _playing; }
    bool IsPlaying() const { return _playing || !_particles.empty(); }
    int Count() const { return static_cast<int>(_particles.size()); }
    // In the node's coordinates.
    Vec2 PositionOf(int index) const;

    void Draw(Painter& painter) override;

protected:
    void Configure(const TemplateElement& element) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // A particle's whole flight follows from its birth, so a frame that is not drawn costs next to nothing.
    struct Particle {
        double birth;
        float life, size, turn, spin;
        Vec2 origin, velocity;
        Color color;
        size_t sprite;
        Affine toWorld;
    };

    void LateUpdate() override;
    void Begin();
    void Run(float seconds);
    Vec2 Flight(const Particle& particle, float age) const;
    Vec2 ToLocal(const Particle& particle, Vec2 point, const Affine& fromWorld) const;

    std::vector<Sprite> _sprites{Sprite()};
    std::vector<Color> _colors{Color::White()};
    RandomRange _life{1, 1}, _speed, _size{1, 1}, _turn, _spin, _radius;
    Keyframes _sizeOverLife, _alphaOverLife, _colorOverLife;
    Vec2 _area{0}, _gravity{0};
    float _rate = 0, _duration = 0, _delay = 0, _angle = 90, _spread = 360, _drag = 0, _stretch = 1;
    int _burst = 0;
    bool _loop = false, _autoplay = true, _prewarm = false, _leaveBehind = false, _faceForward = false;
    // Moves on the ambient beat.
    bool _ambient = false;

    std::vector<Particle> _particles;
    AmbientStep _step;
    double _clock = 0;
    float _cycleTime = 0, _owed = 0;
    bool _playing = false, _burstDue = false, _emissionEnabled = true;
};

// A fading band along the way that its node has come.
class Trail : public Graphic {
public:
    Trail();

    // Call it after a jump, which would otherwise be drawn too.
    void Clear() { _points.clear(); }
    void Draw(Painter& painter) override;

protected:
    void Configure(const TemplateElement& element) override;
    void OnDisable() override { Clear(); }

private:
    struct Point {
        Vec2 world;
        double time;
    };

    void LateUpdate() override;

    Sprite _sprite;
    Keyframes _sizeOverLife, _alphaOverLife, _colorOverLife;
    float _thickness = 1, _life = 0.3f;
    std::deque<Point> _points;
};

}  // namespace Kavro
