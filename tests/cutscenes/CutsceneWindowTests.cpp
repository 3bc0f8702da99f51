/*
 * Plays cutscenes through their real window and checks what the player sees and which answers come
 * back. The fixture mounts small scripts in memory, publishes a StartCutsceneEvent and moves time
 * on by hand with Stage::Run and Stage::Step. Two kinds of entry reach the log: "finished" when a
 * CutsceneFinishedEvent is heard, and "completed" when the callback handed over with the request
 * runs. Tests compare the order of both, because some endings bring only one of them or neither.
 */
#include "core/Constants.h"
#include "core/json/JsonHelper.h"
#include "cutscenes/CutsceneHelper.h"
#include "cutscenes/CutsceneManager.h"
#include "cutscenes/PlayerName.h"
#include "cutscenes/window/CutsceneUI.h"
#include "platform/draw/Image.h"
#include "platform/input/Input.h"
#include "platform/storage/Resources.h"
#include "progress/PlayerProgress.h"
#include "server/texts/LocaleManager.h"
#include "session/GameSession.h"
#include "support/ExpectedErrors.h"
#include "ui/UiTest.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Stands in for the name window. A request from a scene is held in `Close` and not answered, so
// the scene goes on waiting until the test calls it. A request without a callback is only counted.
class NamePrompt : public IPlayerNamePrompt {
public:
    void Open(Callback<> closed) override { Close = std::move(closed); }
    void Open() override { ++OpenedInTown; }
    bool IsPromptWindow(const UiBase&) const override { return true; }

    Callback<> Close;
    int OpenedInTown = 0;
};

// Builds one message action. The doubled braces are fmt's escape for single ones, and `who` fills
// both Character and Skeleton. Neither argument is escaped, so quotes or backslashes in them would
// break the JSON.
std::string Line(const std::string& who, const std::string& text) {
    return fmt::format(
        R"({{"Type": "message", "Character": "{0}", "Skeleton": "{0}", "Emotion": "happy", "Text": "{1}"}})", who,
        text);
}

class CutsceneWindow : public UiTest, public ISubscriber<CutsceneFinishedEvent> {
protected:
    CutsceneWindow() {
        LocaleManager::Instance().Initialize(*LocaleManager::ParseLocales(*Resources::Read("locales")), Language::EN);
        session.SetPlayerProgress(std::make_unique<PlayerProgress>());
        session.Managers.Add(std::make_unique<CutsceneManager>(session));
        Subscribe();
    }
    ~CutsceneWindow() override { UiManager::Dispose(); }

    // Joins the same log as the completion callbacks, so a test can check which of the two came
    // first.
    void OnEvent(const CutsceneFinishedEvent& e) override { log.push_back("finished " + e.CutsceneName); }

    // Requests a scene just as the game does, by event. A scene already on screen keeps its place,
    // and the new one waits behind it.
    void Start(const std::string& name, const std::string& pack = "saga", const std::string& subgroup = "") {
        GlobalEventManager::Publish(StartCutsceneEvent{
            name, pack, subgroup, std::make_shared<ResourcesCutscenesLoader>(pack), Noting("completed " + name)});
    }

    // Puts a script where the loader of the "saga" pack looks for it. The actions are joined as
    // raw JSON: none gives an empty list, and a lone "{" spoils the whole script. A test that
    // writes the same name twice counts on the later one being read.
    void Write(const std::string& name, const std::vector<std::string>& actions) {
        const std::string script = fmt::format(
            R"({{"LeftCharacter1": "uncle", "RightCharacter1": "pippa", "Actions": [{}], "Characters": [
                {{"Id": "uncle", "Name": "character.uncle.name"}}, {{"Id": "pippa", "Name": "character.pippa.name"}}]}})",
            fmt::join(actions, ","));
        Resources::Mount(Resources::MemorySource({{"saga_cutscenes/" + name + ".json", script}}));
    }

    // The 0.4 seconds let the window open, since the helpers below can be used only while it
    // exists. A message is then still being typed out if it is long enough.
    void Play(const std::vector<std::string>& actions) {
        Write("scene", actions);
        Start("scene");
        Stage::Run(0.4f);
    }

    static CutsceneUI* Window() { return UiManager::GetUI<CutsceneUI>(); }
    // Looks the window up anew on each call and dereferences it at once, so call it only while a
    // scene is open.
    static Node& Part(std::string_view id) { return Window()->GetNode().ById(id); }
    // Each orientation has its own panel, so the choice is made at every call and stays right
    // after a resize.
    static Node& Panel() { return Part(Screen::IsLandscape() ? "landscapePanel" : "portraitPanel"); }
    static Label& Bubble() { return Panel().ById("text").Require<Label>(); }

    // The 0.15 seconds give the tap time to work. Tests that look at an earlier moment of a fade
    // call TapAt themselves and step less.
    static void TapScreen() {
        TapAt(Screen::Size() / 2.0f);
        Stage::Run(0.15f);
    }

    GameSession session;
};

