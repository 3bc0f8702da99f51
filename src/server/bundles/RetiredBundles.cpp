/*
 * Builds the migration steps that drop retired bundles from the cache. MigrationSteps only lists
 * them: the clearing happens when a step's function is run. The first two steps are written out by
 * hand, and the others come from Clearing, which turns bundle ids into names for the current
 * platform and clears the versions cached under them.
 */
#include "server/bundles/RetiredBundles.h"

#include <fmt/format.h>

#include <initializer_list>

#include "core/log/GameLogger.h"
#include "progress/offers/ManifestEntry.h"
#include "server/bundles/BundleCache.h"

namespace Kavro::RetiredBundles {
namespace {

bool ClearAllVersions(const std::string& name) {
    bool cleared = true;
    // Clear stands to the left of && so that one failure does not short-circuit the clearing of
    // the versions after it. A name with nothing cached gives true.
    for (const BundleCache::VersionHash& hash : BundleCache::GetCachedVersions(name))
        cleared = BundleCache::Clear(name, hash) && cleared;
    return cleared;
}

MigrationStep Clearing(Version below, int order, std::initializer_list<const char*> ids) {
    std::vector<std::string> names;
    // The full names are made now and captured by value, because the initializer list's array is
    // gone by the time the step runs.
    for (const char* id : ids)
        names.push_back(ManifestEntry::GetCurrentPlatformStr() + ManifestEntry::GetDownscaleStr() + id);
    const std::string prefix = fmt::format("[v.<{}]", below.ToString());
    return {below, order, "bundles", [names, prefix](const CommandContext&) {
                for (const std::string& name : names) {
                    // A failure is only logged, and the loop goes on to the next name.
                    const bool cleared = ClearAllVersions(name);
                    GameLogger::Log(fmt::format("{} deleting bundle: {}: {}", prefix, name, cleared ? "ok" : "failed"),
                                    LogTag::Migrate);
                }
            }};
}

}  // namespace

std::vector<MigrationStep> MigrationSteps() {
    // An id may stand in several steps, as SB_SERabbits does: where nothing is cached under it any
    // more, the later step simply logs "ok".
    return {
        {Version(45, 364, 6), 1, "", [](const CommandContext&) { ClearAllVersions("android-downscale-SB_UPDefault"); }},
        {Version(45, 364, 11), 1, "",
         [](const CommandContext&) {
             GameLogger::Log(fmt::format("[v.<45.364.11] Result: {}", BundleCache::ClearAll() ? "done" : "failed"),
                             LogTag::Migrate);
         }},
        Clearing(Version(45, 364, 14), 1,
                 {"SB_TRO_Trains", "SB_TO_Medals", "SB_MCO", "SB_CO", "SB_LO", "20190709SOFavouriteThings",
                  "20190130SEChina"}),
        Clearing(Version(45, 364, 15), 1, {"SB_TRO_Trains", "SB_TO_Airships"}),
        Clearing(Version(45, 364, 17), 1, {"SB_SERabbits", "20200324BP_QLVU"}),
        Clearing(Version(50, 18, 0), 1, {"SB_SERabbits", "20190130SEChina", "20200316SECitySpirits"}),
        Clearing(
            Version(50, 20, 0), 1,
            {"20200410SEDoors_QLVU", "20200316SECitySpirits", "20200225SEChina", "20200220SEChina", "20190130SEChina"}),
        Clearing(Version(50, 21, 0), 3,
                 {"SB_CO", "SB_MCO", "SB_TO_Colors", "SB_TO_Bonuses", "SB_TO_Airships", "SB_TO_Medals", "SB_TRO_Trains",
                  "SEBlockersHouse7_QLVU", "20200410SEDoors_QLVU", "20200408SEGreenhouse_QLVU",
                  "20200424SEConspirology_QLVU", "20200427SEDogLoyalty_QLVU", "20200426SERabbits_QLVU",
                  "20200501SEBeltane_QLVU"}),
    };
}

}  // namespace Kavro::RetiredBundles
