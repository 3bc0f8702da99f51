// The icons of a kind's live offers in the side panel of a main screen. A kind's registration adds a town-icon row
// that calls Add with its manager and its icon class; the panel itself removes the icon of an offer that has gone.
#pragma once

#include <string_view>

#include "offers/BaseOfferManager.h"
#include "offers/OfferResources.h"
#include "town/icons/TownOffersPanel.h"

namespace Kavro::OfferIcons {

inline OfferPanelState PanelStateOf(const TownOffersPanel& panel) {
    return panel.Reason() == MainUIReason::SE ? OfferPanelState::Se : OfferPanelState::Town;
}

/// An icon, made from the template that the offer's bundle names under `prefabKey`, for each live model of the kind
/// that the panel shows and has no icon for yet. Icon derives from IconSlotOfferBase.
/// As Add, with the kind's own set-up of each new icon: `initialize(icon, model)`.
template <class Manager, class Icon, class Initialize>
void AddWith(GameSession& session, TownOffersPanel& panel, std::string_view prefabKey, Initialize initialize) {
    const Manager* manager = session.Managers.TryGet<Manager>();
    if (!manager) return;
    for (const auto& model : manager->GetAllModelsForState(PanelStateOf(panel))) {
        if (panel.IsIconSlotExists(model->OfferId())) continue;
        const std::string prefab = model->ResourcesConfig.GetResourceName(prefabKey);
        Icon& icon = OfferResources::GetSlotIcon<Icon>(session, model->BundleId(), prefab);
        initialize(icon, model);
        panel.AddIconSlot(model->OfferId(), icon);
    }
}

template <class Manager, class Icon>
void Add(GameSession& session, TownOffersPanel& panel, std::string_view prefabKey) {
    AddWith<Manager, Icon>(session, panel, prefabKey, [](Icon& icon, const auto& model) {
        icon.Initialize(*model->State, model->Config->AutoOpenOnActive, false);
    });
}

}  // namespace Kavro::OfferIcons
