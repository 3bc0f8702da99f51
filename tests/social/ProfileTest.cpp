#include "core/time/TimeHelper.h"
#include "cutscenes/CutsceneEvents.h"
#include "cutscenes/script/CutscenesLoader.h"
#include "platform/controls/ScrollView.h"
#include "platform/device/Clipboard.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "platform/templates/Template.h"
#include "progress/items/RewardHelper.h"
#include "progress/player/ProfileSettingsHelper.h"
#include "shop/ShopTest.h"
#include "social/account/IFacebookManager.h"
#include "social/profile/ProfileSettingsUI.h"
#include "social/sessions/SessionsManager.h"
#include "support/LoopbackServer.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using namespace testing;

class Profile : public ShopTest {
protected:
    const ProfileState& Saved() { return Progress().ProfileState; }
    IFacebookManager& Account() { return game.Session().Managers.Get<IFacebookManager>(); }

    void OpenProfile() {
        game.Tap("settingsTab/foldedState");
        game.Tap("profileButton");
    }
};

TEST_F(Profile, ANicknameInAnyScriptAndAnAvatarAreKept) {
    Start();
    OpenProfile();
    game.Tap("nicknameInput");
    EXPECT_FALSE(game.FindControl("ProfileSettingsUI/okButton"));

    game.Type("Zoë Жук 小明");
    game.Tap("avatar_3");
    game.Tap("ProfileSettingsUI/okButton");
    WaitUntilClosed("ProfileSettingsUI");
    EXPECT_EQ(Stage::Root().ById("avatarButton").GetInChildren<AvatarLoader>()->CurrentAvatarPicture().Name(),
              "avatars/avatar_3");

    game.Quit();
    Start();
    EXPECT_EQ(Saved().GetNickname(), "Zoë Жук 小明");
    EXPECT_EQ(Saved().GetAvatar(), "3");
}

// The name field takes the desktop's keys: the whole name selected by Ctrl+A or three clicks, cut, copied and pasted
// back, and typed over.
TEST_F(Profile, TheNameFieldSelectsCutsAndPastesAsADesktopsFieldsDo) {
    Start();
    OpenProfile();
    game.Tap("nicknameInput");
    game.Type("Wren");
    game.PressKey(Key::SelectAll);
    game.PressKey(Key::Cut);
    EXPECT_FALSE(game.FindControl("ProfileSettingsUI/okButton")) << "the field is empty";
    game.Type("of the Mire");
    game.PressKey(Key::Home);
    game.PressKey(Key::Paste);
    game.Type(" ");
    game.PressKey(Key::End);
    game.Type("!");
    for (int click = 0; click < 3; ++click) game.Tap("nicknameInput");
    game.PressKey(Key::Copy);
    game.PressKey(Key::End);
    game.PressKey(Key::Backspace);
    game.Tap("ProfileSettingsUI/okButton");
    WaitUntilClosed("ProfileSettingsUI");
    EXPECT_EQ(Saved().GetNickname(), "Wren of the Mire");
    EXPECT_EQ(Clipboard::GetText(), "Wren of the Mire!");
}

TEST_F(Profile, TheTownsNameStepEndsOnlyOnceTheWindowHasSlidOut) {
    Start();
    std::optional<bool> windowStoodAtTheEnd;
    const auto step = std::make_shared<InputPlayerNameAction>(game.Session());
    step->Execute([&] { windowStoodAtTheEnd = Stage::Find<ProfileSettingsUI>() != nullptr; });
    // The name field has the keyboard as the window opens, not only once it has slid in.
    EXPECT_TRUE(Stage::Find<TextField>()->IsFocused());
    game.Wait(1);
    game.Type("Sam");
    game.Tap("ProfileSettingsUI/okButton");
    WaitUntilClosed("ProfileSettingsUI");
    ASSERT_TRUE(windowStoodAtTheEnd);
    EXPECT_FALSE(*windowStoodAtTheEnd);
    EXPECT_EQ(Saved().GetNickname(), "Sam");
}

