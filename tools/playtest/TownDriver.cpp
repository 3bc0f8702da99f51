/*
 * Puts a player at a chosen point of the town's story, then works the town by pointer. Boot
 * options carry a Prepare callback that edits the session's progress, and some wrap the callback
 * of another. Taps on buildings share one routine that drags the map and looks the view up anew
 * each round. Stays and arrivals share one loop that answers windows until the town's action
 * queue, a singleton, is idle; sailing settles both before leaving and after landing.
 */
#include "playtest/TownDriver.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "core/TownLevels.h"
#include "platform/base/TypeName.h"
#include "platform/draw/Camera.h"
#include "platform/window/Screen.h"
#include "progress/PlayerProgress.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/QuestsHelper.h"
#include "session/GameSession.h"
#include "town/map/TownController.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownHelper.h"
#include "town/screen/TownLoaderStates.h"
#include "town/screen/TownState.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

// Replays the story instead of writing an end state: each round completes the current quest of the
// building whose turn it is, then asks again. The loop stops at the named building or when none is
// left, so an id that never comes up restores them all.
BootOptions RestoredUpTo(std::string buildingId) {
    return {.Prepare = [buildingId = std::move(buildingId)](GameSession& session) {
        const GameData& data = session.GameData;
        PlayerProgress& progress = session.PlayerProgress();

        while (const BuildingState* building = BuildingsHelper::GetCurrentBuildingToDisenchant(data, progress)) {
            if (building->Id == buildingId) break;
            QuestsHelper::UpdateProgressOnQuestComplete(
                data, progress, *data.Templates().GetBuildingTemplate(building->Id),
                *BuildingsHelper::GetCurrentQuestId(data, progress), QuestStateChangeReason::GameLoading);
        }

        // The quests have queued their story scenes.
        TownActionQueueManager::Instance().ClearActions();
    }};
}

BootOptions FirstTownDone() {
    BootOptions options = RestoredUpTo("");
    // The capture copies the old callback before the assignment replaces it, so the new one wraps
    // it and does not call itself. The replay runs first; the numbers set below then stay.
    options.Prepare = [restore = options.Prepare](GameSession& session) {
        restore(session);
        PlayerProgress& progress = session.PlayerProgress();
        for (BuildingState& building : progress.Buildings.States) {
            if (building.Id == "1") building.LevelNumber = 40;
        }
        // Where the first town's levels end.
        progress.Match3Levels.NextLevelId = TownLevels::FirstLevels[1];
    };
    return options;
}

// Needs at least one building in the list. It changes progress in memory only, so a caller that
// relaunches the game saves it first, as the airship gallery does.
void PassTheFirstLevels(PlayerProgress& progress) {
    BuildingState& first = progress.Buildings.States.front();
    first.State = BuildingsEnchantState::Disenchanted;
    first.LevelNumber = 12;
}

BootOptions PastTheFirstLevels() {
    return {.Prepare = [](GameSession& session) { PassTheFirstLevels(session.PlayerProgress()); }};
}

void BootToThePassIcon(GameDriver& game) {
    BootOptions options = RestoredUpTo("10");
    options.Prepare = [restore = options.Prepare](GameSession& session) {
        restore(session);
        // Comes after the replay, so that the first building's state and level end as they are set
        // here.
        PassTheFirstLevels(session.PlayerProgress());
    };
    game.Boot(options);
    game.WaitClearing([&] { return game.FindControl("bpIcon/button") != nullptr; }, "the season's icon");
    SettleInTown(game);
}

void GrantQuestMaterials(GameSession& session) {
    PlayerProgress& progress = session.PlayerProgress();
    const std::string quest = BuildingsHelper::GetCurrentQuestId(session.GameData, progress).value();
    for (const Price& required : session.GameData.Templates().GetQuestTemplate(quest)->RequiredItems) {
        // Sets the count and does not add to it: a player with 7 of an item that the quest wants 5
        // of ends with 5.
        progress.Items.GetItemState(required.ItemId).Count = required.Count;
    }
}

