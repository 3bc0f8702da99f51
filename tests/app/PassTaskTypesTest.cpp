// The battle-pass tasks that count progress in the other live features: each feature hands its rows to the pass's
// task factory, so that no configured type is left without a model, and each row counts by its own rule.
#include <pugixml.hpp>

#include "app/features/LiveFeatures.h"
#include "app/passtasks/CompetitionPassTasks.h"
#include "app/passtasks/EventPassTasks.h"
#include "app/passtasks/OfferPassTasks.h"
#include "battlepass/BPManager.h"
#include "core/json/JsonHelper.h"
#include "events/Marathon.h"
#include "offers/cryptex/COOffer.h"
#include "offers/lantern/LOOffer.h"
#include "offers/strongbox/SBOManager.h"
#include "platform/base/Reset.h"
#include "progress/SessionTest.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/manifest/ManifestManager.h"
#include "tournaments/airships/TOAStateData.h"
#include "tournaments/medals/TOMStateData.h"
#include "tournaments/train/TROConfig.h"

namespace Kavro {
namespace {

using namespace testing;

constexpr std::int64_t Day = 86400;

// Takes seconds and writes milliseconds into the entry. The id serves as bundle id and in the
// address too, so offers with different ids never share a bundle.
ManifestEntry Entry(const std::string& id, const std::string& type, std::int64_t from, std::int64_t till) {
    pugi::xml_document document;
    const std::string xml = fmt::format(R"(<entry id="{}" bundleId="{}" type="{}" version="1" url="http://x/{}">)"
                                        R"(<distribution type="fixed" from="{}" till="{}"/></entry>)",
                                        id, id, type, id, from * 1000, till * 1000);
    document.load_string(xml.c_str());
    ManifestEntry entry;
    entry.InitFromXml(document.first_child());
    return entry;
}

class PassTaskTypes : public SessionTest {
protected:
    // Fills the task factory from the features' own registrations, then puts a running four-week
    // pass into the progress. The progress holds the same object as `pass`, so what a test changes
    // on it is seen by the tasks.
    PassTaskTypes() {
        for (const auto registration :
             {RegisterCasketOffer, RegisterLanternOffer, RegisterCryptexOffer, RegisterStrongboxOffer,
              RegisterTournaments, RegisterTrainRace, RegisterSpecialEvents}) {
            // The loop keeps the temporary registration alive until it ends, which is why its rows
            // may be moved from. AddType is static: the rows serve each factory that Task() makes
            // afterwards.
            for (PassTaskRow& row : registration().PassTasks) BPTaskFactory::AddType(row.Type, std::move(row.Make));
        }
        const std::int64_t now = TimeHelper::NowTotalSeconds();
        pass = std::make_shared<BPStateData>("bp_1", Entry("bp_1", "battle_pass", now, now + 28 * Day));
        pass->UseNewTasksState = true;
        pass->StartedSec = now;
        Progress().OffersState.AddOffer(pass, true);
    }
    // Tasks listen to global events from Initialize() on, so they are disposed of before the game
    // is reset and before the pass they write to goes away.
    ~PassTaskTypes() override {
        for (const auto& task : tasks) task->Dispose();
        ResetGame();
    }

    /// A handed-out task of the season, subscribed; weekly ones skip the end-of-day test.
    template <class Model = BPBaseTaskModel>
    std::shared_ptr<Model> Task(const std::string& json, bool weekly = false) {
        std::unique_ptr<BPTask> task = weekly ? std::make_unique<BPWeeklyTask>() : std::make_unique<BPTask>();
        JsonHelper::Populate(json, *task);
        // The record must be there before the model, which is created with the record's id. The
        // index is the size before the push, 0 for the first task and 1 for the next, so ids
        // differ even for two tasks of one type.
        pass->TasksState.push_back({.Index = static_cast<int>(pass->TasksState.size()), .Cohort = 0, .Weekly = weekly});
        // Create may throw on bad parameters. The record then stays in the pass, but no model
        // reaches `tasks`, so nothing is left to dispose of.
        auto made = BPTaskFactory(session, pass).Create(*task, pass->TasksState.back().TaskId());
        made->Initialize();
        tasks.push_back(made);
        // Null when the factory made a model of another class, which is how a test tells that a
        // type got the right one.
        return std::dynamic_pointer_cast<Model>(made);
    }
    // Reads the score from the pass's record and not from the model, so it shows what was really
    // stored. The record must exist, as the result is not checked.
    int Score(const std::shared_ptr<BPBaseTaskModel>& task) { return pass->FindTaskRecord(task->Uid)->Score; }

