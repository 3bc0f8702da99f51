// The manager framework on a small kind of offer defined here: manifest entries become repositories, loaded bundles
// give configurations, states get models; bad bundles and a moved clock.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "gamedata/ShippedGameData.h"
#include "offers/AllOffersManager.h"
#include "offers/BaseOfferManager.h"
#include "offers/OfferSales.h"
#include "platform/base/Log.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Zip.h"
#include "progress/checks/OfferChecks.h"
#include "server/bundles/LoadableContentManager.h"
#include "shop/purchases/PurchaseCommands.h"
#include "support/ExpectedErrors.h"
#include "support/LoopbackServer.h"
#include "support/TestEnvironment.h"
#include "support/WallClock.h"

#include <pugixml.hpp>

namespace Kavro {
namespace {

using namespace testing;

// --- The kind: an offer that runs for its entry's duration once spawned and started, and sells one product.

struct ScratchConfig : OfferConfig {
    void Describe(JsonFields& fields) override {
        OfferConfig::Describe(fields);
        fields.Add("ProductId", ProductId);
    }
    std::string Problem(const GameData& gameData) const override {
        if (!ProductId) return "the config has no ProductId";
        if (!gameData.Templates().HasInAppProductTemplate(*ProductId)) return "unknown product " + *ProductId;
        return {};
    }

    std::optional<std::string> ProductId;
};

class ScratchState : public OfferStateBase {
public:
    ScratchState() = default;
    ScratchState(std::string id, ManifestEntry entry) : OfferStateBase(std::move(id), false, std::move(entry)) {}
};

const JsonSubclass<ScratchState, OfferStateBase> scratchType("ScratchState");

using ScratchRepository = BaseOfferRepository<ScratchConfig>;

class ScratchModel : public BaseOfferModel {
public:
    ScratchModel(GameSession& session, std::shared_ptr<ScratchConfig> config, std::shared_ptr<ScratchState> state,
                 OfferResourcesConfig resources)
        : BaseOfferModel(session, std::move(config), std::move(state), std::move(resources)) {}

