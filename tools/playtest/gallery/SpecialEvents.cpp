// The windows of the special events: the event's icon, its window, the briefing of its next level and the level's
// win window.
#include "events/SELevel.h"
#include "events/SEManager.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

void Relaunch(GameDriver& game) {
    const Vec2 size = Screen::Size();
    game.Quit();
    game.Launch();
    game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
    game.WaitForState("TownState");
}

// The calendar brings the events to a player past the first levels.
std::shared_ptr<SEModel> WaitForEvent(GameDriver& game) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    BuildingState& building = progress.Buildings.States.front();
    building.State = BuildingsEnchantState::Disenchanted;
    building.LevelNumber = 12;
    progress.SavePlayerProgress();
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<SEManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a special event", 1900);
    game.Wait(1);
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
    return std::dynamic_pointer_cast<SEModel>(manager.AllModels().front());
}

void ShowIcon(GameDriver& game) {
    WaitForEvent(game);
}

void ShowWelcome(GameDriver& game) {
    WaitForEvent(game);
    game.Tap("seIcon/button");
}

void ShowBriefing(GameDriver& game) {
    WaitForEvent(game);
    game.Tap("seIcon/button");
    game.Wait(1);
    game.Tap("SEWelcomePopup/playButton");
}

void ShowWin(GameDriver& game, bool stage) {
    const auto model = WaitForEvent(game);
    static const Match3::Match3GameStatistics statistics;
    const int level = stage ? 3 : 1;
    model->CreateWinUI(level).Initialize(LevelInfo(level, model->OfferId(), 0), statistics, nullptr,
                                         model->GetLevelRewards(level).value_or(std::vector<Reward>{}));
}

const GalleryEntry icon("IconSlotSE", ShowIcon);
const GalleryEntry welcome("SEWelcomePopup", ShowWelcome);
const GalleryEntry briefing("SEBriefingUI", ShowBriefing);
const GalleryEntry levelWin("SEWinLevelUI", [](GameDriver& game) { ShowWin(game, false); });
const GalleryEntry stageWin("SEWinStageUI", [](GameDriver& game) { ShowWin(game, true); });

}  // namespace
}  // namespace Kavro
