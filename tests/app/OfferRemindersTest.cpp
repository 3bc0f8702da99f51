// The reminders that live offers plan: a battle pass's new tasks, its end, the gold pass and its sales; a cryptex
// under way.
#include "app/features/OfferReminders.h"
#include "battlepass/BPCommands.h"
#include "battlepass/BPManager.h"
#include "core/json/JsonHelper.h"
#include "offers/cryptex/COManager.h"
#include "progress/SessionTest.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/manifest/ManifestManager.h"
#include "support/ManifestEntries.h"

namespace Kavro {
namespace {

using testing::ElementsAre;

constexpr std::int64_t Day = 86400;
constexpr std::int64_t Week = 7 * Day;

// Takes seconds and writes milliseconds, which is what the distribution's bounds hold: a `from` of
// 100 becomes "100000". The type doubles as the bundle id, so that only the id tells two offers of
// one kind apart.
ManifestEntry Entry(std::int64_t from, std::int64_t till, const std::string& id = "bp_1",
                    const std::string& type = "battle_pass") {
    return ReadManifestEntry(fmt::format(R"(<entry id="{}" bundleId="{}" type="{}" version="1" url="http://x/bp">)"
                                         R"(<distribution type="fixed" from="{}" till="{}"/></entry>)",
                                         id, type, type, from * 1000, till * 1000));
}

// The last step, 50, is the one a score is measured against, so the bound of 0.4 lies at 20. The
// sales' bounds are seconds after the season's start: 3000000 is planned at start + 3000000 - now.
constexpr const char* SeasonJson = R"({
  "_takeRewardSeconds": 86400,
  "_rewardsScore": [10, 25, 50],
  "_rewards": [{"_id": "f0", "_rewards": ["Item=ruby=5"]}, {"_id": "f1", "_rewards": ["Item=ruby=1"]},
               {"_id": "f2", "_rewards": ["Item=ruby=20"]}],
  "_goldRewards": [{"_id": "g0", "_rewards": ["Item=ruby=50"]}, {"_id": "g1", "_rewards": ["Item=ruby=70"]},
                   {"_id": "g2", "_rewards": ["Item=ruby=90"]}],
  "_cohorts": [{"AverageWinsRequirement": 0, "DailyTasks": [], "WeeklyTasks": []}],
  "_discounts": [{"Since": 100, "Till": 200}, {"Since": 3000000, "Till": 3100000}]
})";

class OfferReminders : public SessionTest {
protected:
    // Hands the manager a ready season through its own inherited calls, so that a test needs no
    // bundle to be loaded.
    struct SeasonManager : BPManager {
        using BPManager::BPManager;
        // Repository and model share one config. The model comes last because it takes the pointer
        // by move, after which `config` may no longer be used.
        void Add(const std::shared_ptr<BPStateData>& state, std::shared_ptr<BPConfig> config) {
            HoldRepository(std::make_shared<BPRepository>(state->Manifest, config, OfferResourcesConfig()));
            PushModel(std::make_shared<BPModel>(_gameSession, std::move(config), state, OfferResourcesConfig()));
        }
    };

    OfferReminders() {
        // The session owns the managers, and `manager` only points into it.
        session.Managers.Add(std::make_unique<ManifestManager>(session));
        session.Managers.Add(std::make_unique<LoadableContentManager>());
        manager = &session.Managers.Add(std::make_unique<SeasonManager>(session));
    }

    // A season of four weeks that starts `ago` seconds before now.
    std::shared_ptr<BPModel> Season(std::int64_t ago) {
        // The spawn must run before the lookup, which finds the state under "bp_1", the default id
        // of Entry(). The model is built around that same state, so a test that changes it through
        // the model changes what the planner reads.
        auto config = std::make_shared<BPConfig>();
        JsonHelper::Populate(SeasonJson, *config);
        const std::int64_t start = TimeHelper::NowTotalSeconds() - ago;
        EXPECT_TRUE(Run(SpawnBPCommand(Entry(start, start + 28 * Day), config)));
        manager->Add(Progress().OffersState.GetActiveOffer<BPStateData>("bp_1"), config);
        return manager->GetModel("bp_1");
    }

