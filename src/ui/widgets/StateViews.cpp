/*
 * Passes a named state from a container to the views on and below its node, each of which then
 * changes one aspect of its own node. A container gathers its views once, in Awake, and SetState
 * then calls OnStateChange on each.
 */
#include "ui/widgets/StateViews.h"

#include <algorithm>

#include "platform/templates/Template.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

KAVRO_COMPONENT(StateViewContainer);
KAVRO_COMPONENT(StateViewActivity);
KAVRO_COMPONENT(StateViewButton);
KAVRO_COMPONENT(StateViewLocalization);
KAVRO_COMPONENT(StateViewTransform);

UIStateViewContainer::UIStateViewContainer(StateNames states, const Node& root) : _states(std::move(states)) {
    // Views added below the node after this point are not told of states.
    for (StateViewBase* view : root.GetAllInChildren<StateViewBase>()) _views.emplace_back(view);
}

void UIStateViewContainer::SetState(const std::string& state) const {
    if (std::ranges::count(_states, state) == 0) return;

    for (const auto& view : _views) {
        // A handle may have become empty since the views were gathered, so it is tested before
        // each call.
        if (view) view->OnStateChange(state);
    }
}

void StateViewContainer::Configure(const TemplateElement& element) {
    element.Read("states", _states);
}

void StateViewContainer::SetState(std::string state) {
    _state = std::move(state);
    _views.SetState(_state);
}

void StateViewActivity::Configure(const TemplateElement& element) {
    element.Read("includeStates", _includeStates);
    element.Read("defaultState", _defaultState);
}

void StateViewActivity::OnStateChange(const std::string& state) {
    // With defaultState true the node is on in every state, so includeStates matters only when it
    // is false.
    GetNode().SetActive(std::ranges::count(_includeStates, state) > 0 || _defaultState);
}

void StateViewButton::Apply(const Callback<>& onClick) {
    if (auto* button = GetNode().Get<UniversalButton>()) button->SetCallback(this, onClick);
}

void StateViewLocalization::Configure(const TemplateElement& element) {
    element.Read("defaultKey", Default);
    for (const TemplateElement* when : element.Children("When")) {
        // Order counts: if two When elements name the same state, the earlier one wins.
        AddElement(when->Require<StateNames>("states"), when->Require<std::string>("key"));
    }
}

void StateViewLocalization::Apply(const std::string& key) {
    if (auto* text = GetNode().Get<LocalizedText>()) text->Initialize(key);
}

void StateViewTransform::Configure(const TemplateElement& element) {
    for (const TemplateElement* when : element.Children("When")) {
        AddElement(when->Require<StateNames>("states"),
                   {when->Get("pos", Vec2(0)), when->Get("rotation", 0.0f), when->Get("scale", Vec2(1))});
    }
}

void StateViewTransform::Awake() {
    // Taken before any state is applied by this view, so that the default is not a look left by an
    // earlier state.
    Default = {GetNode().Position(), GetNode().Rotation(), GetNode().Scale()};
}

void StateViewTransform::Apply(const TransformData& data) {
    GetNode().SetPosition(data.AnchoredPosition);
    GetNode().SetRotation(data.LocalRotation);
    GetNode().SetScale(data.LocalScale);
}

}  // namespace Kavro
