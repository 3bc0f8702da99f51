/*
 * Drives whole starts of the game, from the terms to the town, and checks which states are
 * entered, in which frame, and what each start leaves for the next. Most tests boot once to get a
 * save and stored files, quit, alter what lies on disk or in the preferences, and start again to
 * see what the game makes of it; the quit comes first so that the altered file is what the next
 * start reads. Subscribers to the state event note the path taken, and shipped files are replaced
 * by mounting others in memory before the launch that reads them.
 */
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>

#include "app/Features.h"
#include "app/GameHolder.h"
#include "app/GameTest.h"
#include "app/ResetGameState.h"
#include "app/StartupChain.h"
#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/files/FileStorageUtils.h"
#include "core/sound/SoundManager.h"
#include "core/utils/Strings.h"
#include "events/SEState.h"
#include "gamedata/ShippedGameData.h"
#include "platform/device/Clipboard.h"
#include "platform/draw/Label.h"
#include "platform/draw/SpriteData.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/Screen.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "server/texts/LocaleManager.h"
#include "support/DiskAudio.h"
#include "support/ExpectedErrors.h"
#include "support/ManifestEntries.h"
#include "support/TestEnvironment.h"
#include "support/WallClock.h"
#include "tutorials/TutorialManager.h"
#include "ui/loading/CustomLoadingScreenHelper.h"
#include "ui/loading/GameLoadingUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using testing::ElementsAre;

// Notes the names of the states in the order they are entered, from the moment it is made: what
// was entered before is not in the list, so where a test makes it decides which start it sees.
struct StateLog : ISubscriber<OnGameStateEnterEvent> {
    StateLog() { Subscribe(); }
    void OnEvent(const OnGameStateEnterEvent& e) override { names.push_back(e.GameState->Name()); }

    std::vector<std::string> names;
};

class Startup : public GameTest {
protected:
    // Mounts one file from memory in place of the shipped one of the same path. It has to come
    // before the launch or boot that is to read it.
    static void Ship(std::string path, std::string content) {
        Resources::Mount(Resources::MemorySource({{std::move(path), std::move(content)}}));
    }

    // Works only for a player who has not accepted the terms, since the tap on okButton needs the
    // notice to be there.
    void LaunchToIntro() {
        game.Launch();
        game.Tap("okButton");
        game.WaitForWindow("InternalIntroVideoUI");
        game.Wait(0.5f);
    }
};

// "Read the terms" hands the page to the desktop's opener; on a machine without one the notice says so, with the
// address.
TEST_F(Startup, TheTermsSayWhereTheyAreWhenNothingOpensThem) {
    const std::filesystem::path folder = TestFolder() / "bin";
    std::filesystem::create_directories(folder);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The round with the opener goes first, and the second removes the file that it wrote.
    for (const bool hasOpener : {true, false}) {
        SCOPED_TRACE(hasOpener ? "an opener" : "none");
        const std::string opener = (folder / "xdg-open").string();
        if (hasOpener) {
            // A script with nothing after its first line ends with success, which is all that the
            // opener has to do here; it needs the execute bit to be found through PATH.
            Files::WriteAtomic(opener, "#!/bin/sh\n");
            chmod(opener.c_str(), 0755);
        } else {
            std::remove(opener.c_str());
        }
        // PATH names this one folder, so an opener of the machine itself cannot be found. The old
        // value is put back before the first check, so a failure does not leave the process
        // without its PATH.
        setenv("PATH", folder.string().c_str(), 1);
        // Each round starts as a new player, who has not yet accepted the terms.
        PlayerPrefs::DeleteAll();
        game.Launch();
        game.Tap("readButton");
        game.Wait(0.5f);
        setenv("PATH", path.c_str(), 1);

        const std::string& shown =
            UiManager::GetUI<StartupNoticeUI>()->GetNode().ById("message").Require<Label>().Text();
        // One comparison checks both rounds: with an opener the address must be missing from the
        // notice, and without one it must be there.
        EXPECT_EQ(shown.find("harrowmire.example/legal") != std::string::npos, !hasOpener) << shown;
        EXPECT_TRUE(shown.starts_with("By playing you accept")) << shown;
        game.Tap("okButton");
        game.WaitForState("InternalIntroVideoState");
        game.Quit();
    }
}

