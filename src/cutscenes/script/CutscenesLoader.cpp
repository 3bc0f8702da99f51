/*
 * Finds, parses and checks cutscene scripts, and loads the assets they name from a pack's folder.
 * Script text, whether from this loader or another caller, goes through ReadCutscene or
 * ReadCutsceneFromList, where Guarded turns exceptions into a warning and Sound rejects a cast
 * with repeated ids. ResourcesCutscenesLoader builds its paths with PackPath; scripts use the
 * groupId passed to the call, while figures, effects and pictures use the _groupId given at
 * construction.
 */
#include "cutscenes/script/CutscenesLoader.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/files/ResourcesHelper.h"
#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "platform/storage/Resources.h"

namespace Kavro {
namespace {

// Pack "saga" and name "intro" give "saga_cutscenes/intro".
std::string PackPath(std::string_view pack, std::string_view name) {
    return fmt::format("{}_{}/{}", pack, CutsceneConst::ASSET_NAME_CUTSCENE, name);
}

std::optional<std::string> ReadScriptFile(std::string_view pack, std::string_view name) {
    // The empty test is separate because IsSafeAssetName accepts an empty name. It is what makes
    // an absent subgroupId fall through to the single-file script in LoadCutscene.
    if (name.empty() || !IsSafeAssetName(pack) || !IsSafeAssetName(name)) return std::nullopt;
    return Resources::Read(PackPath(pack, name));
}

Template LoadTemplate(std::string_view pack, std::string_view folder, std::initializer_list<std::string_view> names) {
    const std::string path = PackPath(pack, fmt::format("{}/{}", folder, fmt::join(names, "/")));
    // The path is built first so that the error below can show it, but a name that fails the check
    // never reaches Find. Names are checked one by one because the joined path rightly contains
    // slashes.
    const Template found = std::ranges::all_of(names, IsSafeAssetName) ? Template::Find(path) : Template();
    if (!found) GameLogger::LogError("Can't find asset: " + path);
    return found;
}

// Compares each member with those after it, so a cast of "a", "b", "a" fails at its first member.
// An empty cast passes; two members with empty ids count as a clash.
bool HasSoundCast(const Cutscene& cutscene) {
    for (auto member = cutscene.Characters.begin(); member != cutscene.Characters.end(); ++member) {
        if (std::find_if(std::next(member), cutscene.Characters.end(),
                         [&](const Character& other) { return other.Id == member->Id; }) != cutscene.Characters.end())
            return false;
    }
    return true;
}

// The return type is that of read, which must be constructible from std::nullopt. Only exceptions
// derived from std::exception are caught; others pass through.
template <class Read>
auto Guarded(std::string_view source, Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const std::exception& error) {
        GameLogger::LogWarning(fmt::format("Can't read cutscene {}: {}", source, error.what()));
        return std::nullopt;
    }
}

std::optional<Cutscene> Sound(Cutscene cutscene, std::string_view source) {
    if (HasSoundCast(cutscene)) return cutscene;
    GameLogger::LogWarning(fmt::format("Can't read cutscene {}: two of its cast share an id", source));
    return std::nullopt;
}

}  // namespace

std::optional<Cutscene> ReadCutscene(std::string_view text, std::string_view source) {
    return Guarded(source,
                   [&]() -> std::optional<Cutscene> { return Sound(JsonHelper::Deserialize<Cutscene>(text), source); });
}

std::optional<Cutscene> ReadCutsceneFromList(std::string_view text, const std::string& cutsceneId,
                                             std::string_view source) {
    return Guarded(source, [&]() -> std::optional<Cutscene> {
        auto cutscenes = JsonHelper::Deserialize<std::vector<Cutscene>>(text);
        // The first entry with the id wins, and its absence gives no warning. Only that entry's
        // cast is checked, so a repeated id elsewhere in the list does no harm, whereas an
        // exception while parsing loses the whole list.
        const auto found = std::ranges::find(cutscenes, cutsceneId, &Cutscene::Id);
        if (found == cutscenes.end()) return std::nullopt;
        return Sound(std::move(*found), source);
    });
}

bool IsSafeAssetName(std::string_view name) {
    // Two dots in a row are refused anywhere, so "a..b" fails while "a.b" passes.
    return name.find_first_of("/\\") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::optional<Cutscene> ResourcesCutscenesLoader::LoadCutscene(const std::string& cutsceneId,
                                                               const std::string& groupId,
                                                               const std::string& subgroupId) const {
    // Once the subgroup file has been read, its answer is final: if it lacks the cutscene, the
    // single file is not tried.
    if (const auto subgroup = ReadScriptFile(groupId, subgroupId))
        return ReadCutsceneFromList(*subgroup, cutsceneId, PackPath(groupId, subgroupId));

    if (const auto single = ReadScriptFile(groupId, cutsceneId))
        return ReadCutscene(*single, PackPath(groupId, cutsceneId));
    return std::nullopt;
}

// The emotion plays no part in the path, since one template holds the clips for all of them.
// Character "anna" with skeleton "anna_coat" in pack "saga" gives
// "saga_cutscenes/characters/anna/anna_coat".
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

    // The default pack has an atlas per picture, the others one shared atlas per kind. Background
    // "forest" is sought in "saga_cutscenes/atlases/backgrounds/atlas_forest" for "saga", but in
    // "puzzles_cutscenes/atlas_rgb" for "puzzles".
    const bool hasOwnAtlas = _groupId == CutsceneConst::DEFAULT_SCENE_PACK;
    const std::string atlas =
        hasOwnAtlas ? fmt::format("atlases/{}/atlas_{}", sagaFolder, name) : std::string(sharedAtlas);
    return ResourcesHelper::LoadSprite(name, PackPath(_groupId, atlas));
}

}  // namespace Kavro
