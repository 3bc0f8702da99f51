// The battle pass in the campaign: the player opens the pass now and then, looks at the tasks, takes every reached
// level, buys the gold pass once, and sees the season's end. Counted: the tasks completed (those of the other live
// features by type), the levels reached, the free and gold levels taken, the gold passes bought, and the season's
// collection opened and its elements held, and the steps that the tasks moved in event levels and in the saga's.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "battlepass/BPManager.h"
#include "core/states/FSM.h"
#include "gamedata/GameData.h"
#include "platform/window/Screen.h"
#include "playtest/GameDriver.h"
#include "playtest/live/LevelShares.h"
#include "playtest/live/LivePlays.h"
#include "progress/PlayerProgress.h"
#include "progress/collections/CollectionHelper.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

class BattlePassPlay final : public LivePlay {
public:
    std::string Name() const override { return "battle_pass"; }

    bool AnswerWindow(BotHands& hands, const std::string& window) override {
        // The cart is on its way to the score.
        if (window == "BlockerUI" && hands.Game().StateName() == "BPGameState") return true;
        if (window == "BPMainUI") {
            // Each visit of the pass's screen starts over, however the last one ended.
            // A new screen may lie where the last one did, so it is told by its lifetime rather than its address.
            const GameStateBase* screen = hands.Game().Session().FSM.CheatGetCurrentState();
            if (!screen || _screen.lock().get() != screen) {
                _screen = screen ? screen->weak_from_this() : std::weak_ptr<const GameStateBase>();
                _visit = Visit::Opened;
            }
            // The tasks first, where their points are collected, then the map, where the car drives to the score and
            // the reached levels are taken.
            switch (_visit) {
                case Visit::Opened:
                    _visit = Visit::Tasks;
                    hands.TryTap("BPMainUI/tasksTab");
                    return true;
                case Visit::Tasks:
                    // The window holds its tabs while the points of completed tasks fly to the score.
                    if (!hands.TryTap("BPMainUI/rewardsTab")) return true;
                    _visit = Visit::Road;
                    _searches = 0;
                    return true;
                case Visit::Road:
                    // A claim that took nothing hit a button at the screen's edge: the map is moved instead.
                    if (const std::size_t taken = Taken(hands); taken > _takenBefore) {
                        _takenBefore = taken;
                        _missedClaims = 0;
                    }
                    if (_missedClaims < 3 && hands.TryTap("claimButton")) {
                        ++_missedClaims;
                        return true;
                    }
                    // The levels left to take lie below the car, or above it once the map was dragged down.
                    if (Waiting(hands) > 0 && _searches < 12) {
                        const Vec2 screen = Screen::Size();
                        const float dy = screen.y * 0.35f * (_searches++ < 6 ? 1.0f : -1.0f);
                        hands.Game().Drag({screen.x / 2, screen.y / 2}, {screen.x / 2, screen.y / 2 + dy});
                        _missedClaims = 0;
                        return true;
                    }
                    _visit = Visit::Done;
                    if (!_boughtGoldPass && hands.OneIn(3) && hands.TryTap("BPMainUI/goldPassButton")) return true;
                    [[fallthrough]];
                case Visit::Done: _visit = Visit::Opened; return hands.TryTap("BPMainUI/closeButton");
            }
            return false;
        }
        if (window == "BPGoldPassUI") {
            if (hands.TryTap("payButton")) return _boughtGoldPass = true;
            // Now and then the player who turned the store's sheet down closes the sale instead of asking again.
            if (!_boughtGoldPass && hands.OneIn(2) && hands.TryTap("BPGoldPassUI/buyButton")) return true;
            return hands.TryTap("BPGoldPassUI/closeButton");
        }
        // The window of the season's last rewards, counted as it is closed.
        if (window == "BPSeasonRewardUI") {
            if (!hands.TryTap(window + "/closeButton")) return false;
            ++_seasonRewardWindows;
            return true;
        }
        for (const char* own : {"BPRewardUI", "BPWinUI", "BPInfoPopupUI"}) {
            if (window == own) return hands.TryTap(window + "/closeButton");
        }
        return false;
    }

    bool PlayTown(BotHands& hands) override { return hands.OneIn(8) && hands.TryTap("bpIcon/button"); }

