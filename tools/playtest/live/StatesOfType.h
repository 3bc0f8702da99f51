// The offer states of one manifest type that a play counts, in the order of adding. Each look walks only the states
// added since the last one, so that a kind costs its own states however many of other kinds the player has; a list
// that was read, copied or cut anew is walked again whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "progress/offers/OfferStateBase.h"
#include "progress/offers/OffersState.h"

namespace Kavro {

class StatesOfType {
public:
    explicit StatesOfType(std::string type) : _type(std::move(type)) {}

    const std::vector<OffersState::Offer>& In(const OffersState& offers) {
        if (offers.Revision() != _revision) {
            _revision = offers.Revision();
            _walked = 0;
            _states.clear();
        }
        for (const OffersState::Offer& state : offers.From(_walked)) {
            if (state->Manifest.Type() == _type) _states.push_back(state);
        }
        _walked = offers.Count();
        return _states;
    }

private:
    std::string _type;
    std::uint64_t _revision = 0;
    std::size_t _walked = 0;
    std::vector<OffersState::Offer> _states;
};

}  // namespace Kavro
