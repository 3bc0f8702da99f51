// The windows of the special events: the event's icon, its window, the briefing of its next level and the level's
// win window.
#include "events/Marathon.h"
#include "events/MarathonUI.h"
#include "events/SELevel.h"
#include "events/SEManager.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "offers/OfferResources.h"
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

// The calendar brings the events to a player past the first levels; the first event of the kind, once it runs.
template <class Model = SEModel>
std::shared_ptr<Model> WaitForEvent(GameDriver& game, const char* what = "a special event",
                                    std::string_view bundle = "se_harvest") {
    PlayerProgress& progress = game.Session().PlayerProgress();
    BuildingState& building = progress.Buildings.States.front();
    building.State = BuildingsEnchantState::Disenchanted;
    building.LevelNumber = 12;
    progress.SavePlayerProgress();
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<SEManager>();
    const auto find = [&]() -> std::shared_ptr<Model> {
        for (const auto& model : manager.AllModels()) {
            auto typed = std::dynamic_pointer_cast<Model>(model);
            if (typed && (bundle.empty() || typed->BundleId() == bundle)) return typed;
        }
        return nullptr;
    };
    game.WaitUntil([&] { return find() != nullptr; }, what, 6000);
    game.Wait(1);
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
    return find();
}

void ShowMarathonProgress(GameDriver& game) {
    WaitForEvent<SEMarathonModel>(game, "a marathon", "")->ShowCutsceneAndMarathonView();
}

void ShowMarathonReward(GameDriver& game) {
    const auto model = WaitForEvent<SEMarathonModel>(game, "a marathon", "");
    model->OnUpdateOffers();
    const auto* reward = model->MarathonConfig()->SortedRewards().front();
    OfferResources::GetOrCreateUi<MarathonRewardUI>(game.Session(), model->BundleId(), "PREF_UI_MarathonRewardUI")
        .Initialize(model->OfferId(), 0, reward->LevelIndex(), false);
}

void ShowIcon(GameDriver& game) {
    WaitForEvent(game);
}

// The side panel may hold more icons than the screen shows, so the event is opened as its icon would open it.
void ShowWelcome(GameDriver& game) {
    WaitForEvent(game)->OnIconSlotClicked();
}

void ShowBriefing(GameDriver& game) {
    WaitForEvent(game)->OnIconSlotClicked();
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
const GalleryEntry marathonIcon("IconSlotMarathon",
                                [](GameDriver& game) { WaitForEvent<SEMarathonModel>(game, "a marathon", ""); });
const GalleryEntry marathonProgress("MarathonProgressUI", ShowMarathonProgress);
const GalleryEntry marathonReward("MarathonRewardUI", ShowMarathonReward);
const GalleryEntry welcome("SEWelcomePopup", ShowWelcome);
const GalleryEntry briefing("SEBriefingUI", ShowBriefing);
const GalleryEntry levelWin("SEWinLevelUI", [](GameDriver& game) { ShowWin(game, false); });
const GalleryEntry stageWin("SEWinStageUI", [](GameDriver& game) { ShowWin(game, true); });

}  // namespace
}  // namespace Kavro
