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

// Subscribed from its construction, so that it can hear its windows close.
class BaseUIDecorator : public GlobalEventSubscriber {
public:
    explicit BaseUIDecorator(std::vector<std::type_index> target);

    void Decorate(UiBase& ui, GameSession& gameSession);
    virtual void Dispose() { Unsubscribe(); }

    // Exact classes: a subclass of one is not decorated.
    const std::vector<std::type_index> Target;

protected:
    // Runs each time a target is shown; `firstTime` tells whether this decorator has yet to meet that window.
    virtual void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) = 0;

private:
    std::vector<Lifetime> _decorated;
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
