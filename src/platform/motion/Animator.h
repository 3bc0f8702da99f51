// A state machine over keyframe clips: each clip is a state, and parameters set by code move it between them.
#pragma once

#include <map>

#include "platform/motion/ClipPlayer.h"

// In a .cpp file: lets a <Clip> hold the behaviour as a child element of that name.
#define KAVRO_STATE_BEHAVIOUR(Class)                                      \
    static const ::Kavro::StateBehaviourRegistration Class##Registration( \
        #Class, [] { return std::unique_ptr<::Kavro::StateBehaviour>(new Class); })

namespace Kavro {

class Animator;

// Code that runs with one state of one animator.
class StateBehaviour : public virtual Owner {
public:
    virtual ~StateBehaviour() = default;

    virtual void Configure(const TemplateElement&) {}
    virtual void OnStateEnter(Animator&, const Clip&) {}
    virtual void OnStateUpdate(Animator&, const Clip&) {}
    virtual void OnStateExit(Animator&, const Clip&) {}
};

struct StateBehaviourRegistration {
    StateBehaviourRegistration(std::string_view name, std::unique_ptr<StateBehaviour> (*create)());
};

// Unknown states and parameters are ignored. It stands still while it is inactive; when it is switched on again it
// starts over, unless code or a parameter has moved it from its default state.
class Animator : public ClipPlayer {
public:
    // Enters the state at once, from the given fraction of its length.
    void Play(std::string_view state, float normalizedTime = 0);
    // `done` runs after the clip's length, whatever happens to the animator meanwhile; without such a clip, in the
    // next frame.
    void Play(std::string_view state, const Owner* owner, Action done);
    // Goes back to the default states and forgets all parameters.
    void Restart();
    // Moves within the layer's state, without entering it again.
    void Seek(float normalizedTime, size_t layer = 0);

    void SetBool(std::string_view name, bool value) { SetFloat(name, value); }
    void SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetFloat(std::string_view name, float value);
    // Stays set until a transition uses it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name) { SetFloat(name, 0); }

    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }
    int GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return _set->HasParameter(name); }

    template <class T>
    std::vector<T*> Behaviours() const {
        std::vector<T*> all;
        for (const auto& [state, behaviour] : _behaviours) {
            if (auto* found = dynamic_cast<T*>(behaviour.get())) all.push_back(found);
        }
        return all;
    }

    Signal<const std::string&> StateEntered;
    Signal<const std::string&> StateExited;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    struct Parameter {
        float value = 0;
        bool isTrigger = false, used = false;
    };

    void LateUpdate() override;
    void EnterDefaults();
    void Enter(size_t layer, const Clip* state, float normalizedTime = 0);
    void Notify(const Clip* state, void (StateBehaviour::*callback)(Animator&, const Clip&));
    void FollowParameters();
    const Clip* ChooseState(size_t layer);
    bool Holds(const ClipCondition& condition) const;
    bool UsesTrigger(const ClipCondition& condition) const;
    const Clip* Take(const Clip* state, const ClipCondition& condition);

    std::map<std::string, Parameter, std::less<>> _parameters;
    std::vector<std::pair<const Clip*, std::unique_ptr<StateBehaviour>>> _behaviours;
    std::vector<bool> _held;  // for each clip, whether its condition held when last tested
    bool _directed = false, _parametersChanged = false;
};

}  // namespace Kavro
