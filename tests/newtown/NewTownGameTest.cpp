// The road to the second town, by pointer, with the shipped calendar and bundle served in-process; and the ways a
// bundle can fail the player who sets sail.
#include <fmt/format.h>
#include <unistd.h>

#include "app/GameTest.h"
#include "core/sound/SoundManager.h"
#include "cutscenes/CutsceneEvents.h"
#include "offers/newtown/NTManager.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "platform/storage/Zip.h"
#include "platform/window/Screen.h"
#include "playtest/ServicesHost.h"
#include "playtest/TownDriver.h"
#include "progress/town/BuildingsHelper.h"
#include "server/texts/LocaleManager.h"
#include "support/ExpectedErrors.h"
#include "town/map/TownBuildingView.h"
#include "town/map/TownController.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownMainUI.h"
#include "town/travel/TravelWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

constexpr char Town[] = "NTVoredezedav";

// Counts the town's introductions, and names every scene played.
class Intros : public ISubscriber<CutsceneFinishedEvent> {
public:
    Intros() { Subscribe(); }
    void OnEvent(const CutsceneFinishedEvent& e) override {
        Count += e.CutsceneName == "intro";
        Played.push_back(e.CutsceneName);
    }
    int Count = 0;
    std::vector<std::string> Played;
};

class NewTownGameTest : public GameTest {
protected:
    NTManager& Towns() { return game.Session().Managers.Get<NTManager>(); }
    std::string ActiveTown() { return BuildingsHelper::GetActiveTown(Progress()); }

    // The second town's content has come, and the first town stands ready for the ferry.
    void AwaitTheSecondTown() {
        game.WaitUntil([&] { return Towns().HasModel(Town); }, "the second town's content", 60);
        SettleInTown(game);
    }
    // The ferry by pointer, from the quest button through the window's consent to the landing.
    void TakeTheFerry() {
        TapInTown(game, "questButton");
        game.Tap("NewTownUI/okButton");
        SettleAfterArrival(game);
    }

    // The names of the music that sounds. Every town plays the one town theme.
    static std::vector<std::string> PlayingMusic() {
        std::vector<std::string> playing;
        for (const SoundSource& source : SoundManager::Instance().Sources()) {
            if (source.Type == SoundType::Music && source.Audio.IsPlaying()) playing.push_back(source.Id());
        }
        return playing;
    }
    static std::string TownTheme() { return SoundManager::Instance().GetModel(SoundIds::TownTheme)->Id; }
};

TEST_F(NewTownGameTest, TheFerryTakesAPlayerWhoRestoredTheFirstTownThereAndBack) {
    const Intros intros;
    game.Boot(FirstTownDone());
    AwaitTheSecondTown();

    TakeTheFerry();
    EXPECT_EQ(ActiveTown(), Town);
    EXPECT_THAT(Progress().TownsState.Seen, testing::ElementsAre(Town));
    // The town theme plays over there too.
    EXPECT_THAT(PlayingMusic(), testing::ElementsAre(TownTheme()));

    // The first house of the town stands restored; the next one is being restored, under the frost.
    const TownCore& town = TownOf(game);
    ASSERT_NE(town.GetTownController().FindBuilding("27"), nullptr);
    ASSERT_NE(town.GetTownController().FindBuilding("28"), nullptr);
    EXPECT_EQ(town.GetTownController().FindBuilding("1"), nullptr);
    const BuildingState* current = BuildingsHelper::GetCurrentBuildingToDisenchant(game.Session().GameData, Progress());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Id, "28");

    OpenFromBuilding(game, "town_gate_in", "NewTownUI");
    game.Tap("NewTownUI/okButton");
    SettleAfterArrival(game);
    EXPECT_EQ(ActiveTown(), "");
    EXPECT_NE(TownOf(game).GetTownController().FindBuilding("26"), nullptr);
    EXPECT_THAT(PlayingMusic(), testing::ElementsAre(TownTheme()));

    // A return visit plays neither the fly-over nor the story again.
    TakeTheFerry();
    EXPECT_EQ(ActiveTown(), Town);
    EXPECT_THAT(Progress().TownsState.Seen, testing::ElementsAre(Town));
    EXPECT_EQ(intros.Count, 1);
}

