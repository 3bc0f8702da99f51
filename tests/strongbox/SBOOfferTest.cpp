// The strongbox offer: its cohorts, the rubies that won levels put into the box up to its capacity, the flags of what
// the player was shown, and its expiry with and without a last chance.
#include "core/json/JsonHelper.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/level/BaseM3Context.h"
#include "offers/OfferSales.h"
#include "offers/strongbox/SBOManager.h"
#include "progress/PlayerProgress.h"
#include "progress/SessionTest.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/manifest/ManifestManager.h"
#include "shop/ShopHooks.h"
#include "shop/purchases/PurchaseCommands.h"
#include "support/ExpectedErrors.h"
#include "support/ManifestEntries.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

using namespace testing;

// `tillMs` is in milliseconds, so a test that wants an expiry multiplies its seconds by 1000. The
// default lies far ahead, so an offer spawned without a time doesn't run out during its test.
ManifestEntry Entry(const std::string& id, std::int64_t tillMs = 4102444800000, const char* type = "fixed") {
    return ReadManifestEntry("<entry id=\"" + id + "\" bundleId=\"sbo\" type=\"strongbox_offer\" version=\"1\" " +
                             "url=\"http://x/sbo\"><distribution type=\"" + type + "\" from=\"0\" till=\"" +
                             std::to_string(tillMs) + "\" duration=\"0\"/></entry>");
}

// A payers' cohort first, which a new player does not meet, then everyone's: 10 rubies a level, 25 a hard one, to be
// bought from 50 and full at 100.
std::shared_ptr<SBOConfig> Config(bool lastChance = false) {
    auto config = std::make_shared<SBOConfig>();
    // The flag goes into the text as a bare JSON word. `CompleteOnSuccess` is left out, so the
    // test that needs it sets it on the result. Each call makes a new object, so a test may change
    // its configuration without touching another's.
    JsonHelper::Populate(std::string(R"({"LastChanceMode":)") + (lastChance ? "true" : "false") +
                             R"(,"_maxFullAnimationShowsCount":1,"_cohortOffers":[
        {"_uid":"payers","_easyLevelRubies":50,"_hardLevelRubies":90,"_minRubiesToBuy":100,"_maxRubiesToBuy":300,
         "_productId":"sbo_box_large","_requirements":["MaxPaymentInRangeRequirement:gte=5"]},
        {"_uid":"all","_easyLevelRubies":10,"_hardLevelRubies":25,"_minRubiesToBuy":50,"_maxRubiesToBuy":100,
         "_productId":"sbo_box_small","_requirements":[]}]})",
                         *config);
    return config;
}

// Listens from its making to its end, so it holds just the events published after the line that
// declares it. The destructor unsubscribes because the log lives on a test's stack and must hear
// nothing once it is gone.
struct RubyLog final : ISubscriber<SBORubiesCollectedEvent> {
    RubyLog() { Subscribe(); }
    ~RubyLog() override { Unsubscribe(); }
    void OnEvent(const SBORubiesCollectedEvent& e) override { Events.push_back(e); }
    std::vector<SBORubiesCollectedEvent> Events;
};

class Strongbox : public SessionTest {
protected:
    // Hands offers straight to the manager through its inherited members, so that no bundle has to
    // be loaded for a test.
    struct ManagerForTest : SBOManager {
        using SBOManager::SBOManager;
        // The order counts: `config` is copied into the repository first and moved into the model
        // last. The other way round, the repository would be given an empty pointer. `state` is
        // shared, so the model and the test look at the same box.
        void Add(const std::shared_ptr<SBOStateData>& state, std::shared_ptr<SBOConfig> config) {
            HoldRepository(std::make_shared<SBORepository>(state->Manifest, config, OfferResourcesConfig()));
            PushModel(std::make_shared<SBOModel>(_gameSession, std::move(config), state, OfferResourcesConfig()));
        }
        // Its bundle read, but no model made of it (as for a cohort that the configuration no longer holds).
        void AddWithoutModel(const std::shared_ptr<SBOStateData>& state, std::shared_ptr<SBOConfig> config) {
            HoldRepository(std::make_shared<SBORepository>(state->Manifest, config, OfferResourcesConfig()));
        }
    };

