/*
 * Plays clips on layers and writes the result to the nodes. Awake makes one binding for each
 * channel, in the same order, so a track's channel number also finds its binding. Begin puts a
 * clip on a layer, Advance moves its time and fires events, and neither touches a node: the
 * picture changes only in Pose. There a later layer wins over an earlier one on the same channel.
 * Each binding remembers the rest value and what was last written, which lets a property return to
 * rest when no clip keys it.
 */
#include "platform/motion/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Clock.h"
#include "platform/draw/Image.h"
#include "platform/motion/Particles.h"
#include "platform/scene/Node.h"
#include "platform/templates/TemplateElement.h"

namespace Kavro {
namespace {

using Value = Keyframes::Value;

Value Read(ClipProperty property, const Node& node) {
    switch (property) {
        case ClipProperty::X: return Value(node.Position().x);
        case ClipProperty::Y: return Value(node.Position().y);
        case ClipProperty::Rotation: return Value(node.Rotation());
        case ClipProperty::ScaleX: return Value(node.Scale().x);
        case ClipProperty::ScaleY: return Value(node.Scale().y);
        case ClipProperty::Alpha: return Value(node.Alpha());
        case ClipProperty::Fill: return Value(node.Require<Image>().Fill());
        case ClipProperty::Width: return Value(node.Size().x);
        case ClipProperty::Height: return Value(node.Size().y);
        case ClipProperty::Active: return Value(node.IsActiveSelf());
        case ClipProperty::Emit: return Value(node.Require<Particles>().IsEmitting());
        case ClipProperty::Color: {
            const Color color = node.Require<Graphic>().GetColor();
            return {color.r, color.g, color.b, color.a};
        }
        // A sprite does not fit into a Value; Pose sends it to PoseSprite instead.
        case ClipProperty::Sprite: break;
    }
    return Value(0);
}

void Write(ClipProperty property, Node& node, Value value) {
    switch (property) {
        // X and Y are separate channels, so the other coordinate is read back and kept. Scale
        // works the same way.
        case ClipProperty::X: return node.SetPosition({value.x, node.Position().y});
        case ClipProperty::Y: return node.SetPosition({node.Position().x, value.x});
        case ClipProperty::Rotation: return node.SetRotation(value.x);
        case ClipProperty::ScaleX: return node.SetScale({value.x, node.Scale().y});
        case ClipProperty::ScaleY: return node.SetScale({node.Scale().x, value.x});
        case ClipProperty::Alpha: return node.SetAlpha(value.x);
        case ClipProperty::Fill: return node.Require<Image>().SetFill(value.x);
        case ClipProperty::Width: return node.SetWidth(value.x);
        case ClipProperty::Height: return node.SetHeight(value.x);
        case ClipProperty::Active: return node.SetActive(value.x != 0);
        case ClipProperty::Color: return node.Require<Graphic>().SetColor({value.r, value.g, value.b, value.a});
        case ClipProperty::Emit:
            return value.x != 0 ? node.Require<Particles>().Play() : node.Require<Particles>().Stop();
        case ClipProperty::Sprite: break;
    }
}

// Movement, turning and scaling are relative to the rest pose, which lets one clip serve many templates.
Value Combine(ClipProperty property, Value rest, Value keyed) {
    // With a rest position of 100, a key of 20 gives 120; with a rest scale of 2, a key of 0.5
    // gives 1. Alpha and fill are cut to 0 through 1, and the others take the key as it is.
    switch (property) {
        case ClipProperty::X:
        case ClipProperty::Y:
        case ClipProperty::Rotation: return rest + keyed;
        case ClipProperty::ScaleX:
        case ClipProperty::ScaleY: return rest * keyed;
        case ClipProperty::Alpha:
        case ClipProperty::Fill: return glm::clamp(keyed, 0.0f, 1.0f);
        default: return keyed;
    }
}

}  // namespace

float ClipPlayer::ClipLength(std::string_view name) const {
    const Clip* clip = _set->Find(name);
    return clip ? clip->length : 0;
}

// The view points into the clip's name and is empty when the layer plays nothing.
std::string_view ClipPlayer::CurrentClip(size_t layer) const {
    const Clip* clip = _layers.at(layer).clip;
    return clip ? clip->name : std::string_view();
}

// An empty layer or a clip without length counts as finished, with 1. The time is not wrapped, so
// a loop of 2 seconds gives 2.5 after 5 seconds.
float ClipPlayer::NormalizedTime(size_t layer) const {
    const Playback& playback = _layers.at(layer);
    return playback.clip && playback.clip->length > 0 ? playback.time / playback.clip->length : 1;
}

void ClipPlayer::Configure(const TemplateElement& element) {
    element.Read("playSpeed", _speed);
    element.Read("ambient", _ambient);
    // A later call changes only the speed and "ambient". The set must stay, because bindings and
    // playbacks point into it.
    if (std::exchange(_configured, true)) return;

    _set = ClipSet::Read(element);
    if (element.Read("play", _defaultClip) && *_defaultClip != "none" && !HasClip(*_defaultClip)) {
        element.Fail("there is no clip \"" + *_defaultClip + "\"");
    }
}

void ClipPlayer::Awake() {
    for (const ClipChannel& channel : _set->channels) {
        Node* node = channel.nodeId.empty() ? &GetNode() : GetNode().FindById(channel.nodeId);
        // A shared file may animate parts that only some of its users have.
        if (!node && GetNode().Element()->File() == channel.source->File()) {
            channel.source->Fail("there is no node \"" + channel.nodeId + "\"");
        }
        // Added even when the node is missing, to keep the numbering of the channels; Pose skips
        // it.
        _bindings.emplace_back().node = node;
    }
}

const Clip* ClipPlayer::DefaultClip(size_t layer) const {
    // Only layer 0 can have its default named, and "none" leaves it empty unless a clip has that
    // name. Other layers take their first clip without a condition, if there is one.
    if (layer == 0 && _defaultClip) return _set->Find(*_defaultClip);

    const auto found = std::ranges::find_if(
        _set->clips, [layer](const Clip& clip) { return clip.layer == layer && clip.when.tests.empty(); });
    return found == _set->clips.end() ? nullptr : &*found;
}

void ClipPlayer::Begin(size_t layer, const Clip* clip, bool loop, float normalizedTime) {
    Playback& playback = _layers.at(layer);
    // Nothing is blended when the layer was empty or the same clip starts again.
    if (clip && clip->blend > 0 && playback.clip && playback.clip != clip) {
        _blendStart = Time.time;
        _blendLength = clip->blend;
        // One blend serves all layers. It starts from the values last written, so a change in the
        // middle of another blend does not jump.
        for (Binding& binding : _bindings) binding.blendFrom = binding.written.value_or(binding.rest);
    }
    // The fields that are not named here go back to their defaults, so nothing of the old playback
    // carries over.
    playback = {.clip = clip, .loop = loop, .time = clip ? clip->length * normalizedTime : 0};
}

void ClipPlayer::Advance(size_t layer, float seconds) {
    Playback& playback = _layers[layer];
    const Clip* clip = playback.clip;
    if (!clip) return;

    const float from = playback.time, to = from + seconds * _speed * playback.speed;
    // In its first step a playback also counts moments exactly at its start, without which an
    // event at time 0 would not fire. A loop without length would divide by zero below.
    const bool fresh = std::exchange(playback.fresh, false), loops = playback.loop && clip->length > 0;
    const auto passes = [&](float moment) {
        // Shifts the moment to its last round up to the new time. In a loop of 2 seconds, an event
        // at 0.5 moves to 2.5 in a step from 2.3 to 2.6, and fires. A step over several rounds
        // fires it once.
        if (loops && moment < to) moment += std::floor((to - moment) / clip->length) * clip->length;
        // The start is left out and the end is included, so a moment on the border of two steps
        // counts once.
        return moment <= to && (moment > from || (fresh && moment == from));
    };

    const bool completed = passes(clip->length);
    playback.time = to;
    // Stays true after the end of a clip that does not loop; in a loop it is true only in the step
    // that ends a round.
    playback.reachedEnd = completed || (!loops && to >= clip->length);

    // A listener may start another clip, so the playback is not touched from here on.
    for (const Clip::Event& event : clip->events) {
        if (passes(event.time)) EventFired(event.name);
    }
    if (completed) ClipCompleted(clip->name);
}

void ClipPlayer::Pose() {
    if (_bindings.empty()) return;

    // Channels that no layer claims below keep null, which sends them back to rest.
    for (Binding& binding : _bindings) binding.keys = nullptr;
    for (const Playback& playback : _layers) {
        if (!playback.clip) continue;

        const float length = playback.clip->length;
        // A loop wraps: length 2 at time 5 shows 1. Any other clip holds its end.
        const float time =
            playback.loop && length > 0 ? std::fmod(playback.time, length) : std::min(playback.time, length);
        for (const Clip::Track& track : playback.clip->tracks) {
            _bindings[track.channel].keys = &track.keys;
            _bindings[track.channel].time = time;
        }
    }

    const float weight = _blendLength > 0 ? Clamp01((Time.time - _blendStart) / _blendLength) : 1;
    for (size_t i = 0; i < _bindings.size(); ++i) {
        Binding& binding = _bindings[i];
        // A channel that is neither keyed nor still to be put back is left alone, so other code
        // can set the property freely.
        if (!binding.node || (!binding.keys && !binding.written)) continue;

        const ClipProperty property = _set->channels[i].property;
        if (property == ClipProperty::Sprite) {
            PoseSprite(binding);
        } else {
            // Active and Emit are on or off, so they take their value at once during a blend.
            PoseValue(property, binding, property < ClipProperty::Active ? weight : 1);
        }
    }
}

void ClipPlayer::PoseSprite(Binding& binding) {
    Image& image = binding.node->Require<Image>();
    // Only the first keyed pose sees the image's own sprite, so it is saved here for the return.
    if (!binding.written) binding.restSprite = image.GetSprite();

    const Sprite& sprite = binding.keys ? binding.keys->SpriteAt(binding.time) : binding.restSprite;
    if (sprite != image.GetSprite()) image.SetSprite(sprite);
    // The zero means nothing; it only marks that the rest sprite has been saved.
    binding.written = binding.keys ? std::optional(Value(0)) : std::nullopt;
}

void ClipPlayer::PoseValue(ClipProperty property, Binding& binding, float weight) {
    // A value that somebody else has set since the last pose is the new rest value. Emitters stop by themselves, so
    // they are told only when their key changes.
    const bool isEmitter = property == ClipProperty::Emit;
    const Value current = isEmitter && binding.written ? *binding.written : Read(property, *binding.node);
    if (!binding.written) binding.blendFrom = current;
    // An empty written differs from any value, so the first pose takes its rest from the node.
    // Later, with a key of 20 on a rest of 100, 120 is written; if other code moves the node to
    // 150, that is the new rest and 170 follows.
    if (binding.written != current) binding.rest = current;

    Value value = binding.keys ? Combine(property, binding.rest, binding.keys->At(binding.time)) : binding.rest;
    if (weight < 1) value = Lerp(binding.blendFrom, value, weight);

    // Kept while a blend still leads back to rest, then dropped, after which Pose passes the
    // binding by.
    binding.written = binding.keys || weight < 1 ? std::optional(value) : std::nullopt;
    // For an emitter this means that Play or Stop is called only on a change.
    if (value != current) Write(property, *binding.node, value);
}

}  // namespace Kavro