// The ferry that brought the player stands in view on the landing, clear of the quest button: the way back is seen
// without a search, on a wide screen too, which shows the least of the shore.
TEST_F(NewTownGameTest, TheFerryIsInViewOnTheLanding) {
    game.Resize(1280, 720);
    game.Boot(FirstTownDone());
    AwaitTheSecondTown();
    TakeTheFerry();

    const auto* ferry = TownOf(game).GetTownController().FindBuilding("town_gate_in");
    ASSERT_NE(ferry, nullptr);
    const Rect rect = ScreenRect(ferry->GetNode());
    const Vec2 centre = (rect.min + rect.max) / 2.0f;
    EXPECT_TRUE((Rect{Vec2(0), Screen::Size()}).Contains(centre));
    EXPECT_GT(std::min(centre.y, Screen::Size().y - centre.y), Screen::Size().y * 0.05f);
    EXPECT_FALSE(ScreenRect(UiManager::GetUI<TownMainUI>()->GetNode().ById("questButton")).Contains(centre));
}

// A game that was left, or killed, over there starts there once the town's content has come, or else in the first
// town, from where the ferry sails again; nothing of either town is lost.
TEST_F(NewTownGameTest, AStartInTheSecondTownLandsInATownWholeAndTheFerryStillSails) {
    BootOptions options = FirstTownDone();
    options.Prepare = [restore = options.Prepare](GameSession& session) {
        restore(session);
        session.PlayerProgress().TownsState.ActiveTown = Town;
        session.PlayerProgress().TownsState.Seen = {Town};
    };
    game.Boot(options);
    game.WaitForState("TownState");
    SettleInTown(game);
    const int restored = BuildingsHelper::GetDisenchantedBuildingsCount(Progress());

    if (ActiveTown().empty()) {
        EXPECT_NE(TownOf(game).GetTownController().FindBuilding("1"), nullptr);
        AwaitTheSecondTown();
        TakeTheFerry();
    }
    EXPECT_EQ(ActiveTown(), Town);
    EXPECT_NE(TownOf(game).GetTownController().FindBuilding("27"), nullptr);
    EXPECT_THAT(Progress().TownsState.Seen, testing::ElementsAre(Town));
    EXPECT_EQ(BuildingsHelper::GetDisenchantedBuildingsCount(Progress()), restored);
    EXPECT_THAT(PlayingMusic(), testing::ElementsAre(TownTheme()));
}

// The houses over there have their story in the town's content, as the first town's have theirs in the game.
TEST_F(NewTownGameTest, AHouseOfTheSecondTownTellsItsStoryWhenFirstTapped) {
    game.Boot(FirstTownDone());
    game.WaitUntil([&] { return Towns().HasModel(Town); }, "the second town's content", 60);
    SailTo(game, Town);
    const Intros scenes;

    OpenFromBuilding(game, "28", "CutsceneUI");
    game.Tap("CutsceneUI/skipButton");
    game.WaitClearing([&] { return game.IsOpen("DisenchantUI"); }, "DisenchantUI", 30, {"DisenchantUI"});
    EXPECT_THAT(scenes.Played, testing::ElementsAre("house_intro_28"));
}

TEST_F(NewTownGameTest, EveryBuildingOfTheSecondTownStandsOnItsMapAndCanBeTapped) {
    game.Boot(FirstTownDone());
    AwaitTheSecondTown();
    TakeTheFerry();

    for (const BuildingTemplate& building : game.Session().GameData.Templates().GetAllBuildingsTemplates()) {
        auto* view = dynamic_cast<TownBuildingView*>(TownOf(game).FindBuildingById(building.Id));
        ASSERT_EQ(view != nullptr, building.Town == Town) << building.Id;
        if (!view) continue;
        EXPECT_EQ(view->IsRestored(), building.Id == "27") << building.Id;
        EXPECT_EQ(view->IsGlowEffectShowing(), building.Id == "28") << building.Id;

        std::string tapped;
        view->OnTownClickAction = {view, [&tapped](BaseTownBuildingView& clicked) { tapped = clicked.Id(); }};
        // A window that opens by itself on the way ends the errand; the player answers it and goes again.
        for (int attempt = 0; attempt < 3 && tapped.empty(); ++attempt) TapBuilding(game, building.Id);
        EXPECT_EQ(tapped, building.Id);
    }
}

