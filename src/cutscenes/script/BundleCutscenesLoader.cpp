/*
 * Serves cutscene scripts, and the templates and sprites they name, out of one content bundle.
 * Each load goes through PathOf, which finds the loaded bundle by its id and searches its file
 * list for a bare name. A script is then read as text and handed to ReadCutscene, while a template
 * or sprite is looked up by the found path without its extension. When PathOf comes back empty, a
 * script load returns nothing, and the other loads log a warning and ask the fallback, which must
 * therefore not be null.
 */
#include "cutscenes/script/BundleCutscenesLoader.h"

#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "platform/base/Ascii.h"
#include "platform/storage/Resources.h"
#include "server/bundles/BundleLoaders.h"

namespace Kavro {
namespace {

// Cuts at the last dot only when it belongs to the file name: "a/b.json" becomes "a/b", but
// "v1.2/b" stays whole because its dot precedes the slash. An empty path stays empty, so callers
// can test the result for a failed lookup.
std::string WithoutExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

std::string LastSegment(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

BundleCutscenesLoader::BundleCutscenesLoader(GameSession& session, std::string bundleId,
                                             std::shared_ptr<const ICutscenesLoader> fallback)
    : _session(session), _bundleId(std::move(bundleId)), _fallback(std::move(fallback)) {}

// Searched afresh on each call instead of being kept, so the result follows the bundle's current
// loaded state.
BaseBundleLoader* BundleCutscenesLoader::Bundle() const {
    return BundleLoadersManager::Instance().GetLoader([this](const BaseBundleLoader& loader) {
        return loader.IsLoaded() && loader.GetManifestEntry() && loader.GetManifestEntry()->BundleId() == _bundleId;
    });
}

std::string BundleCutscenesLoader::PathOf(const std::string& name) const {
    // A name comes from a downloaded script, so one that could form a path is never looked up.
    if (name.empty() || !IsSafeAssetName(name)) return "";
    const BaseBundleLoader* bundle = Bundle();
    if (!bundle || !bundle->Source()) return "";
    const std::string wanted = Ascii::ToLower(name);
    // The first match in list order wins, whatever its folder, extension or case: "Forest" matches
    // "art/forest.png". Files of different kinds that share a bare name therefore hide one
    // another.
    for (const std::string& path : bundle->Source()->List()) {
        if (Ascii::ToLower(LastSegment(WithoutExtension(path))) == wanted) return path;
    }
    return "";
}

std::optional<Cutscene> BundleCutscenesLoader::LoadCutscene(const std::string& cutsceneId, const std::string&,
                                                            const std::string&) const {
    const std::string path = PathOf(cutsceneId);
    if (path.empty()) return std::nullopt;
    // A non-empty path means that PathOf has just found both the bundle and its source, so neither
    // is checked again here.
    const std::optional<std::string> text = Bundle()->Source()->Read(path);
    if (!text) return std::nullopt;
    return ReadCutscene(*text, path);
}

Template BundleCutscenesLoader::LoadCharacterData(const std::string& character, const std::string& skeleton,
                                                  const std::string& emotion) const {
    // Only the skeleton picks the file. Once one matches, the result of Find is returned even if
    // it is empty; the fallback is not asked.
    if (const std::string key = WithoutExtension(PathOf(skeleton)); !key.empty()) return Template::Find(key);
    GameLogger::LogWarning("No character in bundle " + skeleton);
    return _fallback->LoadCharacterData(character, skeleton, emotion);
}

Template BundleCutscenesLoader::LoadStatusEffect(const std::string& statusEffect) const {
    if (const std::string key = WithoutExtension(PathOf(statusEffect)); !key.empty()) return Template::Find(key);
    GameLogger::LogWarning("No statusEffect in bundle " + statusEffect);
    return _fallback->LoadStatusEffect(statusEffect);
}

Sprite BundleCutscenesLoader::LoadBackgroundImageSprite(const std::string& backgroundImage) const {
    if (const std::string key = WithoutExtension(PathOf(backgroundImage)); !key.empty()) return Sprite::Find(key);
    GameLogger::LogWarning("No backgroundImage in bundle " + backgroundImage);
    return _fallback->LoadBackgroundImageSprite(backgroundImage);
}

Sprite BundleCutscenesLoader::LoadScreenImageSprite(const std::string& screenImage) const {
    if (const std::string key = WithoutExtension(PathOf(screenImage)); !key.empty()) return Sprite::Find(key);
    GameLogger::LogWarning("No screenImage in bundle " + screenImage);
    return _fallback->LoadScreenImageSprite(screenImage);
}

}  // namespace Kavro
