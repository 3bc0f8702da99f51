// The windows of the airship race, on the calendar's sky race of the moment.
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/airships/TOAManager.h"
#include "tournaments/airships/TOAWindows.h"

namespace Kavro {
namespace {

using GalleryOffers::Relaunch;

// A player past the tournaments' first levels, who has seen the welcome, with the sky race spawned.
std::shared_ptr<TOAModel> SkyRace(GameDriver& game, bool withLevelTutorial = false) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    // A tutorial listens from the start of the game, or never.
    progress.TutorialsState.TOAMatch3TutorialCompleted = !withLevelTutorial;
    PassTheFirstLevels(progress);
    progress.LeagueAirships = 1;
    progress.OffersState.TOAWelcomeSceneSeen = true;
    progress.OffersState.AvailablePremiumAirships = std::vector<std::string>{"premium_crown"};
    progress.SavePlayerProgress();
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<TOAManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a sky race", 1900);
    const auto model = manager.AllModels().front();
    model->TypedState().IsWelcomeScreenSeen = true;
    GalleryOffers::CloseCompetitionWindows(game);
    return model;
}

// Flying the Bluebell, with its board downloaded and some propellers since the last look.
std::shared_ptr<TOAModel> JoinedSkyRace(GameDriver& game, bool introduced = true, bool withLevelTutorial = false) {
    const auto model = SkyRace(game, withLevelTutorial);
    game.Session().PlayerProgress().OffersState.TOAInitialInfoSeen = introduced;
    model->JoinTO(1, "Bluebell", false);
    game.WaitUntil([&] { return model->IsLeaderboardDownloaded(); }, "the sky race's board", 60);
    TOAStateData& state = model->TypedState();
    state.SeenScore = 20;
    state.Score = 70;
    model->UpdatePlacesLocally(false);
    model->BuildVisualLeaderboard();
    GalleryOffers::CloseCompetitionWindows(game);
    return model;
}

void ShowChoice(GameDriver& game) {
    SkyRace(game)->ShowAirshipChoosePopup();
    game.Wait(0.5f);
    game.Tap("TOAAirshipChoosePopup/airship_1/button");
}

void ShowLeaderboard(GameDriver& game) {
    const auto model = JoinedSkyRace(game);
    model->ShowLeaderboardUI(model->LeaderBoard());
}

// The board at rest, the player below the first present, so that nothing opens over it.
TOALeaderboardPopup& SettledLeaderboard(GameDriver& game) {
    const auto model = JoinedSkyRace(game);
    TOAStateData& state = model->TypedState();
    state.Score = state.SeenScore = 30;
    model->UpdatePlacesLocally(false);
    model->BuildVisualLeaderboard();
    model->ShowLeaderboardUI(model->LeaderBoard());
    TOALeaderboardPopup& popup = model->GetLeaderboardPopup();
    game.WaitUntil([&] { return !popup.Renderers().empty() && popup.GetNode().IsInteractable(); },
                   "the board's lanes at rest", 30);
    return popup;
}

// A point on the player's lane, where its present hangs, in the pointer's own units (from the bottom left).
Vec2 OnOwnLane(GameDriver& game) {
    const auto at = game.WhereToTap("ownRenderer/box");
    if (!at) throw std::runtime_error("The player's lane cannot be reached");
    return Vec2(at->x, Screen::Size().y - at->y);
}

// The leader's prize, over its lane, with the board dragged up to the top.
void ShowPlacePrize(GameDriver& game) {
    TOALeaderboardPopup& popup = SettledLeaderboard(game);
    game.Wait(6);
    // On the player's name, left of the lanes: a drag there moves the board down and up.
    const Vec2 from = OnOwnLane(game) - Vec2(380, 0);
    for (int drag = 0; drag < 6; ++drag) game.Drag(from, from - Vec2(0, 400), 0.3f);
    game.Wait(1);
    popup.ShowRewardTooltip(*popup.Renderers().front());
}

// What the next present on the player's lane holds, tapped on the lane.
void ShowPresentTooltip(GameDriver& game) {
    SettledLeaderboard(game);
    game.Wait(6);
    game.Tap("ownRenderer/box");
}

// The race's leagues, from its badge.
void ShowLeagues(GameDriver& game) {
    SettledLeaderboard(game);
    game.Wait(6);
    game.Tap("leagueIcon/icons");
}

// The board dragged sideways along the race, away from the player.
void ShowScrolledAlong(GameDriver& game) {
    SettledLeaderboard(game);
    game.Wait(6);
    const Vec2 from = OnOwnLane(game);
    game.Drag(from, from + Vec2(-700, 0), 0.4f);
}

// Nothing chosen for a while: the pointer shows the first airship in full view.
void ShowChoiceHint(GameDriver& game) {
    SkyRace(game)->ShowAirshipChoosePopup();
    game.WaitForWindow("TOAAirshipChoosePopup");
    game.Wait(TOAAirshipChoosePopup::ArrowDelay + 1);
    game.Tap("TOAAirshipChoosePopup/arrowRight");
    game.Wait(TOAAirshipChoosePopup::ArrowDelay + 1);
}

void ShowIntroduction(GameDriver& game) {
    const auto model = JoinedSkyRace(game, false);
    model->ShowInitialInfoPopup({});
}

// The introduction's second step over the board, whose bar of presents it tells of and shows above its veil.
void ShowIntroductionOverTheBoard(GameDriver& game) {
    SettledLeaderboard(game);
    game.Wait(6);
    game.Session().Managers.Get<TOAManager>().AllModels().front()->ShowInitialInfoPopup({});
    game.WaitForWindow("TOAInitialInfoPopup");
    game.Wait(1);
    game.Tap("TOAInitialInfoPopup/veil");
}

void ShowRules(GameDriver& game) {
    SkyRace(game)->ShowInfoPopup();
}

void ShowPresent(GameDriver& game) {
    const auto model = JoinedSkyRace(game);
    model->TryShowPersonalRewardUI({}, {}, {});
    game.WaitUntil([&] { return game.IsOpen("TOAPersonalRewardUI"); }, "the present of the first step", 5);
}

void ShowResultReward(GameDriver& game) {
    const auto model = JoinedSkyRace(game);
    model->GetTounamentRewardUi().InitializeAsResultReward(model->State->Id, {}, {});
}

void ShowPromotion(GameDriver& game) {
    const auto model = SkyRace(game);
    model->GetTOLeagueChangePopup().Initialize(model->State->Id, model->BundleId(), 1, 2, true);
}

void ShowDemotion(GameDriver& game) {
    const auto model = SkyRace(game);
    model->GetTOLeagueChangePopup().Initialize(model->State->Id, model->BundleId(), 2, 1, false);
}

void ShowCount(GameDriver& game) {
    SkyRace(game)->GetTOCountLevelPopup().Initialize(7);
}

void ShowIcon(GameDriver& game) {
    JoinedSkyRace(game);
    GalleryOffers::ScrollToIcons(game, "toaIcon/button");
}

// The first level played with propellers on its chips lights them up.
void PlayWithPropellers(GameDriver& game) {
    JoinedSkyRace(game, true, true);
    LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, 12));
    game.Tap("playButton");
    game.WaitUntil([&] { return game.IsOpen("TutorialTOAMatch3UI"); }, "the propellers' tutorial", 60);
}

