/*
 * Checks which cached bundles a migration removes, depending on the client version that the save
 * comes from. The fixture registers the migration steps of RetiredBundles, fills the bundle cache
 * and runs MigrateCommand up to the present client version. The test migrates three times over one
 * cache, each time from an older version, so each round starts with what the last one left.
 */
#include "progress/SessionTest.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/save/MigrateCommand.h"
#include "server/bundles/BundleCache.h"
#include "server/bundles/RetiredBundles.h"

namespace Kavro {
namespace {

class RetiredBundlesTest : public SessionTest {
protected:
    RetiredBundlesTest() {
        for (MigrationStep& step : RetiredBundles::MigrationSteps()) MigrateCommand::AddStep(std::move(step));
    }

    static void Cache(const std::string& name) {
        // Two versions are stored under each name, so that removing just one of them would still
        // leave the bundle cached.
        for (const int version : {1, 2})
            BundleCache::Store(name, ManifestEntry("e", "t", version, "").VersionHash(), "z");
    }
    static bool IsCached(const std::string& name) { return !BundleCache::GetCachedVersions(name).empty(); }

    bool MigrateFrom(Version old) {
        // The progress is given the same old version as the command, so that both describe one
        // save.
        Progress().CurrentClientVersion = old;
        return Run(MigrateCommand(old, Constants::ClientVersion));
    }
};

TEST_F(RetiredBundlesTest, AnOlderSaveDropsEveryCachedVersionOfTheBundlesRetiredSinceAndKeepsTheOthers) {
    for (const char* name : {"android-SB_TRO_Trains", "android-SB_CO", "android-20200324BP_QLVU",
                             "android-20200501SEBeltane_QLVU", "android-news_welcome"})
        Cache(name);

    ASSERT_TRUE(MigrateFrom(Version(50, 20, 5)));
    // Only 50.21.0 is newer: it retires the first two and the fourth.
    EXPECT_FALSE(IsCached("android-SB_TRO_Trains"));
    EXPECT_FALSE(IsCached("android-SB_CO"));
    EXPECT_FALSE(IsCached("android-20200501SEBeltane_QLVU"));
    EXPECT_TRUE(IsCached("android-20200324BP_QLVU"));
    EXPECT_TRUE(IsCached("android-news_welcome"));

    // Starting further back also takes in the list that retired the third bundle, which the first
    // round had left alone.
    ASSERT_TRUE(MigrateFrom(Version(45, 364, 16)));
    EXPECT_FALSE(IsCached("android-20200324BP_QLVU"));
    EXPECT_TRUE(IsCached("android-news_welcome"));

    // Before 45.364.11 the whole cache goes.
    ASSERT_TRUE(MigrateFrom(Version(45, 364, 7)));
    // The earlier rounds kept this bundle because no list names it, so its absence shows that the
    // whole cache was emptied.
    EXPECT_FALSE(IsCached("android-news_welcome"));
}

}  // namespace
}  // namespace Kavro