TEST_F(CutsceneWindow, ATapCompletesALineAndTheNextMovesOn) {
    // Long enough to be still unfinished when Play returns.
    const std::string longLine(120, 'a');
    session.PlayerProgress().ProfileState.SetNickname("Sam");

    for (const auto& [width, height] : {std::pair(640, 960), std::pair(960, 640)}) {
        Screen::Resize(width, height);
        Play({Line("uncle", longLine), Line("pippa", "Hi /player_name")});
        // No value means that the whole text is shown. It counts as 120 here, and since 120 is not
        // less than 120, a line shown at once fails the check.
        EXPECT_LT(Bubble().VisibleCharacters().value_or(120), 120);

        TapScreen();
        EXPECT_EQ(Bubble().Text(), longLine);
        EXPECT_EQ(Bubble().VisibleCharacters(), std::nullopt);

        TapScreen();
        Stage::Run(1);
        // The placeholder in the script gives way to the nickname, in the form that Label::Literal
        // makes of it.
        EXPECT_EQ(Bubble().Text(), "Hi " + Label::Literal("Sam"));
        const Node& cast = Part(Screen::IsLandscape() ? "horizontalCharacters" : "verticalCharacters");
        // While the right-hand character speaks, the left one stays in view in landscape only.
        EXPECT_EQ(cast.ById("left1").IsActiveInHierarchy(), Screen::IsLandscape());
        EXPECT_TRUE(cast.ById("right1Name").IsActiveInHierarchy());

        TapScreen();
        Stage::Run(0.2f);
        // Taking the log must also empty it, as the second orientation expects just these two
        // entries again.
        EXPECT_THAT(TakeLog(), ElementsAre("finished scene", "completed scene"));
        EXPECT_FALSE(Window());
    }
}

// The veil dims evenly to the black veil as the story opens, and clears evenly as it closes.
TEST_F(CutsceneWindow, TheVeilDimsAndClearsEvenly) {
    Screen::Resize(640, 960);
    Write("scene", {Line("uncle", "Hello")});
    Start("scene");
    const auto veil = [] { return Part("veil").Require<Image>().GetColor().a; };
    // Steps singly, for at most a second, to catch the veil on the first frame that has a window.
    for (int frame = 0; frame < 100 && !Window(); ++frame) Stage::Step(0.01f);
    ASSERT_TRUE(Window());
    const float early = veil();
    // Six frames are 0.06 seconds, which must leave an even fade partway: above 0.1 but not yet at
    // 0.4.
    for (int frame = 0; frame < 6; ++frame) Stage::Step(0.01f);
    const float middle = veil();
    EXPECT_LT(early, middle);
    EXPECT_GT(middle, 0.1f);
    EXPECT_LT(middle, 0.4f);
    Stage::Run(0.3f);
    EXPECT_FLOAT_EQ(veil(), Constants::BlackVeilColor.a);

    // The first tap shows the whole line, the second ends the story.
    TapScreen();
    // TapScreen would run 0.15 seconds on and miss the middle of the fade, so only four frames
    // follow this tap.
    TapAt(Screen::Size() / 2.0f);
    for (int frame = 0; frame < 4; ++frame) Stage::Step(0.01f);
    ASSERT_TRUE(Window());
    EXPECT_GT(veil(), 0.1f);
    EXPECT_LT(veil(), 0.4f);
    Stage::Run(0.3f);
    EXPECT_FALSE(Window());
}

// Only "first" opens a window at once; the other three wait for it. A script that is absent or
// cannot be parsed is still completed, but never reported as finished. One without actions gets
// both answers.
TEST_F(CutsceneWindow, EveryRequestIsAnsweredInOrder) {
    Write("first", {Line("uncle", "One")});
    Write("empty", {});
    Write("broken", {"{"});
    for (const char* name : {"first", "absent", "broken", "empty"}) Start(name);
    Stage::Run(1);
    EXPECT_THAT(TakeLog(), IsEmpty());

    Tap(Panel().ById("skipButton"));
    Stage::Run(1);
    EXPECT_THAT(TakeLog(), ElementsAre("finished first", "completed first", "completed absent", "completed broken",
                                       "finished empty", "completed empty"));
}

// Closing the window directly skips the finished event, yet whoever asked for the scene must still
// be called back.
TEST_F(CutsceneWindow, AWindowClosedFromOutsideStillCompletes) {
    Play({Line("uncle", "One")});
    Window()->CloseUI();
    Stage::Run(0.1f);

    EXPECT_THAT(TakeLog(), ElementsAre("completed scene"));
}

