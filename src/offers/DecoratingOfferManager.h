// The manager of a kind of offer that decorates the level's windows. Its decorators live while an offer of the kind is
// active: the kind makes them, and they are let go once its last offer has finished, or with the manager. The side
// panel shows its offers everywhere but in a special event's town.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "offers/BaseOfferManager.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

template <class TRepository, class TConfig, class TModel, class TState>
class DecoratingOfferManager : public BaseOfferManager<TRepository, TConfig, TModel, TState>,
                               public IDecoratorProvider {
    using Base = BaseOfferManager<TRepository, TConfig, TModel, TState>;

public:
    using Base::Base;

    std::vector<std::shared_ptr<BaseUIDecorator>> Decorators() const override { return _decorators; }

    std::vector<std::shared_ptr<BaseOfferModel>> GetAllModelsForState(OfferPanelState offerPanelState) const override {
        if (offerPanelState == OfferPanelState::Se) return {};
        return this->AllOfferModels();
    }

    void Dispose() override {
        Base::Dispose();
        for (const auto& decorator : _decorators) decorator->Dispose();
    }

protected:
    void OnOfferFinished(const std::string& /*id*/) override {
        if (!this->_gameSession.PlayerProgress().OffersState.template GetActiveOffers<TState>().empty()) return;
        for (const auto& decorator : std::exchange(_decorators, {})) decorator->Dispose();
    }

    std::vector<std::shared_ptr<BaseUIDecorator>> _decorators;
};

}  // namespace Kavro