TownCore& TownOf(const GameDriver& game) {
    const auto* state = dynamic_cast<TownState*>(game.Session().FSM.CheatGetCurrentState());
    if (!state) throw std::runtime_error("Not in the town\n" + game.DescribeScreen());
    return state->GetTownCore();
}

namespace {

// A window over the town's screen, other than `awaited`.
bool IsAnythingInTheWay(const GameDriver& game, std::string_view awaited = {}) {
    return std::ranges::any_of(game.Windows(), [&](const std::string& window) {
        return window != "TownMainUI" && window != "SettingsUI" && window != awaited;
    });
}

// The town on the screen now, or null.
const TownCore* CurrentTown(const GameDriver& game) {
    // Null where TownOf throws, because this is asked during waits and drags, when leaving the
    // town is no error.
    const auto* state = dynamic_cast<TownState*>(game.Session().FSM.CheatGetCurrentState());
    return state ? &state->GetTownCore() : nullptr;
}

// `find` gives the building as it is now: the town may rebuild a view, or leave, while the finger drags the map; the
// errand then ends and the caller sees what became of it.
void TapBuildingView(GameDriver& game, const std::function<const BaseTownBuildingView*()>& find) {
    // A round drags, rests and pauses for 0.2 + 0.15 + 0.2 = 0.55 seconds, so 20 rounds wait about
    // 11 seconds before the errand throws.
    constexpr int MostDrags = 20;
    constexpr float DragSeconds = 0.2f, RestSeconds = 0.15f;

    game.WaitUntil(
        [&] {
            const TownCore* town = CurrentTown(game);
            return !town || !town->GetTownController().CamController().IsPanning();
        },
        "the camera to arrive");
    // What opened by itself before the errand began stands between the finger and the town: the player answers it.
    for (Rounds rounds(10); IsAnythingInTheWay(game) && rounds.Next();) {
        game.ClearTheWay();
        game.Wait(0.5f);
    }

    const Vec2 middle = Screen::Size() / 2.0f;
    const std::size_t windows = game.Windows().size();
    std::string id;
    for (int drag = 0; drag < MostDrags; ++drag) {
        // A window that opens by itself on the way, such as an offer's, ends the errand; the player answers it first.
        if (game.Windows().size() > windows) return;
        const BaseTownBuildingView* view = find();
        if (!view) return;
        id = view->Id();
        // Its middle first; at the map's edge, where the camera stops, the middle may lie under the town's buttons
        // while another part of the house shows.
        const Rect house = ScreenRect(view->GetNode());
        for (const Vec2 fraction :
             {Vec2(0.5f), Vec2(0.5f, 0.3f), Vec2(0.5f, 0.7f), Vec2(0.3f, 0.5f), Vec2(0.7f, 0.5f)}) {
            const Vec2 point = house.At(fraction);
            // A gate takes its taps through the area laid over it.
            const Node* target = Input::PressTargetAt(point);
            // The press must land on the view or a node under it, not on a button in front; the
            // point must also be on the screen, which a house half over the edge does not ensure.
            const bool reaches = target && (target == &view->GetNode() || target->IsDescendantOf(view->GetNode()));
            if (Rect{Vec2(0), Screen::Size()}.Contains(point) && reaches) return game.Tap(point);
        }

        // The finger rests before it lifts, so that the map does not glide on.
        const Vec2 point = house.Center();
        // The finger moves against the building's offset, by at most 80% of half the screen, so
        // the release stays on the screen. With the middle at (960, 540) and the house at (2000,
        // 600), the offset (1040, 60) is cut to (768, 60) and the finger ends at (192, 480); the
        // next round covers the rest.
        const Vec2 to = middle - glm::clamp(point - middle, -middle * 0.8f, middle * 0.8f);
        Input::Press(middle);
        game.Wait(DragSeconds);
        Input::Move(to);
        game.Wait(RestSeconds);
        Input::Release(to);
        game.Wait(DragSeconds);
    }
    throw std::runtime_error(fmt::format("Cannot reach building {}\n{}", id, game.DescribeScreen()));
}

}  // namespace