// The terms stand over the loading screen without hiding its bar, upright and on a wide screen, also once they have
// said where the page is.
TEST_F(Startup, TheTermsLeaveTheLoadingBarInSight) {
    const std::filesystem::path folder = TestFolder() / "nothing";
    std::filesystem::create_directories(folder);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const Vec2 size : {Vec2(640, 960), Vec2(1280, 720), Vec2(1920, 1080)}) {
        game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        game.Launch();
        game.WaitForWindow("StartupNoticeUI");
        // Measured untapped first, because the tap changes the notice's text, and the longer text
        // is then measured in the same launch.
        for (const bool tapped : {false, true}) {
            if (tapped) {
                setenv("PATH", folder.string().c_str(), 1);
                game.Tap("readButton");
                setenv("PATH", path.c_str(), 1);
            }
            game.Wait(1);
            // The two frames belong to different windows, so they are compared in world
            // coordinates.
            const Rect notice = UiManager::GetUI<StartupNoticeUI>()->GetNode().ById("frame").WorldRect();
            const Rect bar = UiManager::GetUI<GameLoadingUI>()->GetNode().ById("progressBar").WorldRect();
            EXPECT_FALSE(notice.Overlaps(bar))
                << size.x << "x" << size.y << (tapped ? ", told" : "") << " " << notice.min.y << " " << notice.max.y
                << " bar " << bar.min.y << " " << bar.max.y;
        }
        // Quits without accepting, so the next size is met by the terms again.
        game.Quit();
    }
}

TEST_F(Startup, TheFirstStartAsksForTheTermsAndPlaysTheIntroAndTheSecondDoesNeither) {
    {
        // The block ends this log with the first start; the second start gets a log of its own.
        const StateLog states;
        game.Launch();
        // None of these three may count as consent: reading the terms, the Back key, and a tap
        // beside the button. Both windows must still be open after them.
        game.Tap("readButton");
        game.PressKey(Key::Back);
        game.Tap(Vec2(10, 500));
        game.Wait(1);
        EXPECT_THAT(game.Windows(), ElementsAre("GameLoadingUI", "StartupNoticeUI"));

        game.Tap("okButton");
        game.WaitForState("TownState");
        EXPECT_THAT(states.names, ElementsAre("GDPRAcceptState", "AnalyticsInitState", "ThreadedLoadResourcesState",
                                              "LocalPlayerProgressLoadingState", "ProcessBundlesCacheState",
                                              "SetLanguageState", "InitABTestsGameState", "InitFacebookState",
                                              "InitialLegacySyncState", "LoadInitialGameState",
                                              "InitialTownLoaderState", "InternalIntroVideoState", "TownState"));
        // The table lists the states up to the town but not the town itself, so the last of the 13
        // logged names is dropped and 12 are compared.
        const std::vector<std::string> chain(states.names.begin(), states.names.end() - 1);
        EXPECT_THAT(StartupChain::StateNames(Build::Mobile), testing::ElementsAreArray(chain));
    }
    EXPECT_EQ(Progress().Items.GetItemCount("ruby"), 100);
    EXPECT_TRUE(Progress().TutorialsState.IsMatch3MechanicTutorialComplete("lightning"));
    const std::int64_t registered = Progress().RegDate;
    game.Quit();

    const StateLog states;
    // Nothing is tapped this time: if the terms were asked for again, the wait for the town would
    // run out.
    game.Launch();
    game.WaitForState("TownState");
    EXPECT_THAT(states.names, testing::Not(testing::Contains("InternalIntroVideoState")));
    EXPECT_FALSE(game.IsOpen("GameLoadingUI"));
    // The same registration date shows that the save was read back; a progress made anew could
    // have the same 100 rubies.
    EXPECT_EQ(Progress().RegDate, registered);
    EXPECT_EQ(Progress().Items.GetItemCount("ruby"), 100);
    EXPECT_EQ(Analytics().GetVarInt(AnalyticsVar::AppLaunches), 2);
}

