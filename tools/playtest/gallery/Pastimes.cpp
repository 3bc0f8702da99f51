// The puzzles and the collections in the side panel.
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "progress/items/ItemChangeReason.h"
#include "session/GameSession.h"
#include "town/collections/CollectionCommands.h"

namespace Kavro {

namespace {

// Prepares puzzle and collection progress in the running game, then unfolds the matching side tab
// so that the panel opens on that state. The puzzles take their assembled and held piece counts
// from the table, while the collection scenes share one setup and add a single tap.
void ShowPuzzles(GameDriver& game, int assembled, int held) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    progress.PuzzlesState.SetIsUnlocked(true);
    progress.PuzzlesState.ActivatePuzzle("puzzle_1");
    progress.PuzzlesState.ActivatePuzzle("puzzle_2");
    progress.PuzzlesState.AssemblePiecesToActivePuzzle(assembled);
    progress.Items.SetAmount("puzzlePiece", held, {});
    game.Tap("puzzlesTab/foldedState");
}

void ShowCollections(GameDriver& game) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    // Marks the tutorial as done, so that it does not come up over the panel.
    progress.TutorialsState.CollectionsNewTutorialCompleted = true;
    progress.CollectionsState.GetCollectionState("collection_2").CollectedTimes = 2;
    progress.Items.SetAmount("item_mushroom_1", 2, {});
    progress.Items.SetAmount("item_mushroom_3", 1, {});
    // Gives the elements that collection_1 requires, which ShowAssembly needs before it can tap
    // the assemble button.
    game.Session().CommandProcessor().Execute(AddCollectionRequiredElementsCommand("collection_1"));
    game.Tap("collectionsTab/foldedState");
    game.Wait(1);
}

void ShowElementTooltip(GameDriver& game) {
    ShowCollections(game);
    game.Tap("item_butterfly_1");
}

void ShowAssembly(GameDriver& game) {
    ShowCollections(game);
    game.Tap("assembleButton");
}

// PuzzlesPanel passes 8 pieces assembled and 20 held, PuzzlesPanel-Full 33 and 2.
const GalleryEntry entries[] = {
    {"PuzzlesPanel", [](GameDriver& game) { ShowPuzzles(game, 8, 20); }, GalleryEntry::Start::InTown, 1},
    {"PuzzlesPanel-Full", [](GameDriver& game) { ShowPuzzles(game, 33, 2); }, GalleryEntry::Start::InTown, 3.2f},
    {"CollectionsPanel", ShowCollections},
    {"CollectionsPanel-Tooltip", ShowElementTooltip},
    {"CollectionsPanel-Assembly", ShowAssembly, GalleryEntry::Start::InTown, 1.4f},
};

}  // namespace

}  // namespace Kavro