// What the services hand out instead of the town's bundle.
enum class BadBundle { Missing, Truncated, WrongVersion };

// The shipped bundle, truncated, or whole but for a later version of the game.
std::string SpoilBundle(BadBundle how) {
    const auto shipped = Resources::ShippedFolder().parent_path() / "services/content/bundles/nt_brinewick.zip";
    const std::string bytes = Files::Read(shipped, 64 << 20).value();
    if (how == BadBundle::Truncated) return bytes.substr(0, bytes.size() / 2);

    std::vector<Zip::Entry> entries = Zip::Unpack(bytes);
    const auto resources = std::ranges::find(entries, "resources_config.json", &Zip::Entry::name);
    EXPECT_NE(resources, entries.end());
    resources->bytes = R"({"_supportedGenerations": [{"_generation": 1}]})";
    return Zip::Pack(entries);
}

// The visible texts of a window.
std::vector<std::string> Texts(const UiBase& window) {
    std::vector<std::string> texts;
    for (const Label* label : window.GetNode().GetAllInChildren<Label>()) {
        if (label->IsActiveAndEnabled()) texts.push_back(label->Text());
    }
    return texts;
}

class BadBundleTest : public testing::TestWithParam<BadBundle> {
protected:
    ~BadBundleTest() override {
        ServicesHost::UseContentFolder({});
        ServicesHost::UseCalendarFile({});
    }
};

TEST_P(BadBundleTest, TheFerrySaysWhyItWaitsAndTheFirstTownPlaysOn) {
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("harrowmire-badbundle-{}", getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "content" / "bundles");
    if (GetParam() != BadBundle::Missing)
        Files::WriteAtomic(folder / "content" / "bundles" / "nt_brinewick.zip", SpoilBundle(GetParam()));
    ServicesHost::UseContentFolder(folder / "content");
    // Only the town, so that the other offers' bundles are not missed.
    ServicesHost::UseCalendarFile(Resources::ShippedFolder().parent_path() / "services/calendar/new_town.json");
    // The loader says why, and tries again later; a bundle for another version is refused once unpacked.
    std::optional<ExpectedErrors> errors;
    if (GetParam() == BadBundle::WrongVersion)
        errors.emplace(std::initializer_list<std::string>{"No supported generations for bundle"});
    else
        errors.emplace(std::initializer_list<std::string>{
            GetParam() == BadBundle::Missing ? "HTTP status 404" : "Not a zip archive", "bundle loading failed"});

    {
        GameDriver game(folder / "player");
        game.Boot(FirstTownDone());
        PlayerProgress& progress = game.Session().PlayerProgress();
        const int wins = progress.Match3Levels.FinishLevelsCount;
        game.Wait(8);
        SettleInTown(game);
        EXPECT_FALSE(game.Session().Managers.Get<NTManager>().HasModel(Town));

        TapInTown(game, "questButton");
        game.WaitForWindow("NewTownLoadingUI");
        const std::string why = LocaleManager::Instance().GetText(
            GetParam() == BadBundle::WrongVersion ? TextId::FerryPopupLoadingUnfit : TextId::FerryPopupLoadingFailed);
        // The download's tries take their time on a busy machine.
        game.WaitUntil(
            [&] {
                const auto* window = UiManager::GetUI<NewTownLoadingUI>();
                return window && std::ranges::count(Texts(*window), why) > 0;
            },
            "the ferry to say why it waits", 60);
        EXPECT_EQ(game.FindControl("NewTownLoadingUI/okButton"), nullptr) << "the button stays disabled";
        game.Tap("NewTownLoadingUI/closeButton");
        game.WaitUntil([] { return !UiManager::GetUI<NewTownLoadingUI>(); }, "the window to close");

        // The first town is whole and plays on.
        EXPECT_EQ(BuildingsHelper::GetActiveTown(progress), "");
        OpenFromBuilding(game, "26", "BriefingUI");
        EXPECT_EQ(progress.Match3Levels.FinishLevelsCount, wins);
        EXPECT_TRUE(progress.TownsState.Seen.empty());
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(NewTown, BadBundleTest,
                         testing::Values(BadBundle::Missing, BadBundle::Truncated, BadBundle::WrongVersion));

}  // namespace
}  // namespace Kavro