    // "title: from-to" for each planned reminder.
    std::vector<std::string> Planned() {
        // The ranges come out as seconds from now, not as timestamps, so a reminder for this
        // moment starts at 0. The lines keep the planner's order, which the tests compare too.
        std::vector<LocalNotificationModel> list;
        // The qualified name is needed: inside this fixture a plain `OfferReminders` means the
        // fixture itself.
        Kavro::OfferReminders::AddBattlePasses(session, TimeHelper::NowTotalSeconds(), list);
        std::vector<std::string> lines;
        for (const LocalNotificationModel& model : list) {
            EXPECT_EQ(model.Id, model.TitleTextId());
            EXPECT_EQ(model.Type, LocalNotificationType::Offer);
            lines.push_back(
                fmt::format("{} p{}: {}-{}", model.TitleTextId(), model.Priority, model.range.From, model.range.To));
        }
        return lines;
    }

    SeasonManager* manager;
};

TEST_F(OfferReminders, ANewSeasonRemindsOfItsTasksItsEndAndItsSales) {
    const auto model = Season(0);
    const std::int64_t results = model->ResultStateStartTimestamp() - TimeHelper::NowTotalSeconds();
    // With over three weeks to the results, the gold weeks that the next test expects would fit
    // here as well, so their absence must come from the score and not from a short season.
    ASSERT_GT(results, 3 * Week);

    // Before the first hand-out of tasks the next day and week begin at the season's start; a score of nothing
    // brings neither the second end reminder nor the gold pass. Only the sale still to come is named.
    EXPECT_THAT(Planned(),
                ElementsAre("offer.bp_1.notification.daily.title p3: 0-86400",
                            "offer.bp_1.notification.weekly.title p3: 0-604800",
                            fmt::format("offer.bp_1.notification.end.title p2: {}-{}", results - 2 * Day, results),
                            "offer.bp_1.notification.discount.title p2: 100-200",
                            "offer.bp_1.notification.discount.title p2: 3000000-3100000"));
}

TEST_F(OfferReminders, AHighScoreWithoutTheGoldPassAddsTheLongEndAndTheGoldWeeks) {
    // An hour into the day with index 8. The next day then begins in 9 * 86400 - 8 * 86400 - 3600
    // = 82800 seconds, and the week with index 2 in 14 * 86400 - 694800 = 514800.
    const auto model = Season(8 * Day + 3600);
    BPStateData& state = *model->TypedState();
    // Day and Week count from zero and must agree with the time passed, 8 whole days and 1 whole
    // week, because the expected reminders are for the day and week after these.
    state.Day = 8;
    state.Week = 1;
    state.Score = 21;  // above 0.4 of the last step, 50
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    // Works the start out again from the clock. The exact comparisons below hold only while the
    // clock stands still between Season() and Planned().
    const std::int64_t start = now - 8 * Day - 3600;
    const std::int64_t results = model->ResultStateStartTimestamp() - now;

    // Day 9 begins in 23 hours, week 2 six days after; the first gold week is past, the first sale too.
    EXPECT_THAT(
        Planned(),
        ElementsAre(
            fmt::format("offer.bp_1.notification.daily.title p3: {}-{}", start + 9 * Day - now, start + 10 * Day - now),
            fmt::format("offer.bp_1.notification.weekly.title p3: {}-{}", start + 2 * Week - now,
                        start + 3 * Week - now),
            fmt::format("offer.bp_1.notification.end.title p2: {}-{}", results - 2 * Day, results),
            fmt::format("offer.bp_1.notification.end.title p2: {}-{}", results - 5 * Day, results),
            fmt::format("offer.bp_1.notification.gold.title p2: {}-{}", start + 2 * Week - now, results),
            fmt::format("offer.bp_1.notification.gold.title p2: {}-{}", start + 3 * Week - now, results),
            fmt::format("offer.bp_1.notification.discount.title p2: {}-{}", start + 3000000 - now,
                        start + 3100000 - now)));

    // With the gold pass bought only the tasks and the end are left.
    state.GoldPassPurchased = true;
    // The four are the daily one, the weekly one and both end reminders, as the score of 21 still
    // brings the longer one. Two gold weeks and the sale drop out.
    EXPECT_EQ(Planned().size(), 4u);
}

