// How the rest of the game asks for a cutscene. Each waits its turn in the town's action queue.
#pragma once

#include <string>

#include "cutscenes/CutsceneEvents.h"

namespace Kavro {
class GameSession;
}

namespace Kavro::CutsceneHelper {

inline constexpr char PUZZLE_GROUP_ID[] = "puzzles";

void ShowSagaCutscene(GameSession& session, const std::string& cutsceneName, const std::string& buildingId,
                      Callback<> completed = {});
void ShowPuzzlesCutscene(GameSession& session, const std::string& puzzleId, Callback<> completed = {});
void ShowCollectionsCutscene(GameSession& session, const std::string& collectionId, Callback<> completed = {});

// A cutscene of a content bundle, by its bundle id, with the packaged figures and pictures for what the bundle lacks:
// queued in the town, or played at once.
void ShowOfferCutscene(GameSession& session, const std::string& cutsceneName, const std::string& bundleId,
                       Callback<> completed = {});
void ShowOfferCutsceneImmediately(GameSession& session, const std::string& cutsceneName, const std::string& bundleId,
                                  Callback<> completed = {});

// Whether the bundle holds the cutscene's script.
bool IsCutsceneExists(GameSession& session, const std::string& cutsceneName, const std::string& bundleId);

// For a feature that brings a loader of its own. To start at once, publish the request instead.
void Enqueue(GameSession& session, StartCutsceneEvent request);

}  // namespace Kavro::CutsceneHelper
