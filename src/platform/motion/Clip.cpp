/*
 * Builds a ClipSet from a template element and the shared files that it names. The files are read
 * first and the element last, so that its own clips can replace theirs. Attributes become tracks,
 * and tracks for the same property of the same node share one channel across all clips. Names are
 * checked once everything is read, and bad input ends in Fail. A set made of shared files alone is
 * kept and handed to later elements with the same "clips" text, until the resources change.
 */
#include "platform/motion/Clip.h"

#include <algorithm>
#include <map>

#include "platform/base/Reset.h"
#include "platform/storage/Resources.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

// Sets made of shared files alone, by their "clips" attribute: a board holds dozens of copies of each.
std::map<std::string, std::shared_ptr<const ClipSet>> sharedSets;
// The revision of the resources that sharedSets was last checked against.
int sharedSetsRevision = 0;
const ResetRegistration reset(ResetPhase::Work, [] { sharedSets.clear(); });

ClipCondition ReadCondition(const TemplateElement& element) {
    ClipCondition condition;
    for (const std::string& word : element.Get<std::vector<std::string>>("when")) {
        ClipCondition::Test& test = condition.tests.emplace_back();
        // The search starts at the second character, so that the "!" of "!open" is read as a
        // negation and not as a relation.
        const size_t sign = word.find_first_of("!<=>", 1);
        if (sign == word.npos) {
            test.whenEqual = word.starts_with('!');
            // A bare name is compared with the default value 0: "hit" holds for anything but 0,
            // "!open" for 0 alone.
            test.whenLess = test.whenGreater = !test.whenEqual;
            test.parameter = word.substr(test.whenEqual ? 1 : 0);
            continue;
        }

        // "speed>=0.5" has its sign at 5 and its number at 7, which gives the relation ">=" and
        // the value 0.5. Without a number the position is the word's end, where substr still
        // works.
        const size_t number = std::min(word.find_first_not_of("!<=>", sign), word.size());
        const std::string relation = word.substr(sign, number - sign);
        test.parameter = word.substr(0, sign);
        test.whenLess = relation.starts_with('<') || relation == "!=";
        test.whenGreater = relation.starts_with('>') || relation == "!=";
        // "!=" ends with "=" too, but must not hold for equal values.
        test.whenEqual = relation.ends_with('=') && relation != "!=";
        if (!ParseAttribute(word.substr(number), test.value)) element.Fail("bad condition \"" + word + "\"");
    }
    return condition;
}

// The first element to use a channel stays its source, which ClipPlayer::Awake consults when the
// node is missing.
size_t ChannelIndex(ClipSet& set, const ClipChannel& channel) {
    const auto found = std::ranges::find_if(set.channels, [&](const ClipChannel& other) {
        return other.nodeId == channel.nodeId && other.property == channel.property;
    });
    if (found != set.channels.end()) return found - set.channels.begin();

    set.channels.push_back(channel);
    return set.channels.size() - 1;
}

// Any attribute that is not listed here is taken for an animated property, so a new setting of a
// clip has to be added.
bool IsSetting(std::string_view attribute) {
    constexpr std::string_view Settings[] = {"name",  "next", "length", "blend", "loop",
                                             "layer", "when", "node",   "ease"};
    return std::ranges::find(Settings, attribute) != std::end(Settings);
}

// Runs for the clip and for each <Keys> in it. Each property is keyed on each listed node: "scale"
// with two nodes makes four tracks.
void ReadTracks(const TemplateElement& element, std::optional<float> length, ClipSet& set, Clip& clip) {
    const auto nodeIds = element.Get<std::vector<std::string>>("node", {""});
    const Ease ease = element.Get("ease", Ease::InOutSine);

    for (const auto& [name, text] : element.AllAttributes()) {
        if (IsSetting(name)) continue;

        std::vector properties{ClipProperty::ScaleX, ClipProperty::ScaleY};
        if (name != "scale") {
            properties.resize(1);
            if (!ParseAttribute(name, properties[0])) element.Fail("a clip cannot change \"" + name + "\"");
        }

        // Relies on the order of ClipProperty: Active, Sprite and Emit stand last, and they switch
        // instead of easing.
        const bool isSwitch = properties[0] >= ClipProperty::Active;
        const auto keys = Keyframes::Parse(text, length.value_or(1), isSwitch ? Ease::Step : ease);
        if (!keys) element.Fail("bad keys " + name + "=\"" + text + "\"");

        // A stated length wins. Otherwise the clip grows to its latest key: ends at 0.4 and 0.9
        // give 0.9.
        clip.length = length.value_or(std::max(clip.length, keys->EndTime()));
        for (const std::string& id : nodeIds) {
            for (const ClipProperty property : properties) {
                clip.tracks.push_back({ChannelIndex(set, {id, property, &element}), *keys});
            }
        }
    }
}