TEST(StartupChain, TheWebColumnListsItsOwnStatesAndTheTableKnowsWhichMomentsHaveNoStep) {
    EXPECT_THAT(
        StartupChain::StateNames(Build::Web),
        ElementsAre("GDPRAcceptState", "AnalyticsInitState", "ResourcesGameDataLoadingState", "InitializeSoundsState",
                    "RemotePlayerProgressLoadingState", "ProcessBundlesCacheState", "ResourcesLocalesLoadingState",
                    "InitABTestsGameState", "ResourcesLevelsLoadingState", "WebGLInitFacebookState",
                    "LoadInitialGameState", "InitialTownLoaderState", "HtmlIntroVideoState"));

    // A set, as several steps may share one moment.
    std::set<Moment> used;
    for (const MomentStep& step : Features::MomentSteps()) used.insert(step.When);
    const std::vector<Moment> unused = StartupChain::MomentsWithoutSteps();
    for (const Moment moment : {Moment::SessionCreated, Moment::ProgressReady, Moment::BundlesCache,
                                Moment::SocialNetwork, Moment::BeforeTown, Moment::TownEntered, Moment::TownResumed}) {
        // Exactly one of the two must hold: the moment is listed once as unused, or it has steps.
        // A moment without steps that was listed twice would give a count of 2, so both sides
        // would be false and the check would fail.
        EXPECT_NE(std::ranges::count(unused, moment) == 1, used.contains(moment)) << static_cast<int>(moment);
    }
}

// The states the chain passes at once are entered in the frame the one before them moved on in: on a later start
// the save is at hand when the threaded loading is done, and the progress loading passes within that frame.
TEST_F(Startup, TheStatesThatPassAtOnceTakeNoFrameOfTheirOwn) {
    // Leaves accepted terms, a seen intro and a save, so the launch below runs to the town without
    // a tap.
    game.Boot();
    game.Quit();

    // Keeps the frame in which each state was entered, by name. Reading it with `at` makes a state
    // that was never entered fail the test by throwing.
    struct EntryFrames : ISubscriber<OnGameStateEnterEvent> {
        EntryFrames() { Subscribe(); }
        void OnEvent(const OnGameStateEnterEvent& e) override { frames[e.GameState->Name()] = Time.frameCount; }
        std::map<std::string, std::int64_t> frames;
    } entries;
    game.Launch();
    game.WaitForState("TownState");

    const auto& frames = entries.frames;
    // The desktop's social network has nothing to wait for: the analytics start in the state's first update.
    EXPECT_EQ(frames.at("ThreadedLoadResourcesState"), frames.at("AnalyticsInitState") + 1);
    EXPECT_LT(frames.at("ThreadedLoadResourcesState"), frames.at("LocalPlayerProgressLoadingState"));
    // These follow the progress loading in its own frame. The list ends with the legacy sync,
    // which is entered at once but then waits, so the state after it is not held to this frame.
    for (const char* state : {"ProcessBundlesCacheState", "SetLanguageState", "InitABTestsGameState",
                              "InitFacebookState", "InitialLegacySyncState"})
        EXPECT_EQ(frames.at(state), frames.at("LocalPlayerProgressLoadingState")) << state;
    EXPECT_EQ(frames.at("LoadInitialGameState"), frames.at("InitialTownLoaderState"));
}

// A moment's steps run as the chain enters the state after the moment, and not before: the tutorials begin at
// BeforeTown, between the legacy sync's wait and the state that loads the game.
TEST_F(Startup, AMomentRunsWhereTheTableSays) {
    struct TutorialsAtEntry : ISubscriber<OnGameStateEnterEvent> {
        TutorialsAtEntry() { Subscribe(); }
        void OnEvent(const OnGameStateEnterEvent& e) override {
            // The first state of a start has no state before it and is not noted. The event for
            // LoadInitialGameState, noted under InitialLegacySyncState, must still find no
            // tutorials, and the next one must find them, so the steps run between these two
            // events.
            if (e.FromState) seen.emplace_back(e.FromState->Name(), TutorialManager::TryGetInstance() != nullptr);
        }
        std::vector<std::pair<std::string, bool>> seen;
    } tutorials;

    game.Launch();
    game.Tap("okButton");
    game.WaitForState("TownState");

    // By the state that was left: whether the tutorials had begun when the next one was entered.
    for (const auto& [left, begun] : tutorials.seen)
        EXPECT_EQ(begun, left == "LoadInitialGameState" || left == "InitialTownLoaderState" ||
                             left == "InternalIntroVideoState")
            << left;
}

