// The special events: the player opens a running event from its icon now and then, or a marathon from its hall in
// the town, plays its levels on the event's map, opens its gates there, and each event is counted by what it gave.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "events/Marathon.h"
#include "events/MarathonUI.h"
#include "events/SEManager.h"
#include "events/map/SECore.h"
#include "playtest/GameDriver.h"
#include "playtest/TownDriver.h"
#include "playtest/live/LivePlays.h"
#include "progress/PlayerProgress.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "town/map/TownController.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownHelper.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

struct EventCounts {
    int Events = 0;
    int LevelsWon = 0;
    int StagesReached = 0;
    int KeysSpent = 0;
    int RollBacks = 0;
    int Rewards = 0;
    int Completed = 0;
    int BuildingTaps = 0;
};

// Where the town is asked to look while it exists. A tap on a marathon's hall that came through asks for the event.
class BuildingSearches : public ISubscriber<FindBuildingOnMapEvent> {
public:
    BuildingSearches() { Subscribe(); }
    void OnEvent(const FindBuildingOnMapEvent& e) override { Ids.push_back(e.BuildingId); }
    std::vector<std::string> Ids;
};

class SpecialEventsPlay final : public LivePlay {
public:
    std::string Name() const override { return "special_events"; }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        if (window == "SEWelcomePopup") return hands.TryTap("SEWelcomePopup/playButton");
        if (window == "SEMainUI") return PlayMap(hands);
        if (window == "SEStageRewardUI") return hands.TryTap("SEStageRewardUI/veil");
        if (window == "SEBriefingUI") return hands.TryTap("SEBriefingUI/playButton");
        if (window == "MarathonProgressUI") return AnswerMarathon(hands);
        // The chest takes a tap once its rewards are out; the stage change a moment after it opens.
        if (window == "MarathonRewardUI" || window == "MarathonStageChangeUI" || window == "MarathonInfoUI")
            return hands.TryTap(window + "/veil");
        return false;
    }

    // Play while the stage has levels; now and then the rules first; else close, which hands out what is due.
    bool AnswerMarathon(BotHands& hands) {
        const auto* window = UiManager::GetUI<MarathonProgressUI>();
        const auto* manager = hands.Game().Session().Managers.TryGet<SEManager>();
        const auto model = window && manager ? manager->GetMarathonModel(window->SEId()) : nullptr;
        if (!model || !window->IsInteractable()) return false;
        if (!_sawMarathonRules.contains(model->OfferId()) && hands.TryTap("MarathonProgressUI/infoButton")) {
            _sawMarathonRules.insert(model->OfferId());
            return true;
        }
        const bool canPlay = !model->MarathonState()->IsPreCompleted() && model->SEHasLevelAvailableToPlay();
        if (canPlay && hands.TryTap("MarathonProgressUI/playButton")) return true;
        return hands.TryTap("MarathonProgressUI/closeButton");
    }

    // An event with something left to play is opened from its icon, scrolled to where the side panel hides it.
    bool PlayTown(BotHands& hands) override {
        if (!hands.OneIn(2)) return false;
        if (EarnKeys(hands)) return true;
        const auto* manager = hands.Game().Session().Managers.TryGet<SEManager>();
        if (!manager) return false;
        bool waiting = false;
        // A copy: a tap may end an event, which takes its model off the manager's list.
        for (const auto& model : std::vector(manager->AllModels())) {
            if (!model->State->IsActive() || !HasSomethingToDo(*model)) continue;
            waiting = true;
            if (TapHall(hands, *model)) return true;
            const std::string icon = IconOf(model->BundleId());
            if (hands.TryTap(icon)) return true;
            // A marathon whose stage is done shows its plain button.
            if (model->BundleId().starts_with("mr_") && hands.TryTap("mrIcon/button")) return true;
        }
        // The panel opens at its top, and the events' icons come last in it.
        return waiting && (hands.TryTap("offersPanel/scrollDown") || hands.TryTap("offersPanel/scrollUp"));
    }

    // On an event's map: the next level, the gate that the keys open, or the way home.
    static bool PlayMap(BotHands& hands) {
        const auto* main = UiManager::GetUI<SEMainUI>();
        const auto* manager = hands.Game().Session().Managers.TryGet<SEManager>();
        if (!main || !manager || !TownActionQueueManager::Instance().IsIdle()) return false;
        const auto model = manager->GetModel(main->SeId());
        if (!model) return hands.TryTap("SEMainUI/homeButton");
        if (const auto staged = std::dynamic_pointer_cast<SEModel>(model);
            staged && staged->BlockersState() && !staged->IsAllLevelsCompleted() &&
            staged->GetLevelsComplete() >= staged->GetLevelBeforeNextBlocker()) {
            // Without the keys the gate sends the player to the town's levels that earn them.
            return hands.TryTap(fmt::format("gate{}", staged->GetLevelBeforeNextBlocker()));
        }
        // Now and then the player goes back to the town between the event's levels.
        if (hands.OneIn(8) && hands.TryTap("SEMainUI/homeButton")) return true;
        if (model->SEHasLevelAvailableToPlay() && !model->IsAllLevelsCompleted() &&
            hands.TryTap(fmt::format("level{}", model->GetLevelsComplete() + 1)))
            return true;
        return hands.OneIn(3) && hands.TryTap("SEMainUI/homeButton");
    }

    // Half the time a marathon whose hall stands in the town is opened from the hall.
    bool TapHall(BotHands& hands, const SEBaseModel& model) {
        const BaseTownBuildingView* hall = TownOf(hands.Game()).GetTownController().MarathonBuilding();
        if (!hall || hall->Id() != model.OfferId() || !hands.OneIn(2)) return false;
        // The tap may end the marathon, and its model with it.
        const std::string id = model.OfferId();
        const BuildingSearches searches;
        TapMarathonBuilding(hands.Game());
        _hallTaps[id] += static_cast<int>(std::ranges::count(searches.Ids, id));
        return true;
    }

    static std::string IconOf(const std::string& bundle) {
        if (bundle == "se_ferry") return "seFerryIcon/button";
        if (bundle == "se_orchard") return "seOrchardIcon/button";
        if (bundle.starts_with("mr_")) return "mrIcon/activeButton";
        return "seIcon/button";
    }

    // A marathon has its progress and rewards to show; a staged event a level, or a gate that the keys open.
    static bool HasSomethingToDo(const SEBaseModel& model) {
        const auto* staged = dynamic_cast<const SEModel*>(&model);
        if (!staged) return true;
        if (staged->IsAllLevelsCompleted()) return false;
        const bool blocked =
            staged->BlockersState() && staged->GetLevelsComplete() >= staged->GetLevelBeforeNextBlocker();
        return !blocked || staged->IsEnoughKeysToUnblockNext();
    }

    // A gate that waits for keys sends the player to the building whose levels earn them.
    static bool EarnKeys(BotHands& hands) {
        GameSession& session = hands.Game().Session();
        const auto* manager = session.Managers.TryGet<SEManager>();
        if (!manager || !hands.OneIn(2)) return false;
        // The building that earns the keys stands in the main town.
        if (!TownHelper::GetActiveTown(session.PlayerProgress()).empty()) return false;
        for (const auto& model : manager->AllModels()) {
            const auto staged = std::dynamic_pointer_cast<SEModel>(model);
            if (!staged || !staged->BlockersState() || staged->IsAllLevelsCompleted() ||
                staged->GetLevelsComplete() < staged->GetLevelBeforeNextBlocker() ||
                staged->IsEnoughKeysToUnblockNext())
                continue;
            // The building stands in one town only; from the other, the keys wait for the player's return.
            const std::string& house = staged->StagedConfig()->AssociatedHouseId;
            if (!BuildingsHelper::IsInActiveTown(session.GameData, session.PlayerProgress(), house)) return false;
            TapBuilding(hands.Game(), house);
            return true;
        }
        return false;
    }

    void Look(GameDriver& game) override {
        GameSession& session = game.Session();
        if (!session.HasPlayerProgress()) return;
        const auto* manager = session.Managers.TryGet<SEManager>();
        for (const auto& state : session.PlayerProgress().OffersState.GetOffersByType<SEStateBase>()) {
            Seen& seen = _seen[state->Id];
            seen.Bundle = state->Manifest.BundleId();
            const int before = seen.LastLevels;
            if (state->LevelsComplete > before) seen.LevelsWon += state->LevelsComplete - before;
            seen.LastLevels = state->LevelsComplete;
            seen.Completed = state->FinishReason == OfferFinishReason::Success;
            if (const auto* rollBack = dynamic_cast<const SEStateRollBack*>(state.get()))
                seen.RollBacks = rollBack->RollbackLoopId;

            if (const auto* marathon = dynamic_cast<const SEStateMarathon*>(state.get())) {
                seen.StagesReached = marathon->CurrentStage + 1;
                seen.Rewards = (marathon->RewardsTaken ? static_cast<int>(marathon->RewardsTaken->size()) : 0);
                continue;
            }
            const auto model = manager ? std::dynamic_pointer_cast<SEModel>(manager->GetModel(state->Id)) : nullptr;
            if (!model) continue;
            const auto& stages = model->StagedConfig()->Stages;
            // Each stage's prize is paid as the level that ends it is won.
            seen.Rewards += static_cast<int>(std::ranges::count_if(stages, [&](const SEStage& stage) {
                return before < stage.LastLevelIndex() && stage.LastLevelIndex() <= state->LevelsComplete;
            }));
            int best = state->LevelsComplete;
            if (const auto* rollBack = model->RollBackState()) best = std::max(best, rollBack->MaxLevelsComplete);
            seen.StagesReached = static_cast<int>(
                std::ranges::count_if(stages, [best](const SEStage& stage) { return stage.LastLevelIndex() <= best; }));
            if (const auto* blockers = model->BlockersState()) {
                seen.KeysSpent = 0;
                for (int i = 0; i < blockers->LastUnlockedStageInd && i < static_cast<int>(stages.size()); ++i)
                    seen.KeysSpent += stages[static_cast<std::size_t>(i)].NextStageBlockerCost();
            }
        }
    }

    std::string ToJson() const override {
        std::map<std::string, EventCounts> byBundle;
        for (const auto& [id, seen] : _seen) {
            EventCounts& counts = byBundle[seen.Bundle];
            ++counts.Events;
            counts.LevelsWon += seen.LevelsWon;
            counts.StagesReached += seen.StagesReached;
            counts.KeysSpent += seen.KeysSpent;
            counts.RollBacks += seen.RollBacks;
            counts.Completed += seen.Completed ? 1 : 0;
            counts.Rewards += seen.Rewards;
            if (const auto taps = _hallTaps.find(id); taps != _hallTaps.end()) counts.BuildingTaps += taps->second;
        }
        std::string text;
        for (const auto& [bundle, c] : byBundle) {
            text += fmt::format(
                "{}\"{}\":{{\"events\":{},\"levels_won\":{},\"stages_reached\":{},\"keys_spent\":{},\"roll_backs\":{},"
                "\"rewards\":{},\"completed\":{},\"building_taps\":{}}}",
                text.empty() ? "" : ",", bundle, c.Events, c.LevelsWon, c.StagesReached, c.KeysSpent, c.RollBacks,
                c.Rewards, c.Completed, c.BuildingTaps);
        }
        return "{" + text + "}";
    }

private:
    struct Seen {
        std::string Bundle;
        int LastLevels = 0;
        int LevelsWon = 0;
        int StagesReached = 0;
        int KeysSpent = 0;
        int RollBacks = 0;
        int Rewards = 0;
        bool Completed = false;
    };

    std::map<std::string, Seen> _seen;
    std::set<std::string> _sawMarathonRules;
    // Taps on each marathon's hall that the town took.
    std::map<std::string, int> _hallTaps;
};

}  // namespace

std::unique_ptr<LivePlay> PlaySpecialEvents() {
    return std::make_unique<SpecialEventsPlay>();
}

}  // namespace Kavro