    /// A running offer of the kind, started unless asked otherwise, that expires so many seconds from now.
    template <class State>
    std::shared_ptr<State> Offer(const std::string& id, std::int64_t expiresIn = 10 * Day, bool started = true) {
        // The manifest began a day ago whatever the arguments, so `started` decides only whether
        // the player has begun the offer. The returned state is the one the progress holds, and
        // tests go on changing it.
        const std::int64_t now = TimeHelper::NowTotalSeconds();
        auto state = std::make_shared<State>();
        state->Id = id;
        state->SetManifest(Entry(id, "offer", now - Day, now + expiresIn));
        if (started) state->StartedSec = now;
        Progress().OffersState.AddOffer(state, true);
        return state;
    }
    /// Seconds to the end of the current pass day.
    std::int64_t ToDayEnd() {
        // Days are counted from the pass's start, not from midnight. At the very start this gives
        // 86400, an hour later 82800, and at an exact day boundary a full day again, never 0.
        const std::int64_t since = TimeHelper::NowTotalSeconds() - pass->Manifest.From();
        return (since / Day + 1) * Day - since;
    }
    // Calls the task directly instead of playing a level. The group is the only thing that varies,
    // since it decides which features a won level counts for.
    void Win(const std::shared_ptr<BPBaseTaskModel>& task, const std::string& group = "saga") {
        task->OnLevelWin(LevelInfo(5, group, 1), nullptr, nullptr);
    }