void ReadClip(const TemplateElement& element, ClipSet& set) {
    Clip clip;
    clip.name = element.Require<std::string>("name");
    clip.when = ReadCondition(element);
    element.Read("next", clip.next);
    element.Read("loop", clip.loop);
    element.Read("blend", clip.blend);
    clip.layer = element.Get("layer", 0);
    // The layer is unsigned, so a negative number wraps to a huge one and fails here as well.
    if (clip.layer >= ClipSet::MaxLayers) element.Fail("there is no such layer");

    const auto length = element.Get<std::optional<float>>("length");
    clip.length = length.value_or(0);
    ReadTracks(element, length, set, clip);

    for (const TemplateElement* child : element.AllChildren()) {
        if (child->Tag() == "Keys") {
            ReadTracks(*child, length, set, clip);
        } else if (child->Tag() == "Event") {
            clip.events.push_back({child->Require<float>("time"), child->Require<std::string>("name")});
            clip.length = length.value_or(std::max(clip.length, clip.events.back().time));
        } else {
            // The tag is not checked here; Animator::Awake fails on one that has no registered
            // behaviour.
            clip.behaviours.push_back(child);
        }
    }

    // A template's own clip replaces a shared one of the same name.
    const auto same = std::ranges::find(set.clips, clip.name, &Clip::name);
    (same != set.clips.end() ? *same : set.clips.emplace_back()) = std::move(clip);
}

void ReadInto(const TemplateElement& element, ClipSet& set) {
    for (const TemplateElement* clip : element.Children("Clip")) ReadClip(*clip, set);
    for (const TemplateElement* transition : element.Children("Transition")) {
        const ClipCondition when = ReadCondition(*transition);
        // Transitions are added and never replaced, so those of shared files are tried before the
        // element's own. One without a condition waits for the clip's end by default, as it would
        // otherwise fire at once.
        set.transitions.push_back({transition->Get<std::vector<std::string>>("from"),
                                   transition->Require<std::string>("to"), when,
                                   transition->Get("atEnd", when.tests.empty())});
    }
}

// Runs on the complete set, because a clip may name one that is read later. Animator::ChooseState
// uses a transition's target without testing for null and depends on this.
void CheckNames(const ClipSet& set, const TemplateElement& element) {
    const auto check = [&](const std::string& name) {
        if (!set.Find(name)) element.Fail("there is no clip \"" + name + "\"");
    };
    for (const Clip& clip : set.clips) {
        if (!clip.next.empty()) check(clip.next);
    }
    for (const ClipTransition& transition : set.transitions) {
        check(transition.to);
        std::ranges::for_each(transition.from, check);
    }
}

}  // namespace

std::shared_ptr<const ClipSet> ClipSet::Read(const TemplateElement& element) {
    // Players that already hold an older set keep it through their shared pointers.
    if (std::exchange(sharedSetsRevision, Resources::Revision()) != Resources::Revision()) sharedSets.clear();

    const auto files = element.Get<std::string>("clips");
    const bool isShared = element.Children("Clip").empty() && element.Children("Transition").empty();
    if (isShared && sharedSets.contains(files)) return sharedSets[files];

    auto set = std::make_shared<ClipSet>();
    for (const std::string& path : element.Get<std::vector<std::string>>("clips")) {
        const auto file = std::make_shared<Template>(Template::Find(path));
        if (!*file) element.Fail("there are no clips \"" + path + "\"");
        ReadInto(file->Root(), *set);
        set->files.push_back(file);
    }
    ReadInto(element, *set);
    CheckNames(*set, element);

    // Stored only after the check, so that a set that failed is not handed out later.
    if (isShared) sharedSets[files] = set;
    return set;
}

// The pointer leads into the set's own vector and lasts as long as the set. Null when there is no
// such clip.
const Clip* ClipSet::Find(std::string_view name) const {
    const auto found = std::ranges::find(clips, name, &Clip::name);
    return found == clips.end() ? nullptr : &*found;
}

// Looks for a condition that tests the parameter, not at whether code has set it.
bool ClipSet::HasParameter(std::string_view name) const {
    const auto uses = [name](const auto& guarded) {
        return std::ranges::count(guarded.when.tests, name, &ClipCondition::Test::parameter) > 0;
    };
    return std::ranges::any_of(clips, uses) || std::ranges::any_of(transitions, uses);
}

}  // namespace Kavro