// Behind the loading screen the bar fills from 70% by what is still loading: the town's scene and screen, and for a
// player past the introduction level the side panel too.
TEST_F(Startup, TheBarFillsAsTheTownLoads) {
    for (const auto& [introLevelDone, whileTheSceneLoads] : {std::pair(false, "88%"), std::pair(true, "93%")}) {
        game.Boot();
        // The flag is set in a run of its own and saved, because the launch that is watched has to
        // find it in the save.
        Progress().TutorialsState.IntroTutorialLevelCompleted = introLevelDone;
        Progress().SavePlayerProgress();
        game.Quit();

        std::vector<std::string> bar;
        game.Launch();
        game.WaitUntil(
            [&] {
                // This runs over and over while the game starts, and the screen may not be there
                // yet or may be gone already, hence the null check.
                const GameLoadingUI* screen = UiManager::GetUI<GameLoadingUI>();
                if (screen && game.StateName() == "InitialTownLoaderState") {
                    const std::string& text = screen->GetNode().FindById("progressText")->Get<Label>()->Text();
                    // Notes a text only when it differs from the last, so 88%, 88%, 100% becomes
                    // two entries.
                    if (bar.empty() || bar.back() != text) bar.push_back(text);
                }
                return game.StateName() == "TownState";
            },
            "the town");
        // Other values may lie between, depending on how the loading goes; only these two have to
        // appear, and 100% has to be the last.
        EXPECT_THAT(bar, testing::IsSupersetOf({whileTheSceneLoads, "100%"})) << introLevelDone;
        EXPECT_EQ(bar.back(), "100%");
        game.Quit();
    }
}

TEST_F(Startup, OnlyASecondTapWithinThreeSecondsSkipsTheIntro) {
    LaunchToIntro();
    game.Tap("veil");
    // The second tap comes a full 3 seconds after the first, which is too late, so it only begins
    // a new wait.
    game.Wait(3);
    game.Tap("veil");
    game.Wait(2);
    EXPECT_EQ(game.StateName(), "InternalIntroVideoState");

    // Comes 2 seconds after the last tap on the veil, within the three seconds, and so skips the
    // intro.
    game.PressKey(Key::Back);
    game.Wait(0.6f);
    EXPECT_EQ(game.StateName(), "TownState");
}

TEST_F(Startup, ADamagedIntroIsPassedOver) {
    ExpectedErrors errors{"VideoPlayer error: "};
    Ship("Video/HM_intro.ogv", "noise");

    // Boot is told not to pass over the first run, or the damaged video would not be reached.
    game.Boot({.SkipFirstRun = false});
    // An intro that could not be played still counts as seen, so the next start does not try it
    // again.
    EXPECT_TRUE(PlayerPrefs::HasKey(Constants::IsVideoIntroSeenFlag));
}

TEST_F(Startup, DamagedStoredCopiesGiveWayToTheShippedOnes) {
    game.Boot();
    game.Quit();
    const std::string paths[] = {Constants::LocalGameDataPath(), Constants::LocalMatch3LevelsPath(),
                                 Constants::LocalLocalesPath()};
    // Each file keeps its first 500 bytes, so it begins well and breaks off in the middle. The
    // length also serves as the mark by which the damaged copy is known at the end; a file that is
    // gone reads as length 0 and passes.
    for (const std::string& path : paths) Files::WriteAtomic(path, Files::Read(path, 64 << 20).value().substr(0, 500));

    ExpectedErrors errors{"GameData validation failed: ", "Invalid levels data", "Can't parse locales"};
    game.Boot();
    EXPECT_EQ(LocaleManager::Instance().GetText("item.ruby"), "Rubies");
    // Gone, or copied from the shipped one again by the town's config downloads.
    for (const std::string& path : paths) EXPECT_NE(Files::Read(path, 64 << 20).value_or("").size(), 500u) << path;
}