    bool CanGiveReward(std::string_view itemId, const GameData&, const PlayerProgress&) const override {
        return itemId == "ruby";
    }
};

class SpawnScratchCommand : public BaseCommand {
public:
    explicit SpawnScratchCommand(ManifestEntry entry) : _entry(std::move(entry)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override {
        return {Require(RequirementChecks::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
                Require(RequirementChecks::DistributionTimeIsSuitable, _entry.From(), _entry.Till())};
    }
    void Execute(const CommandContext& context) const override {
        context.Progress.OffersState.AddOffer(std::make_shared<ScratchState>(_entry.Id(), _entry), true);
        context.Progress.OffersState.FindActiveOffer(_entry.Id())->Start();
    }

private:
    ManifestEntry _entry;
};

class ScratchManager : public BaseOfferManager<ScratchRepository, ScratchConfig, ScratchModel, ScratchState> {
public:
    explicit ScratchManager(GameSession& session) : BaseOfferManager(session) {
        AddSupportedManifestEntryType("regular_offer");
        SetCurrentGeneration(0);
        SetOfferType(OfferType::RO);
    }

    // What the clock runs once a second in the town.
    void Tick() { UpdateOffers(); }
    using BaseOfferManager::UpdateModelsSteps;

    std::vector<std::string> created, removed;

protected:
    void UpdateOffers() override {
        for (const auto& repository : std::vector(_repositories)) {
            if (repository->HasConfig()) TryExecute(SpawnScratchCommand(repository->Entry()));
        }
        for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<ScratchState>())
            TryExecute(FinishExpiredOfferCommand(state->Id));
    }
};

// --- The world around it: a session with the content managers, and a server for each bundle.

class OfferManager : public Test,
                     public ISubscriber<OfferModelCreatedEvent>,
                     public ISubscriber<OfferModelRemovedEvent> {
protected:
    OfferManager() {
        _session.GameData = ShippedGameData();
        _session.SetPlayerProgress(std::make_unique<PlayerProgress>("player"));
        _session.SetCommandProcessor();
        _session.Managers.Add(std::make_unique<ManifestManager>(_session));
        _session.Managers.Add(std::make_unique<LoadableContentManager>());
        _manager = &_session.Managers.Add(std::make_unique<ScratchManager>(_session));
        _session.Managers.Add(std::make_unique<AllOffersManager>(_session));
        Subscribe();
    }
    ~OfferManager() override { _session.Dispose(); }

    void OnEvent(const OfferModelCreatedEvent& e) override { _created.push_back(e.OfferId); }
    void OnEvent(const OfferModelRemovedEvent& e) override { _removed.push_back(e.OfferId); }

    static std::int64_t Now() { return TimeHelper::NowTotalSeconds(); }

    // An entry whose bundle `server` serves, open from an hour ago for a day, running `duration` once started.
    // The bundle is named after the entry unless `bundle` names another.
    ManifestEntry Entry(const std::string& id, const LoopbackServer& server, bool active = true, int duration = 3600,
                        std::string bundle = "") {
        if (bundle.empty()) bundle = id;
        const std::string xml = fmt::format(
            "<entry id='{0}' bundleId='{6}' type='regular_offer' version='1' "
            "url='{1}/offers/regular_offer/{6}/{{p}}{6}'>"
            "<distribution type='float' from='{2}' till='{3}' duration='{4}' active='{5}'/></entry>",
            id, server.Url(), (Now() - 3600) * 1000, (Now() + 86400) * 1000, duration * 1000, active, bundle);
        pugi::xml_document document;
        document.load_string(xml.c_str());
        ManifestEntry entry;
        entry.InitFromXml(document.first_child());
        return entry;
    }

    static std::string Bundle(const std::string& config) { return Zip::Pack({{"config.json", config}}); }

    // A manifest load that brings these entries, and the downloads of their bundles.
    void LoadManifest(const std::vector<ManifestEntry>& entries) {
        for (const ManifestEntry& entry : entries) _session.Managers.Get<ManifestManager>().AddManifestEntry(entry);
        GlobalEventManager::Publish(ManifestLoadedEvent{true, false});
        for (float passed = 0; passed < 6; passed += 0.125f) {
            RunWithRequests(0.125f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Stage::Step(0);
        }
    }

    // The bundles come over the loopback in real time, and on a busy machine one may need the loader's next try.
    void TickUntilModels(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + WallClockBound;
        _manager->Tick();
        while (ModelIds().size() < count && std::chrono::steady_clock::now() < deadline) {
            RunWithRequests(1);
            _manager->Tick();
        }
    }

    std::vector<std::string> ModelIds() const {
        std::vector<std::string> ids;
        for (const auto& model : _manager->AllModels()) ids.push_back(model->OfferId());
        return ids;
    }

    GameSession _session;
    ScratchManager* _manager = nullptr;
    LoopbackServer _good, _noProduct, _unknownProduct;
    std::vector<std::string> _created, _removed;
};

TEST_F(OfferManager, ABundleThatLacksAFieldOrNamesAnUnknownProductMakesNoOfferAndTheOthersGoOn) {
    _good.SetReply({Bundle(R"({"ProductId": "rubies_handful", "AutoOpenOnActive": true})")});
    _noProduct.SetReply({Bundle(R"({"AutoOpenOnActive": true})")});
    _unknownProduct.SetReply({Bundle(R"({"ProductId": "no_such_product"})")});

    GameLogger::Init(false);
    std::vector<std::string> refusals;
    const Log::Listener listener([&](LogLevel, std::string_view line) {
        if (line.find("makes no offer") != std::string_view::npos) refusals.emplace_back(line);
    });
    const std::vector<ManifestEntry> entries = {Entry("lacking", _noProduct), Entry("good", _good),
                                                Entry("stranger", _unknownProduct)};
    // Two bundles are fetched after each load of the manifest.
    LoadManifest(entries);
    LoadManifest(entries);
    // The bundles are unpacked in real time, which a busy machine stretches.
    const auto deadline = std::chrono::steady_clock::now() + WallClockBound;
    while ((refusals.size() < 2 || ModelIds().empty()) && std::chrono::steady_clock::now() < deadline) {
        RunWithRequests(0.125f);
        Stage::Step(0);
        _manager->Tick();
    }
    _manager->Tick();

    ASSERT_THAT(_manager->Repositories(), SizeIs(3));
    EXPECT_TRUE(_manager->GetRepository("good", true));
    EXPECT_FALSE(_manager->GetRepository("lacking", true));
    EXPECT_FALSE(_manager->GetRepository("stranger", true));
    EXPECT_THAT(ModelIds(), ElementsAre("good"));
    EXPECT_THAT(_created, ElementsAre("good"));
    EXPECT_TRUE(_manager->GetModel("good")->Config->AutoOpenOnActive);
    EXPECT_THAT(refusals,
                ElementsAre(HasSubstr("Offer bundle lacking makes no offer: the config has no ProductId"),
                            HasSubstr("Offer bundle stranger makes no offer: unknown product no_such_product")))
        << "each refused bundle is told once";

    const auto offers = _session.Managers.Get<AllOffersManager>().FindOfferWithReward("ruby");
    ASSERT_THAT(offers, SizeIs(1));
    EXPECT_EQ(offers[0]->OfferId(), "good");
    EXPECT_THAT(_session.Managers.Get<AllOffersManager>().FindOfferWithReward("cat"), IsEmpty());
}

TEST_F(OfferManager, TheClockSetBackNeitherRepeatsNorProlongsAndSetForwardEndsOnTime) {
    _good.SetReply({Bundle(R"({"ProductId": "rubies_handful"})")});
    LoadManifest({Entry("good", _good, true, 3600)});
    _manager->Tick();
    const auto state = _session.PlayerProgress().OffersState.GetActiveOffer<ScratchState>("good");
    ASSERT_TRUE(state);
    const std::int64_t end = state->StartedSec + 3600;

    // Back by a day: the running offer is the same offer, and ends no later than it would have.
    TestClock().Skip(std::chrono::hours(-24));
    _manager->Tick();
    EXPECT_THAT(_session.PlayerProgress().OffersState.GetOffersByType<ScratchState>(), SizeIs(1));
    EXPECT_EQ(state->GetExpireTime(), end);

    // Forward to a second before the end: still running; at the end it is over, and never comes again.
    TestClock().Set(WallTime(std::chrono::seconds(end - 1)));
    _manager->Tick();
    EXPECT_TRUE(state->IsActive());
    TestClock().Set(WallTime(std::chrono::seconds(end)));
    _manager->Tick();
    EXPECT_EQ(state->FinishReason, OfferFinishReason::Expired);
    EXPECT_THAT(_removed, ElementsAre("good"));
    EXPECT_THAT(ModelIds(), IsEmpty());

    TestClock().Skip(std::chrono::hours(-2));
    _manager->Tick();
    EXPECT_THAT(_session.PlayerProgress().OffersState.GetOffersByType<ScratchState>(), SizeIs(1));
    EXPECT_FALSE(state->IsActive()) << "a finished offer stays finished whatever the clock says";
}

TEST_F(OfferManager, AnEntryTurnedInactiveFinishesItsOfferAndOneThatLeftKeepsItsContent) {
    _good.SetReply({Bundle(R"({"ProductId": "rubies_handful"})")});
    _unknownProduct.SetReply({Bundle(R"({"ProductId": "rubies_handful"})")});
    LoadManifest({Entry("good", _good), Entry("other", _unknownProduct)});
    TickUntilModels(2);
    ASSERT_THAT(ModelIds(), ElementsAre("good", "other"));

    // "other" leaves the manifest, "good" stays in it, inactive.
    ManifestManager& manifest = _session.Managers.Get<ManifestManager>();
    manifest.Dispose();
    LoadManifest({Entry("good", _good, false)});

    EXPECT_EQ(_session.PlayerProgress().OffersState.FindOffer("good")->FinishReason,
              OfferFinishReason::DeactivatedInManifest);
    EXPECT_THAT(ModelIds(), ElementsAre("other"));
    EXPECT_TRUE(_manager->GetRepository("other", true));
    EXPECT_TRUE(manifest.GetLoadableEntryByBundleId("other")) << "the saved entry is put back";
}

TEST_F(OfferManager, ALiveOfferWhoseEntryNowNamesABundleOfAnotherGenerationKeepsTheBundleItSaved) {
    _good.SetReply({Bundle(R"({"ProductId": "rubies_handful"})")});
    _unknownProduct.SetReply(
        {Zip::Pack({{"config.json", R"({"ProductId": "rubies_handful"})"},
                    {"resources_config.json", R"({"_supportedGenerations":[{"_generation":1}]})"}})});
    LoadManifest({Entry("good", _good)});
    TickUntilModels(1);
    ASSERT_THAT(ModelIds(), ElementsAre("good"));

    // The entry moves to a bundle made for a later generation: once that bundle is in, it is refused, and the live
    // offer falls back to the entry that it saved. The manifest holds the entry's first reading for the session, so
    // the saved bundle is asked for but not found again: the offer keeps the model that it has.
    const ExpectedErrors errors({"No supported generations for bundle later"});
    ManifestManager& manifest = _session.Managers.Get<ManifestManager>();
    manifest.Dispose();
    LoadManifest({Entry("good", _unknownProduct, true, 3600, "later")});
    manifest.Dispose();
    LoadManifest({Entry("good", _unknownProduct, true, 3600, "later")});

    const auto repository = _manager->GetRepository("good", false);
    ASSERT_TRUE(repository);
    EXPECT_EQ(repository->Entry().BundleId(), "good");
    EXPECT_THAT(ModelIds(), ElementsAre("good"));
}

TEST_F(OfferManager, ASaleThatTheOfferReferredEndsItOnceWhenItsConfigSaysSo) {
    ShopHooks::Instance().SaleHandlers = {OfferSales::FinishOnSuccess<ScratchManager>("ScratchState")};
    _good.SetReply({Bundle(R"({"ProductId": "rubies_handful", "CompleteOnSuccess": true})")});
    _noProduct.SetReply({Bundle(R"({"ProductId": "rubies_handful"})")});
    LoadManifest({Entry("good", _good), Entry("keeps", _noProduct)});
    TickUntilModels(2);
    ASSERT_THAT(ModelIds(), ElementsAre("good", "keeps"));

    CommandProcessor& processor = _session.CommandProcessor();
    for (const char* offer : {"good", "keeps"}) {
        ASSERT_TRUE(processor.TryExecute(AddInAppProductReferrerCommand("rubies_handful", offer)));
        ASSERT_TRUE(processor.TryExecute(ProcessInAppReferrersCommand("rubies_handful")));
    }
    EXPECT_EQ(_session.PlayerProgress().OffersState.FindOffer("good")->FinishReason, OfferFinishReason::Success);
    EXPECT_TRUE(_session.PlayerProgress().OffersState.FindOffer("keeps")->IsActive());
    EXPECT_FALSE(processor.TryExecute(ProcessInAppReferrersCommand("rubies_handful"))) << "the referrer is used up";
    EXPECT_THAT(ModelIds(), ElementsAre("keeps"));
}

// Every new offer brings every manager to look at its models: with a manifest of many entries, each look must cost
// what changed, not the whole list, or a few thousand entries take hours.
TEST_F(OfferManager, ManyEntriesCostTheirNumberAndNotItsSquare) {
    _good.SetReply({Bundle(R"({"ProductId": "rubies_handful"})")});
    constexpr int Count = 400;
    std::vector<ManifestEntry> entries;
    std::vector<std::string> ids;
    for (int i = 0; i < Count; ++i) {
        ids.push_back(fmt::format("many_{}", i));
        entries.push_back(Entry(ids.back(), _good, true, 3600, "good"));
    }
    LoadManifest(entries);
    TickUntilModels(Count);
    ASSERT_THAT(ModelIds(), ElementsAreArray(ids)) << "a model for each, in the order of the states";
    EXPECT_THAT(_created, ElementsAreArray(ids));

    const std::uint64_t spawning = _manager->UpdateModelsSteps();
    EXPECT_LT(spawning, 20u * Count) << "looking at every state for each new one would take " << Count * Count / 2;

    // Once all have models, a look costs next to nothing; a finished offer costs one pass over the models.
    _manager->Tick();
    GlobalEventManager::Publish(BundleLoadedEvent{});
    EXPECT_LT(_manager->UpdateModelsSteps() - spawning, 10u);
    _session.PlayerProgress().OffersState.FindActiveOffer("many_7")->Finish(OfferFinishReason::Expired, 0);
    EXPECT_LT(_manager->UpdateModelsSteps() - spawning, 3u * Count);
    EXPECT_FALSE(_manager->GetModel("many_7"));
    EXPECT_THAT(_removed, ElementsAre("many_7"));
}

// Every kind reads its own states whenever an offer starts: by their class when its states are all of one, and in the
// order of adding, also when several classes share the kind, once a state finishes or leaves, and in a copy.
TEST(OffersStateKinds, EachKindReadsItsOwnStatesInTheOrderOfAdding) {
    struct Sequel : ScratchState {
        using ScratchState::ScratchState;
    };
    struct Other : OfferStateBase {
        explicit Other(std::string id) : OfferStateBase(std::move(id), false, ManifestEntry()) {}
    };
    const auto idsOf = [](const auto& states) {
        std::vector<std::string> ids;
        for (const auto& state : states) ids.push_back(state->Id);
        return ids;
    };

    OffersState offers;
    std::vector<std::shared_ptr<OfferStateBase>> added = {std::make_shared<ScratchState>("a", ManifestEntry()),
                                                          std::make_shared<Other>("x"),
                                                          std::make_shared<Sequel>("b", ManifestEntry()),
                                                          std::make_shared<ScratchState>("c", ManifestEntry()),
                                                          std::make_shared<Other>("y"),
                                                          std::make_shared<Sequel>("d", ManifestEntry())};
    for (const auto& state : added) offers.AddOffer(state, true);

    EXPECT_THAT(idsOf(offers.GetActiveOffers<Other>()), ElementsAre("x", "y"));
    EXPECT_THAT(idsOf(offers.GetActiveOffers<Sequel>()), ElementsAre("b", "d"));
    EXPECT_THAT(idsOf(offers.GetActiveOffers<ScratchState>()), ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(idsOf(offers.GetActiveOffers<OfferStateBase>()), ElementsAre("a", "x", "b", "c", "y", "d"));

    added[3]->Finish(OfferFinishReason::Expired, 0);
    offers.RemoveOffer(added[1]);
    EXPECT_THAT(idsOf(offers.GetActiveOffers<Other>()), ElementsAre("y"));
    EXPECT_THAT(idsOf(offers.GetActiveOffers<ScratchState>()), ElementsAre("a", "b", "d"));
    EXPECT_THAT(idsOf(offers.GetOffersByType<ScratchState>()), ElementsAre("a", "b", "c", "d"));
    offers.RemoveOffer(added[4]);
    EXPECT_THAT(offers.GetActiveOffers<Other>(), IsEmpty());

    const OffersState copy = offers;
    EXPECT_THAT(idsOf(copy.GetActiveOffers<Sequel>()), ElementsAre("b", "d"));
}

TEST_F(OfferManager, WithoutItsSetUpAManagerRefusesToReadTheManifest) {
    class Unset : public BaseOfferManager<ScratchRepository, ScratchConfig, ScratchModel, ScratchState> {
    public:
        using BaseOfferManager::BaseOfferManager;
        void Load() { UpdateRepositories(); }
        void AddType() { AddSupportedManifestEntryType("regular_offer"); }
    };
    Unset unset(_session);
    EXPECT_THAT([&] { unset.Load(); },
                ThrowsMessage<std::logic_error>(HasSubstr(
                    "has no supported manifest entry types! Please use AddSupportedManifestEntryType to add at least "
                    "one type!")));
    unset.AddType();
    EXPECT_THAT([&] { unset.Load(); },
                ThrowsMessage<std::logic_error>(HasSubstr(
                    "has not setted supported generation! Please use SetCurrentGeneration to set current supported "
                    "generation!")));
    unset.Dispose();
}

}  // namespace
}  // namespace Kavro
