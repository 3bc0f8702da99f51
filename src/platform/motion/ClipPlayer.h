// What animators and figures share: playing keyframe clips, one on each layer, over the nodes below their own.
#pragma once

#include <array>
#include <optional>

#include "platform/base/Callback.h"
#include "platform/base/Clock.h"
#include "platform/motion/Clip.h"
#include "platform/scene/Component.h"

namespace Kavro {

// Attributes: clips, play, playSpeed.
class ClipPlayer : public Component {
public:
    const std::vector<Clip>& Clips() const { return _set->clips; }
    bool HasClip(std::string_view name) const { return _set->Find(name) != nullptr; }
    // In seconds; 0 for an unknown clip.
    float ClipLength(std::string_view name) const;

    // Empty when the layer plays nothing.
    std::string_view CurrentClip(size_t layer = 0) const;
    // How many times the layer's clip has played through, fractions included.
    float NormalizedTime(size_t layer = 0) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // The name of an <Event> whose time has come.
    Signal<const std::string&> EventFired;
    // The name of a clip that has reached its end, each time round for one that loops.
    Signal<const std::string&> ClipCompleted;

protected:
    struct Playback {
        const Clip* clip = nullptr;
        bool loop = false;
        float time = 0, speed = 1;
        bool fresh = true;        // nothing has played yet, so events at the very start are still due
        bool reachedEnd = false;  // for a looping clip, only in the frame in which it came round
    };

    void Configure(const TemplateElement& element) override;
    void Awake() override;

    // The clip that "play" names, else the layer's first that waits for no condition.
    const Clip* DefaultClip(size_t layer) const;
    void Begin(size_t layer, const Clip* clip, bool loop, float normalizedTime = 0);
    void Advance(size_t layer, float seconds);
    // Writes the layers' clips to the nodes.
    void Pose();

    std::shared_ptr<const ClipSet> _set = std::make_shared<ClipSet>();
    std::array<Playback, ClipSet::MaxLayers> _layers;

private:
    struct Binding {
        Handle<Node> node;
        Keyframes::Value rest{0}, blendFrom{0};
        Sprite restSprite;
        std::optional<Keyframes::Value> written;  // none while no clip holds the property
        const Keyframes* keys = nullptr;
        float time = 0;
    };

    void PoseSprite(Binding& binding);
    void PoseValue(ClipProperty property, Binding& binding, float weight);

    std::vector<Binding> _bindings;  // one for each channel of the set
    std::optional<std::string> _defaultClip;
    float _speed = 1, _blendLength = 0;
    double _blendStart = 0;
    bool _configured = false;

protected:
    // Moves on the ambient beat.
    bool _ambient = false;
    AmbientStep _step;
};

}  // namespace Kavro
