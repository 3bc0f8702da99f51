// The casket offer's record of levels and rewards, its commands, the casket that a level carries and what a won casket
// pays.
#include "core/json/JsonHelper.h"
#include "gamedata/TemplatesData.h"
#include "match3/engine/level/LevelResult.h"
#include "offers/casket/MCOManager.h"
#include "progress/PlayerProgress.h"
#include "progress/SessionTest.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "progress/town/BuildingsHelper.h"
#include "support/ManifestEntries.h"

namespace Kavro {
namespace {

using namespace testing;

// Entries made here differ only in their id, so a test that spawns a second one gets another offer
// of the same kind.
ManifestEntry Entry(const std::string& id) {
    return OfferEntry(id, "mco", "casket_offer", "float", "duration=\"86400\"");
}

// Gold holds 30 rubies and draws two of three boosters; silver 20 rubies and one draw from a list of one; bronze 10.
std::shared_ptr<MCOConfig> Config() {
    auto config = std::make_shared<MCOConfig>();
    // Each reward string becomes a typed reward, "Item=ruby=30" for example a Reward of type Item,
    // id "ruby" and count 30. Bronze names no additional rewards, so its list stays as a new
    // config has it.
    JsonHelper::Populate(R"({"_caskets":[
        {"_casketType":1,"_mainRewards":["Item=ruby=30"],"_additionalRewards":[
            {"Rewards":[{"_reward":"Item=blast=1","_weight":1},{"_reward":"Item=star=1","_weight":1},
                        {"_reward":"Item=lightning=1","_weight":1}]},
            {"Rewards":[{"_reward":"Item=blast=1","_weight":1},{"_reward":"Item=star=1","_weight":1},
                        {"_reward":"Item=lightning=1","_weight":1}]}]},
        {"_casketType":2,"_mainRewards":["Item=ruby=20"],"_additionalRewards":[
            {"Rewards":[{"_reward":"Item=star=1","_weight":1}]}]},
        {"_casketType":3,"_mainRewards":["Item=ruby=10"]}]})",
                         *config);
    return config;
}

// The two differ only in their first number. That is enough to keep their records apart.
const LevelInfo LevelA(4, "saga", 1), LevelB(5, "saga", 1);

class CasketOffer : public SessionTest {
protected:
    // The order matters. Spawning is refused while puzzles are locked, an offer puts no casket on
    // a level until its introduction was played, and the model is built on the record that State()
    // finds only once the offer is active.
    CasketOffer() {
        Progress().PuzzlesState.SetIsUnlocked(true);
        EXPECT_TRUE(Run(SpawnMCOCommand(Entry("mco_1"), config)));
        EXPECT_TRUE(Run(StartOfferCommand("mco_1")));
        EXPECT_TRUE(Run(MCOWelcomeSceneSeenCommand("mco_1")));
        model = MakeModel();
    }
    ~CasketOffer() override {
        if (model) model->Dispose();
    }

    // The model gets the fixture's own config, which is how a later edit of its caskets shows in
    // the rewards the model gives.
    std::shared_ptr<MCOModel> MakeModel() {
        return std::make_shared<MCOModel>(session, config, State(), OfferResourcesConfig{});
    }
    // Looks the record up on every call, so after Restart() it returns the one in the new
    // progress. A pointer kept from before would still be the old record.
    std::shared_ptr<MCOStateData> State() { return Progress().OffersState.GetActiveOffer<MCOStateData>("mco_1"); }
    // Reports a win without telling the model that the level started. What is paid therefore
    // depends on whether this same model saw a start before: a model fresh from Restart() pays
    // nothing.
    void WinLevel(const LevelInfo& level) {
        Match3::LevelResult result;
        result.LevelInfo = level;
        result.Result = Match3GameResult::PlayerWin;
        PayCaskets(Context(), result, {model});
    }
    // What a restart finds: the progress as it was saved, and a new model on it.
    void Restart() {
        // The old model goes before the progress under it is replaced, and the new one comes last
        // because it is built on the record in the loaded progress.
        model->Dispose();
        session.SetPlayerProgress(PlayerProgress::Deserialize(Progress().Serialize()));
        session.SetCommandProcessor();
        model = MakeModel();
    }

    // Initialised before the constructor's body runs, which already needs it for the spawn
    // command.
    std::shared_ptr<MCOConfig> config = Config();
    std::shared_ptr<MCOModel> model;
};

