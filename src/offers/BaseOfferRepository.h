// What a manager knows of one manifest entry of its kind: the entry, and once its bundle is loaded, the configuration
// and the resource names read from it.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "offers/OfferConfigs.h"
#include "offers/OfferResources.h"
#include "progress/offers/ManifestEntry.h"

namespace Kavro {

template <class TConfig>
class BaseOfferRepository {
public:
    using Configuration = TConfig;

    BaseOfferRepository(ManifestEntry entry, std::shared_ptr<TConfig> config,
                        std::optional<OfferResourcesConfig> resourcesConfig)
        : _entry(std::move(entry)), _config(std::move(config)), _resourcesConfig(std::move(resourcesConfig)) {}
    virtual ~BaseOfferRepository() = default;

    const ManifestEntry& Entry() const { return _entry; }
    const std::shared_ptr<TConfig>& Config() const { return _config; }
    const std::optional<OfferResourcesConfig>& ResourcesConfig() const { return _resourcesConfig; }

    /// A kind may ask for more.
    virtual bool HasConfig() const { return _config && _resourcesConfig; }

    /// A configuration of another class is a fault of the kind.
    void SetConfig(std::shared_ptr<OfferConfig> config) {
        if (config && !std::dynamic_pointer_cast<TConfig>(config))
            throw std::logic_error("Offer " + _entry.Id() + " got a configuration of another kind");
        _config = std::static_pointer_cast<TConfig>(std::move(config));
    }
    void SetOfferResourcesConfig(std::optional<OfferResourcesConfig> resourcesConfig) {
        _resourcesConfig = std::move(resourcesConfig);
    }

private:
    ManifestEntry _entry;
    std::shared_ptr<TConfig> _config;
    std::optional<OfferResourcesConfig> _resourcesConfig;
};

}  // namespace Kavro