    Strongbox() {
        session.Managers.Add(std::make_unique<ManifestManager>(session));
        session.Managers.Add(std::make_unique<LoadableContentManager>());
        // The session owns the manager; the fixture keeps a plain pointer to reach the added
        // methods, valid as long as the session holds the manager.
        manager = &session.Managers.Add(std::make_unique<ManagerForTest>(session));
    }

    // Spawns the offer by its command, then takes the state out of the player's progress and gives
    // that same object to the manager. A test can therefore set `CollectedCount` on the returned
    // state, and the next command works from it. The check is an EXPECT because gtest's ASSERT
    // can't be used in a function that returns a value.
    std::shared_ptr<SBOStateData> Spawn(const std::string& id, const std::shared_ptr<SBOConfig>& config,
                                        std::int64_t tillMs = 4102444800000) {
        EXPECT_TRUE(Run(SpawnSBOCommand(Entry(id, tillMs), config)));
        const auto state = Progress().OffersState.GetActiveOffer<SBOStateData>(id);
        manager->Add(state, config);
        return state;
    }

    ManagerForTest* manager;
};

TEST_F(Strongbox, TheFirstCohortThatSuitsThePlayerIsChosenAtSpawn) {
    const auto config = Config();
    const auto state = Spawn("sbo_1", config);
    // The payers' cohort stands first in the list but asks for a payment of at least 5, which this
    // player has not made, so the choice falls through to the second.
    EXPECT_EQ(state->CohortId, "all");
    EXPECT_TRUE(state->IsStarted());
    EXPECT_EQ(config->GetCohort("payers")->MinRubiesToBuy(), 100);
    EXPECT_EQ(config->GetCohort("nobody"), nullptr);

    auto payersOnly = Config();
    // With the cohort for everyone removed, the payers' one is all that is left, and the spawn is
    // refused rather than given a cohort that doesn't suit.
    payersOnly->_cohortOffers.pop_back();
    ExpectedErrors errors{"Can't undentify cohort!"};
    EXPECT_EQ(Refusal(SpawnSBOCommand(Entry("sbo_2"), payersOnly)), RequirementCheckResult::SBOCantIdentifyCohort);
}