TEST_F(Startup, StoredCopiesAreKeptUntilTheClientIsUpdated) {
    game.Boot();
    game.Quit();
    // The stored copy says 60 where the shipped data says 1800, so the refill time shows which of
    // the two was read.
    Files::WriteAtomic(Constants::LocalGameDataPath(), ShippedGameDataTextWith(R"("Value":"1800")", R"("Value":"60")"));

    game.Boot();
    EXPECT_EQ(Constants::SecondsForRefillOneLife, 60);
    // A version other than the client's under this key is what the start after an update finds:
    // the stored copy is dropped and 1800 comes back.
    PlayerPrefs::SetString(Constants::ConfigsCacheClearedForVersionPlayerPrefsKey, "50.23.0");
    game.Quit();

    game.Boot();
    EXPECT_EQ(Constants::SecondsForRefillOneLife, 1800);
}

// The lists of the last start's pictures are outside input: a list too long is not read, names that are no picture or
// lead elsewhere are passed over, and what the town did not take by the time the loading screen goes is let go of.
TEST_F(Startup, ThePicturesOfTheLastStartAreDecodedAheadOrPassedOver) {
    game.Boot();
    game.Quit();
    const std::filesystem::path folder = Files::DataFolder();
    const std::string tooLong(1 << 20, 'x');
    Files::WriteAtomic(folder / "LoadingScreenPictures.txt", tooLong);
    // The one real picture that is checked stands last, after a name without a picture, a path out
    // of the folder, an empty line and a line with a carriage return, so it is reached only if
    // those do not end the reading.
    Files::WriteAtomic(folder / "TownFirstPictures.txt", "no/such\n../../etc/passwd\n\ntown/fog\r\nitems/ruby\n");

    GameHolder::PrepareLaunch();
    EXPECT_FALSE(Sprite::Find("items/ruby").Data()->decoding.valid());
    game.Launch();
    game.WaitForState("InitialLegacySyncState");
    // Checked while the start waits in this state: the decoding has begun and nothing has taken
    // the picture yet.
    EXPECT_TRUE(Sprite::Find("items/ruby").Data()->decoding.valid());
    game.WaitForState("TownState");
    EXPECT_FALSE(Sprite::Find("items/ruby").Data()->decoding.valid()) << "nothing drew it";
    EXPECT_EQ(Files::Read(folder / "LoadingScreenPictures.txt", 64 << 20), tooLong);
}

// The window opens while the start goes on, so the loading screen may be shown first after the wait for the older
// client has begun: its pictures are still noted for the next start, and those of the town are decoded in the wait.
TEST_F(Startup, ALoadingScreenShownLateIsNotedAndTheTownIsDecodedInTheWait) {
    game.Boot();
    game.Quit();
    const std::filesystem::path folder = Files::DataFolder();
    // Removed so that the list found at the end can only have been written by this run.
    std::filesystem::remove(folder / "LoadingScreenPictures.txt");
    Files::WriteAtomic(folder / "TownFirstPictures.txt", "items/ruby\n");
    const auto rubyIsDecoding = [] { return Sprite::Find("items/ruby").Data()->decoding.valid(); };

    OpenDiskDevice();
    GameHolder::PrepareLaunch();
    game.Launch();
    // With a display, a frame takes what the loading threads have done and no more: they take wall-clock time, which a
    // run of frames without drawing hardly does.
    const auto waitForState = [&](std::string_view state) {
        EXPECT_TRUE(WaitOnWallClock([&] { return game.StateName() == state; },
                                    [&] {
                                        // Each turn gives the loading threads a millisecond of
                                        // real time and then the game one frame of a sixtieth of a
                                        // second.
                                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                        game.Wait(1.0f / 60);
                                    }))
            << state;
    };
    waitForState("InitialLegacySyncState");
    game.Wait(0.1f);
    EXPECT_FALSE(rubyIsDecoding()) << "nothing is shown yet";
    // Drawing a frame and reporting it as shown is what a display would do. Until then the town's
    // pictures are not decoded, and soon after it they are.
    Screen::Capture();
    Screen::NoteFrameShown();
    game.Wait(0.05f);
    EXPECT_TRUE(rubyIsDecoding());
    waitForState("TownState");
    CloseDiskDevice();
    EXPECT_THAT(Files::Read(folder / "LoadingScreenPictures.txt", 64 << 10).value_or(""),
                testing::HasSubstr("loading/"));
}

