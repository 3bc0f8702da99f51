/*
 * Creates the level's root node, loads templates by path and hands out pooled instances. Templates
 * and pools sit in one static store that outlives any single manager, so a new level finds what
 * the last one kept and tops it up. A request goes from the path to its pool, which is made on
 * first use from the cached template. Pools hang under a hidden root that must exist before the
 * first of them is filled.
 */
#include "match3/engine/view/ResourceManager.h"

#include <map>
#include <stdexcept>

#include "core/Constants.h"
#include "gamedata/GameEnums.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "platform/base/Reset.h"

namespace Kavro::Match3 {

namespace {

// Reusable is keyed by the full path, the same key as Resources. LastBoard lets the next manager
// remove the board of the one before it.
struct Caches {
    std::map<std::string, Template> Resources;
    std::map<std::string, std::shared_ptr<CacheOfReusableObjects>> Reusable;
    Handle<Node> ReusableRoot;
    Handle<Node> LastBoard;
};

Caches caches;
const ResetRegistration reset(ResetPhase::Game, [] { caches = {}; });

// A name that ends in "_" stands for one template of each colour.
struct Prefill {
    const char* Name;
    size_t Count;
};

constexpr Prefill GoalIcons[] = {
    {"ChipCollected_", 10},      {"ChipCollected_Violet", 1}, {"HourglassCollected", 1},   {"ArrowCollected_", 3},
    {"GoldbarCollected_1x2", 2}, {"GoldbarCollected_2x1", 2}, {"GoldbarCollected_2x4", 1}, {"GoldbarCollected_3x6", 1},
    {"GoldbarCollected_4x2", 1}, {"GoldbarCollected_4x8", 1}, {"GoldbarCollected_6x3", 1}, {"GoldbarCollected_8x4", 1},
};

constexpr Prefill Effects[] = {
    {Match3Constants::ReshuffleFx, 1},
    {Match3Constants::HintFx, 1},
    {Match3Constants::HintHighlightFx, 3},
    {Match3Constants::HintBorderFx, 12},
    {Match3Constants::FxDestroyWax1, 3},
    {Match3Constants::FxDestroyWax2, 1},
    {Match3Constants::FxExplodeBlast, 2},
    {Match3Constants::FXNameGlowOnDestroyeTileWithUndertile, 31},
    {Match3Constants::LightningBeamPrefab, 10},
    {Match3Constants::FxRemoveChip, 40},
    {Match3Constants::FxRemoveChipByViolet, 10},
    {"Fly/PREF_Fly_BonusBoxGenerate_Blast", 3},
    {Match3Constants::FxName_MagicDestroy, 1},
    {Match3Constants::FxName_ChipGlow, 5},
    {"Fly/PREF_Fly_Petard_", 2},
    {Match3Constants::SelectedChipFx, 1},
    {Match3Constants::PREF_FX_Blink_Normal, 10},
};

constexpr const char* Elements[] = {
    "CellBg",
    "CellBorder",
    "Tuner_Born",
    "Wall_Horizontal",
    "Wall_Vertical",
    "Chip_Model_Normal_",
    "Chip_Model_BLAST_",
    "Chip_Model_STAR_",
    "Chip_Model_LIGHTNING_",
    "Chip_Model_Ice",
    "Chip_Model_CogWheel",
    "Chip_Model_Chain",
    "Chip_Model_Black",
    "Chip_Model_VioletGem",
    "Chip_Model_Stone",
    "Chip_Model_ARROW_",
    "Chip_Model_BonusBox_BLAST",
    "Chip_Model_BonusBox_CROSS",
    "Chip_Model_BonusBox_LIGHTNING",
    "Tuner_Jam",
    "Chip_Model_Petard_",
    "Chip_Model_Tornado",
};

// "ArrowCollected_" gives "ArrowCollected_0", "ArrowCollected_1" and so on up to the number of
// PINK, which is included. A name without the final "_" gives just its own path.
std::vector<std::string> PathsOf(const std::string& folder, const std::string& name) {
    std::vector<std::string> paths;
    if (!name.ends_with('_')) paths.push_back(folder + name);
    for (int color = 0; name.ends_with('_') && color <= static_cast<int>(ChipColor::PINK); ++color) {
        paths.push_back(folder + name + std::to_string(color));
    }
    return paths;
}

}  // namespace

ResourceManager::ResourceManager() : _boardRoot(Node::Create("Board")) {
    // A level may follow another without a change of scene.
    if (caches.LastBoard) caches.LastBoard->Destroy();
    caches.LastBoard = _boardRoot;

    // The pools' idle objects live under this root. If it is gone they are gone too, so the pools
    // are dropped before a new root is made. The root is inactive, which keeps idle objects from
    // being drawn, and it survives a change of scene so that the pools can.
    if (!caches.ReusableRoot) {
        caches.Reusable.clear();
        caches.ReusableRoot = Node::Create("M3ReusableCachesRoot");
        caches.ReusableRoot->SetActive(false);
        caches.ReusableRoot->KeepAcrossScenes();
    }

    FillCommonPools();
    LoadCommonTemplates();
}

// A count is the number of idle objects to reach, not to add: a kept pool with 7 idle of 10 gets
// three more. For a name ending in "_" the count holds for each colour, so "ArrowCollected_" asks
// for three of every one.
void ResourceManager::FillCommonPools() {
    const auto fill = [this](const char* folder, std::span<const Prefill> table) {
        for (const auto& [name, count] : table) {
            for (const std::string& path : PathsOf(folder, name)) FillReusableCache(path, count);
        }
    };
    fill(Match3Constants::UiElementsPath_TaskFly_Path, GoalIcons);
    fill(Match3Constants::Match3FxPath, Effects);
    fill("", std::array{Prefill{Match3Constants::TornadoPrefabName, 2}});
}

// These are loaded but not instantiated, so the first view of a kind does not wait for its
// template.
void ResourceManager::LoadCommonTemplates() {
    for (const char* name : Elements) {
        for (const std::string& path : PathsOf("Prefabs/Match3Elements/PREF_", name)) AddToCache(path);
    }
}

// The root is made on the first call that finds a layer, and later calls return the same one.
Node* ResourceManager::FlightRoot() {
    Node* layer = Core().Screen->GetFlightLayer();
    if (layer && !_flightRoot) _flightRoot = Node::Create("Flights", layer);
    return _flightRoot.Get();
}

// The two switches are independent: one keeps templates, the other pools and their idle objects.
// The board itself is left to the scene or to the next manager's constructor.
void ResourceManager::Dispose() {
    if (_flightRoot) _flightRoot->Destroy();

    if (!Constants::IsMatch3ResourcesPrefabsCachingEnabled) caches.Resources.clear();
    if (Constants::IsMatch3ResourcesInstancesCachingEnabled) return;

    // An instance still in play holds its pool weakly, so after this it destroys itself when it is
    // returned.
    caches.Reusable.clear();
    if (caches.ReusableRoot) caches.ReusableRoot->Destroy();
}

Template ResourceManager::AddToCache(const std::string& path) {
    if (path.empty()) throw std::invalid_argument("Can't instantiate prefab for empty path.");

    // A failed search leaves an empty entry behind, which counts as not loaded: the next call
    // searches again, and throws again if there is still nothing.
    Template& prefab = caches.Resources[path];
    if (!prefab) prefab = Template::Find(path);
    if (!prefab) throw std::runtime_error(fmt::format("Prefab resource not found in directory: \"{0}\" ", path));
    return prefab;
}

Node& ResourceManager::InstantiatePrefab(const std::string& path, Node* parent) {
    return InstantiateByResource(AddToCache(path), parent);
}

Node& ResourceManager::InstantiateByResource(const Template& prefab, Node* parent) {
    return prefab.Instantiate(parent ? parent : &BoardRoot());
}

// The pool must be owned by a shared pointer, because it gives its instances weak references to
// itself. The hidden root has to be alive here.
CacheOfReusableObjects& ResourceManager::PoolOf(const std::string& path) {
    auto& pool = caches.Reusable[path];
    if (!pool) pool = std::make_shared<CacheOfReusableObjects>(AddToCache(path), path, *caches.ReusableRoot);
    return *pool;
}

void ResourceManager::FillReusableCache(const std::string& path, size_t count) {
    PoolOf(path).FillCache(count);
}

ReusableObject& ResourceManager::GetInstanceFromCache(const std::string& path, Node* parent) {
    return PoolOf(path).GetInstanceFromCache(parent ? parent : &BoardRoot());
}

// Throwing for a missing template comes from AddToCache, through the pool; the template must also
// carry a ReusableFxBase.
ReusableFxBase& ResourceManager::GetFxInstanceFromCache(const std::string& name, Node* parent) {
    return GetInstanceFromCache(Match3Constants::Match3FxPath + name, parent).GetNode().Require<ReusableFxBase>();
}

}  // namespace Kavro::Match3