// Checks the id up front, because a null view inside the errand means that the town changed, and
// ends it quietly.
void TapBuilding(GameDriver& game, const std::string& buildingId) {
    if (!TownOf(game).FindBuildingById(buildingId)) throw std::runtime_error("No building " + buildingId);
    TapBuildingView(game, [&game, &buildingId]() -> const BaseTownBuildingView* {
        const TownCore* town = CurrentTown(game);
        return town ? town->FindBuildingById(buildingId) : nullptr;
    });
}

void TapMarathonBuilding(GameDriver& game) {
    if (!TownOf(game).GetTownController().MarathonBuilding())
        throw std::runtime_error("No marathon building in the town\n" + game.DescribeScreen());
    TapBuildingView(game, [&game]() -> const BaseTownBuildingView* {
        const TownCore* town = CurrentTown(game);
        return town ? town->GetTownController().MarathonBuilding() : nullptr;
    });
}

// An errand may end without a tap or bring up another window, so the wait accepts either and the
// next errand clears it. After three, WaitForWindow has the last word.
void OpenFromBuilding(GameDriver& game, const std::string& buildingId, std::string_view window) {
    constexpr int MostErrands = 3;
    for (int errand = 0; errand < MostErrands && !game.IsOpen(window); ++errand) {
        TapBuilding(game, buildingId);
        game.WaitUntil([&] { return game.IsOpen(window) || IsAnythingInTheWay(game, window); }, window);
    }
    game.WaitForWindow(window);
}

void TapInTown(GameDriver& game, std::string_view id) {
    game.WaitClearing([&] { return game.FindControl(id) != nullptr; }, id);
    game.Tap(id);
}

// Taps once per call, so that the caller looks at the screen afresh. Windows are tried from the
// last listed to the first, and in each the close buttons come before the skip button.
bool AnswerWhatOpened(GameDriver& game) {
    const std::vector<std::string> windows = game.Windows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        for (const char* button : {"/closeButton", "/headerClose", "/screenButton", "/skipButton"}) {
            const std::string control = *window + button;
            if (!game.FindControl(control)) continue;
            game.Tap(control);
            return true;
        }
    }
    return false;
}

namespace {

void Settle(GameDriver& game, const char* what) {
    const TownActionQueueManager& queue = TownActionQueueManager::Instance();
    const auto settle = [&] {
        for (Rounds rounds(400); !queue.IsIdle() && rounds.Next();) {
            if (!AnswerWhatOpened(game)) game.Wait(0.25f);
        }
    };
    settle();
    // Actions may be queued late; the second pass ends at once when none were.
    game.Wait(1);
    settle();
    if (!queue.IsIdle()) {
        const BaseQueueAction* current = queue.CurrentAction();
        throw std::runtime_error(fmt::format("{} does not end: {} waits\n{}", what,
                                             current ? TypeName(typeid(*current)) : "the queue",
                                             game.DescribeScreen()));
    }
}

}  // namespace

void SettleInTown(GameDriver& game) {
    game.WaitForState("TownState");
    Settle(game, "The stay");
}

void SettleAfterArrival(GameDriver& game) {
    game.WaitForState("TownState");
    Settle(game, "The arrival");
}

void SailTo(GameDriver& game, const std::string& townId) {
    game.WaitUntil([&] { return TownHelper::IsTownLoaded(game.Session(), townId); }, "the town's content", 60);
    // The player boards once nothing else asks for an answer.
    SettleInTown(game);
    game.Session().FSM.SetState(std::make_shared<ToNewTownLoaderState>(game.Session(), townId));
    // Both towns run under the same state name, so without this pause the wait for TownState could
    // be met by the town being left.
    game.Wait(0.1f);
    SettleAfterArrival(game);
}

}  // namespace Kavro
