// News messages: when they spawn and start, when they count as seen, when they expire, their rewards once, and a
// bundle that names what the game lacks.
#include "core/json/JsonHelper.h"
#include "offers/news/NMManager.h"
#include "offers/news/NewsMessageItem.h"
#include "progress/SessionTest.h"
#include "progress/offers/OfferCommands.h"
#include "server/bundles/LoadableContentManager.h"
#include "support/ManifestEntries.h"

namespace Kavro {
namespace {

using namespace testing;

constexpr std::int64_t Day = 86400;

// Goes through the manifest reader, with the id used as the bundle id too. A "fixed" entry has
// started once it is spawned, while a "float" one waits until it is seen. The values are pasted
// into the XML as they are, so they must not hold characters that XML reserves.
ManifestEntry Entry(const std::string& id, std::string_view distribution = "fixed",
                    std::string_view type = "news_message") {
    return ReadManifestEntry("<entry id=\"" + id + "\" bundleId=\"" + id + "\" type=\"" + std::string(type) +
                             "\" version=\"1\" url=\"http://x/nm\"><distribution type=\"" + std::string(distribution) +
                             "\" from=\"0\" till=\"4102444800000\" duration=\"86400000\"/></entry>");
}

// Fills a default config with the fields that the JSON names, so a test states just what it
// depends on.
std::shared_ptr<NMConfig> Config(const std::string& json) {
    auto config = std::make_shared<NMConfig>();
    JsonHelper::Populate(json, *config);
    return config;
}

// A state of another feature that an "Offer" message can point at.
struct PassState : OfferStateBase {
    PassState() = default;
    explicit PassState(std::string id) : OfferStateBase(std::move(id), false, Entry("pass", "fixed", "battle_pass")) {}
};
const JsonSubclass<PassState, OfferStateBase> passType("NMTestPassState");

// A state of a special event, for the same.
struct EventState : OfferStateBase {
    EventState() = default;
    explicit EventState(std::string id)
        : OfferStateBase(std::move(id), false, Entry("event", "fixed", "special_event_marathon")) {}
};
const JsonSubclass<EventState, OfferStateBase> eventType("NMTestEventState");

// A state of a kind that no message opens.
struct OfferOfAnotherKind : OfferStateBase {
    OfferOfAnotherKind() = default;
    explicit OfferOfAnotherKind(std::string id)
        : OfferStateBase(std::move(id), false, Entry("other", "fixed", "regular_offer")) {}
};
const JsonSubclass<OfferOfAnotherKind, OfferStateBase> otherType("NMTestOfferOfAnotherKind");

class NewsMessages : public SessionTest {
protected:
    // The kinds that the events and the pass fill in the game.
    NewsMessages() {
        // The kinds are told apart by the C++ type of the state, not by the type in its manifest
        // entry, so OfferOfAnotherKind matches neither. The table is shared by the whole program
        // and must be filled before a message looks for its offer.
        NMOfferHelper::ReferencedKinds() = {
            .IsSpecialEvent =
                [](const OfferStateBase& state) { return dynamic_cast<const EventState*>(&state) != nullptr; },
            .IsBattlePass =
                [](const OfferStateBase& state) { return dynamic_cast<const PassState*>(&state) != nullptr; }};
    }
    std::shared_ptr<NMStateData> Spawn(const std::string& id, const std::string& config,
                                       std::string_view distribution = "fixed") {
        // A function that returns a value cannot use ASSERT, so a refused spawn is recorded and
        // the lookup still runs. The state returned is the live one in the player's progress, so a
        // test can keep it and watch later commands change it.
        EXPECT_TRUE(Run(SpawnNMCommand(Entry(id, distribution), Config(config))));
        return Progress().OffersState.GetActiveOffer<NMStateData>(id);
    }
    bool Expired(const std::string& id) { return NMOfferHelper::IsNMExpired(id, Progress().OffersState); }
    void SetClientVersion(const char* version) { Constants::ClientVersion = Version::Parse(version); }