// Stages at 4 and 20 won levels; the cryptex ends in two days.
class CryptexReminder : public SessionTest {
protected:
    struct CryptexManager : COManager {
        using COManager::COManager;
        // As with the season above, the model is made last because it takes the config by move.
        void Add(const std::shared_ptr<COStateData>& state, std::shared_ptr<COConfig> config) {
            HoldRepository(std::make_shared<CORepository>(state->Manifest, config, OfferResourcesConfig()));
            PushModel(std::make_shared<COModel>(_gameSession, std::move(config), state, OfferResourcesConfig()));
        }
    };

    // The offer is spawned and then joined by command, since joining refers to it by id. Only then
    // is its state fetched and given to a model, so `state` is what both the progress and the
    // model hold, and a test sets the won levels directly on it.
    CryptexReminder() {
        auto config = std::make_shared<COConfig>();
        JsonHelper::Populate(R"({"_collectionActiveItem":0,"_rewards":[{"_level":4,"_rewards":["Item=ruby=20"]},)"
                             R"({"_level":20,"_rewards":["Item=ruby=100"]}]})",
                             *config);
        session.Managers.Add(std::make_unique<ManifestManager>(session));
        session.Managers.Add(std::make_unique<LoadableContentManager>());
        const std::int64_t now = TimeHelper::NowTotalSeconds();
        EXPECT_TRUE(Run(SpawnCOCommand(Entry(now, now + 2 * Day, "co_1", "cryptex_offer"), config)));
        EXPECT_TRUE(Run(JoinCOCommand("co_1")));
        auto& manager = session.Managers.Add(std::make_unique<CryptexManager>(session));
        state = Progress().OffersState.GetActiveOffer<COStateData>("co_1");
        manager.Add(state, config);
    }

    std::vector<LocalNotificationModel> Planned() {
        std::vector<LocalNotificationModel> list;
        Kavro::OfferReminders::AddCryptexOffers(session, TimeHelper::NowTotalSeconds(), list);
        return list;
    }

    std::shared_ptr<COStateData> state;
};

TEST_F(CryptexReminder, ACryptexPastAFifthAndABitOfItsLastStageRemindsBeforeItsEnd) {
    // 3 of 20 levels is 0.15, which is not past the bound.
    state->LevelProgress = 3;
    EXPECT_TRUE(Planned().empty());

    // 4 of 20 is 0.2, which is enough. The share is taken of the last stage's 20 levels: against
    // the first stage's 4, the 3 levels above would already be 0.75 and would have brought a
    // reminder.
    state->LevelProgress = 4;
    const auto planned = Planned();
    ASSERT_EQ(planned.size(), 1u);
    // The window hangs on the end of the offer, from 15 hours to 4 hours before it. With 172800
    // seconds left it runs from 118800 to 158400 seconds from now.
    const std::int64_t left = state->GetExpireTime() - TimeHelper::NowTotalSeconds();
    EXPECT_EQ(planned[0].Id, "notification.local.co.title");
    EXPECT_EQ(planned[0].DescriptionTextId(), "notification.local.co.description");
    EXPECT_EQ(planned[0].Priority, 3);
    EXPECT_EQ(planned[0].range.From, left - 15 * 3600);
    EXPECT_EQ(planned[0].range.To, left - 4 * 3600);
}

}  // namespace
}  // namespace Kavro