TEST_F(Startup, DamagedShippedDataShowsAnErrorAndLeavesTheSaveAlone) {
    // No readable save at all, so whatever the game wrote over it, even a fresh progress, would
    // show.
    Files::WriteAtomic(Constants::GetPlayerProgressPath(), "precious");
    // With the terms accepted beforehand, the notice that opens can only be the one about the
    // error, which uses the same window.
    PlayerPrefs::SetInt("gdpr_accepted", 1);
    Ship("levels_easy.xml", "<levels>");

    ExpectedErrors errors{"Invalid levels data", "levels_easy.xml is unusable",
                          "Invalid situation - pp version > client version"};
    game.Launch();
    game.Tap("StartupNoticeUI/okButton");
    EXPECT_TRUE(Stage::IsQuitRequested());

    // The save is read only after the quit, since quitting must not write over it either.
    game.Quit();
    EXPECT_EQ(Files::Read(Constants::GetPlayerProgressPath(), 64 << 20), "precious");
}

TEST_F(Startup, ASoundOfUnknownTypeIsSkipped) {
    ExpectedErrors errors{"The sound click has the unknown type 'sfx'"};
    // Only the case of the letters changes, so this also holds the types to their exact spelling.
    Ship("EmbeddedGameData.json", ShippedGameDataTextWith(R"("Type":"Sfx")", R"("Type":"sfx")"));

    game.Boot();
    // Another sound of the same data is still there: the unknown type costs its own entry and not
    // the whole list.
    EXPECT_TRUE(SoundManager::Instance().GetModel(SoundIds::PopupOpen));
}

TEST_F(Startup, AnOlderSaveIsMigrated) {
    game.Boot();
    game.Quit();
    const std::string path = Constants::GetPlayerProgressPath();
    // Rewrites the client version in the save's text, so the next boot takes it for the work of an
    // older client.
    Files::WriteAtomic(path, Strings::Replace(Files::Read(path, 64 << 20).value(), "50.24.0", "50.22.0"));

    game.Boot();
    EXPECT_EQ(Progress().CurrentClientVersion, Constants::ClientVersion);
    EXPECT_EQ(Progress().Items.GetItemCount("ruby"), 100);
}

TEST_F(Startup, AnOlderSaveCountsTheLevelsOfItsEventsAsItIsMigrated) {
    game.Boot();
    // Three events with 3, 0 and 2 levels done; the one with none must leave no record.
    for (const auto& [id, levels] : {std::pair{"se_old", 3}, {"se_none", 0}, {"se_two", 2}}) {
        auto event = std::make_shared<SEStateDefault>(id, OfferEntry(id, id, "special_event_staged_default"));
        event->LevelsComplete = levels;
        Progress().OffersState.AddOffer(event, false);
    }
    // Takes away any records there are, as an older save has none, so those found after the boot
    // come from the migration. The count on the next line is then the saga's alone.
    Progress().OffersState.SEsProgressData.clear();
    const int sagaLevels = Match3LevelsHelper::GetTotalCompletedLevelCount(Progress());
    Progress().SavePlayerProgress();
    game.Quit();
    const std::string path = Constants::GetPlayerProgressPath();
    Files::WriteAtomic(path, Strings::Replace(Files::Read(path, 64 << 20).value(), "50.24.0", "50.22.0"));

    game.Boot();
    const auto& records = Progress().OffersState.SEsProgressData;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].SEId, "se_old");
    EXPECT_EQ(records[0].Progress, 3);
    EXPECT_EQ(records[1].SEId, "se_two");
    // The records add their levels to the saga's count: 3 + 2 = 5.
    EXPECT_EQ(Match3LevelsHelper::GetTotalCompletedLevelCount(Progress()), sagaLevels + 5);
}

TEST_F(Startup, OnlyADoubleTapCopiesThePlayerId) {
    game.Launch();
    game.Tap("okButton");
    game.WaitForState("InitialLegacySyncState");
    // With game time stopped, a gap measured in it would be 0, and the two taps 0.4 seconds apart
    // would pass for a double tap. The test thus also holds the timing to unscaled time.
    Time.timeScale = 0;

    game.Tap("playerId");
    game.Wait(0.4f);
    game.Tap("playerId");
    EXPECT_EQ(Clipboard::GetText(), "");

    // No wait lies between this tap and the one before it, so those two make the double tap.
    game.Tap("playerId");
    EXPECT_EQ(Clipboard::GetText(), Progress().UserID);
}

