// Each live feature's repair of older saves, run by the migration on a save that holds the feature's state as an older
// client wrote it: on the states that the step must change and on those that it must leave as they were.

#include <gmock/gmock.h>

#include "app/Features.h"
#include "battlepass/BPStateData.h"
#include "core/Constants.h"
#include "core/time/TimeHelper.h"
#include "events/SEState.h"
#include "offers/news/NMOffer.h"
#include "platform/storage/Files.h"
#include "progress/SessionTest.h"
#include "progress/offers/OfferPackState.h"
#include "progress/save/LocalSave.h"
#include "progress/save/MigrateCommand.h"
#include "support/ManifestEntries.h"
#include "tournaments/train/TROConfig.h"

namespace Kavro {
namespace {

class FeatureMigrations : public SessionTest {
protected:
    FeatureMigrations() { Features::RegisterLiveFeatures(session); }

    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> state, bool finished = false) {
        if (finished) state->FinishedSec = Now() - 60;
        Progress().OffersState.AddOffer(state, false);
        return state;
    }

    // The progress as a client of `version` saved it, loaded from the file as the game loads it, then migrated.
    void SaveAndMigrateFrom(std::string_view version) {
        Progress().CurrentClientVersion = Version::Parse(version);
        Files::WriteAtomic(Constants::GetPlayerProgressPath(), Progress().Serialize());
        session.SetPlayerProgress(LocalSave::TakeProgress(session.GameData));
        session.SetCommandProcessor();
        ASSERT_EQ(Progress().CurrentClientVersion, Version::Parse(version));
        ASSERT_TRUE(Run(MigrateCommand(Progress().CurrentClientVersion, Constants::ClientVersion)));
        EXPECT_EQ(Progress().CurrentClientVersion, Constants::ClientVersion);
    }

    template <class T>
    std::shared_ptr<T> Loaded(std::string_view id) {
        auto state = Progress().OffersState.GetOffer<T>(id);
        EXPECT_TRUE(state) << id;
        return state;
    }

    static std::int64_t Now() { return TimeHelper::NowTotalSeconds(); }

