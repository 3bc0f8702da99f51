// Offer packs: spawned and started at each opening of the bank, ended by their time or by buying their product; and
// a save that holds one loads.
#include <gmock/gmock.h>

#include "gamedata/ShippedGameData.h"
#include "offers/OfferPacks.h"
#include "progress/checks/OfferChecks.h"
#include "server/bundles/LoadableContentManager.h"
#include "shop/store/InAppData.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

using namespace testing;

// The once-a-second update, which the town runs.
class TickingPacks : public OfferPackManager {
public:
    using OfferPackManager::OfferPackManager;
    // Runs the update by hand, so a test moves the clock first and then decides when the manager
    // looks at the time.
    void Tick() { UpdateOffers(); }
};

class OfferPacks : public Test {
protected:
    // The session gets its game data and progress first, then the command processor, then the
    // managers. The changed texts replace parts of the shipped data, so the 3600 seconds that the
    // tests count on come from here and not from the shipped 259200.
    OfferPacks() {
        // The shipped pack, for an hour and for everyone.
        _session.GameData = ShippedGameDataWith(
            R"("DurationSec":259200,"Requirements":"FirstTimeRequirement\nCompletedLevelsCountRequirement:value=15")",
            R"("DurationSec":3600,"Requirements":"")");
        _session.SetPlayerProgress(std::make_unique<PlayerProgress>("player"));
        _session.SetCommandProcessor();
        _session.Managers.Add(std::make_unique<ManifestManager>(_session));
        _session.Managers.Add(std::make_unique<LoadableContentManager>());
        // Managers.Add hands back a reference to the manager that the session now owns. _packs
        // only points at it and must not be used after the session's Dispose in the destructor.
        _packs = &_session.Managers.Add(std::make_unique<TickingPacks>(_session));
    }
    ~OfferPacks() override { _session.Dispose(); }

    OffersState& Offers() { return _session.PlayerProgress().OffersState; }

    // Publishes the event of a finished purchase without going through a shop. The product is a
    // local and the event carries its address, so it is valid only while Publish runs. The id is
    // that of the store product, "pack_welcome", which differs from the offer's own id,
    // "welcome_pack".
    void Buy(const std::string& productId, bool success = true) {
        StoreProduct stored;
        stored.id = productId;
        const InAppData product(stored);
        GlobalEventManager::Publish(InAppPurchaseFinishedEvent{{success, false, &product}});
    }

    GameSession _session;
    TickingPacks* _packs = nullptr;
};

TEST_F(OfferPacks, EachOpeningOfTheBankStartsThePackOnceUntilItIsBoughtThenAgain) {
    GlobalEventManager::Publish(BankUIShownEvent{});
    GlobalEventManager::Publish(BankUIShownEvent{});
    ASSERT_THAT(Offers().GetOffersByType<OPStateData>(), SizeIs(1));
    // Held from before the purchase, because the lookup is for active offers and the test reads
    // this state's finish reason after it has ended.
    const auto first = Offers().GetActiveOffer<OPStateData>("welcome_pack");
    EXPECT_EQ(first->StartedSec, first->SpawnedSec);
    EXPECT_THAT(OfferPackManager::RunningOfferPacks(_session.PlayerProgress()), ElementsAre("welcome_pack"));

    Buy("pack_welcome", false);
    Buy("rubies_handful");
    EXPECT_TRUE(first->IsActive()) << "a failed purchase, or another product, leaves it running";
    Buy("pack_welcome");
    EXPECT_EQ(first->FinishReason, OfferFinishReason::Applied);
    EXPECT_THAT(OfferPackManager::RunningOfferPacks(_session.PlayerProgress()), IsEmpty());

    GlobalEventManager::Publish(BankUIShownEvent{});
    // The bought pack stays in the list with its finish reason, so two states are one applied and
    // one new. The new one is what the lookup by id returns, since the old one is no longer
    // active.
    ASSERT_THAT(Offers().GetOffersByType<OPStateData>(), SizeIs(2));
    EXPECT_TRUE(Offers().GetActiveOffer<OPStateData>("welcome_pack")->IsStarted());
}

TEST_F(OfferPacks, APackEndsWhenItsTimeIsUpAndASaveThatHoldsItLoads) {
    GlobalEventManager::Publish(BankUIShownEvent{});
    const auto pack = Offers().GetActiveOffer<OPStateData>("welcome_pack");
    ASSERT_TRUE(pack);
    // The hour counts from the start of the pack: the duration of 3600 in its entry is added to
    // StartedSec.
    EXPECT_EQ(pack->GetExpireTime(), pack->StartedSec + 3600);

    // Goes through the text of a save and back, so the checks below read a separate state that was
    // rebuilt from it, its manifest entry included.
    const std::unique_ptr<PlayerProgress> loaded = PlayerProgress::Deserialize(_session.PlayerProgress().Serialize());
    ASSERT_TRUE(loaded);
    const auto saved = loaded->OffersState.GetActiveOffer<OPStateData>("welcome_pack");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->StartedSec, pack->StartedSec);
    EXPECT_EQ(saved->Manifest.DistributionType(), "float");

    // One second short of the hour the pack must survive a tick. The next second brings the clock
    // to exactly StartedSec + 3600, and that is already the end: the bound is inclusive.
    TestClock().Skip(std::chrono::seconds(3599));
    _packs->Tick();
    EXPECT_TRUE(pack->IsActive());
    TestClock().Skip(std::chrono::seconds(1));
    _packs->Tick();
    EXPECT_EQ(pack->FinishReason, OfferFinishReason::Expired);
}

TEST_F(OfferPacks, ASaveFromBeforePacksHadEntriesGivesEachTheDurationOfItsTemplate) {
    // Both states carry a default entry, as a save without entries would give them. "welcome_pack"
    // has a template in the game data and gets its 3600 seconds; "retired_pack" has none there and
    // ends up with 0. The migration fills the entries in place and drops neither state, the
    // finished one included.
    const auto known = std::make_shared<OPStateData>("welcome_pack", ManifestEntry());
    const auto retired = std::make_shared<OPStateData>("retired_pack", ManifestEntry());
    Offers().AddOffer(known, false);
    Offers().AddOffer(retired, false);
    retired->Finish(OfferFinishReason::Applied, 0);

    OPStateData::MigrateManifests(_session.CommandProcessor().Context());
    EXPECT_EQ(known->Manifest.Type(), "offer_pack");
    EXPECT_EQ(known->Manifest.DistributionType(), "float");
    EXPECT_EQ(known->Manifest.Duration(), 3600);
    EXPECT_EQ(retired->Manifest.Duration(), 0);
    EXPECT_THAT(Offers().GetOffersByType<OPStateData>(), SizeIs(2));
}

}  // namespace
}  // namespace Kavro
