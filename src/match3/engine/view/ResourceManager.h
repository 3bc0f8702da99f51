// A level's templates and pools. They belong to the process, and may be kept from one level to the next.
#pragma once

#include <string>

#include "match3/engine/view/ReusableObject.h"

namespace Kavro::Match3 {

class ResourceManager {
public:
    // Fills the pools of the common effects, so that play itself creates few objects.
    ResourceManager();

    // Lets go of templates and pools, unless the caching switches keep them. The views stay until the scene goes.
    void Dispose();

    // The parent of every view and effect of this level.
    Node& BoardRoot() const { return *_boardRoot; }

    // The parent of what flies over the HUD; null without one. It goes with the level, since the HUD may be kept.
    Node* FlightRoot();

    // Throws for an empty path and for a missing template.
    Template AddToCache(const std::string& path);

    // Without a parent, an instance goes under the board's root.
    Node& InstantiatePrefab(const std::string& path, Node* parent = nullptr);
    Node& InstantiateByResource(const Template& prefab, Node* parent = nullptr);

    void FillReusableCache(const std::string& path, size_t count);
    ReusableObject& GetInstanceFromCache(const std::string& path, Node* parent = nullptr);

    // By the template's name in the folder of effects. The effect is not yet playing.
    ReusableFxBase& GetFxInstanceFromCache(const std::string& name, Node* parent = nullptr);

private:
    CacheOfReusableObjects& PoolOf(const std::string& path);
    void FillCommonPools();
    void LoadCommonTemplates();

    Handle<Node> _boardRoot;
    Handle<Node> _flightRoot;
};

}  // namespace Kavro::Match3