TEST_F(Strongbox, WinsFillTheBoxUpToItsCapacity) {
    const auto state = Spawn("sbo_1", Config());
    ASSERT_TRUE(Run(ApplySBORewardCommand("sbo_1", false)));
    EXPECT_EQ(state->CollectedCount, 10);
    ASSERT_TRUE(Run(ApplySBORewardCommand("sbo_1", true)));
    EXPECT_EQ(state->CollectedCount, 35);

    // Set by hand to come within one win of the capacity: 95 + 10 would be 105, and the box stops
    // at 100. The log is made after the two earlier wins, so their events are not in it.
    state->CollectedCount = 95;
    RubyLog log;
    const auto& events = log.Events;
    ASSERT_TRUE(Run(ApplySBORewardCommand("sbo_1", false)));
    EXPECT_EQ(state->CollectedCount, 100);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].FromRubies, 95);
    // The event carries the capped amount, so a listener sees 5 rubies arrive, not the level's
    // full 10.
    EXPECT_EQ(events[0].ToRubies, 100);

    // A full box takes nothing more and says nothing.
    ASSERT_TRUE(Run(ApplySBORewardCommand("sbo_1", true)));
    EXPECT_EQ(state->CollectedCount, 100);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(Strongbox, TheShownFlagsFollowTheBox) {
    const auto state = Spawn("sbo_1", Config());
    ASSERT_TRUE(Run(SBOWelcomeSeenCommand("sbo_1")));
    EXPECT_EQ(Refusal(SBOWelcomeSeenCommand("sbo_1")), RequirementCheckResult::SBOWelcomeSceneSeen);

    // The box is still empty here, below the cohort's minimum of 50.
    EXPECT_EQ(Refusal(SBOEnoughRubiesCollectedSeenCommand("sbo_1")),
              RequirementCheckResult::SBONotEnoughRubiesCollected);
    // 60 lies between the minimum of 50 and the capacity of 100, so the command for enough rubies
    // passes while those for a full box are refused.
    state->CollectedCount = 60;
    EXPECT_EQ(Refusal(SBOMaxRubiesCollectedSeenCommand("sbo_1")), RequirementCheckResult::SBOMaxRubiesNotCollected);
    ASSERT_TRUE(Run(SBOEnoughRubiesCollectedSeenCommand("sbo_1")));
    EXPECT_TRUE(state->MaxRubiesCollectedSeen);

    EXPECT_EQ(Refusal(SBOIncreaseFullAnimationShowsCountCommand("sbo_1")),
              RequirementCheckResult::SBOMaxRubiesNotCollected);
    // The configuration allows one showing of the full animation: the first run uses it up, and
    // the second is refused although the box is still full.
    state->CollectedCount = 100;
    ASSERT_TRUE(Run(SBOIncreaseFullAnimationShowsCountCommand("sbo_1")));
    EXPECT_EQ(Refusal(SBOIncreaseFullAnimationShowsCountCommand("sbo_1")),
              RequirementCheckResult::SBOCantShowFullAnimation);
}

// Each command's log line, and the box it names for the analytics where it names one.
TEST_F(Strongbox, TheCommandsLogTheirNameAndTheBox) {
    // The commands are built and serialized but never run, so no offer has to exist. Lines are
    // compared whole, down to the comma and space that some end with.
    const std::string name = "CommandName: Kavro.Game.Commands.";
    EXPECT_EQ(SpawnSBOCommand(Entry("sbo_1"), Config()).Serialize(), name + "SpawnSBOCommand, ");
    EXPECT_EQ(ValidateSBOCommand(nullptr, Config()).Serialize(), name + "ValidateSBOCommand ");
    EXPECT_EQ(SBOWelcomeSeenCommand("sbo_1").Serialize(), name + "SBOWelcomeSeenCommand, ");
    EXPECT_TRUE(SBOWelcomeSeenCommand("sbo_1").SerializeForCustomEvent().empty());
    EXPECT_EQ(SBOMaxRubiesCollectedSeenCommand("sbo_1").Serialize(),
              name + "SBOMaxRubiesCollectedSeenCommand, sboId: sbo_1");
    EXPECT_EQ(SBOEnoughRubiesCollectedSeenCommand("sbo_1").Serialize(),
              name + "SBOEnoughRubiesCollectedSeenCommand, sboId: sbo_1");
    EXPECT_THAT(SBOEnoughRubiesCollectedSeenCommand("sbo_1").SerializeForCustomEvent(),
                ElementsAre(Field(&JsonValue::Member::Key, "sboId")));
    EXPECT_EQ(SBOIncreaseFullAnimationShowsCountCommand("sbo_1").Serialize(),
              name + "SBOIncreaseFullAnimationShowsCountCommand, offerId: sbo_1");
    EXPECT_THAT(SBOIncreaseFullAnimationShowsCountCommand("sbo_1").SerializeForCustomEvent(),
                ElementsAre(Field(&JsonValue::Member::Key, "offerId")));
}