    void Look(GameDriver& game) override {
        if (!game.Session().HasPlayerProgress()) return;
        const auto* manager = game.Session().Managers.TryGet<BPManager>();
        if (!manager) return;
        LevelShares::Values steps;
        for (const auto& model : manager->AllModels()) {
            const BPStateData& state = *model->TypedState();
            const BPConfig& config = *model->TypedConfig();
            for (const auto& task : model->DailyTasks()) {
                steps[fmt::format("{}:{}:{}", state.Id, state.Day, task->Uid)] = state.GetTaskScore(*task);
                if (!state.IsTaskCompleted(*task)) continue;
                _daily.insert(fmt::format("{}:{}:{}", state.Id, state.Day, task->Uid));
                if (task->Group == BPTaskGroup::Event)
                    _featureTasks[std::string(EnumName(task->Type))].insert(
                        fmt::format("{}:{}:{}", state.Id, state.Day, task->Uid));
            }
            for (const auto& task : model->WeeklyTasks()) {
                steps[state.Id + ":" + task->Uid] = state.GetTaskScore(*task);
                if (!state.IsTaskCompleted(*task)) continue;
                _weekly.insert(state.Id + ":" + task->Uid);
                if (task->Group == BPTaskGroup::Event)
                    _featureTasks[std::string(EnumName(task->Type))].insert(state.Id + ":" + task->Uid);
            }
            // The season's own collection: opened, and its elements found.
            const std::string& collection = config.SeasonalCollection();
            if (!collection.empty()) {
                const PlayerProgress& progress = game.Session().PlayerProgress();
                if (CollectionHelper::IsUnlocked(progress, collection)) _collectionsUnlocked.insert(state.Id);
                if (const CollectionTemplate* found =
                        game.Session().GameData.Templates().GetCollectionTemplate(collection)) {
                    int held = 0;
                    for (const Price& item : found->RequiredItems) held += progress.Items.GetItemCount(item.ItemId);
                    _collectionElements = std::max(_collectionElements, held);
                }
            }
            for (const BPLevelView& level : BPLevels(config)) {
                if (model->GetTotalScore() >= level.Threshold)
                    _levels.insert(fmt::format("{}:{}", state.Id, level.Index));
                if (level.Free && state.IsRewardTaken(level.Free->Id()))
                    _free.insert(state.Id + ":" + level.Free->Id());
                if (level.Gold && state.IsRewardTaken(level.Gold->Id()))
                    _gold.insert(state.Id + ":" + level.Gold->Id());
            }
            if (state.GoldPassPurchased) _goldPasses.insert(state.Id);
            _seasons.insert(state.Id);
        }
        _taskSteps.Look(steps);
    }

    std::string ToJson() const override {
        return fmt::format(
            R"({{"seasons":{},"daily_tasks_completed":{},"weekly_tasks_completed":{},"levels_reached":{},)"
            R"("free_rewards_taken":{},"gold_rewards_taken":{},"gold_pass_bought":{},"feature_tasks_completed":{{{}}},)"
            R"("collection_unlocked":{},"collection_elements_held":{},"season_reward_windows":{},)"
            R"("task_steps_by_level":{}}})",
            _seasons.size(), _daily.size(), _weekly.size(), _levels.size(), _free.size(), _gold.size(),
            _goldPasses.size(), FeatureTasks(), _collectionsUnlocked.size(), _collectionElements, _seasonRewardWindows,
            _taskSteps.ToJson());
    }

private:
    enum class Visit { Opened, Tasks, Road, Done };

    // The tasks of the other live features completed, by type.
    std::string FeatureTasks() const {
        std::string json;
        for (const auto& [type, done] : _featureTasks)
            json += fmt::format("{}\"{}\":{}", json.empty() ? "" : ",", type, done.size());
        return json;
    }

    static std::size_t Taken(BotHands& hands) {
        std::size_t taken = 0;
        if (const auto* manager = hands.Game().Session().Managers.TryGet<BPManager>()) {
            for (const auto& model : manager->AllModels()) taken += model->TypedState()->TakenRewards().size();
        }
        return taken;
    }

    // Reached levels not taken yet, of the rows that the player may take.
    static int Waiting(BotHands& hands) {
        int waiting = 0;
        if (const auto* manager = hands.Game().Session().Managers.TryGet<BPManager>()) {
            for (const auto& model : manager->AllModels()) {
                if (model->State->IsActive()) waiting += model->WaitingRewardsCount(true);
            }
        }
        return waiting;
    }

    Visit _visit = Visit::Opened;
    std::weak_ptr<const GameStateBase> _screen;
    std::size_t _takenBefore = 0;
    int _searches = 0, _missedClaims = 0;
    bool _boughtGoldPass = false;
    std::set<std::string> _seasons, _daily, _weekly, _levels, _free, _gold, _goldPasses, _collectionsUnlocked;
    std::map<std::string, std::set<std::string>> _featureTasks;
    int _collectionElements = 0;
    int _seasonRewardWindows = 0;
    // The steps that the tasks moved during levels.
    LevelShares _taskSteps;
};

}  // namespace

std::unique_ptr<LivePlay> PlayBattlePass() {
    return std::make_unique<BattlePassPlay>();
}

}  // namespace Kavro
