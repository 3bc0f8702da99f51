// Where a script comes from, and the figures, effects and pictures that it names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cutscenes/script/Cutscene.h"
#include "platform/draw/Sprite.h"
#include "platform/templates/Template.h"

namespace Kavro {

namespace CutsceneConst {

inline constexpr char DEFAULT_SCENE_PACK[] = "saga";
inline constexpr char ASSET_NAME_CUTSCENE[] = "cutscenes";
inline constexpr char ASSET_NAME_CHARACTER[] = "characters";
inline constexpr char ASSET_NAME_STATUS[] = "statusEffects";

}  // namespace CutsceneConst

// Scripts may be downloaded, so a name that could lead out of its folder counts as a missing asset.
bool IsSafeAssetName(std::string_view name);

// A script that cannot be read, or whose cast names one member twice, counts as missing, with a warning.
std::optional<Cutscene> ReadCutscene(std::string_view text, std::string_view source);
// The cutscene of that id from a file of several; none when the file cannot be read or lacks it.
std::optional<Cutscene> ReadCutsceneFromList(std::string_view text, const std::string& cutsceneId,
                                             std::string_view source);

// What is missing comes back empty.
class ICutscenesLoader {
public:
    virtual ~ICutscenesLoader() = default;

    // None for a script that is missing or cannot be read. `subgroupId` may be empty.
    virtual std::optional<Cutscene> LoadCutscene(const std::string& cutsceneId, const std::string& groupId,
                                                 const std::string& subgroupId) const = 0;

    // A template whose root is a Figure with a clip for each emotion.
    virtual Template LoadCharacterData(const std::string& character, const std::string& skeleton,
                                       const std::string& emotion) const = 0;
    virtual Template LoadStatusEffect(const std::string& statusEffect) const = 0;
    virtual Sprite LoadBackgroundImageSprite(const std::string& backgroundImage) const = 0;
    virtual Sprite LoadScreenImageSprite(const std::string& screenImage) const = 0;
};

// Reads one of the packs that ship with the game, such as "saga" or "puzzles".
class ResourcesCutscenesLoader : public ICutscenesLoader {
public:
    explicit ResourcesCutscenesLoader(std::string groupId) : _groupId(std::move(groupId)) {}

    std::optional<Cutscene> LoadCutscene(const std::string& cutsceneId, const std::string& groupId,
                                         const std::string& subgroupId) const override;
    Template LoadCharacterData(const std::string& character, const std::string& skeleton,
                               const std::string& emotion) const override;
    Template LoadStatusEffect(const std::string& statusEffect) const override;
    Sprite LoadBackgroundImageSprite(const std::string& backgroundImage) const override;
    Sprite LoadScreenImageSprite(const std::string& screenImage) const override;

private:
    Sprite LoadPicture(const std::string& name, std::string_view sagaFolder, std::string_view sharedAtlas) const;

    std::string _groupId;
};

}  // namespace Kavro
