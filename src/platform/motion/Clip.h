// Keyframe clips and the transitions between them, as read from a template. docs/motion.md gives the format.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/motion/Keyframes.h"

namespace Kavro {

class TemplateElement;

KAVRO_ENUM(ClipProperty, X, Y, Rotation, ScaleX, ScaleY, Alpha, Color, Fill, Width, Height, Active, Sprite, Emit)

// One property of one node. The empty id is the node that plays the clip.
struct ClipChannel {
    std::string nodeId;
    ClipProperty property;
    const TemplateElement* source;
};

// Tests of parameters that must all hold: "hit", "!open", "Level=2", "speed>0.5".
struct ClipCondition {
    struct Test {
        std::string parameter;
        bool whenLess = false, whenEqual = false, whenGreater = false;
        float value = 0;
    };
    std::vector<Test> tests;
};

struct Clip {
    struct Track {
        size_t channel;
        Keyframes keys;
    };
    struct Event {
        float time;
        std::string name;
    };

    std::string name, next;
    float length = 0, blend = 0;
    bool loop = false;
    size_t layer = 0;
    ClipCondition when;

    std::vector<Track> tracks;
    std::vector<Event> events;
    std::vector<const TemplateElement*> behaviours;
};

struct ClipTransition {
    std::vector<std::string> from;  // any state when empty
    std::string to;
    ClipCondition when;
    bool atEnd = false;
};

struct ClipSet {
    static constexpr size_t MaxLayers = 4;

    // The clips of the files that the element's "clips" attribute names, then its own. Throws TemplateError.
    static std::shared_ptr<const ClipSet> Read(const TemplateElement& element);

    const Clip* Find(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    std::vector<Clip> clips;
    std::vector<ClipTransition> transitions;
    std::vector<ClipChannel> channels;
    std::vector<std::shared_ptr<const void>> files;  // keeps the elements of shared files alive
};

}  // namespace Kavro
