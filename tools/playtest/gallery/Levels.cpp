// The windows around a level, from the briefing to the win.
#include "core/TownLevels.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "match3/screens/help/MechanicTutorialUI.h"
#include "match3/screens/purchase/BuyTrickUI.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using namespace LevelDriver;

// Brings the game to each window met around a level, mostly by playing there: a level is assigned
// to a building, its briefing opened, the board started, and then a tap, a key or a forced ending
// leads to the window. Longer scenes call shorter ones, so a change to Play or BriefHardLevel
// moves several pictures at once. Progress that a scene needs, such as boosters or a locked trick,
// is written before its level starts. A few windows are created directly instead of being reached
// by play.
constexpr int EasyLevel = 15;
constexpr int HardLevel = 14;
// The last of the first town, a hard one.
constexpr int LevelOfManyGoals = TownLevels::LastLevelOf(0);
constexpr int BombLevel = 29;

void GiveMatesAndBoosters(GameDriver& game) {
    ItemsState& items = game.Session().PlayerProgress().Items;
    // Runs before the briefing or the level is opened in both callers, so the items are already
    // owned when those windows are built.
    for (const char* itemId : {"cat", "dog", "star"}) items.AddInfinite(itemId, 5400);
}

void Brief(GameDriver& game) {
    OpenBriefing(game, AssignLevel(game, EasyLevel));
    game.Tap("booster_blast/button");
}

void BriefHardLevel(GameDriver& game) {
    GiveMatesAndBoosters(game);
    OpenBriefing(game, AssignLevel(game, HardLevel));
}

void TellOfMate(GameDriver& game) {
    BriefHardLevel(game);
    game.Tap("mateInfoButton");
}

void Play(GameDriver& game) {
    StartLevel(game, EasyLevel);
}

void PlayWithMate(GameDriver& game) {
    GiveMatesAndBoosters(game);
    StartLevel(game, LevelOfManyGoals);
}

// The level is a template argument so that each instance is a plain function of the driver, which
// the table can hold like the others: ShowGoals<EasyLevel> starts level 15 and
// ShowGoals<HardLevel> level 14.
template <int level>
void ShowGoals(GameDriver& game) {
    StartLevel(game, level);
    game.Tap("goalsButton");
}

void ChooseTrick(GameDriver& game) {
    Play(game);
    game.Tap("trick_hummer/button");
}

void TapLockedTrick(GameDriver& game) {
    // Both flags are cleared before Play, so the level starts with the glove still locked and its
    // tutorial not done.
    game.Session().PlayerProgress().TutorialsState.TrickGloveTutorialCompleted = false;
    game.Session().PlayerProgress().BonusesState.TrickGloveUnlocked = false;
    Play(game);
    game.Tap("trick_glove/button");
}

void CollectPrizePiece(GameDriver& game) {
    // AssignLevel is called here for the id of the building that it gives the level to; the new
    // number has to be in that building's state before Play starts the level.
    game.Session().PlayerProgress().Buildings.FindBuildingState(AssignLevel(game, EasyLevel))->LevelNumber = 60;
    Play(game);
    game.Tap("trick_hummer/button");
    TapCell(game, {4, 4});
}

void BuyTrick(GameDriver& game) {
    Play(game);
    // Asked of the running level's screen, so a level must have been started first; no trick has
    // to be used up to get here.
    Match3::Core().Screen->ShowBuyTrick(TrickId::trickBomb);
}

void AnnounceBooster(GameDriver& game) {
    UiManager::GetOrCreateUi<NewBoosterUI>(game.Session()).Initialize(BoosterId::STAR);
}

void OpenSettings(GameDriver& game) {
    Play(game);
    game.Tap("settingsButton");
    game.Tap("musicButton");
}

void Leave(GameDriver& game) {
    Play(game);
    game.PressKey(Key::Back);
}

void Lose(GameDriver& game) {
    Play(game);
    RunOutOfMoves(game);
}

void ConfirmLoss(GameDriver& game) {
    Lose(game);
    // Set on the window itself, so the defeat must have opened it by now, and set before the tap
    // on its close button, which is what the picture is about.
    UiManager::GetUI<PreDefeatUI>()->SetShouldConfirmDefeat(true);
    game.Tap("PreDefeatUI/closeButton");
}

void ExplodeBomb(GameDriver& game) {
    StartLevel(game, BombLevel);
    UiManager::GetOrCreateUi<TimeBombExplodeUI>(game.Session()).Initialize();
    // The defeat is reported by hand with the bomb as its reason, so no bomb has to run down on
    // the board.
    Match3::Core().OnPreDefeat(Match3::DefeatReason::BOMB_EXPLODE);
}

void Win(GameDriver& game) {
    Play(game);
    WinAtOnce(game);
    game.WaitForWindow("SagaWinUI");
}

// As a level opens it: on the first mechanic that the player has not met yet.
void OpenHelp(GameDriver& game) {
    GameSession& session = game.Session();
    const TutorialsState& met = session.PlayerProgress().TutorialsState;
    // Goes through the templates in their own order and stops at the first one not completed: with
    // the first two met and the third not, the window opens on the third. When all are met the
    // loop ends without returning, and the window opens with no mechanic chosen.
    for (const auto& mechanic : session.GameData.Templates().GetMatch3MechanicPreviewTemplates()) {
        if (!met.IsMatch3MechanicTutorialComplete(mechanic.Id))
            return UiManager::GetOrCreateUi<MechanicTutorialUI>(session).Initialize(mechanic.Id);
    }
    UiManager::GetOrCreateUi<MechanicTutorialUI>(session).Initialize();
}

const GalleryEntry entries[] = {
    {"BriefingUI", Brief},
    {"BriefingUI-Hard", BriefHardLevel},
    {"MateInfoUI", TellOfMate},
    {"Match3MainUI", Play},
    {"Match3MainUI-Mate", PlayWithMate},
    {"Match3MainUI-Locked", TapLockedTrick, GalleryEntry::Start::InTown, 1},
    {"Match3MainUI-Prize", CollectPrizePiece, GalleryEntry::Start::InTown, 5},
    {"Match3StartTask", ShowGoals<EasyLevel>, GalleryEntry::Start::InTown, 1.2f},
    {"Match3StartTask-Hard", ShowGoals<HardLevel>, GalleryEntry::Start::InTown, 1.2f},
    {"Match3TrickUsageHintUI", ChooseTrick},
    {"BuyTrickUI", BuyTrick},
    {"NewBoosterUI", AnnounceBooster},
    {"Match3SettingsUI", OpenSettings},
    {"DontGiveUpUI", Leave},
    {"PreDefeatUI", Lose},
    {"PreDefeatUI-Confirm", ConfirmLoss},
    {"PreDefeatUI-Bomb", ExplodeBomb},
    {"SagaWinUI", Win},
    {"MechanicTutorialUI", OpenHelp},
};

}  // namespace
}  // namespace Kavro
