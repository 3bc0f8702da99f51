// The story's scenes, each caught at a moment that shows one of the things a scene can do.
#include "cutscenes/CutsceneHelper.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"

namespace Kavro {
namespace {

using Request = std::function<void(GameSession&)>;

// Long enough for the longest line to type itself out.
constexpr float LineSeconds = 3;

Request Saga(std::string buildingId, std::string name) {
    return [=](GameSession& session) { CutsceneHelper::ShowSagaCutscene(session, name, buildingId); };
}

Request Puzzle(std::string puzzleId) {
    return [=](GameSession& session) { CutsceneHelper::ShowPuzzlesCutscene(session, puzzleId); };
}

Request Collection(std::string collectionId) {
    return [=](GameSession& session) { CutsceneHelper::ShowCollectionsCutscene(session, collectionId); };
}

// Asks for the scene as the game does, then taps on past its first `taps` lines and pictures.
std::function<void(GameDriver&)> Scene(Request request, int taps, float firstWait = 0.5f) {
    return [=](GameDriver& game) {
        request(game.Session());
        game.WaitForWindow("CutsceneUI");
        game.Wait(firstWait);
        for (int tap = 0; tap < taps; ++tap) {
            game.Wait(LineSeconds);
            game.Tap(Screen::Size() / 2.0f);
        }
    };
}

// Answers the name prompt, and shows the line that greets the player by the new name.
void ShowNameSpoken(GameDriver& game) {
    Scene(Saga("3", "house_quest_outro_3_2"), 2)(game);
    game.Wait(1);
    game.Type("Robin");
    game.Tap("ProfileSettingsUI/okButton");
    game.Wait(LineSeconds);
}

constexpr auto InTown = GalleryEntry::Start::InTown;

const GalleryEntry entries[] = {
    {"CutsceneUI-Caption", Scene(Saga("0", "house_intro_0"), 0), InTown, 1},
    {"CutsceneUI", Scene(Saga("0", "house_intro_0"), 0, 3), InTown, 3},
    {"CutsceneUI-Entrance", Scene(Saga("2", "house_quest_outro_2_1"), 1), InTown, 2.5f},
    {"CutsceneUI-Name", Scene(Saga("3", "house_quest_outro_3_2"), 2), InTown, 1.5f},
    {"CutsceneUI-NameSpoken", ShowNameSpoken, InTown, 1},
    {"CutsceneUI-Aside", Scene(Saga("7", "house_quest_outro_7_2"), 2), InTown, 2},
    {"CutsceneUI-Picture", Scene(Saga("26", "town_1_outro"), 1, 1), InTown, 2},
    {"CutsceneUI-Blackout", Scene(Saga("26", "town_1_outro"), 7, 1), InTown, 1.5f},
    {"CutsceneUI-Crowd", Scene(Saga("26", "town_1_outro"), 8, 1), InTown, 3},
    {"CutsceneUI-Puzzle", Scene(Puzzle("puzzle_3"), 0), InTown, 2},
    {"CutsceneUI-PuzzleParked", Scene(Puzzle("puzzle_3"), 1), InTown, 2},
    {"CutsceneUI-Single", Scene(Collection("collection_1"), 0), InTown, 3},
};

}  // namespace
}  // namespace Kavro
