#include "cutscenes/script/CutscenesLoader.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/files/ResourcesHelper.h"
#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "platform/storage/Resources.h"

namespace Kavro {
namespace {

std::string PackPath(std::string_view pack, std::string_view name) {
    return fmt::format("{}_{}/{}", pack, CutsceneConst::ASSET_NAME_CUTSCENE, name);
}

std::optional<std::string> ReadScriptFile(std::string_view pack, std::string_view name) {
    if (name.empty() || !IsSafeAssetName(pack) || !IsSafeAssetName(name)) return std::nullopt;
    return Resources::Read(PackPath(pack, name));
}

Template LoadTemplate(std::string_view pack, std::string_view folder, std::initializer_list<std::string_view> names) {
    const std::string path = PackPath(pack, fmt::format("{}/{}", folder, fmt::join(names, "/")));
    const Template found = std::ranges::all_of(names, IsSafeAssetName) ? Template::Find(path) : Template();
    if (!found) GameLogger::LogError("Can't find asset: " + path);
    return found;
}

}  // namespace

bool IsSafeAssetName(std::string_view name) {
    return name.find_first_of("/\\") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::optional<Cutscene> ResourcesCutscenesLoader::LoadCutscene(const std::string& cutsceneId,
                                                               const std::string& groupId,
                                                               const std::string& subgroupId) const {
    if (const auto subgroup = ReadScriptFile(groupId, subgroupId)) {
        auto cutscenes = JsonHelper::Deserialize<std::vector<Cutscene>>(*subgroup);
        const auto found = std::ranges::find(cutscenes, cutsceneId, &Cutscene::Id);
        if (found == cutscenes.end()) return std::nullopt;
        return std::move(*found);
    }

    if (const auto single = ReadScriptFile(groupId, cutsceneId)) return JsonHelper::Deserialize<Cutscene>(*single);
    return std::nullopt;
}

Template ResourcesCutscenesLoader::LoadCharacterData(const std::string& character, const std::string& skeleton,
                                                     const std::string&) const {
    return LoadTemplate(_groupId, CutsceneConst::ASSET_NAME_CHARACTER, {character, skeleton});
}

Template ResourcesCutscenesLoader::LoadStatusEffect(const std::string& statusEffect) const {
    return LoadTemplate(_groupId, CutsceneConst::ASSET_NAME_STATUS, {statusEffect});
}

Sprite ResourcesCutscenesLoader::LoadBackgroundImageSprite(const std::string& backgroundImage) const {
    return LoadPicture(backgroundImage, "backgrounds", "atlas_rgb");
}

Sprite ResourcesCutscenesLoader::LoadScreenImageSprite(const std::string& screenImage) const {
    return LoadPicture(screenImage, "screenImages", "atlas_rgba");
}

Sprite ResourcesCutscenesLoader::LoadPicture(const std::string& name, std::string_view sagaFolder,
                                             std::string_view sharedAtlas) const {
    if (!IsSafeAssetName(name)) return {};

    const bool hasOwnAtlas = _groupId == CutsceneConst::DEFAULT_SCENE_PACK;
    const std::string atlas =
        hasOwnAtlas ? fmt::format("atlases/{}/atlas_{}", sagaFolder, name) : std::string(sharedAtlas);
    return ResourcesHelper::LoadSprite(name, PackPath(_groupId, atlas));
}

}  // namespace Kavro
