// The towns after the first, delivered as content: a "new_town" manifest entry per town, whose offer id is the town's
// id. The offer sells nothing and has no window; its live model hands the town's scene, curtains, effects and story to
// the town.
#pragma once

#include <string>

#include "offers/BaseOfferManager.h"
#include "offers/newtown/NTOffer.h"
#include "town/screen/TownSeams.h"

namespace Kavro {

class LoadTownCurtains;
class Node;

class NTModel : public BaseOfferModel {
public:
    NTModel(GameSession& gameSession, std::shared_ptr<NTConfig> config, std::shared_ptr<NTStateData> state,
            OfferResourcesConfig resourcesConfig)
        : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)) {}

    /// A new instance of the town's scene object.
    Node& GetTown(Node* parent = nullptr);
    /// The open curtains, or new ones from the bundle.
    LoadTownCurtains& GetCurtainsUI();
    /// A new instance of one of the bundle's templates, by its resource key or path; throws when the bundle lacks it.
    Node& Instantiate(const std::string& asset, Node* parent);
    /// Queues one of the town's own scripts, whose figures are the shipped ones.
    void ShowCutscene(const std::string& name, Callback<> completed);
};

class NTManager : public BaseOfferManager<NTRepository, NTConfig, NTModel, NTStateData>, public IFurtherTowns {
public:
    explicit NTManager(GameSession& gameSession);

    void TrySpawnNTOffers();
    /// The loader of the bundle of the town's entry; null when no entry has that id.
    BaseBundleLoader* GetBundleLoader(const std::string& id) const;

    bool HasModel(const std::string& townId) const override { return GetModel(townId) != nullptr; }
    float GetDownloadProgress(const std::string& townId) const override;
    TownContent GetContentState(const std::string& townId) const override;
    Node& Instantiate(const std::string& townId, const std::string& asset, Node* parent) override;
    void ShowCutscene(const std::string& townId, const std::string& name, Callback<> completed) override;
    LoadTownCurtains* GetCurtainsUI(const std::string& townId) override;

protected:
    void UpdateOffers() override { TrySpawnNTOffers(); }
    void OnOfferSpawned(const std::string& id) override;
    void OnOfferStarted(const std::string& id) override;

private:
    NTModel& RequireModel(const std::string& townId) const;
};

}  // namespace Kavro
