/*
 * Answers a window's UIShowEvent by running the decorators whose Target holds its exact class.
 * Providers are asked for their decorators at each showing, and a decorator knows the windows it
 * has met by their lifetimes.
 */
#include "ui/windows/UIDecorator.h"

#include <algorithm>
#include <utility>

#include "ui/windows/UiBase.h"

namespace Kavro {

void BaseUIDecorator::Decorate(UiBase& ui, GameSession& gameSession) {
    if (!std::exchange(_listening, true)) Subscribe();
    // Ended lifetimes go first, so that the list does not grow with every closed window.
    std::erase_if(_decorated, std::logical_not());

    const bool firstTime = std::ranges::count(_decorated, ui.GetLifetime()) == 0;
    if (firstTime) _decorated.push_back(ui.GetLifetime());
    DoDecorate(ui, gameSession, firstTime);
}

void BaseUIDecorator::Dispose() {
    _listening = false;
    Unsubscribe();
}

void UIDecorator::AddDecoratorProvider(IDecoratorProvider& provider) {
    _decoratorProviders.emplace_back(provider);
}

void UIDecorator::RemoveDecoratorProvider(IDecoratorProvider& provider) {
    std::erase_if(_decoratorProviders, [&](const auto& entry) { return !entry || entry.Get() == &provider; });
}

void UIDecorator::Dispose() {
    _decoratorProviders.clear();
    Unsubscribe();
}

void UIDecorator::OnEvent(const UIShowEvent& e) {
    const std::type_index shown = typeid(*e.Ui);
    // The loop runs over a copy, so a decorator may add or remove providers meanwhile.
    for (const auto& provider : std::vector(_decoratorProviders)) {
        if (!provider) continue;

        for (const auto& decorator : provider->Decorators()) {
            if (std::ranges::count(decorator->Target, shown) > 0) decorator->Decorate(*e.Ui, _gameSession);
        }
    }
}

}  // namespace Kavro