TEST_F(CasketOffer, TheRecordOfALevelCountsItsStartsUntilItIsPassed) {
    MCOStateData state;
    for (int i = 0; i < 3; ++i) state.OnLevelStarted(&LevelA);
    // A start without a level is ignored. It neither adds to the count of three nor leaves a
    // record.
    state.OnLevelStarted(nullptr);
    // The version does not tell levels apart.
    EXPECT_EQ(state.GetAttemptsByLevel(&LevelA), 3);
    EXPECT_EQ(state.GetAttemptsByLevel(std::make_unique<LevelInfo>(4, "saga", 9).get()), 3);
    EXPECT_EQ(state.GetAttemptsByLevel(nullptr), 0);

    // Noting the brief makes a record for a level that was never started, so its count of attempts
    // is zero.
    state.SetLastBriefSeenState(LevelB, MCOBriefRewardState::Silver);
    EXPECT_EQ(state.GetAttemptsByLevel(&LevelB), 0);
    EXPECT_EQ(state.GetLastBriefSeenState(LevelB), MCOBriefRewardState::Silver);
    state.LevelsAttempts.push_back({});

    // Three records stand here: LevelA with three starts, LevelB with only its brief, and one
    // without a level. Passing LevelA removes its own and the one without a level, which leaves
    // LevelB's.
    state.OnLevelPassed(LevelA);
    ASSERT_EQ(state.LevelsAttempts.size(), 1u);
    EXPECT_TRUE(state.LevelsAttempts[0].Level->HasEqualDataWith(LevelB));
    state.OnLevelStarted(&LevelA);
    // Counting begins again at one instead of going on to four.
    EXPECT_EQ(state.GetAttemptsByLevel(&LevelA), 1);
}

TEST_F(CasketOffer, AStoredMainRewardReplacesOnlyThatOfItsCasket) {
    MCOStateData state;
    EXPECT_EQ(state.GetMainReward(CasketType::Gold), nullptr);
    state.SetMainReward(CasketType::Gold, {"Item=ruby=1"});
    state.SetMainReward(CasketType::Silver, {"Item=ruby=2"});
    state.SetMainReward(CasketType::Gold, {"Item=ruby=3"});
    EXPECT_THAT(state.GetMainReward(CasketType::Gold)->Rewards, ElementsAre("Item=ruby=3"));
    EXPECT_THAT(state.GetMainReward(CasketType::Silver)->Rewards, ElementsAre("Item=ruby=2"));
    state.ResetMainReward(CasketType::Gold);
    EXPECT_EQ(state.GetMainReward(CasketType::Gold), nullptr);
    // The single entry left is silver's. Had the second gold reward been appended instead of
    // replacing the first, or had the reset only emptied it, the size would differ.
    EXPECT_EQ(state._mainRewards->size(), 1u);
}

TEST_F(CasketOffer, AnOfferIsSpawnedOnceAndOnlyWithPuzzlesOpen) {
    EXPECT_EQ(Refusal(SpawnMCOCommand(Entry("mco_1"), config)), RequirementCheckResult::OfferWasSpawnedBefore);
    // Either command may end the offer. The second is tried only if the first is refused, and
    // afterwards the id must still count as spawned.
    EXPECT_TRUE(Run(FinishExpiredOfferCommand("mco_1")) || Run(DeactivateOfferCommand("mco_1", false)));
    EXPECT_EQ(Refusal(SpawnMCOCommand(Entry("mco_1"), config)), RequirementCheckResult::OfferWasSpawnedBefore);
    Progress().PuzzlesState.SetIsUnlocked(false);
    // Uses a new id, because "mco_1" would also be refused for having been spawned before.
    EXPECT_EQ(Refusal(SpawnMCOCommand(Entry("mco_2"), config)), RequirementCheckResult::PuzzlesLocked);
}

TEST_F(CasketOffer, CollectionRewardsAreGeneratedOnceForAStartedOfferWithCollectionsOpen) {
    Progress().TutorialsState.CollectionsNewTutorialCompleted = false;
    EXPECT_EQ(Refusal(MCOGenerateCollectionRewardsCommand("mco_1", config)), RequirementCheckResult::IsLocked);
    Progress().TutorialsState.CollectionsNewTutorialCompleted = true;

    Progress().PuzzlesState.SetIsUnlocked(true);
    // This offer is spawned but never started, which leaves the missing start as the reason for
    // the refusal below.
    ASSERT_TRUE(Run(SpawnMCOCommand(Entry("mco_2"), config)));
    EXPECT_EQ(Refusal(MCOGenerateCollectionRewardsCommand("mco_2", config)), RequirementCheckResult::OfferIsNotStarted);

    ASSERT_TRUE(Run(MCOGenerateCollectionRewardsCommand("mco_1", config)));
    // No casket asks for collection items, yet each keeps its place.
    ASSERT_TRUE(State()->CollectionStates);
    EXPECT_EQ(State()->CollectionStates->size(), 3u);
    EXPECT_EQ(Refusal(MCOGenerateCollectionRewardsCommand("mco_1", config)), RequirementCheckResult::AlreadyGenerated);
}

