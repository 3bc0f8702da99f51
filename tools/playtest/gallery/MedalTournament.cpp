// The windows of the medal tournament, on the calendar's medal meet of the moment.
#include "core/TownLevels.h"
#include "events/SELevel.h"
#include "events/SEManager.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/medals/TOMManager.h"
#include "tournaments/medals/TOMWindows.h"

namespace Kavro {
namespace {

using GalleryOffers::Relaunch;

// A player past the tournaments' first levels, with the medal meet spawned and its windows closed.
std::shared_ptr<TOMModel> MedalMeet(GameDriver& game, bool withBoardTutorial = false) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    // A tutorial listens from the start of the game, or never.
    progress.TutorialsState.TOMLeaderboardTutorialCompleted = !withBoardTutorial;
    PassTheFirstLevels(progress);
    progress.LeagueMedals = 2;
    progress.OffersState.TOMWelcomeSceneSeen = true;
    // The airship race of the moment asks at once for an airship, with no scene first.
    progress.OffersState.TOAWelcomeSceneSeen = true;
    progress.SavePlayerProgress();
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<TOMManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a medal meet", 1900);
    const auto model = manager.AllModels().front();
    GalleryOffers::CloseCompetitionWindows(game);
    return model;
}

// Joined, with its board downloaded, some medals since the last look and one goal reached.
std::shared_ptr<TOMModel> JoinedMedalMeet(GameDriver& game, bool withBoardTutorial = false) {
    const auto model = MedalMeet(game, withBoardTutorial);
    TOMStateData& state = model->TypedState();
    state.WindowWasOpened = true;
    state.Score = 60;
    model->JoinTO();
    game.WaitUntil([&] { return model->IsLeaderboardDownloaded(); }, "the medal meet's board", 60);
    state.SeenScore = 120;
    state.Score = 420;
    model->UpdatePlacesLocally(false);
    model->BuildVisualLeaderboard();
    GalleryOffers::CloseCompetitionWindows(game);
    return model;
}

void ShowInfo(GameDriver& game) {
    MedalMeet(game)->ShowInfoPopupAsNotJoinedToTournament();
}

void ShowInitialReward(GameDriver& game) {
    const auto model = MedalMeet(game);
    model->TypedState().Score = 60;
    model->CreateTounamentInitialRewardUi();
}

void ShowLeaderboard(GameDriver& game) {
    const auto model = JoinedMedalMeet(game);
    model->GetLeaderboardPopup().Initialize(model, model->LeaderBoard());
}

// The first look at the board explains it, and holds its replay back meanwhile.
void ShowLeaderboardTutorial(GameDriver& game) {
    const auto model = JoinedMedalMeet(game, true);
    model->ShowLeaderboardUI(model->LeaderBoard());
    game.WaitUntil([&] { return game.IsOpen("TutorialTOMLeaderboardUI"); }, "the board's tutorial", 30);
}

void ShowScoreReward(GameDriver& game) {
    const auto model = JoinedMedalMeet(game);
    model->CreatePersonalScoreRewardUi(model->TypedConfig().ScoreRewards().front().Id(), {});
}

void ShowHelp(GameDriver& game) {
    const auto model = MedalMeet(game);
    model->GetHelpPopup().Initialize(model->State->Id, {});
}

void ShowPromotion(GameDriver& game) {
    const auto model = MedalMeet(game);
    model->GetTOLeagueChangePopup().Initialize(model->State->Id, 1, 2, true);
}

void ShowChampion(GameDriver& game) {
    const auto model = MedalMeet(game);
    model->GetTOLeagueChampionPopup().Initialize(model->BundleId(), 1);
}

void ShowCount(GameDriver& game) {
    const auto model = MedalMeet(game);
    model->GetTOCountLevelPopup().Initialize(model->TypedConfig().MedalWinRewards().at(1));
}

void ShowIcon(GameDriver& game) {
    JoinedMedalMeet(game);
    GalleryOffers::ScrollToIcons(game, "tomIcon/button");
}

// The medal that a level plays for, shown as the level starts.
void StartLevelForSilver(GameDriver& game) {
    const auto model = JoinedMedalMeet(game);
    // One try before: the level now plays for silver.
    for (const char* group : {"saga", ""}) {
        const LevelInfo level(12, group, 0);
        model->TypedState().OnLevelStarted(&level);
    }
    LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, 12));
    game.Tap("playButton");
    game.WaitUntil([&] { return game.IsOpen("TOMMatch3InfoPopup"); }, "the medal of the level", 30);
}

// The medal on the briefing of the next level.
void ShowBriefing(GameDriver& game) {
    JoinedMedalMeet(game)->OpenBriefingPopup();
    game.WaitUntil([&] { return game.IsOpen("BriefingUI"); }, "the briefing", 30);
}

// The medal on a special event's briefing: the week's harvest event runs alongside the medal meet.
void ShowEventBriefing(GameDriver& game) {
    JoinedMedalMeet(game);
    const auto event = [&]() -> std::shared_ptr<SEBaseModel> {
        for (const auto& model : game.Session().Managers.Get<SEManager>().AllModels())
            if (model->BundleId() == "se_harvest") return model;
        return nullptr;
    };
    game.WaitClearing([&] { return event() != nullptr; }, "the harvest event beside the medal meet", 120);
    GalleryOffers::CloseCompetitionWindows(game);
    SELevelFlow::OpenBriefing(game.Session(), *event(), 1);
    game.WaitUntil([&] { return game.IsOpen("SEBriefingUI"); }, "the event level's briefing", 30);
}

// A level lost while it still plays for gold: giving up loses the medal.
void LoseLevelForGold(GameDriver& game) {
    JoinedMedalMeet(game);
    LevelDriver::StartLevel(game, TownLevels::LastLevelOf(0));
    LevelDriver::RunOutOfMoves(game);
}

const GalleryEntry info("TOMInfoPopup", ShowInfo);
const GalleryEntry reward("TOMRewardUI", ShowInitialReward, GalleryEntry::Start::InTown, 3);
// Half way through the replay of the points won since the last look.
const GalleryEntry board("TOMLeaderboardPopup", ShowLeaderboard, GalleryEntry::Start::InTown, 1.6f);
const GalleryEntry boardTutorial("TutorialTOMLeaderboardUI", ShowLeaderboardTutorial, GalleryEntry::Start::InTown, 1);
const GalleryEntry scoreReward("TOMScoreRewardUI", ShowScoreReward, GalleryEntry::Start::InTown, 2.5f);
const GalleryEntry help("TOMHelpUI", ShowHelp, GalleryEntry::Start::InTown, 1);
const GalleryEntry promotion("TOMLeagueChangePopup", ShowPromotion, GalleryEntry::Start::InTown, 3);
const GalleryEntry champion("TOMLeagueChampionPopup", ShowChampion);
const GalleryEntry count("TOMCountLevelPopup", ShowCount, GalleryEntry::Start::InTown, 1);
const GalleryEntry icon("IconSlotTOM", ShowIcon);
const GalleryEntry levelMedal("TOMMatch3InfoPopup", StartLevelForSilver, GalleryEntry::Start::InTown, 0.8f);
const GalleryEntry briefing("TOMBriefReward", ShowBriefing, GalleryEntry::Start::InTown, 1.5f);
const GalleryEntry eventBriefing("TOMBriefReward_event", ShowEventBriefing, GalleryEntry::Start::InTown, 1.5f);
const GalleryEntry atStake("TOMPreDefeatSlot", LoseLevelForGold, GalleryEntry::Start::InTown, 3);

}  // namespace
}  // namespace Kavro
