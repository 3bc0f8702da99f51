/*
 * Checks the local save from end to end: its form, the moments it is written, what survives a full
 * disk or a killed process, how damaged files are treated, and how old ones are migrated. Most
 * tests change the progress with a command, let a frame or an event cause the write, and read the
 * file back through LocalSave. Files that are refused or repaired must be kept under numbered
 * names beside the save before it is written over. The migration tests put a text in place of the
 * save, load it into the session and run the migration command on it.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <thread>

#include "core/Constants.h"
#include "core/json/JsonFields.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "progress/LateGameProgress.h"
#include "progress/SessionTest.h"
#include "progress/items/ItemEvents.h"
#include "progress/player/ProfileCommands.h"
#include "progress/save/LocalSave.h"
#include "progress/save/MigrateCommand.h"
#include "progress/save/PlayerProgressSaveLocalManager.h"

namespace Kavro {

namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;
using testing::StartsWith;

/// While it exists no file can grow beyond a few bytes, which to a writer is a full disk.
class FullDisk {
public:
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that the code under test can handle.
    FullDisk() : _handler(signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &_limit);
        // Only the soft limit is lowered. The hard one stays as it was, because a process without
        // privileges could not raise it again afterwards. The limit holds for the whole process,
        // so the object should live only briefly.
        const rlimit tiny{100, _limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() {
        // The limit is lifted before the handler comes back; the other way round, a write in
        // between could end the process.
        setrlimit(RLIMIT_FSIZE, &_limit);
        signal(SIGXFSZ, _handler);
    }

private:
    rlimit _limit{};
    sighandler_t _handler;
};

class SaveTest : public SessionTest {
protected:
    // Each call adds 1 to the time in the game, so the number found in a save tells how many
    // changes had reached it.
    void Change() { Run(UpdateInGameTimeCommand(1)); }
    // Needs a save that loads, since the result is used without a check for null.
    std::int64_t SavedChanges() { return LocalSave::TakeProgress()->SessionsState.InGameTime; }

    /// Whether the file was written since this was last asked.
    bool WasWritten() { return fs::remove(path); }

    const std::string path = Constants::GetPlayerProgressPath();
    PlayerProgressSaveLocalManager& manager =
        session.Managers.Add(std::make_unique<PlayerProgressSaveLocalManager>(session));
};

TEST_F(SaveTest, ANewSaveHasItsFixedForm) {
    manager.SavePlayerProgress();
    const std::string bytes = Files::Read(path, 64 << 20).value();
    // The file begins with the three bytes of the UTF-8 byte order mark, which are cut off below
    // before parsing.
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF{"));

    const JsonValue save = JsonValue::Parse(bytes.substr(3));
    // Joined in the order of the file, so a key that moves fails the test just as a missing or a
    // new one does.
    std::string keys;
    for (const auto& member : save.AsObject()) keys += member.Key + ' ';
    EXPECT_EQ(keys,
              "UserID Random RegDate CurrentClientVersion DailyBonusState TutorialsState Items LivesState "
              "CurrentGameDataVersion OffersState SessionsState M3WinsState RateUsState League LeagueAirships "
              "LeagueMedals PaymentsState Language Buildings Quests SettingsState Match3Levels PuzzlesState "
              "PrizePieceState MatesState TownsState CollectionsState LegacySyncState HasMaxLivesLimit "
              "HasFreeLifeGift OverridenInAppRewards InAppReferrers ChargesState ProfileState ReturnVisitState "
              "OrangesState BonusesState ABTestsState ClansState AvatarsState saveID ");

    EXPECT_THAT(save["Random"]["$type"].AsString(), testing::StartsWith("HashRandom"));
    EXPECT_EQ(save["CurrentClientVersion"].AsString(), Constants::ApplicationVersion);
    EXPECT_EQ(save["Buildings"]["States"].AsArray()[1].ToJson(),
              R"({"Id":"2","State":"Enchanted","IntroCutsceneSeen":false,"LevelNumber":1})");
    EXPECT_EQ(save["TownsState"].ToJson(), R"({"Seen":""})");
    EXPECT_EQ(save["MatesState"].ToJson(), R"({"Seen":[]})");
}

TEST_F(SaveTest, ALateGameComesBackEqualAndGoesOnWithTheSameDraws) {
    const auto progress = LateGameProgress();
    // One draw moves the generator on from its start, so a load that merely began it anew would
    // give a different number below.
    progress->Random->NextDouble();
    ASSERT_TRUE(LocalSave::Write(*progress));

    const auto loaded = LocalSave::TakeProgress();
    ASSERT_TRUE(loaded);
    // Compared before the next draws, since those change the state of both generators.
    EXPECT_EQ(loaded->Serialize(), progress->Serialize());
    EXPECT_EQ(loaded->Random->NextDouble(), progress->Random->NextDouble());
    EXPECT_EQ(loaded->CollectionsState.States.size(), progress->CollectionsState.States.size());
    // Counted by the subclass, which shows that the offers came back with their own type.
    EXPECT_EQ(loaded->OffersState.GetOffersByType<PlainOfferState>().size(),
              progress->OffersState.GetOffersByType<PlainOfferState>().size());
}

// A save of an earlier build may hold more pieces in the puzzle than it has, or fewer than none: it loads with the
// puzzle's own, and is not set aside.
TEST_F(SaveTest, APuzzleHoldingMorePiecesThanItHasLoadsWithItsOwn) {
    // Each pair is the count written and the count expected: the puzzle has 35 pieces, so 900 and
    // 36 become 35, 35 stays, and -4 becomes 0.
    for (const auto& [held, loaded] : {std::pair{900, 35}, {36, 35}, {35, 35}, {-4, 0}}) {
        SCOPED_TRACE(held);
        const auto progress = LateGameProgress();
        progress->PuzzlesState.ActivePuzzleId = "puzzle_1";
        progress->PuzzlesState.ActivePuzzleAssembledPiecesCount = held;
        ASSERT_TRUE(LocalSave::Write(*progress));

        const auto read = LocalSave::TakeProgress();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->PuzzlesState.ActivePuzzleAssembledPiecesCount, loaded);
        EXPECT_FALSE(fs::exists(path + ".refused-1"));
    }
}

TEST_F(SaveTest, CommandsOfOneFrameMakeOneWrite) {
    for (int i = 0; i < 3; ++i) Change();
    EXPECT_FALSE(WasWritten());

    Stage::Step();
    EXPECT_EQ(SavedChanges(), 3);
    // Called only to delete the file, so that the check below would notice a second write.
    WasWritten();
    Stage::Run(0.1f);
    EXPECT_FALSE(WasWritten());
}

TEST_F(SaveTest, PauseResumeQuitAndTheSessionsEndDoNotWaitForAFrame) {
    Stage::Step();
    Change();
    Stage::SetPaused(true);
    // No frame has passed since the change: the pause itself wrote it.
    EXPECT_EQ(SavedChanges(), 1);

    Change();
    Stage::Step();
    // A frame during the pause writes nothing; the change waits for the resume.
    EXPECT_EQ(SavedChanges(), 1);
    Stage::SetPaused(false);
    EXPECT_EQ(SavedChanges(), 2);

    Stage::SetPaused(true);
    Change();
    Stage::Quit();
    EXPECT_EQ(SavedChanges(), 3);

    Change();
    session.Dispose();
    EXPECT_EQ(SavedChanges(), 4);
}

TEST_F(SaveTest, AWonOrLostLevelIsWrittenAtOnce) {
    // Goes through every result there is, and only a win or a loss may write. No frame is run, and
    // each check deletes the file, so one result's write cannot be taken for that of the next.
    for (const Match3GameResult result : EnumValues<Match3GameResult>()) {
        GlobalEventManager::Publish(OnMatch3GameResultEvent{nullptr, nullptr, result});
        EXPECT_EQ(WasWritten(), result == Match3GameResult::PlayerWin || result == Match3GameResult::PlayerLose);
    }
}

TEST_F(SaveTest, ARestoredProgressIsNotWrittenOver) {
    Progress().LockSavingProgress = true;
    // This write goes through in spite of the lock. The frame, the quit and the end of the session
    // must then leave its file alone, although there is a change waiting.
    ASSERT_TRUE(manager.SaveOverridenPlayerProgress(PlayerProgress("restored")));

    Change();
    Stage::Step();
    Stage::Quit();
    session.Dispose();
    EXPECT_EQ(LocalSave::TakeProgress()->UserID, "restored");
}

TEST_F(SaveTest, AFullDiskLosesNothingAndIsTriedAgainOnceASecond) {
    // Puts a good save with one change on the disk, which the failed writes must leave as it is.
    Change();
    Stage::Step();
    {
        ExpectedErrors errors{"PlayerProgress"};
        const FullDisk disk;
        Change();
        // Long enough for more than one try at one a second.
        Stage::Run(2.5f);
        // A run of failed writes is told once, however often it is tried.
        EXPECT_EQ(errors.Lines().size(), 1u);
        EXPECT_FALSE(manager.SaveOverridenPlayerProgress(PlayerProgress("restored")));
    }
    EXPECT_EQ(SavedChanges(), 1);

    Stage::Run(1);
    // The second change was made while the disk was full. It is written by the next try, with no
    // new change needed to set that off.
    EXPECT_EQ(SavedChanges(), 2);
}

TEST_F(SaveTest, AKillAtAnyMomentLeavesAWholeSave) {
    const auto progress = LateGameProgress();
    ASSERT_TRUE(LocalSave::Write(*progress));
    const std::string text = Files::Read(path, 64 << 20).value();

    // The kill comes 1.7 ms later in each round, from 0 to 24 * 1.7 = 40.8 ms, so that it falls on
    // different moments of a write.
    for (int round = 0; round < 25; ++round) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        // The child writes until it is killed and never leaves this loop to run the rest of the
        // test. On a failure it uses _exit, which skips the exit handlers and the output buffers
        // copied from the parent.
        while (writer == 0) {
            if (!LocalSave::Write(*progress)) _exit(1);
        }

        // A reader sees what a kill at that moment would leave.
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(1700 * round);
        // Every write has the same text, so any difference is a partly written or missing file.
        // The result is kept and not asserted at once, because a return from here would leave the
        // child running.
        bool isWhole = true;
        while (isWhole && std::chrono::steady_clock::now() < end) isWhole = Files::Read(path, 64 << 20) == text;
        kill(writer, SIGKILL);
        // Waits until the child is really gone, so that nothing writes during the last check or
        // into the next round.
        waitpid(writer, nullptr, 0);
        ASSERT_TRUE(isWhole && Files::Read(path, 64 << 20) == text);
    }
}

TEST_F(SaveTest, RefusedSavesAreSetAsideAndStayOutOfTheLog) {
    // Taken before the version is raised, so that only the fourth text below comes from a newer
    // client.
    const std::string good = Progress().Serialize();
    Progress().CurrentClientVersion = Version(99, 0, 0);
    // In order: a save cut in half, an empty file, one with nothing but a user id, one from a
    // newer version, and one of zero bytes only.
    const std::vector<std::string> refused = {good.substr(0, good.size() / 2), "", R"({"UserID": "u7"})",
                                              Progress().Serialize(), std::string(4096, '\0')};

    ExpectedErrors errors{"Deserialize PlayerProgress error", "Can't deserialize stored player progress",
                          "Invalid situation - pp version > client version"};
    for (const std::string& text : refused) {
        Files::WriteAtomic(path, text);
        // Preload reports true even for these files; the refusal shows only when the progress is
        // taken.
        EXPECT_TRUE(LocalSave::Preload());
        EXPECT_FALSE(LocalSave::TakeProgress());
        EXPECT_TRUE(LocalSave::Write(PlayerProgress("new")));
    }

    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(Files::Read(fmt::format("{}.refused-{}", path, i + 1), 64 << 20), refused[i]);
    // The user id of the third text stands for a player's data, which must not get into the log
    // with the error.
    for (const std::string& line : errors.Lines()) EXPECT_THAT(line, testing::Not(testing::HasSubstr("u7")));
}

TEST_F(SaveTest, ARefusedSaveThatCannotBeMovedIsNotWrittenOver) {
    Files::WriteAtomic(path, "damaged");
    // A link to itself makes the look for a free name fail, also for a user whom permissions do not stop.
    const std::string aside = path + ".refused-1";
    fs::create_symlink(aside, aside);

    ExpectedErrors errors{"Invalid situation - pp version > client version",
                          "Can't set the refused player progress aside"};
    EXPECT_FALSE(LocalSave::TakeProgress());
    // Write refuses as long as the refused file is still in its place, because writing would
    // destroy the only copy.
    EXPECT_FALSE(LocalSave::Write(Progress()));
    EXPECT_EQ(Files::Read(path, 64 << 20), "damaged");

    fs::remove(aside);
    // With the name free again, the same call first moves the damaged file aside and then writes.
    EXPECT_TRUE(LocalSave::Write(Progress()));
    EXPECT_EQ(Files::Read(aside, 64 << 20), "damaged");
}

TEST_F(SaveTest, ASaveThatReadsButHoldsWhatTheGameNeverWritesIsCopiedAndPlayedOn) {
    const std::string good = Progress().Serialize();
    // Changes the first match in a copy of the good save, so each text has exactly one fault. A
    // pattern that is not found fails the test.
    const auto damaged = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // A negative count, a changed item id, and a null for an object and for a list. The key "Lost"
    // takes over the old contents, so the text remains valid JSON.
    const std::vector<std::string> saves = {
        damaged(R"("Count": 100)", R"("Count": -100)"),
        damaged(R"("Id": "bomb")", R"("Id": "ruby")"),
        damaged(R"("Items": {)", R"("Items": null, "Lost": {)"),
        damaged(R"("States": [)", R"("States": null, "Lost": [)"),
    };

    for (const std::string& text : saves) {
        Files::WriteAtomic(path, text);
        const std::unique_ptr<PlayerProgress> loaded = LocalSave::TakeProgress();
        // Unlike a refused save, this one is loaded and played on; the copy is only a precaution.
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->UserID, Progress().UserID);
        EXPECT_TRUE(LocalSave::Write(*loaded));
    }
    for (std::size_t i = 0; i < saves.size(); ++i)
        EXPECT_EQ(Files::Read(fmt::format("{}.refused-{}", path, i + 1), 64 << 20), saves[i]);

    // As for a refused one, a copy that cannot be made keeps the file from being written over.
    const std::string blocked = fmt::format("{}.refused-{}", path, saves.size() + 1);
    Files::WriteAtomic(path, saves[0]);
    fs::create_symlink(blocked, blocked);
    {
        ExpectedErrors errors{"Can't set the refused player progress aside"};
        // The progress still loads when the copy cannot be made; it is the next write that is
        // refused.
        ASSERT_TRUE(LocalSave::TakeProgress());
        EXPECT_FALSE(LocalSave::Write(Progress()));
        EXPECT_EQ(Files::Read(path, 64 << 20), saves[0]);
    }
    fs::remove(blocked);
    EXPECT_TRUE(LocalSave::Write(Progress()));
    // The write made the copy that had failed at loading, before it replaced the file.
    EXPECT_EQ(Files::Read(blocked, 64 << 20), saves[0]);

    // Neither a whole save, nor a late one, nor an older one that lacks the newer keys is copied.
    for (const std::string& text : {good, LateGameProgress()->Serialize(), damaged(R"("Items": {)", R"("Lost": {)")}) {
        Files::WriteAtomic(path, text);
        ASSERT_TRUE(LocalSave::TakeProgress());
        EXPECT_TRUE(LocalSave::Write(Progress()));
    }
    EXPECT_FALSE(fs::exists(fmt::format("{}.refused-{}", path, saves.size() + 2)));
}

// A number past its field's limits costs that number alone, which is held at the limit: the rest of the save is played
// on.
TEST_F(SaveTest, ACountBeyondItsLimitCostsThatCountAndNotTheSave) {
    const std::string good = Progress().Serialize();
    std::string text = good;
    const std::size_t at = text.find(R"("Count": 100)");
    ASSERT_NE(at, std::string::npos);
    // 12 is the length of the text found, quotes and space included. The new number is above
    // 2147483647, the largest 32-bit int.
    text.replace(at, 12, R"("Count": 99999999999)");
    Files::WriteAtomic(path, text);

    const std::unique_ptr<PlayerProgress> loaded = LocalSave::TakeProgress();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->UserID, Progress().UserID);
    EXPECT_EQ(loaded->Match3Levels.NextLevelId, Progress().Match3Levels.NextLevelId);
    int bounded = 0;
    for (const ItemState& item : loaded->Items.States) bounded += item.Count == std::numeric_limits<int>::max();
    // Exactly one item is at the limit, and the size below shows that none was dropped.
    EXPECT_EQ(bounded, 1);
    EXPECT_EQ(loaded->Items.States.size(), Progress().Items.States.size());
    EXPECT_TRUE(LocalSave::Write(*loaded));
}

// A save may come from anywhere, and the name goes into requests and windows: it is cut to what the profile window
// takes.
TEST_F(SaveTest, ANameLongerThanTheProfileWindowTakesIsCut) {
    Progress().ProfileState.SetNickname("Tom");
    std::string text = Progress().Serialize();
    const std::size_t at = text.find(R"("_nickname": "Tom")");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 18, R"("_nickname": "Tom\u0000\n)" + std::string(1 << 20, 'm') + "\"");
    const auto loaded = PlayerProgress::Deserialize(text);
    ASSERT_TRUE(loaded);
    // Both control characters are dropped, and the rest is cut to 20 characters: the three of
    // "Tom" and 17 more.
    EXPECT_EQ(loaded->ProfileState.GetNickname(), "Tom" + std::string(17, 'm'));
}

class MigrationTest : public SessionTest {
protected:
    // The managers go first, so that none keeps working on the old progress or saves it over the
    // new text. The command processor is set up anew once the loaded progress is in place.
    void Load(const std::string& text) {
        session.Managers.Dispose();
        Files::WriteAtomic(Constants::GetPlayerProgressPath(), text);
        session.SetPlayerProgress(LocalSave::TakeProgress());
        session.SetCommandProcessor();
    }

    bool Migrate() { return Run(MigrateCommand(Progress().CurrentClientVersion, Constants::ClientVersion)); }
};

TEST_F(MigrationTest, AnOldSaveGetsWhatItLacks) {
    EditTable("QuestTemplates", [](JsonValue::Array& rows) { rows[0].Set("Rewards", "UnlockCollection=set_2=1"); });
    TestClock().SetZoneOffset(std::chrono::hours(3));
    Load(R"({
      "UserID": "old",
      "CurrentClientVersion": "50.22.0",
      "Quests": {"States": [{"Id": "quest2_1", "CompleteState": "Complete"}, {"Id": "gone", "CompleteState": 2}]},
      "M3WinsState": {"_wins": [{"Date": "2020-04-30T21:00:00Z", "WinsCount": 4}]},
      "PuzzlesState": {"_unassembledPiecesCount": 12},
      "LegacySyncState": {"PrevSyncMaterials": null},
      "MatesState": null
    })");

    // Created after the load, so it hears only what the migration changes.
    Heard<ItemCountChangedEvent> changes;
    ASSERT_TRUE(Migrate());
    EXPECT_EQ(Progress().CurrentClientVersion, Constants::ClientVersion);
    EXPECT_EQ(Count("puzzlePiece"), 12);
    // The pieces are moved into the items and not copied, which is what makes a second run
    // harmless.
    EXPECT_EQ(Progress().PuzzlesState.GetUnassembledPiecesCount(), 0);
    EXPECT_EQ(changes.at(0).Reason.Source, "puzzle_system_conversion");
    EXPECT_TRUE(Progress().CollectionsState.GetCollectionState("set_2").Unlocked);
    EXPECT_TRUE(Progress().TutorialsState.SendLivesTutorialCompleted);
    EXPECT_TRUE(Progress().Random);
    // 21:00 UTC on April 30 is midnight on May 1 in the zone set above, three hours ahead, and the
    // save keeps the local day.
    EXPECT_THAT(Progress().Serialize(), testing::HasSubstr(R"("Date": "2020-05-01")"));
    // The versions are equal now, so the command is refused.
    EXPECT_FALSE(Migrate());

    // As after a migration that failed at its end.
    Progress().CurrentClientVersion = Version(50, 22, 0);
    ASSERT_TRUE(Migrate());
    // The steps ran again but found no pieces left to move, so the count is still 12 and not 24.
    EXPECT_EQ(Count("puzzlePiece"), 12);
}

TEST_F(MigrationTest, StepsAboveTheOldVersionRunInOrderAndFailAlone) {
    std::vector<std::string> ran;
    const auto add = [&](std::optional<Version> below, int order, std::string name) {
        MigrateCommand::AddStep({below, order, name, [&ran, name](const CommandContext&) {
                                     ran.push_back(name);
                                     // The name is noted before the throw, so a step that fails
                                     // still shows in the order.
                                     if (name == "broken") throw std::runtime_error("no");
                                 }});
    };
    add(Version(50, 24, 0), 1, "broken");
    add(Version(50, 24, 0), 0, "last");
    add(Version(50, 21, 0), 9, "after");
    add(Version(50, 21, 0), 0, "broken");
    add(Version(50, 20, 1), 0, "done before");
    add(std::nullopt, 0, "always");
    // One that reports its failure by the failure's text alone.
    MigrateCommand::AddStep(
        {Version(50, 21, 0), 5, "bare", [](const CommandContext&) { throw std::runtime_error("bare text"); }, true});
    Load(R"({"CurrentClientVersion": "50.20.1", "CollectionsState": {"States": [{"Id": "set_2", "Unlocked": true}]}})");

    ExpectedErrors errors{
        "[v.<50.21.0] broken failed! Exception : ", "[Migrate v.<50.24.0] broken failed! Exception : ", "bare text"};
    EXPECT_TRUE(Migrate());
    // The step without a version comes first, then those below 50.21.0, then those below 50.24.0,
    // each group sorted by its order number. "done before" is left out, because the save is
    // already at 50.20.1. The bare step runs between "broken" and "after" but notes no name.
    EXPECT_THAT(ran, ElementsAre("always", "broken", "after", "last", "broken"));
    // The later steps write their lines as they stand, without a tag.
    EXPECT_THAT(errors.Lines(), Contains(StartsWith("[Migrate v.<50.24.0] broken failed!")));
    EXPECT_THAT(errors.Lines(), Contains(StartsWith("[Migrate] [v.<50.21.0] broken failed!")));
    EXPECT_THAT(errors.Lines(), Contains("[Migrate] std.runtime_error: bare text"));
    EXPECT_FALSE(Progress().CollectionsState.States.front().Unlocked);
    EXPECT_EQ(Progress().CollectionsState.States.size(), 8u);
}

}  // namespace

}  // namespace Kavro
