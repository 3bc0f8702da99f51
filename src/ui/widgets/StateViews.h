// Named looks that a template carries, so that code switches between them without knowing what changes.
//
//     <Node class="StateViewContainer" states="locked open">
//       <Image class="StateViewActivity" includeStates="locked" sprite="ui/lock"/>
//       <Text class="StateViewLocalization" defaultKey="a.key"><When states="open" key="another.key"/></Text>
//     </Node>
#pragma once

#include <string>
#include <vector>

#include "platform/base/Callback.h"
#include "platform/scene/Component.h"

namespace Kavro {

using StateNames = std::vector<std::string>;

class StateViewBase : public Component {
public:
    virtual void OnStateChange(const std::string& state) = 0;
};

// The views on and below a node, and the states that they are told of.
class UIStateViewContainer {
public:
    UIStateViewContainer() = default;
    UIStateViewContainer(StateNames states, const Node& root);

    // An unknown name changes nothing.
    void SetState(const std::string& state) const;

private:
    StateNames _states;
    std::vector<Handle<StateViewBase>> _views;
};

// Attribute: states.
class StateViewContainer : public Component {
public:
    const std::string& State() const { return _state; }
    /// Its named states, in the layout's order.
    const StateNames& States() const { return _states; }
    void SetState(std::string state);

private:
    void Configure(const TemplateElement& element) override;
    void Awake() override { _views = {_states, GetNode()}; }

    StateNames _states;
    UIStateViewContainer _views;
    std::string _state;
};

// Switches its node on in the states `includeStates`, and to `defaultState` in all others.
class StateViewActivity : public StateViewBase {
public:
    void OnStateChange(const std::string& state) override;

private:
    void Configure(const TemplateElement& element) override;

    StateNames _includeStates;
    bool _defaultState = false;
};

// A view that takes the look of the first element that includes the state, else the default one.
template <class Look>
class StateViewWithElements : public StateViewBase {
public:
    void AddElement(StateNames includeStates, Look look) {
        _elements.emplace_back(std::move(includeStates), std::move(look));
    }

    void OnStateChange(const std::string& state) final {
        for (const auto& [states, look] : _elements) {
            if (std::ranges::count(states, state) > 0) return Apply(look);
        }
        Apply(Default);
    }

    Look Default;

private:
    virtual void Apply(const Look& look) = 0;

    std::vector<std::pair<StateNames, Look>> _elements;
};

// Chooses what the button on its node does. Actions are code, so its elements are added by code.
class StateViewButton : public StateViewWithElements<Callback<>> {
    void Apply(const Callback<>& onClick) override;
};

// Chooses the text on its node. Attribute: defaultKey; elements: <When states key/>.
class StateViewLocalization : public StateViewWithElements<std::string> {
    void Configure(const TemplateElement& element) override;
    void Apply(const std::string& key) override;
};

struct TransformData {
    Vec2 AnchoredPosition{0};
    float LocalRotation = 0;
    Vec2 LocalScale{1};
};

// Places its node; the default is where the template has put it. Elements: <When states pos rotation scale/>.
class StateViewTransform : public StateViewWithElements<TransformData> {
    void Configure(const TemplateElement& element) override;
    void Awake() override;
    void Apply(const TransformData& data) override;
};

}  // namespace Kavro
