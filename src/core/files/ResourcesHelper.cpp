/*
 * Finds templates, sprites and atlases by the game's resource paths. Sprite and atlas lookups
 * first turn the atlas path into an art folder name, because the pictures are looked up by folder.
 * The Load functions return an empty value on a miss, while RequirePrefab throws, so the functions
 * that instantiate can return a reference.
 */
#include "core/files/ResourcesHelper.h"

#include <fmt/format.h>
#include <stdexcept>

#include "core/Constants.h"
#include "core/log/GameLogger.h"

namespace Kavro::ResourcesHelper {
namespace {

constexpr std::string_view CharacterAtlasPrefix = "Sprites/characters/atlas_";
constexpr std::string_view PuzzleAtlasPrefix = "Sprites/puzzles/atlas_";
constexpr std::string_view CutsceneAtlasInfix = "_cutscenes/atlas";

// Exact paths are compared first, then prefixes, then the cutscene text anywhere in the path. All
// character atlases share one folder: "Sprites/characters/atlas_x" gives "characters", so only the
// sprite name tells its pictures apart.
std::string_view ArtFolderOf(std::string_view atlasPath) {
    if (atlasPath == Constants::IconsAtlasPath) return "items";
    if (atlasPath == Constants::BuildingsAtlasPath) return "buildings";
    if (atlasPath == Constants::AvatarsAtlasPath) return "avatars";
    if (atlasPath.starts_with(CharacterAtlasPrefix)) return "characters";
    if (atlasPath.starts_with(PuzzleAtlasPrefix)) return "puzzles";
    if (atlasPath.find(CutsceneAtlasInfix) != std::string_view::npos) return "story";
    // A folder's own name passes through here, as does an unknown path. The view returned is then
    // the caller's own and lasts no longer than its text.
    return atlasPath;
}

}  // namespace

Template LoadAssetSafe(std::string_view path) {
    return Template::Find(path);
}

Template LoadAsset(std::string_view path) {
    Template asset = LoadAssetSafe(path);
    if (!asset) GameLogger::LogError(fmt::format("Can't find asset: {}", path));
    return asset;
}

Template LoadUIAsset(std::string_view ui) {
    return LoadAsset(UiPrefabPath + std::string(ui));
}

Template RequirePrefab(std::string_view path) {
    if (path.empty()) throw std::invalid_argument("Can't instantiate prefab for empty path.");

    Template prefab = LoadAssetSafe(path);
    if (!prefab) throw std::runtime_error(fmt::format("Prefab resource not found in directory: \"{}\" ", path));
    return prefab;
}

Node& InstantiatePrefab(std::string_view prefabPath, Node* parent) {
    return RequirePrefab(prefabPath).Instantiate(parent);
}

Node& InstantiateUIPrefab(std::string_view ui, Node* parent) {
    // An empty `ui` still gives "Prefabs/UI/", so it passes RequirePrefab's check for an empty
    // path and goes on to the lookup.
    return InstantiatePrefab(UiPrefabPath + std::string(ui), parent);
}

Sprite LoadSprite(std::string_view spriteName, std::string_view atlasPath, bool logError) {
    const std::string_view folder = ArtFolderOf(atlasPath);
    // Sprite "gem" of "Sprites/puzzles/atlas_gem" is looked up as "puzzles/gem".
    Sprite sprite = Sprite::Find(fmt::format("{}/{}", folder, spriteName));
    if (!sprite && logError) {
        GameLogger::LogError(Sprite::AtlasExists(folder)
                                 ? fmt::format("Can't find sprite '{}' in atlas '{}'", spriteName, atlasPath)
                                 : fmt::format("Can't find atlas: {}", atlasPath));
    }
    return sprite;
}

Sprite LoadCharacterBubbleSprite(std::string_view spriteName) {
    return LoadSprite(spriteName, fmt::format("{}{}", CharacterAtlasPrefix, spriteName));
}

Sprite LoadPuzzleSprite(std::string_view spriteName) {
    return LoadSprite(spriteName, fmt::format("{}{}", PuzzleAtlasPrefix, spriteName));
}

SpriteAtlas LoadAtlas(std::string_view atlasPath) {
    SpriteAtlas atlas = SpriteAtlas::Load(ArtFolderOf(atlasPath));
    if (!atlas) GameLogger::LogError(fmt::format("Can't find atlas: {}", atlasPath));
    return atlas;
}

bool SpriteExists(std::string_view spriteName, std::string_view atlasPath) {
    // A missing atlas and a missing sprite both give false, without a log entry.
    return static_cast<bool>(LoadSprite(spriteName, atlasPath, false));
}

}  // namespace Kavro::ResourcesHelper
