// Shipped templates and sprites by the resource paths that the game and its data use. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/draw/Sprite.h"
#include "platform/draw/SpriteAtlas.h"
#include "platform/templates/Template.h"

namespace Kavro::ResourcesHelper {

inline constexpr char UiPrefabPath[] = "Prefabs/UI/";

// Empty when there is none. LoadAsset and LoadUIAsset also log an error.
Template LoadAssetSafe(std::string_view path);
Template LoadAsset(std::string_view path);
Template LoadUIAsset(std::string_view ui);
// Throws for an empty path and for one without a template.
Template RequirePrefab(std::string_view path);

Node& InstantiatePrefab(std::string_view prefabPath, Node* parent = nullptr);
Node& InstantiateUIPrefab(std::string_view ui, Node* parent = nullptr);

template <class T>
T& InstantiatePrefab(std::string_view prefabPath, Node* parent = nullptr) {
    return RequirePrefab(prefabPath).Instantiate<T>(parent);
}

template <class T>
T& InstantiateUIPrefab(std::string_view ui, Node* parent = nullptr) {
    return InstantiatePrefab<T>(UiPrefabPath + std::string(ui), parent);
}

// An atlas path is one of the game's "Sprites/..." paths or the name of an art folder. A missing sprite is empty.
Sprite LoadSprite(std::string_view spriteName, std::string_view atlasPath, bool logError = true);
Sprite LoadCharacterBubbleSprite(std::string_view spriteName);
Sprite LoadPuzzleSprite(std::string_view spriteName);
bool SpriteExists(std::string_view spriteName, std::string_view atlasPath);
// Holds the atlas's pictures' textures while it is kept; empty, with an error, when there is no such atlas.
SpriteAtlas LoadAtlas(std::string_view atlasPath);

}  // namespace Kavro::ResourcesHelper