// Disposing of the manager drops the request: the window goes, and neither answer is given.
TEST_F(CutsceneWindow, TeardownClosesTheWindowWithoutCompleting) {
    Play({Line("uncle", "One")});
    session.Managers.Get<CutsceneManager>().Dispose();
    Stage::Run(0.5f);

    EXPECT_FALSE(Window());
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(CutsceneWindow, TheNameIsAskedInTheSceneOrElseInTheTown) {
    auto& prompt = session.Managers.Add(std::make_unique<NamePrompt>());
    const std::string ask = R"({"Type": "input-name"})";

    Play({ask, Line("uncle", "After")});
    EXPECT_EQ(Part("message").Alpha(), 0);
    // Empties `Close` before calling the old callback, so that the later check can tell whether a
    // scene has asked again.
    std::exchange(prompt.Close, {})();
    Stage::Run(1);
    EXPECT_EQ(Bubble().Text(), "After");
    EXPECT_EQ(Part("message").Alpha(), 1);
    TapScreen();
    Stage::Run(0.2f);

    Play({Line("uncle", "Before"), ask});
    // The interruption comes while the first line is still up, before the scene reaches its
    // question. The name is then asked through the town's prompt, without a callback.
    GlobalEventManager::Publish(InterruptCutsceneEvent{});
    Stage::Run(0.5f);
    EXPECT_FALSE(prompt.Close);
    EXPECT_EQ(prompt.OpenedInTown, 1);
}

TEST_F(CutsceneWindow, AMissingPictureLeavesTheDialogueVisible) {
    // Announced before the scene plays, because both errors arise while it runs.
    ExpectedErrors errors{"Can't find sprite 'nothing'", "no image nothing"};
    Play({R"({"Type": "screen-image", "Uri": "nothing", "Immediately": true})", Line("uncle", "Still here")});

    EXPECT_EQ(Bubble().Text(), "Still here");
    EXPECT_EQ(Part("message").Alpha(), 1);
}

// A parked picture keeps its caption, stands clear of whoever speaks, and goes back to the middle when no one does.
TEST_F(CutsceneWindow, AParkedPictureKeepsClearOfTheSpeaker) {
    Play({R"({"Type": "screen-image", "Uri": "letter", "Flynote": true, "TextId": "button.ok"})", Line("uncle", "A"),
          Line("pippa", "B")});
    const Node& picture = Part("screenImage").ById("image");
    const Node& caption = Part("screenImage").ById("text");
    EXPECT_EQ(Part("message").Alpha(), 0);

    TapScreen();
    Stage::Run(1);
    // Zero is the middle. The uncle stands on the left, so the picture moves right; for Pippa, on
    // the right, it moves left.
    EXPECT_GT(picture.Position().x, 0);
    EXPECT_FLOAT_EQ(picture.Scale().x, 0.6f);
    EXPECT_EQ(caption.Alpha(), 1);

    TapScreen();
    Stage::Run(1);
    EXPECT_LT(picture.Position().x, 0);

    // The last line's tap ends the scene, and every character falls silent as its window fades.
    const float parked = picture.Position().x;
    TapAt(Screen::Size() / 2.0f);
    // Short enough that the window still exists, since the picture's node belongs to it.
    Stage::Run(0.05f);
    ASSERT_NE(Window(), nullptr);
    EXPECT_GT(picture.Position().x, parked) << "on its way back to the middle";
}

// A picture that takes another's place, parked at once or not, lets the old one fade out first, in the middle.
TEST_F(CutsceneWindow, APictureOverAnotherWaitsForItsFadeOut) {
    Play({R"({"Type": "screen-image", "Uri": "letter"})",
          R"({"Type": "screen-image", "Uri": "stamps", "Flynote": true, "Immediately": true})", Line("uncle", "A"),
          R"({"Type": "screen-image", "Uri": "letter"})"});
    const Node& pictures = Part("screenImage");
    const Image& picture = pictures.ById("image").Require<Image>();
    // Compares part of the name, so a folder in front of the sprite's name does not matter.
    const auto shows = [&](const char* name) { return picture.GetSprite().Name().find(name) != std::string::npos; };

    TapScreen();
    EXPECT_GT(pictures.Alpha(), 0.3f) << "the letter fades out";
    EXPECT_TRUE(shows("letter"));
    Stage::Run(1);
    EXPECT_TRUE(shows("stamps"));
    EXPECT_EQ(pictures.Alpha(), 1);
    EXPECT_FLOAT_EQ(picture.GetNode().Scale().x, 0.6f) << "it comes in parked";
    EXPECT_GT(std::abs(picture.GetNode().Position().x), 1);

    TapAt(Screen::Size() / 2.0f);
    // The parked picture returns to the middle at once, while its own sprite is still shown; the
    // next one has not replaced it yet.
    Stage::Run(0.05f);
    EXPECT_TRUE(shows("stamps"));
    EXPECT_EQ(picture.GetNode().Position(), Vec2(0)) << "back in the middle before it fades out";
}

TEST_F(CutsceneWindow, TimedScreensFollowEachOtherWithoutTaps) {
    Play({R"({"Type": "screen-text", "Text": "One"})", R"({"Type": "screen-text", "Text": "Two", "DisplayTime": 1})",
          R"({"Type": "blackout", "Show": true})", R"({"Type": "blackout"})",
          R"({"Type": "fullscreen-background", "Uri": "fair"})", R"({"Type": "fullscreen-background"})"});

    // With Play's 0.4 seconds this makes one second, when the first caption must be fully visible.
    // The 3.5 seconds below bring the whole scene to 4.5 without a tap.
    Stage::Run(0.6f);
    const Node& caption = Window()->GetNode().GetInChildren<ScreenTextUI>()->GetNode();
    EXPECT_TRUE(caption.IsActiveSelf() && caption.Alpha() == 1);

    Stage::Run(3.5f);
    EXPECT_THAT(TakeLog(), ElementsAre("finished scene", "completed scene"));
}

// The first picture hides the dialogue and waits for its tap; one that replaces it, or is parked at once, goes on.
TEST_F(CutsceneWindow, AFirstPictureWaitsForItsTapEvenWhenImmediate) {
    Play({R"({"Type": "screen-image", "Uri": "letter", "Immediately": true})", Line("uncle", "Not yet")});
    Stage::Run(2);
    const Node& pictures = Part("screenImage");
    EXPECT_TRUE(pictures.IsActiveSelf() && pictures.Alpha() == 1);
    EXPECT_EQ(Bubble().Text(), "");

    TapScreen();
    Stage::Run(1);
    EXPECT_FALSE(pictures.IsActiveSelf());
    EXPECT_EQ(Bubble().Text(), "Not yet");
    EXPECT_EQ(Part("message").Alpha(), 1);

    Play({R"({"Type": "screen-image", "Uri": "letter", "Immediately": true})",
          R"({"Type": "screen-image", "Uri": "stamps", "Immediately": true})",
          R"({"Type": "screen-image", "Uri": "letter", "Immediately": true, "Flynote": true})"});
    TapScreen();
    Stage::Run(2);
    EXPECT_THAT(TakeLog(), ElementsAre("finished scene", "completed scene"));
}

TEST_F(CutsceneWindow, AQueuedCutsceneHoldsTheTownQueue) {
    CutsceneHelper::ShowSagaCutscene(session, "house_intro_3", "3", Noting("intro"));
    // This scene has no script, but its callback still waits its turn behind the open one and then
    // runs without a finished event.
    CutsceneHelper::ShowSagaCutscene(session, "house_quest_mat_3_1_1", "3", Noting("missing"));
    Stage::Run(1);
    EXPECT_THAT(TakeLog(), IsEmpty());

    Tap(Panel().ById("skipButton"));
    Stage::Run(1);
    EXPECT_THAT(TakeLog(), ElementsAre("finished house_intro_3", "intro", "missing"));
    EXPECT_TRUE(TownActionQueueManager::Instance().IsIdle());
}

// Any figure, emotion, effect, picture or text that the story names and the game lacks is an error line here.
TEST_F(CutsceneWindow, EveryShippedScriptPlaysToItsEnd) {
    int played = 0;
    for (const std::string pack : {"saga", "puzzles"}) {
        for (const std::filesystem::path file : Resources::List(pack + "_cutscenes")) {
            if (file.extension() != ".json") continue;

            // One file holds a list of scenes. The file's stem goes along as the subgroup when
            // each is started.
            for (const Cutscene& script :
                 JsonHelper::Deserialize<std::vector<Cutscene>>(*Resources::Read(file.string()))) {
                Start(script.Id, pack, file.stem());
                // The limit keeps a scene that never ends from hanging the test; the log check
                // below then fails instead.
                for (int taps = 0; taps < 100 && Window(); ++taps) {
                    Stage::Step(0.33f);
                    Stage::Step(0.33f);
                    // The two steps may have closed the window, and Bubble needs it.
                    if (Window()) {
                        EXPECT_FALSE(Bubble().Overflows()) << Bubble().Text();
                    }
                    TapAt(Screen::Size() / 2.0f);
                }
                Stage::Run(0.05f);
                // Stops at the first failure, as a scene left open would hold up those after it.
                ASSERT_THAT(TakeLog(), ElementsAre("finished " + script.Id, "completed " + script.Id));
                ++played;
            }
        }
    }
    // Without this, an empty listing would pass with nothing played.
    EXPECT_GT(played, 60);
}

}  // namespace
}  // namespace Kavro