    // Both settings are global: a client version such as 50.30.0, or the predicates for these test
    // states, would otherwise carry over into the next test.
    ~NewsMessages() override {
        Constants::ClientVersion = Version::Parse(Constants::ApplicationVersion);
        NMOfferHelper::ReferencedKinds() = {};
    }
};

TEST_F(NewsMessages, AnUnseenMessageLivesItsNewLifetimeAndASeenOneItsOldOne) {
    const auto fresh =
        Spawn("nm_fresh", R"({"_type":"Reward","_rewards":["Item=ruby=5"],"_lifetimeNew":300,"_lifetimeOld":100})");
    const auto seen = Spawn("nm_seen", R"({"_lifetimeNew":300,"_lifetimeOld":100})");
    ASSERT_TRUE(fresh->IsStarted());
    ASSERT_TRUE(Run(SetNewsMessageSeenCommand("nm_seen")));
    EXPECT_EQ(Refusal(SetNewsMessageSeenCommand("nm_seen")), RequirementCheckResult::NMIsSeen);

    // The seen message has 100 seconds to live: it is alive at 99 and expired at 100, so reaching
    // the lifetime is enough. The unseen one has 300 and expires after 99 + 1 + 200.
    Skip(99);
    EXPECT_FALSE(Expired("nm_seen"));
    Skip(1);
    EXPECT_TRUE(Expired("nm_seen"));
    EXPECT_FALSE(Expired("nm_fresh"));
    Skip(200);
    EXPECT_TRUE(Expired("nm_fresh"));

    ASSERT_TRUE(Run(FinishExpiredNMCommand("nm_fresh")));
    EXPECT_EQ(Progress().OffersState.GetOffer<NMStateData>("nm_fresh")->FinishReason, OfferFinishReason::Expired);
    EXPECT_EQ(Refusal(SpawnNMCommand(Entry("nm_fresh"), Config("{}"))), RequirementCheckResult::OfferWasSpawnedBefore);
    // Unlike most kinds' spawns, this one's log line has nothing after the name.
    EXPECT_EQ(SpawnNMCommand(Entry("nm_fresh"), Config("{}")).Serialize(),
              "CommandName: Kavro.Game.Commands.SpawnNMCommand");
}

TEST_F(NewsMessages, AMessageThatWaitsToBeSeenNeverExpiresAndSeeingItStartsIt) {
    const auto waiting = Spawn("nm_float", R"({"_lifetimeNew":60})", "float");
    EXPECT_FALSE(waiting->IsStarted());
    // Ten days is far beyond the lifetime of 60 seconds, but the lifetime is counted from the
    // start, and this message has not started.
    Skip(10 * Day);
    EXPECT_FALSE(Expired("nm_float"));

    // The seen-command itself does not start it; the model's SetSeen does both, as the inbox calls it.
    ASSERT_TRUE(Run(SetNewsMessageSeenCommand("nm_float")));
    ASSERT_TRUE(Run(StartOfferCommand("nm_float")));
    EXPECT_EQ(waiting->SeenTimeSec(), TimeHelper::NowTotalSeconds());
    const auto seenAt = waiting->SeenTimeSec();
    // The five seconds would make a second stamp differ from the first, so an unchanged time
    // proves that a repeated SetSeen leaves it alone.
    Skip(5);
    waiting->SetSeen();
    EXPECT_EQ(waiting->SeenTimeSec(), seenAt);
}

TEST_F(NewsMessages, AnUpdateMessageCountsAsUnseenAgainOnceTheUpdateIsInstalled) {
    SetClientVersion("50.24.0");
    const auto update = Spawn("nm_update", R"({"_type":"Update","_appVersionToUpdateTo":"50.25.0"})");
    ASSERT_TRUE(Run(SetNewsMessageSeenCommand("nm_update")));
    EXPECT_TRUE(NMOfferHelper::IsSeen(*update));
    EXPECT_FALSE(NMOfferHelper::IsNMInPostUpdateState(*update));

    // The message keeps two seen marks, one for before the update and one for after it. Installing
    // exactly the version named, 50.25.0, is enough to switch to the second, which is still unset;
    // the same command is then accepted again and sets it.
    SetClientVersion("50.25.0");
    EXPECT_TRUE(NMOfferHelper::IsNMInPostUpdateState(*update));
    EXPECT_FALSE(NMOfferHelper::IsSeen(*update));
    ASSERT_TRUE(Run(SetNewsMessageSeenCommand("nm_update")));
    EXPECT_TRUE(update->IsPostUpdateSeen());
}

TEST_F(NewsMessages, AnOfferMessageEndsWithItsPassOrFromTheStartOfThePass) {
    const auto message = Spawn("nm_offer", R"({"_type":"Offer","_referencedOfferId":"season_1","_lifetimeNew":500})");
    // Without the pass it measures from its own start.
    EXPECT_FALSE(Expired("nm_offer"));

    auto pass = std::make_shared<PassState>("season_1");
    Progress().OffersState.AddOffer(pass, true);
    EXPECT_FALSE(Expired("nm_offer"));
    Skip(500);
    EXPECT_TRUE(Expired("nm_offer"));

    // This lifetime of 5000 has barely begun, so the end below comes from the pass finishing and
    // not from time running out.
    const auto other = Spawn("nm_offer_2", R"({"_type":"Offer","_referencedOfferId":"season_1","_lifetimeNew":5000})");
    EXPECT_FALSE(Expired("nm_offer_2"));
    pass->Finish(OfferFinishReason::Expired, 0);
    EXPECT_TRUE(Expired("nm_offer_2"));
}

// The state of the id that a message names counts when it is an event's or a pass's; where only an active one will
// do, the first active event of that id, else the first active pass.
TEST_F(NewsMessages, TheReferencedOfferIsTheStateOfItsIdAsAnEventElseAsAPass) {
    OffersState& offers = Progress().OffersState;
    const auto find = [&](bool activeOnly) {
        return NMOfferHelper::FindReferencedOffer(offers, "season_1", activeOnly);
    };
    const auto other = std::make_shared<OfferOfAnotherKind>("season_1");
    offers.AddOffer(other, true);
    other->Finish(OfferFinishReason::Expired, 0);
    offers.AddOffer(std::make_shared<PassState>("season_0"), true);
    // Neither state fits: the one with the right id is of another kind and finished, and the
    // active pass is season_0.
    EXPECT_EQ(find(false), nullptr);
    EXPECT_EQ(find(true), nullptr);

    // The first state of the id is of another kind: only an active look passes it over.
    const auto running = std::make_shared<PassState>("season_1");
    offers.AddOffer(running, true);
    EXPECT_EQ(find(false), nullptr);
    EXPECT_EQ(find(true), running);

    // Without the other state the pass is the first one with the id season_1, and a plain look
    // finds it even after it has finished. The active look then passes over it to the event, which
    // has the same id and still runs.
    offers.RemoveOffer(other);
    EXPECT_EQ(find(false), running);
    running->Finish(OfferFinishReason::Expired, 0);
    const auto event = std::make_shared<EventState>("season_1");
    offers.AddOffer(event, true);
    EXPECT_EQ(find(false), running);
    EXPECT_EQ(find(true), event);

    // A state that only calls itself a pass in its manifest is none.
    NMOfferHelper::ReferencedKinds() = {};
    // The pass and the event are still among the offers, but with both predicates unset nothing
    // recognises them, so the search comes back empty although their ids and manifest types fit.
    EXPECT_EQ(find(false), nullptr);
    EXPECT_EQ(find(true), nullptr);
}

TEST_F(NewsMessages, ABundleThatLacksWhatItsKindNeedsMakesNoMessage) {
    // Each bundle is paired with a text that its problem report must contain: the field, the item
    // or the allowed range. The bounds are inclusive: 100000001 rubies are refused here, while
    // 100000000 pass below. Infinite lives have a lower limit of their own.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"_type":"Reward"})", "_rewards"},
        {R"({"_type":"Reward","_rewards":["Item=no_such_item=1"]})", "no_such_item"},
        // Counts no reward may carry: the message would take items, or flood them.
        {R"({"_type":"Reward","_rewards":["Item=ruby=-5"]})", "outside 0..100000000"},
        {R"({"_type":"Reward","_rewards":["Item=ruby=2147483647"]})", "outside 0..100000000"},
        {R"({"_type":"Reward","_rewards":["Item=ruby=100000001"]})", "outside 0..100000000"},
        {R"({"_type":"Reward","_rewards":["Life=0=-1"]})", "outside 0..100000000"},
        {R"({"_type":"Reward","_rewards":["InfiniteLives=0=2147483647"]})", "outside 0..31622400"},
        {R"({"_type":"Update"})", "_appVersionToUpdateTo"},
        {R"({"_type":"HardUpdate","_appVersionToUpdateTo":"soon"})", "_appVersionToUpdateTo"},
        {R"({"_type":"Offer"})", "_referencedOfferId"},
        {R"({"_type":"Direct"})", "_linkURL"},
    };
    for (const auto& [json, named] : cases) EXPECT_THAT(Config(json)->Problem(data), HasSubstr(named)) << json;
    EXPECT_EQ(Config(R"({"_type":"Simple"})")->Problem(data), "");
    EXPECT_EQ(Config(R"({"_type":"Reward","_rewards":["Item=ruby=100000000"]})")->Problem(data), "");
    EXPECT_EQ(Config(R"({"_type":"Direct","_linkURL":"https://x"})")->Problem(data), "");
}

// The first row that applies decides; an offer's message shows no button on an event's map.
TEST(NewsButtons, TheFirstRowThatAppliesDecides) {
    using enum NewsType;
    struct Case {
        NewsButtonFacts facts;
        NewsButton button;
    };
    // A reward wins even on an event's map, as the first row shows, and a direct link stays there
    // too. An offer message whose offer is not active falls back to its link.
    const Case cases[] = {
        {{.HasRewardToCollect = true, .Type = Offer, .IsInSE = true}, NewsButton::Reward},
        {{.Type = Direct, .IsInSE = true}, NewsButton::Link},
        {{.Type = Offer, .IsInSE = true, .IsOfferActive = true}, NewsButton::None},
        {{.Type = Offer, .IsOfferActive = true}, NewsButton::Offer},
        {{.Type = Offer}, NewsButton::Link},
        {{.Type = Update}, NewsButton::Update},
        {{.Type = Update, .IsPostUpdate = true}, NewsButton::None},
        {{.Type = HardUpdate}, NewsButton::None},
        {{.Type = Simple}, NewsButton::None},
    };
    for (const auto& [facts, button] : cases)
        EXPECT_EQ(ChooseNewsButton(facts), button) << EnumName(facts.Type) << " in event " << facts.IsInSE;
}

// The model's side: rewards once, the inbox's order and its alert marks.
class NewsModels : public NewsMessages {
protected:
    NewsModels() {
        session.Managers.Add(std::make_unique<ManifestManager>(session));
        session.Managers.Add(std::make_unique<LoadableContentManager>());
        manager = &session.Managers.Add(std::make_unique<NMManagerForTest>(session));
    }

    // Opens PushModel to the tests, so a model can be put into the manager by hand, without a
    // manifest or a bundle being loaded.
    struct NMManagerForTest : NMManager {
        using NMManager::NMManager;
        void Add(const std::shared_ptr<NMStateData>& state, std::shared_ptr<NMConfig> config) {
            PushModel(std::make_shared<NMModel>(_gameSession, std::move(config), state, OfferResourcesConfig()));
        }
    };

    // Spawns the state through the command and then gives the manager a model on that same state,
    // so what a command changes is seen by the model. The config is parsed twice from one text,
    // once for the command and once for the model.
    std::shared_ptr<NMModel> Model(const std::string& id, const std::string& config,
                                   std::string_view distribution = "fixed") {
        const auto state = Spawn(id, config, distribution);
        manager->Add(state, Config(config));
        return manager->GetModel(id);
    }

    NMManagerForTest* manager;
};

TEST_F(NewsModels, ARewardIsTakenOnceAndOnlyWhileTheMessageLives) {
    SentAnalytics analytics;
    const auto model = Model("nm_gift", R"({"_type":"Reward","_rewards":["Item=ruby=30"],"_lifetimeNew":100})");
    EXPECT_TRUE(manager->HasMessagesWithRewards());
    const int rubies = Count("ruby");
    // The second call must change nothing: 30 rubies are added, not 60, and one event is sent.
    model->ApplyReward();
    model->ApplyReward();
    EXPECT_EQ(Count("ruby"), rubies + 30);
    EXPECT_THAT(analytics.Values("inboxReward", "news_id"), ElementsAre("nm_gift"));
    EXPECT_FALSE(manager->HasMessagesWithRewards());

    const auto late = Model("nm_late", R"({"_type":"Reward","_rewards":["Item=ruby=30"],"_lifetimeNew":100})");
    Skip(100);
    // After 100 seconds the lifetime of 100 is used up. The command is asked directly, so the
    // refusal comes from its own check and not from the model.
    EXPECT_EQ(Refusal(ApplyNMRewardCommand("nm_late", late->TypedState(), late->TypedConfig())),
              RequirementCheckResult::OfferIsExpired);
}

TEST_F(NewsModels, SeeingSendsOneEventAndStartsTheMessage) {
    SentAnalytics analytics;
    const auto model = Model("nm_float", "{}", "float");
    EXPECT_TRUE(manager->HasUnseenMessages());
    model->SetSeen();
    model->SetSeen();
    EXPECT_TRUE(model->TypedState()->IsStarted());
    EXPECT_THAT(analytics.Values("inboxSeen", "news_id"), ElementsAre("nm_float"));
    EXPECT_FALSE(manager->HasUnseenMessages());
}

TEST_F(NewsModels, PinnedComeFirstThenTheLatestStarted) {
    // The starts are 10 seconds apart: old at 0, pinned at 10, new at 20. By time alone the order
    // would be new, pinned, old, so the pin is what lifts the middle one to the front.
    Model("old", "{}");
    Skip(10);
    Model("pinned", R"({"_isPinned":true})");
    Skip(10);
    Model("new", "{}");
    std::vector<std::string> order;
    for (const auto& model : manager->SortedModels()) order.push_back(model->OfferId());
    EXPECT_THAT(order, ElementsAre("pinned", "new", "old"));
}

TEST_F(NewsModels, AHardUpdateStaysOutOfTheInboxUntilItsVersionIsInstalled) {
    SetClientVersion("50.24.0");
    const auto model =
        Model("nm_hard", R"({"_type":"HardUpdate","_appVersionToUpdateTo":"50.30.0","_rewards":["Item=ruby=9"]})");
    EXPECT_FALSE(model->CanBeShownInNewsTab());
    EXPECT_FALSE(model->HasRewardToCollect());
    EXPECT_FALSE(manager->HasUnseenMessages());
    // The answers follow the client version at the time of asking, so the same model changes its
    // replies once 50.30.0 is installed, without being made anew.
    SetClientVersion("50.30.0");
    EXPECT_TRUE(model->CanBeShownInNewsTab());
    EXPECT_TRUE(model->HasRewardToCollect());
    EXPECT_TRUE(manager->HasUnseenMessages());
}

TEST_F(NewsModels, StoreOpeningsAreToldApartByKind) {
    SentAnalytics analytics;
    SetClientVersion("50.24.0");
    // The kind decides the event: a forced update is checked by the version it leads to, an
    // ordinary one by the id of its message. Each list must hold one element, so neither opening
    // is reported under both names.
    Model("nm_hard", R"({"_type":"HardUpdate","_appVersionToUpdateTo":"50.30.0"})")->OpenStore();
    Model("nm_update", R"({"_type":"Update","_appVersionToUpdateTo":"50.30.0"})")->OpenStore();
    EXPECT_THAT(analytics.Values("ForceUpdateClick", "update_to_version"), ElementsAre("50.30.0"));
    EXPECT_THAT(analytics.Values("inboxDirect", "news_id"), ElementsAre("nm_update"));
}

TEST_F(NewsModels, TheNewsTabListsEveryMessageButAForcedUpdateStillToBeInstalled) {
    // The client version is not set in this test, so the required one has to lie far above
    // whatever the program has.
    Model("nm_force", R"({"_type":"HardUpdate","_appVersionToUpdateTo":"999.0.0"})");
    EXPECT_FALSE(manager->HasMessagesToShow());
    Model("nm_plain", "{}");
    EXPECT_TRUE(manager->HasMessagesToShow());
}

TEST_F(NewsModels, TheMigrationToKindsMakesEveryActiveMessagePlainAndLeavesFinishedOnesAlone) {
    const auto active = Spawn("nm_offer", R"({"_type":"Offer","_referencedOfferId":"season_1","_lifetimeNew":500})");
    const auto finished = Spawn("nm_gone", R"({"_type":"Reward","_rewards":["Item=ruby=5"],"_lifetimeOld":50})");
    // Finished before the migration, so its type and old lifetime must survive, while the active
    // message loses its kind, its reference and both lifetimes.
    finished->Finish(OfferFinishReason::Expired, 0);

    NMOfferHelper::MigrateToKinds(Context());
    EXPECT_EQ(active->Type(), NewsType::Simple);
    EXPECT_EQ(active->ReferencedOfferId(), "");
    EXPECT_EQ(active->LifetimeOld(), 0);
    EXPECT_EQ(active->LifetimeNew(), 0);
    EXPECT_EQ(finished->Type(), NewsType::Reward);
    EXPECT_EQ(finished->LifetimeOld(), 50);
}

}  // namespace
}  // namespace Kavro
