/*
 * Runs each layer of a clip set as its own state machine. LateUpdate advances the layers, lets the
 * parameters choose new states, tells the behaviours and then poses the nodes, in that order.
 * Play, the defaults and the conditions all change state through Enter. Setting a parameter only
 * records it, and its effect waits for the next LateUpdate. _directed tells OnEnable that
 * something has already moved the animator, so that it does not start over.
 */
#include "platform/motion/Animator.h"

#include <algorithm>

#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

auto& BehaviourFactories() {
    // Local to the function, so that it exists for registrations that run during static
    // initialization, whatever the order of the files.
    static std::map<std::string, std::unique_ptr<StateBehaviour> (*)()> factories;
    return factories;
}

}  // namespace

KAVRO_COMPONENT(Animator);

StateBehaviourRegistration::StateBehaviourRegistration(std::string_view name,
                                                       std::unique_ptr<StateBehaviour> (*create)()) {
    BehaviourFactories().emplace(name, create);
}

void Animator::Awake() {
    ClipPlayer::Awake();
    for (const Clip& clip : Clips()) {
        // A condition that holds from the start, such as "!open" with nothing set, is not news
        // later and does not pull the animator into its clip.
        _held.push_back(Holds(clip.when));
        for (const TemplateElement* element : clip.behaviours) {
            const auto factory = BehaviourFactories().find(element->Tag());
            if (factory == BehaviourFactories().end()) element->Fail("a clip cannot hold <" + element->Tag() + ">");
            _behaviours.emplace_back(&clip, factory->second()).second->Configure(*element);
        }
    }
}

void Animator::OnEnable() {
    if (!_directed) EnterDefaults();
}

void Animator::EnterDefaults() {
    for (size_t layer = 0; layer < _layers.size(); ++layer) Enter(layer, DefaultClip(layer));
    Pose();
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const Clip* clip = _set->Find(state);
    if (!clip) return;

    // An animator that has not run yet still has to start its other layers.
    if (!std::exchange(_directed, true) && !IsActiveAndEnabled()) EnterDefaults();
    Enter(clip->layer, clip, normalizedTime);
    Pose();
}

void Animator::Play(std::string_view state, const Owner* owner, Action done) {
    Play(state);
    // The wait is fixed at the call: a clip of 1.5 seconds at speed 2 gives 0.75. A speed of zero
    // or less counts as 1.
    RunAfter(owner, ClipLength(state) / (Speed() > 0 ? Speed() : 1), std::move(done));
}

void Animator::Restart() {
    // The parameters go first, because the conditions are then tested against the empty set.
    _parameters.clear();
    for (size_t i = 0; i < _held.size(); ++i) _held[i] = Holds(Clips()[i].when);
    _directed = false;
    EnterDefaults();
}

void Animator::Seek(float normalizedTime, size_t layer) {
    Playback& playback = _layers.at(layer);
    // Events between the old and the new time do not fire, since Advance looks only at what lies
    // after the time it finds here.
    if (playback.clip) playback.time = playback.clip->length * normalizedTime;
}

void Animator::SetFloat(std::string_view name, float value) {
    // Replacing the whole entry also drops isTrigger and used, so ResetTrigger leaves a plain
    // zero.
    _parameters[std::string(name)] = {.value = value};
    _parametersChanged = true;
}

void Animator::SetTrigger(std::string_view name) {
    _parameters[std::string(name)] = {.value = 1, .isTrigger = true};
    _parametersChanged = true;
}

float Animator::GetFloat(std::string_view name) const {
    const auto found = _parameters.find(name);
    return found == _parameters.end() ? 0 : found->second.value;
}

void Animator::LateUpdate() {
    const auto seconds = _step.Take(Time.deltaTime, _ambient);
    if (!seconds) return;
    for (size_t layer = 0; layer < _layers.size(); ++layer) Advance(layer, *seconds);
    // Listeners told by Advance may have switched the animator off.
    if (!IsActiveAndEnabled()) return;

    FollowParameters();
    for (const Playback& playback : _layers) Notify(playback.clip, &StateBehaviour::OnStateUpdate);
    Pose();
}