TEST_F(Strongbox, ABoxBelowItsMinimumFinishesAtExpiryEvenWithALastChance) {
    struct Case {
        bool lastChance;
        int rubies;
        bool finishes;
    };
    int n = 0;
    // The minimum is 50. Without a last chance even 60 rubies finish at expiry; with one, 40 still
    // finish, while 60 keep the offer open for the last chance.
    for (const Case& c : {Case{false, 60, true}, Case{true, 40, true}, Case{true, 60, false}}) {
        const std::string id = "sbo_" + std::to_string(++n);
        // The time is read anew in each round because `Skip` moves the clock on; an expiry worked
        // out once before the loop would already have passed in the second round.
        const auto state = Spawn(id, Config(c.lastChance), (TimeHelper::NowTotalSeconds() + 10) * 1000);
        state->CollectedCount = c.rubies;
        Skip(20);
        EXPECT_EQ(Run(FinishExpiredSBOCommand(id)), c.finishes) << id;
        if (!c.finishes) {
            ASSERT_TRUE(Run(ActivateSBOLastChanceMode(id)));
            EXPECT_TRUE(state->LastChanceData.IsUsingLastChance());
        }
        // Clears the box away before the next round. The result goes unchecked, since in two of
        // the cases the offer has already finished.
        Run(DeactivateOfferCommand(id, false));
    }
}

TEST_F(Strongbox, ALastChanceNeedsEnoughRubies) {
    // The last chance is switched on and the offer has expired, so the empty box is what the
    // refusal is about.
    const auto state = Spawn("sbo_1", Config(true), (TimeHelper::NowTotalSeconds() + 10) * 1000);
    Skip(20);
    EXPECT_EQ(Refusal(ActivateSBOLastChanceMode("sbo_1")), RequirementCheckResult::SBONotEnoughRubiesCollected);
}

TEST_F(Strongbox, AMissingCohortIsChosenAnewOrKeepsTheModelAway) {
    const auto config = Config();
    const auto state = Spawn("sbo_1", config);
    // Stands for a configuration that has lost the cohort chosen at spawn. The command writes the
    // new choice into this same state, so the second check passes.
    state->CohortId = "gone";
    ExpectedErrors errors{"Can't create SBO model cause selected cohort doesn't exist in config"};
    EXPECT_FALSE(ValidateSBOCommand::IsValid(*state, *config));
    ASSERT_TRUE(Run(ValidateSBOCommand(state, config)));
    EXPECT_EQ(state->CohortId, "all");
    EXPECT_TRUE(ValidateSBOCommand::IsValid(*state, *config));
}

// A level that counts the strongbox and no other offer type. The win handler asks the level's
// context this before it fills a box.
class TownLevel : public Match3::SandboxM3Context {
public:
    TownLevel() : SandboxM3Context(Kavro::LevelInfo(4, "saga", 1), {}, nullptr, 1, 1) {}
    bool IsOfferActiveInMatch3Context(OfferType type) const override { return type == OfferType::SBO; }
};

// Every model hears the win, and the first one fills every box: two boxes get one level's rubies each, not two.
TEST_F(Strongbox, AWinFillsEachBoxOnceAndQueuesItsPopup) {
    const auto first = Spawn("sbo_1", Config());
    const auto second = Spawn("sbo_2", Config());
    TownLevel town;
    GlobalEventManager::Publish(Match3WonEvent{&town});
    EXPECT_EQ(first->CollectedCount, 10);
    EXPECT_EQ(second->CollectedCount, 10);
    // One popup action is queued for each box. The queue is a singleton, so it is emptied
    // afterwards to keep these actions from reaching later tests.
    EXPECT_EQ(Match3ActionQueueManager::Instance().GetAllActions<Match3WinSBOAction>().size(), 2u);
    Match3ActionQueueManager::Instance().ClearActions();

    // A level that does not count the offer fills nothing.
    Match3::SandboxM3Context eventLevel{LevelInfo(1, "se_1", 1), {}, nullptr, 1, 1};
    GlobalEventManager::Publish(Match3WonEvent{&eventLevel});
    EXPECT_EQ(first->CollectedCount, 10);
}