const GalleryEntry choice("TOAAirshipChoosePopup", ShowChoice, GalleryEntry::Start::InTown, 1.5f);
// The airships in flight from where they were last seen.
const GalleryEntry board("TOALeaderboardPopup", ShowLeaderboard, GalleryEntry::Start::InTown, 3);
const GalleryEntry prize("TOALeaderboardPopup-prize", ShowPlacePrize, GalleryEntry::Start::InTown, 1);
const GalleryEntry presentTip("TOALeaderboardPopup-present", ShowPresentTooltip, GalleryEntry::Start::InTown, 1);
const GalleryEntry leagues("TOALeaderboardPopup-leagues", ShowLeagues, GalleryEntry::Start::InTown, 1);
const GalleryEntry along("TOALeaderboardPopup-along", ShowScrolledAlong, GalleryEntry::Start::InTown, 1.5f);
const GalleryEntry hint("TOAAirshipChoosePopup-hint", ShowChoiceHint, GalleryEntry::Start::InTown, 0.5f);
const GalleryEntry intro("TOAInitialInfoPopup", ShowIntroduction, GalleryEntry::Start::InTown, 1);
const GalleryEntry introBoard("TOAInitialInfoPopup-board", ShowIntroductionOverTheBoard, GalleryEntry::Start::InTown,
                              1);
const GalleryEntry rules("TOAInfoPopup", ShowRules, GalleryEntry::Start::InTown, 1);
const GalleryEntry present("TOAPersonalRewardUI", ShowPresent, GalleryEntry::Start::InTown, 2);
const GalleryEntry reward("TOARewardUI", ShowResultReward, GalleryEntry::Start::InTown, 3);
const GalleryEntry promotion("TOALeagueChangePopup", ShowPromotion, GalleryEntry::Start::InTown, 3);
const GalleryEntry demotion("TOALeagueChangePopup-down", ShowDemotion, GalleryEntry::Start::InTown, 3);
const GalleryEntry count("TOACountLevelPopup", ShowCount, GalleryEntry::Start::InTown, 1);
const GalleryEntry icon("IconSlotTOA", ShowIcon);
const GalleryEntry propellers("TutorialTOAMatch3UI", PlayWithPropellers, GalleryEntry::Start::InTown, 1);

}  // namespace
}  // namespace Kavro