TEST_F(CasketOffer, TheScenesAreSeenInTurn) {
    // The first offer played the welcome; a later one plays the repeat once.
    EXPECT_EQ(Refusal(MCOWelcomeSceneSeenCommand("mco_1")), RequirementCheckResult::WelcomeSceneIsAlreadySeen);
    EXPECT_EQ(Refusal(MCOWelcomeRepeatSceneSeenCommand("mco_1")),
              RequirementCheckResult::WelcomeRepeatSceneIsAlreadySeen);
    ASSERT_TRUE(Run(SpawnMCOCommand(Entry("mco_2"), config)));
    EXPECT_TRUE(Run(MCOWelcomeRepeatSceneSeenCommand("mco_2")));
    EXPECT_TRUE(Progress().OffersState.GetActiveOffer<MCOStateData>("mco_2")->WelcomeRepeatSceneSeen);
}

TEST_F(CasketOffer, ALevelCarriesGoldSilverBronzeAndThenNothing) {
    std::vector<CasketType> caskets;
    for (int start = 0; start < 5; ++start) {
        // Each start is counted and picks the casket by the starts before it: none gives gold, one
        // silver, two bronze, and three or four give nothing.
        model->OnLevelStarted(LevelA);
        caskets.push_back(model->Match3StartedWithCasketType());
        // Leaving clears the casket in play but keeps the count, or each round would carry gold
        // again.
        model->OnLevelLeft();
        EXPECT_EQ(model->Match3StartedWithCasketType(), CasketType::None);
    }
    EXPECT_THAT(caskets, ElementsAre(CasketType::Gold, CasketType::Silver, CasketType::Bronze, CasketType::None,
                                     CasketType::None));
    // Starts that carry no casket are counted too, so the record says five and not three.
    EXPECT_EQ(State()->GetAttemptsByLevel(&LevelA), 5);

    // Before its introduction was played an offer puts no casket on any level.
    State()->WelcomeRepeatSceneSeen = false;
    EXPECT_EQ(model->GetCasketType(0), CasketType::None);
}

TEST_F(CasketOffer, TheDrawsOfACasketAreFixedForTheLevelAndDoNotRepeat) {
    model->OnLevelStarted(LevelA);
    const std::vector<Reward> gold = model->GetAllRewards(CasketType::Gold);
    // One main reward comes first, then one reward from each of gold's two lists.
    ASSERT_EQ(gold.size(), 3u);
    EXPECT_EQ(gold[0], Reward(RewardType::Item, "ruby", 30));
    // Two lists of the same three: the second draw leaves out the first's.
    EXPECT_NE(gold[1], gold[2]);
    EXPECT_EQ(model->GetAllRewards(CasketType::Gold), gold);
    // A list of one is drawn from whatever was drawn before.
    EXPECT_EQ(model->GetAllRewards(CasketType::Silver).back(), Reward(RewardType::Item, "star", 1));
    EXPECT_EQ(model->GetAdditionalRewardsCount(CasketType::Gold), 2);

    // The main rewards are kept per casket, across levels.
    EXPECT_THAT(State()->GetMainReward(CasketType::Gold)->Rewards, ElementsAre("Item=ruby=30"));
}