    std::shared_ptr<BPStateData> Pass(const std::string& id, bool opened, bool welcomeSeen, std::int64_t started = 0,
                                      bool finished = false) {
        auto pass = std::make_shared<BPStateData>(id, OfferEntry(id, "battle_pass", "battle_pass"));
        pass->WindowWasOpened = opened;
        pass->BPWelcomeSceneSeen = welcomeSeen;
        pass->StartedSec = started;
        pass->TaskStates = {{.Id = 7, .Uid = "", .Score = 3}};
        return Add(pass, finished);
    }
};

// A save from before the pass's welcome was kept: an opened running pass had its welcome seen, and so has started;
// an unopened one, or a finished one, had not and has not.
TEST_F(FeatureMigrations, APassThatWasOpenedHadItsWelcomeSeenAndStarts) {
    Pass("opened", true, false);
    Pass("unopened", false, false);
    Pass("finished", true, false, 0, true);

    SaveAndMigrateFrom("50.20.0");
    const auto opened = Loaded<BPStateData>("opened");
    EXPECT_TRUE(opened->BPWelcomeSceneSeen);
    EXPECT_EQ(opened->TaskStates.at(0).Uid, "7");
    EXPECT_EQ(opened->StartedSec, Now());

    for (const char* id : {"unopened", "finished"}) {
        SCOPED_TRACE(id);
        const auto pass = Loaded<BPStateData>(id);
        EXPECT_FALSE(pass->BPWelcomeSceneSeen);
        EXPECT_EQ(pass->StartedSec, 0);
    }
    EXPECT_EQ(Loaded<BPStateData>("unopened")->TaskStates.at(0).Uid, "7");
    EXPECT_EQ(Loaded<BPStateData>("finished")->TaskStates.at(0).Uid, "");
}

// A save from before a seen pass recorded its start: only a running pass whose welcome was seen and that has no start
// gets one now. One whose welcome was not seen waits for it, opened or not.
TEST_F(FeatureMigrations, OnlyAPassWhoseWelcomeWasSeenStartsWhenItHadNot) {
    Pass("seen", true, true);
    Pass("unseen", false, false);
    Pass("opened but unseen", true, false);
    Pass("started", true, true, 1000);
    Pass("finished", true, true, 0, true);

    SaveAndMigrateFrom("50.23.0");
    EXPECT_EQ(Loaded<BPStateData>("seen")->StartedSec, Now());
    EXPECT_EQ(Loaded<BPStateData>("started")->StartedSec, 1000);
    for (const char* id : {"unseen", "opened but unseen", "finished"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Loaded<BPStateData>(id)->StartedSec, 0);
        EXPECT_EQ(Loaded<BPStateData>(id)->TaskStates.at(0).Uid, "");
    }
    EXPECT_FALSE(Loaded<BPStateData>("opened but unseen")->BPWelcomeSceneSeen);
}

// A running train race saved without the time it leaves for its reward gets a day; one that has its own keeps it, and
// a finished one, or a save that already had the field, is left alone.
TEST_F(FeatureMigrations, ARunningTrainRaceWithoutItsRewardTimeGetsADay) {
    const auto race = [&](const std::string& id, int seconds, bool finished) {
        Add(std::make_shared<TROStateData>(id, OfferEntry(id, "train_offer", "train_offer"), seconds), finished);
    };
    race("none", 0, false);
    race("own", 3600, false);
    race("finished", 0, true);

    SaveAndMigrateFrom("50.22.0");
    EXPECT_EQ(Loaded<TROStateData>("none")->TakeRewardSeconds, 86400);
    EXPECT_EQ(Loaded<TROStateData>("own")->TakeRewardSeconds, 3600);
    EXPECT_EQ(Loaded<TROStateData>("finished")->TakeRewardSeconds, 0);
}

TEST_F(FeatureMigrations, ASaveThatKeptTheRewardTimeKeepsARaceWithoutOne) {
    Add(std::make_shared<TROStateData>("none", OfferEntry("none", "train_offer", "train_offer"), 0));
    SaveAndMigrateFrom("50.23.0");
    EXPECT_EQ(Loaded<TROStateData>("none")->TakeRewardSeconds, 0);
}

// News messages saved before their kinds become plain messages with no lifetimes; a finished one, and every one of a
// save that knew the kinds, keeps its own.
TEST_F(FeatureMigrations, RunningNewsOfAnOlderSaveBecomePlainMessages) {
    const auto news = [&](const std::string& id, bool finished) {
        Add(std::make_shared<NMStateData>(id, NewsType::Reward, "bp_season_1", 100, 200, std::nullopt, false,
                                          OfferEntry(id, "news_reward", "news_message")),
            finished);
    };
    news("running", false);
    news("finished", true);

    SaveAndMigrateFrom("50.21.0");
    const auto running = Loaded<NMStateData>("running");
    EXPECT_EQ(running->Type(), NewsType::Simple);
    EXPECT_EQ(running->ReferencedOfferId(), "");
    EXPECT_EQ(running->LifetimeOld(), 0);
    EXPECT_EQ(running->LifetimeNew(), 0);
    const auto finished = Loaded<NMStateData>("finished");
    EXPECT_EQ(finished->Type(), NewsType::Reward);
    EXPECT_EQ(finished->ReferencedOfferId(), "bp_season_1");
    EXPECT_EQ(finished->LifetimeOld(), 100);
    EXPECT_EQ(finished->LifetimeNew(), 200);
}

TEST_F(FeatureMigrations, NewsOfASaveThatKnewTheirKindsKeepThem) {
    Add(std::make_shared<NMStateData>("running", NewsType::Reward, "bp_season_1", 100, 200, std::nullopt, false,
                                      OfferEntry("running", "news_reward", "news_message")));
    SaveAndMigrateFrom("50.22.0");
    EXPECT_EQ(Loaded<NMStateData>("running")->Type(), NewsType::Reward);
    EXPECT_EQ(Loaded<NMStateData>("running")->LifetimeNew(), 200);
}

// Offer packs saved without a manifest entry get one that lasts as long as the pack's template says, running or
// finished, and 0 for a pack whose template is gone; a save that had the entries keeps them.
TEST_F(FeatureMigrations, OfferPacksOfAnOlderSaveGetTheirTemplatesEntry) {
    const auto pack = [&](const std::string& id, bool finished) {
        Add(std::make_shared<OPStateData>(id, ManifestEntry()), finished);
    };
    pack("welcome_pack", false);
    pack("gone_pack", true);

    SaveAndMigrateFrom("45.364.2");
    const ManifestEntry& welcome = Loaded<OPStateData>("welcome_pack")->Manifest;
    EXPECT_EQ(welcome.Id(), "welcome_pack");
    EXPECT_EQ(welcome.Type(), "offer_pack");
    EXPECT_EQ(welcome.Url(), "no_url_available");
    EXPECT_EQ(welcome.DistributionType(), "float");
    EXPECT_EQ(welcome.Duration(), 259200);
    EXPECT_EQ(Loaded<OPStateData>("gone_pack")->Manifest.Id(), "gone_pack");
    EXPECT_EQ(Loaded<OPStateData>("gone_pack")->Manifest.Duration(), 0);
}

TEST_F(FeatureMigrations, OfferPacksOfASaveThatHadTheirEntriesKeepThem) {
    Add(std::make_shared<OPStateData>("welcome_pack", OPStateData::MakeEntry(100)));
    SaveAndMigrateFrom("45.364.3");
    EXPECT_EQ(Loaded<OPStateData>("welcome_pack")->Manifest.Type(), "no_type_available");
    EXPECT_EQ(Loaded<OPStateData>("welcome_pack")->Manifest.Duration(), 100);
}

// Every migration counts the events' levels into their own records, unless the save has such records already.
TEST_F(FeatureMigrations, EventsProgressIsCountedOnlyWhereTheSaveKeptNone) {
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "records kept" : "none kept");
        Progress().OffersState.RemoveOfferById("se_old");
        auto event =
            std::make_shared<SEStateDefault>("se_old", OfferEntry("se_old", "se_old", "special_event_staged_default"));
        event->LevelsComplete = 4;
        Add(event);
        Progress().OffersState.SEsProgressData.clear();
        if (kept) Progress().OffersState.SEsProgressData.push_back({.SEId = "se_other", .Progress = 2});

        SaveAndMigrateFrom("50.23.5");
        const auto& records = Progress().OffersState.SEsProgressData;
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].SEId, kept ? "se_other" : "se_old");
        EXPECT_EQ(records[0].Progress, kept ? 2 : 4);
    }
}

}  // namespace
}  // namespace Kavro