    std::shared_ptr<BPStateData> pass;
    std::vector<std::shared_ptr<BPBaseTaskModel>> tasks;
};

TEST_F(PassTaskTypes, EveryConfiguredTypeHasAModelOfItsClass) {
    // Goes through the enum itself, so a newly added type fails here until some feature registers
    // a row for it.
    for (const BPTaskType type : EnumValues<BPTaskType>()) EXPECT_TRUE(BPTaskFactory::HasType(type)) << EnumName(type);
    EXPECT_TRUE(Task<BPCasketsStageTaskModel>(R"({"Type": "caskets_silver", "Count": 2})"));
    EXPECT_TRUE(Task<BPStrongboxTaskModel>(R"({"Type": "strongbox", "Count": 1})"));
    EXPECT_THAT(Task<BPTournamentPersonalTaskModel>(R"({"Type": "tournament_personal"})")->Rewards(),
                ElementsAre(0, 1, 2));
    EXPECT_THAT(Task<BPTournamentPersonalTaskModel>(R"({"Type": "tournament_personal_2"})")->Rewards(), ElementsAre(1));
    // The parameters are a list split at commas and trimmed: the icon is "mr_a" without the space
    // before the comma.
    EXPECT_EQ(Task<BPMarathonStagesTaskModel>(R"({"Type": "marathon_stages", "Parameters": "mr_a , mr_b"})")->Icon(),
              "mr_a");
    // A staged prize needs its level as a number; "NaN" reads as none.
    EXPECT_THROW(Task(R"({"Type": "se_staged_prize", "Parameters": "ten"})"), std::invalid_argument);
    EXPECT_NO_THROW(Task(R"({"Type": "se_staged_prize", "Parameters": "NaN"})"));
    EXPECT_THAT(Task(R"({"Type": "caskets_bronze", "Count": 3})")->GetDescriptionText().GetText(),
                HasSubstr("caskets_bronze"));
}

TEST_F(PassTaskTypes, EventsOfTheOtherFeaturesCountByEachTypesRule) {
    // Each count lies above the score expected below, so that no task is completed midway and the
    // scores show the rule alone.
    const auto second = Task(R"({"Type": "tournament_personal_2", "Count": 5})");
    const auto anyStep = Task(R"({"Type": "tournament_personal", "Count": 5})");
    const auto top = Task(R"({"Type": "to_league_prize", "Count": 5})");
    const auto box = Task(R"({"Type": "strongbox", "Count": 5})");
    const auto prize = Task(R"({"Type": "se_staged_prize", "Count": 5, "Parameters": "20"})");
    const auto tickets = Task(R"({"Type": "tickets", "Count": 50})");

    // Steps count from zero: the second type takes step 1 only and scores 1, the general one takes
    // 0, 1 and 2 and scores 3. Step 3 belongs to neither.
    for (const int step : {0, 1, 2, 3}) GlobalEventManager::Publish(TOPersonalProgressRewardTakenEvent{"tom_1", step});
    // Places 1 and 3 count, 4 and 9 do not, so the last place that counts is the third.
    for (const int place : {1, 3, 4, 9}) GlobalEventManager::Publish(TOCompletedEvent{"to_1", place});
    // A box counts when a fill brings it up to its limit: 90 to 100 and 50 to 120 do. One that was
    // full already, 100 to 100, adds nothing, nor does one that stops at 99.
    const std::array<SBORubiesCollectedEvent, 4> fills{
        {{"sbo", 90, 100, 100}, {"sbo", 100, 100, 100}, {"sbo", 10, 99, 100}, {"sbo", 50, 120, 100}}};
    for (const auto& fill : fills) GlobalEventManager::Publish(fill);
    // The level must equal the parameter, so 21 does not count for 20, while reaching 20 twice
    // counts twice.
    for (const int level : {19, 20, 21, 20}) GlobalEventManager::Publish(SELevelRewardReceivedEvent{"se_1", level});
    // Unlike the others, this task adds the amount in the event: 0 + 3 + 2 = 5 from three events.
    for (const int count : {0, 3, 2}) GlobalEventManager::Publish(TROTicketsCollectedEvent{count});

    EXPECT_EQ(Score(second), 1);
    EXPECT_EQ(Score(anyStep), 3);
    EXPECT_EQ(Score(top), 2);
    EXPECT_EQ(Score(box), 2);
    EXPECT_EQ(Score(prize), 2);
    EXPECT_EQ(Score(tickets), 5);

    // By command, tickets count only while the season runs.
    pass->Finish(OfferFinishReason::Expired, 0);
    // Were these four still counted, the score would be 9.
    GlobalEventManager::Publish(TROTicketsCollectedEvent{4});
    EXPECT_EQ(Score(tickets), 5);
}

TEST_F(PassTaskTypes, WonLevelsCountWhereTheLanternTheCryptexAndTheMarathonStand) {
    const auto lantern = Offer<LOStateData>("lo_1");
    const auto cryptex = Offer<COStateData>("co_1");
    const auto marathon = Offer<SEStateMarathon>("mr_1");
    const auto lanternTask = Task(R"({"Type": "level_lantern", "Count": 9})");
    const auto cryptexTask = Task(R"({"Type": "cryptex", "Count": 9})");
    const auto stageTask = Task(R"({"Type": "cryptex_stage", "Count": 9})");
    // The parameter names a marathon other than the running one, yet a level of group "mr_1"
    // counts below: the list does not narrow which won levels count.
    const auto marathonTask = Task(R"({"Type": "marathon_stages", "Count": 9, "Parameters": "mr_other"})");

    // The first four fields set the scene, the last four are the points that one won level must
    // add to each task.
    struct Case {
        LOLevel Lantern;
        int CryptexLevels;
        int StageLevels;
        std::string Group;
        int Lanterns, Cryptex, Stages, Marathon;
    };
    // A group of an event, "mr_1" or "se_9", shuts out the lantern and cryptex tasks, and only the
    // marathon's own group feeds the marathon task. In ordinary groups the cryptex task starts to
    // count at 11 levels, while the stage task counts at 10 already.
    const Case cases[] = {
        {LOLevel::None, 10, 9, "saga", 0, 0, 1, 0},    {LOLevel::Bronze, 11, 10, "saga", 1, 1, 1, 0},
        {LOLevel::Gold, 12, 11, "easy", 1, 1, 1, 0},   {LOLevel::Gold, 12, 10, "mr_1", 0, 0, 0, 1},
        {LOLevel::Silver, 12, 10, "se_9", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Scores pile up over the cases, so each is judged by its difference. The totals stay
        // below the count of 9.
        const int before[] = {Score(lanternTask), Score(cryptexTask), Score(stageTask), Score(marathonTask)};
        lantern->CurrentLOLevel = c.Lantern;
        cryptex->LevelProgress = c.CryptexLevels;
        // Replaces the whole map, so that nothing of the previous case remains.
        marathon->LevelsCompleteInStage = std::map<int, int>{{0, c.StageLevels}};
        for (const auto& task : {lanternTask, cryptexTask, stageTask, marathonTask}) Win(task, c.Group);
        EXPECT_EQ(Score(lanternTask) - before[0], c.Lanterns) << c.Group << " " << static_cast<int>(c.Lantern);
        EXPECT_EQ(Score(cryptexTask) - before[1], c.Cryptex) << c.Group << " " << c.CryptexLevels;
        EXPECT_EQ(Score(stageTask) - before[2], c.Stages) << c.Group;
        EXPECT_EQ(Score(marathonTask) - before[3], c.Marathon) << c.Group << " " << c.StageLevels;
    }
}

TEST_F(PassTaskTypes, ADailyTaskNeedsItsFeatureToLastTheDay) {
    const auto daily = Task(R"({"Type": "propellers", "Count": 5})");
    const auto weekly = Task(R"({"Type": "propellers", "Count": 5})", true);
    EXPECT_FALSE(daily->CheckCondition(*pass));
    EXPECT_FALSE(weekly->CheckCondition(*pass));

    // One second short of the day's end is too little for the daily task, while the weekly one
    // asks only that the race is running.
    auto race = Offer<TOAStateData>("toa_1", ToDayEnd() - 1);
    EXPECT_FALSE(daily->CheckCondition(*pass));
    EXPECT_TRUE(weekly->CheckCondition(*pass));
    // Ending exactly with the pass day is enough, so the bound is inclusive.
    race->SetManifest(Entry("toa_1", "offer", 0, TimeHelper::NowTotalSeconds() + ToDayEnd()));
    EXPECT_TRUE(daily->CheckCondition(*pass));

    // The cryptex's dial must still take the whole count.
    const auto cryptex = Offer<COStateData>("co_1");
    const auto stage = Task(R"({"Type": "cryptex_stage", "Count": 3})");
    cryptex->LevelProgress = 9;
    // 9 levels and a count of 3 make 12, which the dial still takes. From 10 it would be 13, and
    // the task is refused.
    EXPECT_TRUE(stage->CheckCondition(*pass));
    cryptex->LevelProgress = 10;
    EXPECT_FALSE(stage->CheckCondition(*pass));

    // A lantern that has not started yet tells when the task opens, and offers no way there.
    const auto lantern = Offer<LOStateData>("lo_1", 10 * Day, false);
    const auto lanternTask = Task(R"({"Type": "level_lantern", "Count": 3})");
    EXPECT_FALSE(lanternTask->CheckCondition(*pass));
    EXPECT_TRUE(lanternTask->GetScheduleLabel());
    EXPECT_FALSE(lanternTask->CanShowHowToCompleteTask());
    // The start time alone turns the answers round; the manifest was already running before.
    lantern->StartedSec = TimeHelper::NowTotalSeconds();
    EXPECT_TRUE(lanternTask->CheckCondition(*pass));
    EXPECT_FALSE(lanternTask->GetScheduleLabel());

    // A weekly marathon task's feature runs while any of its marathons has started, the first listed or not.
    Offer<SEStateMarathon>("mr_a", 10 * Day, false);
    const auto marathonTask = Task(R"({"Type": "marathon_stages", "Parameters": "mr_a, mr_b"})", true);
    // "mr_a" is there but not started and "mr_b" does not exist yet, so the label shows. Starting
    // "mr_b" removes it although "mr_a" still waits.
    EXPECT_TRUE(marathonTask->GetScheduleLabel());
    Offer<SEStateMarathon>("mr_b");
    EXPECT_FALSE(marathonTask->GetScheduleLabel());

    // Caskets alone is never handed out.
    EXPECT_FALSE(Task(R"({"Type": "caskets", "Count": 3})", true)->CheckCondition(*pass));
    // The comparison is strict: attempt 1 is below Silver, attempt 2 is not.
    EXPECT_TRUE(BPCasketsStageTaskModel::IsAttemptLowerThanCasketType(1, CasketType::Silver));
    EXPECT_FALSE(BPCasketsStageTaskModel::IsAttemptLowerThanCasketType(2, CasketType::Silver));
}

// A weekly strongbox task needs the box started and its model; the limit of its cohort matters to a daily one only.
TEST_F(PassTaskTypes, AWeeklyStrongboxTaskNeedsNoCohort) {
    struct Boxes : SBOManager {
        using SBOManager::SBOManager;
        // The repository gets the config before the model takes it by move.
        void Add(const std::shared_ptr<SBOStateData>& state, std::shared_ptr<SBOConfig> config) {
            HoldRepository(std::make_shared<SBORepository>(state->Manifest, config, OfferResourcesConfig()));
            PushModel(std::make_shared<SBOModel>(_gameSession, std::move(config), state, OfferResourcesConfig()));
        }
    };
    session.Managers.Add(std::make_unique<ManifestManager>(session));
    session.Managers.Add(std::make_unique<LoadableContentManager>());
    auto& boxes = session.Managers.Add(std::make_unique<Boxes>(session));
    const auto box = Offer<SBOStateData>("sbo_1");
    // No cohort of this name is put into the config, which is left as it is made by default, so a
    // lookup of the cohort's limit has nothing to find.
    box->CohortId = "gone";
    boxes.Add(box, std::make_shared<SBOConfig>());

    EXPECT_TRUE(Task(R"({"Type": "strongbox", "Count": 1})", true)->CheckCondition(*pass));
    // The box lasts ten days, well past the end of the pass day, so the daily task is refused for
    // the cohort and not for the time left.
    EXPECT_FALSE(Task(R"({"Type": "strongbox", "Count": 1})")->CheckCondition(*pass));
}

}  // namespace
}  // namespace Kavro
