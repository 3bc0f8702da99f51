// Reads the scripts and the assets that they name from a content bundle, once it has been downloaded. A figure or a
// picture that the bundle lacks comes from a fallback; a script never does.
#pragma once

#include <memory>
#include <string>

#include "cutscenes/script/CutscenesLoader.h"

namespace Kavro {

class BaseBundleLoader;
class GameSession;

class BundleCutscenesLoader : public ICutscenesLoader {
public:
    // `bundleId` is the bundle id of the content's manifest entry.
    BundleCutscenesLoader(GameSession& session, std::string bundleId, std::shared_ptr<const ICutscenesLoader> fallback);

    std::optional<Cutscene> LoadCutscene(const std::string& cutsceneId, const std::string& groupId,
                                         const std::string& subgroupId) const override;
    Template LoadCharacterData(const std::string& character, const std::string& skeleton,
                               const std::string& emotion) const override;
    Template LoadStatusEffect(const std::string& statusEffect) const override;
    Sprite LoadBackgroundImageSprite(const std::string& backgroundImage) const override;
    Sprite LoadScreenImageSprite(const std::string& screenImage) const override;

private:
    // The loaded bundle, or null.
    BaseBundleLoader* Bundle() const;
    // The bundle's file of that name, whatever its folder and extension; empty when there is none.
    std::string PathOf(const std::string& name) const;

    GameSession& _session;
    std::string _bundleId;
    std::shared_ptr<const ICutscenesLoader> _fallback;
};

}  // namespace Kavro
