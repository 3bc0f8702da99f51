/*
 * Builds a StartCutsceneEvent for each kind of cutscene and sends it by one of two routes. Enqueue
 * wraps it in a CutsceneQueueAction for the town's queue, while ShowOfferCutsceneImmediately
 * publishes it on the bus directly. Packaged scenes load from a named resource pack; offer scenes
 * load from their bundle, with the default pack as fallback.
 */
#include "cutscenes/CutsceneHelper.h"

#include "core/events/GlobalEventManager.h"
#include "cutscenes/CutsceneQueueAction.h"
#include "cutscenes/script/BundleCutscenesLoader.h"
#include "cutscenes/script/CutscenesLoader.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro::CutsceneHelper {
namespace {

void ShowPackaged(GameSession& session, const std::string& pack, const std::string& subgroup, const std::string& name,
                  Callback<> completed) {
    // The fields are filled by position and the first three are all strings, so a changed order
    // would still compile. The pack serves both as the group id and as the loader's source.
    Enqueue(session, {name, pack, subgroup, std::make_shared<ResourcesCutscenesLoader>(pack), std::move(completed)});
}

StartCutsceneEvent OfferCutscene(GameSession& session, const std::string& name, const std::string& bundleId,
                                 Callback<> completed) {
    auto fallback = std::make_shared<ResourcesCutscenesLoader>(CutsceneConst::DEFAULT_SCENE_PACK);
    return {name, bundleId, "", std::make_shared<BundleCutscenesLoader>(session, bundleId, std::move(fallback)),
            std::move(completed)};
}

}  // namespace

bool IsCutsceneExists(GameSession& session, const std::string& cutsceneName, const std::string& bundleId) {
    // No fallback loader is passed, so the answer concerns the bundle alone. An empty name is
    // refused before a loader is built.
    return !cutsceneName.empty() &&
           BundleCutscenesLoader(session, bundleId, nullptr).LoadCutscene(cutsceneName, "", "");
}

void ShowOfferCutscene(GameSession& session, const std::string& cutsceneName, const std::string& bundleId,
                       Callback<> completed) {
    Enqueue(session, OfferCutscene(session, cutsceneName, bundleId, std::move(completed)));
}

void ShowOfferCutsceneImmediately(GameSession& session, const std::string& cutsceneName, const std::string& bundleId,
                                  Callback<> completed) {
    // This skips the town's queue, but not CutsceneManager's own: if a scene is already playing
    // there, this one starts after it.
    GlobalEventManager::Publish(OfferCutscene(session, cutsceneName, bundleId, std::move(completed)));
}

void ShowSagaCutscene(GameSession& session, const std::string& cutsceneName, const std::string& buildingId,
                      Callback<> completed) {
    // Building "12" looks in subgroup "house_12" of the default pack.
    ShowPackaged(session, CutsceneConst::DEFAULT_SCENE_PACK, "house_" + buildingId, cutsceneName, std::move(completed));
}

void ShowPuzzlesCutscene(GameSession& session, const std::string& puzzleId, Callback<> completed) {
    // Puzzles have a pack of their own. Puzzle "3" plays "puzzle_outro_3".
    ShowPackaged(session, PUZZLE_GROUP_ID, "puzzles", "puzzle_outro_" + puzzleId, std::move(completed));
}

void ShowCollectionsCutscene(GameSession& session, const std::string& collectionId, Callback<> completed) {
    ShowPackaged(session, CutsceneConst::DEFAULT_SCENE_PACK, "collections", "collection_" + collectionId,
                 std::move(completed));
}

void Enqueue(GameSession& session, StartCutsceneEvent request) {
    // The action puts its own callback in place of the request's, runs the request's from there
    // and then completes the step, so later steps wait for the whole scene.
    TownActionQueueManager::Instance().AddAction(std::make_shared<CutsceneQueueAction>(session, std::move(request)));
}

}  // namespace Kavro::CutsceneHelper