void Animator::Enter(size_t layer, const Clip* state, float normalizedTime) {
    const Clip* left = _layers[layer].clip;
    // The new clip is in place before anyone is told, so exit callbacks already see it as the
    // current one. A null state empties the layer.
    Begin(layer, state, state && state->loop, normalizedTime);

    Notify(left, &StateBehaviour::OnStateExit);
    if (left) StateExited(left->name);
    Notify(state, &StateBehaviour::OnStateEnter);
    if (state) StateEntered(state->name);
}

void Animator::Notify(const Clip* state, void (StateBehaviour::*callback)(Animator&, const Clip&)) {
    for (const auto& [owningState, behaviour] : _behaviours) {
        // A null state matches no behaviour, so it is never dereferenced.
        if (owningState == state) (*behaviour.*callback)(*this, *state);
    }
}

void Animator::FollowParameters() {
    // Every layer chooses before any trigger is spent, so that one trigger can move several.
    std::array<const Clip*, ClipSet::MaxLayers> chosen;
    for (size_t layer = 0; layer < chosen.size(); ++layer) chosen[layer] = ChooseState(layer);

    for (auto& [name, parameter] : _parameters) {
        if (parameter.isTrigger && parameter.used) parameter = {};
    }
    // Recorded after used triggers are cleared, so that the next firing is news again. The flag
    // falls before Enter runs, so a parameter set by a callback raises it for the next frame.
    if (std::exchange(_parametersChanged, false)) {
        for (size_t i = 0; i < _held.size(); ++i) _held[i] = Holds(Clips()[i].when);

        // A trigger that lost to another change of state gets its turn in the next frame.
        _parametersChanged = std::ranges::any_of(chosen, std::identity{});
    }

    for (size_t layer = 0; layer < chosen.size(); ++layer) {
        if (chosen[layer]) Enter(layer, chosen[layer]);
    }
}

// Transitions come first, in their order in the set, then the clips' own conditions, then the
// clip's "next". Null means that the layer stays as it is.
const Clip* Animator::ChooseState(size_t layer) {
    const Playback& playback = _layers[layer];

    for (const ClipTransition& transition : _set->transitions) {
        if ((transition.atEnd && !playback.reachedEnd) || !Holds(transition.when)) continue;

        const Clip* target = _set->Find(transition.to);
        // Without "from", a condition that goes on holding, such as "Level=2", must not restart
        // its own target in each frame; a trigger may. CheckNames has made sure that the target
        // exists.
        const bool applies = transition.from.empty() ? target != playback.clip || UsesTrigger(transition.when)
                                                     : std::ranges::count(transition.from, CurrentClip(layer)) > 0;
        if (applies && target->layer == layer) return Take(target, transition.when);
    }

    for (size_t i = 0; _parametersChanged && i < _held.size(); ++i) {
        const Clip& clip = Clips()[i];
        // A plain condition has to turn from false to true. A clip without tests has held since
        // Awake and so is never chosen here.
        const bool isNews = !_held[i] || UsesTrigger(clip.when);
        if (clip.layer == layer && isNews && Holds(clip.when)) return Take(&clip, clip.when);
    }

    return playback.reachedEnd && !playback.clip->next.empty() ? _set->Find(playback.clip->next) : nullptr;
}

bool Animator::Holds(const ClipCondition& condition) const {
    return std::ranges::all_of(condition.tests, [this](const ClipCondition::Test& test) {
        const float value = GetFloat(test.parameter);
        return value < test.value ? test.whenLess : value > test.value ? test.whenGreater : test.whenEqual;
    });
}

bool Animator::UsesTrigger(const ClipCondition& condition) const {
    return std::ranges::any_of(condition.tests, [this](const ClipCondition::Test& test) {
        const auto found = _parameters.find(test.parameter);
        return found != _parameters.end() && found->second.isTrigger;
    });
}

// Marks the parameters for FollowParameters, which clears only the triggers among them. A change
// without tests leaves _directed alone, so an animator moved by time alone still starts over when
// enabled.
const Clip* Animator::Take(const Clip* state, const ClipCondition& condition) {
    for (const ClipCondition::Test& test : condition.tests) {
        _parameters[test.parameter].used = true;
        _directed = true;
    }
    return state;
}

}  // namespace Kavro
