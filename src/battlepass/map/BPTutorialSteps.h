// The windows of the pass's introduction, which the tutorials bring: the pointer at the pass's icon in the town, and
// the chain on the pass's screen. Without them each step calls back at once and the icon's pointer is left out.
#pragma once

#include <functional>
#include <string>

#include "platform/base/Callback.h"

namespace Kavro {

class BPModel;
class GameSession;
class Node;
class UiBase;

struct BPTutorialSteps {
    using Step = std::function<void(GameSession&, BPModel&, Action)>;

    std::function<void(GameSession&, BPModel&, Node& target, Action)> FirstReward;
    std::function<void(GameSession&, BPModel&, Node& freeTarget, Node& goldTarget, Action)> LastReward;
    Step TasksTab, DailyTask, WeeklyTask, Continue;
    // The pointer at the pass's icon in the town, and whether a window is that pointer.
    std::function<void(GameSession&, BPModel&)> ShowIcon;
    std::function<void()> CloseIcon;
    std::function<bool(const UiBase&)> IsIcon;

    static BPTutorialSteps& Instance();

    void ShowFirstReward(GameSession& session, BPModel& model, Node& target, Action done) const;
    void ShowLastReward(GameSession& session, BPModel& model, Node& freeTarget, Node& goldTarget, Action done) const;
    static void Run(const Step& step, GameSession& session, BPModel& model, Action done);
};

}  // namespace Kavro
