// What the parts of the cutscene window have in common.
#pragma once

#include <memory>
#include <typeinfo>

#include "core/events/GlobalEventManager.h"
#include "cutscenes/CutsceneEvents.h"
#include "cutscenes/script/CutscenesLoader.h"
#include "platform/motion/Tween.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

using CutscenesLoaderPtr = std::shared_ptr<const ICutscenesLoader>;

class CutsceneUiBaseElement : public UIElement {
public:
    void SetResourceLoader(CutscenesLoaderPtr loader) { _loader = std::move(loader); }

protected:
    const ICutscenesLoader& Loader() const { return *_loader; }

private:
    CutscenesLoaderPtr _loader;
};

// The screen that shows one kind of action, and calls the action's Finish() when it is done.
class ICutsceneActionHandler {
public:
    virtual const std::type_info& ActionType() const = 0;
    virtual void Begin(const std::shared_ptr<BaseCutsceneAction>& action) = 0;
    // For each action of its kind that a skip jumps over.
    virtual void OnSkipped() {}
    // True uses the tap up; false lets it move the cutscene on.
    virtual bool HandleClick() { return false; }

protected:
    ~ICutsceneActionHandler() = default;
};

template <class T>
class BaseCutsceneUIActionHandler : public CutsceneUiBaseElement, public ICutsceneActionHandler {
public:
    const std::type_info& ActionType() const final { return typeid(T); }

    void Begin(const std::shared_ptr<BaseCutsceneAction>& action) final {
        _currentAction = std::static_pointer_cast<T>(action);
        OnAction(*_currentAction);
    }

protected:
    virtual void OnAction(const T& action) = 0;

    // Finishes the action that is current now, even if another has taken its place by the time this is called.
    Action Finisher() const {
        return [action = _currentAction] { action->Finish(); };
    }

    std::shared_ptr<const T> _currentAction;
};

// Fades its node out and in with the rest of the cutscene's interface. With whileShown="true" it does so only while
// the node is active.
class CutsceneFader : public Component, ISubscriber<CutsceneHideUIEvent>, ISubscriber<CutsceneShowUIEvent> {
public:
    void FadeTo(float alpha, float duration);

private:
    void Configure(const TemplateElement& element) override;
    void Awake() override { Subscribe(); }
    void OnDestroy() override { Unsubscribe(); }

    void OnEvent(const CutsceneHideUIEvent& e) override { FadeTo(0, e.FadeDuration); }
    void OnEvent(const CutsceneShowUIEvent& e) override { FadeTo(1, e.FadeDuration); }

    Tween _fade;
    bool _whileShown = false;
};

// A linear fade of a whole branch.
Tween FadeEvenly(const Owner* owner, Node& node, float to, float duration);

}  // namespace Kavro