TEST_F(CasketOffer, AWonCasketPaysOnceAndTheLevelStartsOverWithGold) {
    SentAnalytics analytics;
    model->OnLevelStarted(LevelA);
    model->OnLevelLeft();
    // The second start moves the level on from gold to silver.
    model->OnLevelStarted(LevelA);
    ASSERT_EQ(model->Match3StartedWithCasketType(), CasketType::Silver);
    // Asking for gold's main rewards stores them in the record. Without this there would be
    // nothing to show below that silver's payout leaves gold's reward alone.
    model->GetMainRewards(CasketType::Gold);
    const int before = Count("ruby"), stars = Count("star");

    WinLevel(LevelA);
    EXPECT_EQ(Count("ruby"), before + 20);
    EXPECT_EQ(Count("star"), stars + 1);
    // Two events, one for the rubies and one for the star.
    EXPECT_THAT(analytics.Values("casketRewards", "casket_id"), ElementsAre("mco_1", "mco_1"));
    EXPECT_THAT(analytics.Values("casketRewards", "source"), Each(Eq("casket_offer_1")));
    // Silver rewards are drawn anew for the next silver casket; gold keeps its own.
    EXPECT_EQ(State()->GetMainReward(CasketType::Silver), nullptr);
    EXPECT_NE(State()->GetMainReward(CasketType::Gold), nullptr);
    EXPECT_EQ(State()->GetAttemptsByLevel(&LevelA), 0);

    // Killed after the payout and before the popup: the saved progress holds the payout, and nothing pays again.
    Restart();
    EXPECT_EQ(Count("ruby"), before + 20);
    // The restarted model has seen no start, so a repeated win finds no casket to pay.
    WinLevel(LevelA);
    EXPECT_EQ(Count("ruby"), before + 20);
    model->OnLevelStarted(LevelA);
    EXPECT_EQ(model->Match3StartedWithCasketType(), CasketType::Gold);
}

TEST_F(CasketOffer, ALostLevelPaysNothingAndKeepsItsAttempt) {
    model->OnLevelStarted(LevelA);
    model->OnLevelLeft();
    const int before = Count("ruby");
    // Killed before the win was saved: the level was never won, and its next start carries the next casket.
    Restart();
    // This win reaches a model that saw no start. It pays nothing and also leaves the saved count
    // at one, which is why the next start carries silver and not gold.
    WinLevel(LevelA);
    EXPECT_EQ(Count("ruby"), before);
    model->OnLevelStarted(LevelA);
    EXPECT_EQ(model->Match3StartedWithCasketType(), CasketType::Silver);
}

TEST_F(CasketOffer, AMaterialRewardIsOneThatTheTownNeedsAndAnyOnceNoneIsNeeded) {
    config->_caskets[0]._mainRewards = {"RandomRequiredBuildingMaterial=0=3"};
    const auto material = [&] {
        // The main reward is stored once it is drawn, so each new draw needs the stored one
        // removed first. Otherwise every call would return the same material.
        State()->ResetMainReward(CasketType::Gold);
        const std::vector<Reward> rewards = model->GetMainRewards(CasketType::Gold);
        EXPECT_EQ(rewards.size(), 1u);
        EXPECT_EQ(rewards[0].Type, RewardType::Item);
        EXPECT_EQ(rewards[0].Count, 3);
        return rewards.empty() ? std::string() : rewards[0].Id;
    };
    const auto needed = BuildingsHelper::GetRequiredMaterialsIds(data, Progress());
    ASSERT_FALSE(needed.empty());
    EXPECT_THAT(needed, Contains(material()));

    // With every material at hand the draw goes over the whole game, whose buildings do not all ask for some.
    for (const QuestTemplate& quest : data.Templates().GetAllQuests()) {
        // Covers the requirements of every quest, so no building is left short of a material.
        for (const Price& price : quest.RequiredItems) Give(price.ItemId, 10000);
    }
    ASSERT_FALSE(BuildingsHelper::GetFirstQuestIdWithRequiredMaterials(data, Progress()));
    // The draw is random, so it is repeated to make a wrong item in the pool likely to show.
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(Constants::IsMaterial(material()));
}

TEST_F(CasketOffer, TheOfferCanGiveWhatItsCasketsHold) {
    EXPECT_TRUE(model->CanGiveReward("ruby", data, Progress()));
    // The star is only a possible draw, not a main reward, and so does not count as something the
    // offer can give.
    EXPECT_FALSE(model->CanGiveReward("star", data, Progress()));
    // The list has one place per casket. An item in just one of them is enough.
    State()->CollectionStates = {{{{RewardType::Item, "item_x", 1}}}, {}, {}};
    EXPECT_TRUE(model->CanGiveReward("item_x", data, Progress()));
}

TEST_F(CasketOffer, ABundleWithoutAllThreeCasketsMakesNoOffer) {
    EXPECT_EQ(config->Problem(data), "");
    auto broken = Config();
    // Bronze is the last casket in the config, so this removes exactly that one.
    broken->_caskets.pop_back();
    EXPECT_THAT(broken->Problem(data), HasSubstr("Bronze"));
    // Starts from a whole config again, so that the missing bronze cannot be the problem reported
    // for the list without entries.
    broken = Config();
    broken->_caskets[0]._additionalRewards[0].Rewards.clear();
    EXPECT_THAT(broken->Problem(data), HasSubstr("empty"));
}

}  // namespace
}  // namespace Kavro