TEST_F(Startup, TheNextStartShowsTheBackgroundOfTheFirstPeriodThatIsOn) {
    using CustomLoadingScreenHelper::GetBgPrefabNameFromPlayerPrefs;
    // Over has ended, while Winter and Year are both on; Winter stands first in the list and is
    // the one to be taken.
    Ship("EmbeddedGameData.json",
         ShippedGameDataTextWith(R"("CustomLoadingScreenTemplates":[)", R"("CustomLoadingScreenTemplates":[
        {"BackgroundType":"Over","StartDate":"2026-01-01","EndDate":"2026-01-05"},
        {"BackgroundType":"Winter","StartDate":"2026-01-05","EndDate":"2026-01-06"},
        {"BackgroundType":"Year","StartDate":"2026-01-01","EndDate":"2026-12-31"})"));
    // This run reads the templates and leaves them in the preferences, where the next start's
    // loading screen finds them.
    game.Boot();
    game.Quit();

    Ship("Prefabs/UI/GameLoading/Winter_V.xml", "<Node/>");
    game.Launch();
    Node& screen = Stage::Find<GameLoadingUI>()->GetNode();
    EXPECT_EQ(screen.Child(0).Name(), "Winter_V");

    // Only an upright Winter background was shipped, so on a wide screen the default one takes its
    // place.
    game.Resize(960, 640);
    EXPECT_EQ(screen.Child(0).Name(), "PREF_DefaultBg");
    EXPECT_FALSE(screen.Child(1).IsActiveSelf());

    // Text that does not parse gives the default background instead of an error.
    PlayerPrefs::SetString(Constants::CUSTOM_LOADING_SCREEN_PLAYER_PREFS_KEY, "[{");
    EXPECT_EQ(GetBgPrefabNameFromPlayerPrefs(), Constants::DEFAULT_LOADING_BG_PREFAB);
}

TEST_F(Startup, QuittingAtAnyFrameOfTheStartLeavesAGameThatBoots) {
    PlayerPrefs::SetInt("gdpr_accepted", 1);
    // Nine starts, cut off after 0 to 8 frames; the first quits before a single step has run.
    for (int frames = 0; frames < 9; ++frames) {
        game.Launch();
        for (int frame = 0; frame < frames; ++frame) Stage::Step();
        game.Quit();
    }

    game.Boot();
    EXPECT_EQ(Progress().Items.GetItemCount("ruby"), 100);
}

TEST_F(Startup, AResetStartsTheGameAgainAndLeavesNothingBehind) {
    game.Boot();
    // Made after the boot, so it hears nothing of the first start. That it ends up with the reset
    // state alone shows that the reset lets go of old subscribers before the new start enters its
    // states.
    const StateLog subscribedBefore;
    std::optional<size_t> componentCount;

    for (int round = 1; round <= 20; ++round) {
        // A different value each round, so a progress left from an earlier round would be noticed.
        Progress().League = round;
        Progress().SavePlayerProgress();

        game.Session().FSM.SetState(std::make_shared<ResetGameState>(game.Session()));
        EXPECT_TRUE(Stage::Find<GameResettingUI>());
        game.WaitForState("TownState");

        EXPECT_FALSE(Stage::Find<GameResettingUI>());
        EXPECT_EQ(Progress().League, round);
        // The boot before the loop was launch 1, so round 1 expects 2 and round 20 expects 21.
        EXPECT_EQ(Analytics().GetVarInt(AnalyticsVar::AppLaunches), round + 1);
        EXPECT_EQ(Analytics().GetVarInt(AnalyticsVar::KVTSessionId), 0) << "The analytics session goes on";

        const size_t count = Stage::Root().GetAllInChildren<Component>().size();
        // The first round has nothing to compare with and is held against itself; each later one
        // must match the round before, so a single component left behind fails the test.
        EXPECT_EQ(count, componentCount.value_or(count));
        componentCount = count;
    }
    EXPECT_THAT(subscribedBefore.names, ElementsAre("ResetGameState"));
}

}  // namespace
}  // namespace Kavro