TEST_F(Profile, TheWheelScrollsTheRowOfAvatars) {
    Start();
    for (const auto& [width, height] : {std::pair{640, 960}, {1280, 720}}) {
        game.Resize(width, height);
        OpenProfile();
        game.Wait(1);
        auto& row = Stage::Find<ProfileSettingsUI>()->GetNode().ById("avatars").Require<ScrollView>();
        ASSERT_GT(row.MaxOffset(), 0) << width;
        const float before = row.Offset();

        Input::Scroll(ScreenRect(*game.FindControl("avatar_3")).Center(), {0, -1});
        game.Wait(0.5f);
        EXPECT_GT(row.Offset(), before) << width;
        game.Tap("ProfileSettingsUI/closeButton");
        WaitUntilClosed("ProfileSettingsUI");
        game.Tap("SettingsUI/closeButton");
        game.Wait(1);
    }
}

TEST_F(Profile, TheStorysPromptCutsBadWordsAndSavesNothingWhenLeft) {
    Start();
    int answers = 0;
    AskPlayerName(game.Session(), {Owner::Process(), [&] { ++answers; }});
    game.Wait(1);

    game.Type("Ann a.r.s.e");
    game.PressKey(Key::Enter);
    EXPECT_THAT(Stage::Find<TextField>()->Text(), AllOf(StartsWith("Ann"), Not(HasSubstr("a.r"))));
    EXPECT_EQ(answers, 0);
    // The cleaned name keeps the keyboard, and typing goes on after it.
    game.Type("e");
    EXPECT_THAT(Stage::Find<TextField>()->Text(), AllOf(StartsWith("Ann"), EndsWith("e")));

    game.Tap("ProfileSettingsUI/closeButton");
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(Saved().GetNickname());
}

// The story asks while the player taps through its lines: a tap that began as the window slid in, meant for the next
// line, leaves the window open when it ends there, and the name is asked for still; the story goes on after it.
TEST_F(Profile, TheStorysPromptOutlastsATapBegunAsItSlidIn) {
    Start();
    const std::string line =
        R"({"Type": "message", "Character": "uncle", "Skeleton": "uncle", "Emotion": "happy", "Text": "One"})";
    Resources::Mount(Resources::MemorySource(
        {{"saga_cutscenes/naming.json", fmt::format(R"({{"LeftCharacter1": "uncle", "Actions": [{0},
                                                   {{"Type": "input-name"}}, {0}], "Characters": [
                                                   {{"Id": "uncle", "Name": "character.uncle.name"}}]}})",
                                                    line)}}));
    bool finished = false;
    GlobalEventManager::Publish(StartCutsceneEvent{
        "naming", "saga", "", std::make_shared<ResourcesCutscenesLoader>("saga"), {Owner::Process(), [&] {
                                                                                       finished = true;
                                                                                   }}});
    game.WaitForWindow("CutsceneUI");

    // The player taps through the line; the prompt comes up under the finger.
    const Vec2 onTheVeil(5, 5);
    const auto tap = [&] {
        Input::Press(onTheVeil);
        game.Wait(0.05f);
        Input::Release(onTheVeil);
        game.Wait(0.05f);
    };
    for (int i = 0; i < 100 && !UiManager::GetUI<ProfileSettingsUI>(); ++i) tap();
    ASSERT_TRUE(UiManager::GetUI<ProfileSettingsUI>());
    Input::Press(onTheVeil);
    game.Wait(0.4f);
    Input::Release(onTheVeil);
    game.Wait(1);
    ASSERT_TRUE(game.IsOpen("ProfileSettingsUI"));

    // The field had the keyboard as the window came up; the press elsewhere took it away.
    game.Tap("ProfileSettingsUI/nicknameInput");
    game.Type("Ann");
    game.Tap("ProfileSettingsUI/okButton");
    WaitUntilClosed("ProfileSettingsUI");
    EXPECT_EQ(Saved().GetNickname(), "Ann");
    // The portrait ticked in the window is saved with the name, and the settings show it from then on.
    EXPECT_TRUE(ProfileSettingsHelper::HasSavedAvatar(Saved()));
    for (int i = 0; i < 100 && !finished; ++i) tap();
    EXPECT_TRUE(finished);
}

