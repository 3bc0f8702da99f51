/*
 * Plays tutorials by taps and drags on what the open window points at. The Meet functions boot a
 * game whose progress has chosen tutorial flags cleared, and all but the collections' one go on to
 * a level's briefing. PlayUntil then drives the game, at most one action a turn, until the
 * caller's condition holds.
 */
#include "playtest/TutorialDriver.h"

#include "gamedata/GameData.h"
#include "match3/engine/view/BoardSpace.h"
#include "platform/scene/Stage.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "progress/PlayerProgress.h"
#include "progress/items/ItemChangeReason.h"
#include "session/GameSession.h"
#include "town/collections/CollectionsPanel.h"
#include "tutorials/overlay/TutorialWindows.h"
#include "ui/windows/UiManager.h"

namespace Kavro::TutorialDriver {

namespace {

constexpr int PlainLevel = 2;
// Enough for the prize piece and for collections.
constexpr int ManyLevelsWon = 22;

// The windows that leave the tap to a control below them.
constexpr std::pair<const char*, const char*> ControlsBelow[] = {
    {"TutorialDisenchantIntroUI", "disenchantButton"},   {"TutorialShowQuestUI", "questButton"},
    {"TutorialCollectMaterialUI", "findButton"},         {"TutorialBriefingIntroUI", "playButton"},
    {"TutorialCollectionsAssembleUI", "assembleButton"}, {"TutorialShowBPIconUI", "bpIcon/button"},
};

// A missing control is an ordinary answer here, so calls chain with || and the first that taps
// ends the chain.
bool TryTap(GameDriver& game, std::string_view control) {
    if (!game.FindControl(control)) return false;

    game.Tap(control);
    return true;
}

void BootWith(GameDriver& game, const std::function<void(PlayerProgress&)>& prepare) {
    // Progress is edited before the game starts, because a tutorial listens from the start or
    // never; a flag cleared later would come too late.
    game.Boot({.Prepare = [&](GameSession& session) { prepare(session.PlayerProgress()); }});
}

void WinManyLevels(PlayerProgress& progress) {
    // LevelNumber is one past the levels won, so 22 wins give 23.
    progress.Buildings.FindBuildingState("1")->LevelNumber = ManyLevelsWon + 1;
}

void Brief(GameDriver& game, int levelId) {
    LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, levelId));
}

}  // namespace

bool Obey(GameDriver& game) {
    const auto* tutorial = UiManager::GetUI<BaseTutorialUI>();
    if (!tutorial || !tutorial->IsShown()) return false;

    if (game.IsOpen("TutorialMatch3IntroUI")) {
        game.Drag(Match3::Match3Utils::GridToHud({4, 4}), Match3::Match3Utils::GridToHud({4, 5}));
        return true;
    }
    for (const auto& [window, control] : ControlsBelow) {
        // Returns even when the control is not there yet: the mask and screen buttons are then
        // left alone, and PlayUntil tries again next turn.
        if (game.IsOpen(window)) return TryTap(game, control);
    }
    return TryTap(game, UiManager::GetUI<TutorialMaskButtonUI>() ? "maskButton" : "screenButton");
}

void PlayUntil(GameDriver& game, const std::function<bool()>& condition, std::string_view what) {
    constexpr int MostTurns = 1000;

    // The condition comes before any action, so one that already holds touches nothing. With a
    // quarter of a second after each turn, 1000 turns wait at least 250 seconds.
    for (int turn = 0; turn < MostTurns; ++turn) {
        if (condition()) return;

        const bool hasActed =
            Obey(game) || TryTap(game, "CutsceneUI/skipButton") || TryTap(game, "DisenchantRewardPopupUI/veil");
        // A move on the board is the last resort, made only when no tutorial, cutscene or reward
        // took this turn's tap.
        if (!hasActed && LevelDriver::IsBoardReady(game)) LevelDriver::MakeMove(game);
        game.Wait(0.25f);
    }
    throw std::runtime_error(fmt::format("The tutorials never led to {}\n{}", what, game.DescribeScreen()));
}

void PlayUntilOpen(GameDriver& game, std::string_view window) {
    PlayUntil(
        game, [&] { return game.IsOpen(window); }, window);
}

void MeetTrick(GameDriver& game, TrickId trick) {
    BootWith(game, [](PlayerProgress& progress) {
        // All four flags are cleared, so one function serves whichever trick is asked for; the
        // trick's own RequiresLevel then picks the level.
        TutorialsState& flags = progress.TutorialsState;
        flags.TrickHummerTutorialCompleted = flags.TrickBombTutorialCompleted = false;
        flags.TrickColorTutorialCompleted = flags.TrickGloveTutorialCompleted = false;
    });
    Brief(game, game.Session().GameData.Templates().GetTrickTemplate(trick).RequiresLevel);
    game.Tap("playButton");
}

void MeetBoosters(GameDriver& game) {
    BootWith(game, [](PlayerProgress& progress) {
        TutorialsState& flags = progress.TutorialsState;
        flags.UnlockBlastTutorialCompleted = flags.UnlockStarTutorialCompleted =
            flags.UnlockLightningTutorialCompleted = false;
    });

    const std::string buildingId = LevelDriver::AssignLevel(game, PlainLevel);
    game.Session().PlayerProgress().Match3Levels.NextLevelId = 100;
    LevelDriver::QueueBriefing(game, buildingId);
}

void MeetMate(GameDriver& game, MateId mate) {
    BootWith(game, [&](PlayerProgress& progress) {
        constexpr const char* ItemIds[] = {"cat", "dog", "parrot", "monkey"};
        // The names stand in the order of MateId's values, so value 2 picks "parrot".
        progress.Items.AddInfinite(ItemIds[static_cast<int>(mate)], 3600);
        progress.TutorialsState.UnlockMateTutorialCompleted = false;
        progress.TutorialsState.Match3MateTutorialCompleted.clear();
    });
    LevelDriver::QueueBriefing(game, LevelDriver::AssignLevel(game, PlainLevel));
}

void MeetPrizePiece(GameDriver& game) {
    BootWith(game, [](PlayerProgress& progress) {
        WinManyLevels(progress);
        progress.TutorialsState.PrizePieceTutorialCompleted = false;
    });
    Brief(game, ManyLevelsWon);
    game.Tap("playButton");
}

void MeetCollections(GameDriver& game) {
    BootWith(game, [](PlayerProgress& progress) {
        WinManyLevels(progress);
        progress.TutorialsState.CollectionsNewTutorialCompleted = false;
    });
}

void EmptyFirstCollection(GameDriver& game) {
    GameSession& session = game.Session();
    ItemsState& items = session.PlayerProgress().Items;
    for (const Price& element : session.GameData.Templates().GetCollectionTemplate("collection_1")->RequiredItems) {
        // Takes away exactly what is held: 3 becomes 0, and an item not held gets a delta of 0.
        items.SetDelta(element.ItemId, -items.GetItemCount(element.ItemId), ItemChangeReasonType::InternalLogic);
    }
    // The counts changed without the panel, so it is told to update; it must be on the stage when
    // this runs.
    Stage::Find<CollectionsPanel>()->UpdateList();
}

}  // namespace Kavro::TutorialDriver