// A bought box ends its offer when its live model's configuration says so; a box whose bundle was read but that has no
// model is told nothing, and keeps its offer.
TEST_F(Strongbox, ASaleEndsTheBoxByItsLiveModelsConfiguration) {
    // Replaces the whole list, so the strongbox's handler is the one that these sales reach.
    ShopHooks::Instance().SaleHandlers = {OfferSales::FinishOnSuccess<SBOManager>("SBOStateData")};
    auto config = Config();
    config->CompleteOnSuccess = true;
    // The bare box's bundle has since lost every cohort that the player meets: no model is made of it.
    auto payersOnly = std::make_shared<SBOConfig>();
    JsonHelper::Populate(R"({"CompleteOnSuccess":true,"_cohortOffers":[{"_uid":"payers","_easyLevelRubies":50,
        "_hardLevelRubies":90,"_minRubiesToBuy":100,"_maxRubiesToBuy":300,"_productId":"sbo_box_small",
        "_requirements":["MaxPaymentInRangeRequirement:gte=5"]}]})",
                         *payersOnly);
    // Spawned with the full configuration, because a spawn with the payers' cohort alone would be
    // refused. The manager is then given the reduced one for the same offer.
    ASSERT_TRUE(Run(SpawnSBOCommand(Entry("sbo_bare"), config)));
    const auto bare = Progress().OffersState.GetActiveOffer<SBOStateData>("sbo_bare");
    manager->AddWithoutModel(bare, payersOnly);
    ExpectedErrors errors{"Can't create SBO model cause selected cohort doesn't exist in config",
                          "Can't undentify cohort!"};
    const auto live = Spawn("sbo_live", config);
    ASSERT_FALSE(manager->GetModel("sbo_bare"));

    for (const auto& state : {bare, live}) {
        // Both boxes sell the same product, so the referrer is what ties a sale to its offer.
        // Processing uses it up even for the box without a model, which leaves the product free
        // for the next round.
        ASSERT_TRUE(Run(AddInAppProductReferrerCommand("sbo_box_small", state->Id)));
        ASSERT_TRUE(Run(ProcessInAppReferrersCommand("sbo_box_small")));
        EXPECT_FALSE(Progress().InAppReferrers.GetReferrer("sbo_box_small"));
    }
    EXPECT_TRUE(bare->IsActive());
    EXPECT_EQ(live->FinishReason, OfferFinishReason::Success);
}

TEST_F(Strongbox, TheMainWindowStepsByTheBox) {
    const auto config = Config();
    const SBOCohortOfferData& cohort = *config->GetCohort("all");
    EXPECT_EQ(SBOMainUI::ProgressStep(0, cohort), 0);
    // The step changes exactly at the cohort's bounds: 49 is still step 0, 50 opens step 1, and
    // the full 100 gives step 2.
    EXPECT_EQ(SBOMainUI::ProgressStep(49, cohort), 0);
    EXPECT_EQ(SBOMainUI::ProgressStep(50, cohort), 1);
    EXPECT_EQ(SBOMainUI::ProgressStep(100, cohort), 2);
}

TEST_F(Strongbox, TheBoxSurvivesASave) {
    const auto state = Spawn("sbo_1", Config());
    ASSERT_TRUE(Run(ApplySBORewardCommand("sbo_1", true)));
    state->FullAnimationShowsCount = 1;
    // The reloaded progress is a separate object, so the values below come from the saved text and
    // not from `state`. The 25 is one hard level's win.
    const auto reloaded = PlayerProgress::Deserialize(Progress().Serialize());
    const auto loaded = reloaded->OffersState.GetActiveOffer<SBOStateData>("sbo_1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->CollectedCount, 25);
    EXPECT_EQ(loaded->CohortId, "all");
    EXPECT_EQ(loaded->FullAnimationShowsCount, 1);
}

}  // namespace
}  // namespace Kavro