TEST_F(Profile, ALoginBringsNameAndFriendsAndOutlastsARestart) {
    Start();
    EXPECT_FALSE(Account().GetFriendsIdsAsString());
    OpenProfile();
    game.Tap("ProfileSettingsUI/connectButton");
    game.Tap("logInButton");
    game.Tap("ProfileSettingsUI/okButton");
    EXPECT_EQ(Saved().GetNickname(), "Robin");
    EXPECT_TRUE(Saved().GetUseFBProfilePicture());

    game.Quit();
    Start();
    EXPECT_EQ(Account().GetFriendsIdsAsString(), "local-friend-1,local-friend-2,local-friend-3");

    // The login takes over the profile once; the player's own choice can be made again and stays.
    OpenProfile();
    game.Tap("nicknameInput");
    game.Type(" Hood");
    game.Tap("avatar_3");
    game.Tap("ProfileSettingsUI/okButton");
    WaitUntilClosed("ProfileSettingsUI");
    game.Quit();
    Start();
    EXPECT_EQ(Saved().GetNickname(), "Robin Hood");
    EXPECT_FALSE(Saved().GetUseFBProfilePicture());
    EXPECT_EQ(Saved().GetAvatar(), "3");
}

// A player who never chose a nickname goes by the social network's first name while logged in, else by a name made from
// the user id; a nickname goes first.
TEST_F(Profile, TheShownNameIsTheNicknameElseTheFirstNameElseOneMadeFromTheUserId) {
    Start();
    const auto shown = [&] { return ProfileSettingsHelper::GetSavedNicknameOrGenerated(game.Session()); };
    ASSERT_FALSE(Saved().GetNickname());
    const std::string generated = shown();
    EXPECT_THAT(generated, MatchesRegex(".+ \\(#[0-9a-f]{6}\\)"));
    EXPECT_EQ(generated, ProfileSettingsHelper::GetSavedNicknameOrGenerated(Progress())) << "the same every time";

    bool loggedIn = false;
    Account().LoginAndLoadUserData(false, {Owner::Process(), [&](bool) { loggedIn = true; }});
    game.Tap("logInButton");
    game.WaitUntil([&] { return loggedIn; }, "the social profile");
    // The first login takes the first name as the nickname; one emptied since is made up for while logged in.
    Progress().ProfileState.SetNickname("");
    EXPECT_EQ(shown(), "Robin");

    Progress().ProfileState.SetNickname("Marian");
    EXPECT_EQ(shown(), "Marian");
}

TEST_F(Profile, TheTownsLoginIconGoesWithTheLogin) {
    game.Boot({.Prepare = [](GameSession& session) { session.PlayerProgress().Match3Levels.NextLevelId = 100; }});
    game.Tap("loginIcon/button");
    game.Tap("logInButton");
    game.Wait(1);

    EXPECT_TRUE(Account().IsAuthenticated());
    // The panel keeps the one icon it made, hidden while logged in.
    const Node* icon = Stage::Root().FindById("loginIcon");
    EXPECT_TRUE(!icon || !icon->IsActiveInHierarchy());
}

TEST_F(Profile, OneLoginAnswersAllWhoAskedAndReleasesTheBlocker) {
    Start();
    ExpectedErrors errors{"cycle login occured!"};
    std::vector<std::string> answers;
    const auto note = [&](std::string who) {
        return Callback<bool>(Owner::Process(),
                              [&, who](bool result) { answers.push_back(who + (result ? "+" : "-")); });
    };

    Account().LoginAndLoadUserData(true, note("first"));
    Account().LoginAndLoadUserData(
        true, {Owner::Process(), [&](bool) { Account().LoginAndLoadUserData(false, note("inner")); }});
    Account().LoginAndLoadUserData(false, note("last"));
    game.Tap("logInButton");
    game.Wait(1);

    EXPECT_THAT(answers, ElementsAre("first+", "inner-", "last+"));
    EXPECT_FALSE(game.IsOpen("BlockerUI"));
}

