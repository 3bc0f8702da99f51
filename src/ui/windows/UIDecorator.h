// Lets a feature put widgets of its own on windows that know nothing of it.
#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class GameSession;

// Listens to the bus from the first window it decorates on: the object is whole by then, so the events that a
// subclass handles (its windows closing, hiding, turning) are heard as well as any of the base's.
class BaseUIDecorator : public GlobalEventSubscriber {
public:
    explicit BaseUIDecorator(std::vector<std::type_index> target) : Target(std::move(target)) {}

    void Decorate(UiBase& ui, GameSession& gameSession);
    virtual void Dispose();

    // Exact classes: a subclass of one is not decorated.
    const std::vector<std::type_index> Target;

protected:
    // Runs each time a target is shown; `firstTime` tells whether this decorator has yet to meet that window.
    virtual void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) = 0;

private:
    std::vector<Lifetime> _decorated;
    bool _listening = false;
};

class IDecoratorProvider : public virtual Owner {
public:
    virtual std::vector<std::shared_ptr<BaseUIDecorator>> Decorators() const = 0;

protected:
    ~IDecoratorProvider() = default;
};

class UIDecorator : public IManager, public ISubscriber<UIShowEvent> {
public:
    explicit UIDecorator(GameSession& gameSession) : _gameSession(gameSession) { Subscribe(); }

    // A provider that ends is removed by itself.
    void AddDecoratorProvider(IDecoratorProvider& provider);
    void RemoveDecoratorProvider(IDecoratorProvider& provider);

    void Dispose() override;
    void OnEvent(const UIShowEvent& e) override;

private:
    GameSession& _gameSession;
    std::vector<Handle<IDecoratorProvider>> _decoratorProviders;
};

}  // namespace Kavro
