/*
 * Builds a season of the pass from a manifest entry and a JSON configuration, with no download.
 * Season() spawns the state by command, then hands it with the same configuration to the test
 * manager, which makes the model from both. The state stays in the player's progress, where
 * State() looks it up on each call. BPWindowTest does all this in its constructor and disposes the
 * model at the end.
 */
#include "battlepass/BPSeasonTest.h"

#include <fmt/format.h>

#include "core/json/JsonHelper.h"
#include "platform/draw/Camera.h"
#include "platform/templates/Template.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/manifest/ManifestManager.h"
#include "support/ManifestEntries.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

ManifestEntry BPSeasonEntry(const std::string& id, std::int64_t from, std::int64_t till) {
    // Callers count in seconds and the entry in milliseconds: a day, 86400, is written as
    // 86400000.
    return ReadManifestEntry(
        fmt::format(R"(<entry id="{}" bundleId="battle_pass" type="battle_pass" version="1" url="http://x/bp">)"
                    R"(<distribution type="fixed" from="{}" till="{}"/></entry>)",
                    id, from * 1000, till * 1000));
}

std::shared_ptr<BPConfig> BPSeasonConfig(std::string_view json) {
    auto config = std::make_shared<BPConfig>();
    JsonHelper::Populate(json, *config);
    return config;
}

// Scores and both reward rows match by index: a score of 100 reaches the second level, with f1 in
// the free row and g1 in the gold one.
const char* const BPThreeLevelsJson = R"({
  "_takeRewardSeconds": 86400,
  "_rewardsScore": [0, 100, 300],
  "_rewards": [{"_id": "f0", "_rewards": ["Item=ruby=5"]}, {"_id": "f1", "_rewards": ["Item=ruby=1"]},
               {"_id": "f2", "_rewards": ["Item=ruby=20", "Item=coin=20"]}],
  "_goldRewards": [{"_id": "g0", "_rewards": ["Item=ruby=50"]}, {"_id": "g1", "_rewards": ["Item=ruby=70"]},
                   {"_id": "g2", "_rewards": ["Item=ruby=90"]}],
  "_cohorts": [{"AverageWinsRequirement": 0, "DailyTasks": [{"Type": "level", "Count": 2, "Score": 10}],
                "WeeklyTasks": [{"Type": "level", "Count": 3, "Score": 20, "Week": 0}]}]
})";

void BPSeasonTest::ManagerForTest::Add(const std::shared_ptr<BPStateData>& state, std::shared_ptr<BPConfig> config) {
    // The repository takes a copy of the config pointer and must come first, because the model's
    // line below moves it away.
    HoldRepository(std::make_shared<BPRepository>(state->Manifest, config, OfferResourcesConfig()));
    // A bundle's layout of the current generation, which maps no names.
    OfferResourcesConfig resources({OfferGenerationConfig()});
    resources.Initialize(0);
    PushModel(std::make_shared<BPModel>(_gameSession, std::move(config), state, resources));
}

BPSeasonTest::BPSeasonTest(std::string seasonJson) : _seasonJson(std::move(seasonJson)) {
    session.Managers.Add(std::make_unique<ManifestManager>(session));
    session.Managers.Add(std::make_unique<LoadableContentManager>());
    // The session owns the manager; this pointer only gives the tests access to it.
    manager = &session.Managers.Add(std::make_unique<ManagerForTest>(session));
}

std::shared_ptr<BPModel> BPSeasonTest::Season(std::int64_t length) {
    const auto config = BPSeasonConfig(_seasonJson);
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    // The command has to run first, since it creates the state that the next line looks up. A
    // failure is recorded without stopping, as a gtest ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(Run(SpawnBPCommand(BPSeasonEntry("bp_1", now, now + length), config)));
    manager->Add(Progress().OffersState.GetActiveOffer<BPStateData>("bp_1"), config);
    return manager->GetModel("bp_1");
}

BPStateData& BPSeasonTest::State() {
    return *Progress().OffersState.GetOffer<BPStateData>("bp_1");
}

BPWindowTest::BPWindowTest(std::string seasonJson) : BPSeasonTest(std::move(seasonJson)) {
    model = Season();
    Template::Parse(R"(<Camera z="-10"/>)").Instantiate<Camera>();
    BPActionQueueManager::Instance().OnBPStateExited();
}

BPWindowTest::~BPWindowTest() {
    // The model may be null if a test has released it. The session belongs to a base class, so it
    // still exists here.
    if (model) model->Dispose();
}

}  // namespace Kavro