TEST_F(Profile, WonAvatarsAreOfferedOneAfterAnother) {
    Start();
    for (const char* id : {"10", "11", "10"})
        RewardHelper::ApplyReward(Progress(), game.Session().GameData, {RewardType::PremiumAvatar, id, 1}, {});

    for (const char* answer : {"yesButton", "noButton"}) {
        game.Tap("PremiumAvatarRewardPopupUI/veil");
        game.Tap(answer);
    }
    game.Wait(2);
    EXPECT_FALSE(game.IsOpen("PremiumAvatarRewardPopupUI"));
    EXPECT_THAT(Saved().GetAvatar().value_or(""), AnyOf("10", "11"));

    OpenProfile();
    game.Tap("avatar_11");
    EXPECT_FALSE(Stage::Root().FindById("avatar_12"));
}

TEST_F(Profile, SessionsAreCountedByDayAndForgottenAfterFourWeeks) {
    Start();
    const auto& sessions = game.Session().Managers.Get<SessionsManager>();
    const auto leaveAfter = [&](int days) {
        game.Skip(std::chrono::days(days));
        Stage::SetPaused(true);
        Stage::SetPaused(false);
    };

    leaveAfter(1);
    leaveAfter(0);
    EXPECT_THAT(sessions.GetActivityByLastThreeDays(), ElementsAre(1, 1, FloatEq(2 / 3.0f)));

    leaveAfter(27);
    game.Wait(61);
    leaveAfter(0);
    EXPECT_EQ(sessions.GetLastMonthSessionCount(), 4);
    EXPECT_EQ(Progress().SessionsState.InGameTime, 60);
}

// A session that the older client's sync adds goes to the end of the list, out of order; each session still counts
// on its own day.
TEST_F(Profile, ASessionFromTheOlderClientCountsOnItsOwnDay) {
    Start();
    auto& sessions = game.Session().Managers.Get<SessionsManager>();
    Stage::SetPaused(true);
    Stage::SetPaused(false);
    sessions.ForceAddSession(TimeHelper::Now().AddDays(-2));

    EXPECT_THAT(sessions.GetActivityByLastThreeDays(), ElementsAre(1, FloatEq(2 / 3.0f), FloatEq(2 / 3.0f)));
}

TEST(AvatarLoader, ShowsOnlyTheLatestUsersPictureAndOnlyFromTheWeb) {
    const auto file = Files::DataFolder() / "picture.png";
    Files::WriteAtomic(file, "");
    ASSERT_TRUE(Bitmap(3, 3).SavePng(file));

    LoopbackServer server;
    server.SetReply({.body = Files::Read(file, 64 << 20).value()});
    auto& loader = Template::Parse("<Avatar/>").Instantiate<AvatarLoader>();
    const auto showsDownload = [&](const std::string& user, const std::string& url) {
        loader.LoadAvatarPicture(user, url, true);
        FinishRequests();
        return loader.CurrentAvatarPicture() != AvatarLoader::DefaultAvatarTexture();
    };

    EXPECT_TRUE(showsDownload("ann", server.Url()));
    EXPECT_FALSE(showsDownload("bob", "file://" + file.string()));

    loader.LoadAvatarPicture("slow", server.Url(), true);
    EXPECT_FALSE(showsDownload("bob", ""));

    server.SetReply({.body = "not a picture"});
    EXPECT_FALSE(showsDownload("bob", server.Url()));
    EXPECT_TRUE(showsDownload("ann", server.Url()));
    EXPECT_EQ(server.Requests().size(), 3u);

    // No address and no picture of that user: what is shown stays.
    const Sprite shown = loader.CurrentAvatarPicture();
    loader.LoadAvatarPicture("carl", "", true);
    EXPECT_EQ(loader.CurrentAvatarPicture(), shown);
    EXPECT_NE(shown, AvatarLoader::DefaultAvatarTexture());
}

}  // namespace
}  // namespace Kavro
