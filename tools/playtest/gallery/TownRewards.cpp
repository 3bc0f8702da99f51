// The daily bonus, the return visit, and the popups of puzzles, collections and the prize piece.
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "session/GameSession.h"
#include "town/charges/ChargeRewardPopupUI.h"
#include "town/collections/CollectionUnlockUI.h"
#include "town/dailybonus/DailyBonusUI.h"
#include "town/prize/PrizePieceWindows.h"
#include "town/puzzles/PuzzlePopups.h"
#include "town/returnvisit/ReturnVisitRewardUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

namespace {

// Opens reward windows straight over a running session, with sample data written here instead of
// rewards won by play. Each function creates its window through Open and then initializes it, and
// the table at the end ties the functions to the names of their gallery entries. The three daily
// bonus entries build on one another: the window as it opens, after the spin, and after a tap on
// the veil.
constexpr auto InTown = GalleryEntry::Start::InTown;

// The window comes back created but not filled: each caller names the type, as it can't be
// deduced, and then calls Initialize with that window's own arguments.
template <class Window>
Window& Open(GameDriver& game) {
    return UiManager::CreateUi<Window>(game.Session());
}

void ShowDailyBonus(GameDriver& game) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    // The progress is changed before the window is initialized. Building "1" must already be in
    // it, as the pointer is used at once.
    progress.Buildings.FindBuildingState("1")->LevelNumber = 100;
    progress.DailyBonusState = {3, 0, DailyBonusState::Today(), true};
    Open<DailyBonusUI>(game).Initialize();
}

void SpinDailyBonus(GameDriver& game) {
    ShowDailyBonus(game);
    game.Tap("spinButton");
    // TakeDailyBonus taps the veil as soon as this returns, so the pause belongs here.
    game.Wait(5);
}

void TakeDailyBonus(GameDriver& game) {
    SpinDailyBonus(game);
    game.Tap("DailyBonusUI/veil");
}

void ShowReturnVisit(GameDriver& game) {
    // Takes the first template, so the game data must hold at least one.
    Open<ReturnVisitRewardUI>(game).Initialize(game.Session().GameData.Templates().GetReturnVisitTemplates().front());
}

void ShowCharge(GameDriver& game) {
    const Charge charge("charge-1",
                        {{RewardType::Item, "ruby", 50},
                         {RewardType::Item, "blast", 3},
                         {RewardType::Item, "star", 2},
                         {RewardType::Item, "lightning", 1},
                         {RewardType::InfiniteLives, "0", 3600}},
                        ChargeStatus::Recieved);
    Open<ChargeRewardPopupUI>(game).Initialize(game.Session(), charge);
}

void ShowPrizePiece(GameDriver& game) {
    const Reward rewards[] = {{RewardType::Item, "ruby", 5}, {RewardType::Item, "material_wood", 1}};
    Open<PrizePieceRewardPopupUI>(game).Initialize(game.Session().GameData, rewards);
}

void ShowWonPieces(GameDriver& game) {
    Open<PuzzleLevelWinPopupUI>(game).Initialize(game.Session().GameData, {RewardType::PuzzlePiece, "0", 2});
}

const GalleryEntry entries[] = {
    {"DailyBonusUI", ShowDailyBonus},
    {"DailyBonusUI-Reward", SpinDailyBonus},
    {"DailyBonusUI-Tomorrow", TakeDailyBonus},
    {"ReturnVisitRewardUI", ShowReturnVisit},
    {"ChargeRewardPopupUI", ShowCharge},
    {"PrizePieceRewardPopupUI", ShowPrizePiece, InTown, 2.4f},
    {"PuzzleLevelWinPopupUI", ShowWonPieces, InTown, 0.8f},
    {"PuzzleInfoPopupUI", [](GameDriver& game) { Open<PuzzleInfoPopupUI>(game).Initialize(); }},
    {"CollectionUnlockUI", [](GameDriver& game) { Open<CollectionUnlockUI>(game).Initialize("set_2"); }},
};

}  // namespace

}  // namespace Kavro
