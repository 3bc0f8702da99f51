// What the town-queue steps of every tournament kind share: the step of one tournament, and the steps that the colour
// and the medal kinds run alike, each made for the kind's step, model and windows.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/scheduling/MonoGameHelper.h"
#include "cutscenes/WindowAfterScene.h"
#include "platform/base/Callback.h"
#include "platform/base/Owner.h"
#include "tournaments/TOConfig.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

class GameSession;
class LeaderBoardData;

namespace TOQueueSteps {

// A step of one tournament, grouped with the tournament's other steps. It is over when a window of its own closes.
class TournamentStep : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    TournamentStep(GameSession& session, std::string toId, int priority, int internalPriority = 0)
        : BaseQueueAction(session), _toId(std::move(toId)), _priority(priority), _internalPriority(internalPriority) {}

    int GetPriority() const override { return _priority; }
    int GetInternalPriority() const override { return _internalPriority; }
    std::string GetGroupId() const override { return _toId; }
    const std::string& ToId() const { return _toId; }
    void OnEvent(const UIClosedEvent& e) override {
        if (IsMyWindow(e)) Complete();
    }

protected:
    static bool MainScreenInFront() {
        const UiBase* active = UiManager::ActiveUI();
        return active && active->IsMainScreen();
    }
    virtual bool IsMyWindow(const UIClosedEvent& e) const = 0;

    std::string _toId;
    int _priority;
    int _internalPriority;
};

// Ends the step once no window of the class is open. A board can go without closing, when what holds it goes first,
// and the town's queue would wait for it for good.
template <class Window>
void CompleteWhenGone(BaseQueueAction& step, Owner& watch) {
    MonoGameHelper::AddOnUpdateListener(&watch, [&step, &watch] {
        if (UiManager::GetUI<Window>()) return;
        watch.Renew();
        step.Complete();
    });
}

// Queues a step of the class in place of those of it that wait in the town's queue. The one that runs now is not
// waiting and is left to end as it will: a step that could no longer complete would hold the queue for good.
template <class Step, class... Args>
void QueueInPlaceOfWaiting(Args&&... args) {
    TownActionQueueManager& queue = TownActionQueueManager::Instance();
    for (const auto& step : queue.GetAllActions<Step>()) {
        if (step.get() != queue.CurrentAction()) step->Dispose();
    }
    queue.RemoveAction<Step>();
    QueueInTown<Step>(std::forward<Args>(args)...);
}

// The tournament's first window, as the tournament starts: its entry chest or its rules. Such steps of all the
// tournaments wait in one line, whatever their group. A welcome scene may play before the rules, which then come
// when it is over; the town's queue waits for them.
template <class Step, class RewardWindow, class InfoWindow>
class SpawnedStep : public Step {
public:
    SpawnedStep(GameSession& session, std::string toId, int priority) : Step(session, std::move(toId), priority) {}

    std::string GetGroupId() const override { return {}; }

protected:
    void DoExecute() override {
        const auto model = this->Model();
        if (!model || !this->MainScreenInFront()) return this->Complete();
        model->OnClickInitialState();
        WindowAfterScene::CompleteWhenNoneComes<RewardWindow, InfoWindow>(*this, _watch, this->_gameSession);
    }
    bool IsMyWindow(const UIClosedEvent& e) const override { return e.As<RewardWindow>() || e.As<InfoWindow>(); }

private:
    Owner _watch;
};

// True with a board to show or a connection to fetch one; otherwise the player is told that there is no connection.
bool BoardCanOpen(const std::shared_ptr<LeaderBoardData>& data);

// The kind's board step in the town's queue, in place of a waiting one, when the board can open.
template <class Step>
void QueueBoard(GameSession& session, const std::string& toId, std::shared_ptr<LeaderBoardData> data) {
    if (BoardCanOpen(data)) QueueInPlaceOfWaiting<Step>(session, toId, std::move(data));
}

// The tournament's board, while the main screen is in front; a board that does not open ends the step at once.
// `Step` is the kind's step, whose Model() finds the tournament.
template <class Step, class Window>
class BoardStep : public Step {
public:
    BoardStep(GameSession& session, std::string toId, int priority, std::shared_ptr<LeaderBoardData> data)
        : Step(session, std::move(toId), priority), _data(std::move(data)) {}

    bool CheckPrecondition() override { return this->Model() != nullptr; }

protected:
    void DoExecute() override {
        const auto model = this->Model();
        if (!model || !this->MainScreenInFront()) return this->Complete();
        model->GetLeaderboardPopup().Initialize(model, _data);
        CompleteWhenGone<Window>(*this, _watch);
    }
    bool IsMyWindow(const UIClosedEvent& e) const override { return e.As<Window>(); }

private:
    std::shared_ptr<LeaderBoardData> _data;
    Owner _watch;
};

[[noreturn]] void ThrowUnknownLeagueAction(TOResultLeagueAction action, const std::string& toId);

// What the tournament's end did to the player's league: the promotion, the demotion or the champion's window.
template <class Step, class ChangeWindow, class ChampionWindow>
class LeagueResultStep : public Step {
public:
    LeagueResultStep(GameSession& session, std::string toId, int priority, int oldLeague, TOResultLeagueAction action)
        : Step(session, std::move(toId), priority), _oldLeague(oldLeague), _action(action) {}

protected:
    void DoExecute() override {
        const auto model = this->Model();
        if (!model || !this->MainScreenInFront()) return this->Complete();
        switch (_action) {
            case TOResultLeagueAction::DEMOTE: return model->CreateDemoteUI(_oldLeague);
            case TOResultLeagueAction::PROMOTE: return model->CreatePromoteUI(_oldLeague);
            case TOResultLeagueAction::TOP3: return model->CreateLeagueChampionUI();
            case TOResultLeagueAction::NONE: break;
        }
        ThrowUnknownLeagueAction(_action, this->_toId);
    }
    bool IsMyWindow(const UIClosedEvent& e) const override { return e.As<ChangeWindow>() || e.As<ChampionWindow>(); }

private:
    int _oldLeague;
    TOResultLeagueAction _action;
};

// Marks the tournament's profile page seen and asks for a name and a picture; `then` runs when the page is left.
void OpenProfileSettings(GameSession& session, const std::string& toId, Callback<> then);
bool IsProfileSettings(const UIClosedEvent& e);

// Asks for a name and a picture before the first board of a tournament, and then shows the board.
template <class Step>
class ProfileSettingsStep : public Step {
public:
    ProfileSettingsStep(GameSession& session, std::string toId, int priority, std::shared_ptr<LeaderBoardData> data)
        : Step(session, std::move(toId), priority), _data(std::move(data)) {}

protected:
    void DoExecute() override {
        const auto model = this->Model();
        if (!model || !this->MainScreenInFront()) return this->Complete();
        const auto data = _data;
        OpenProfileSettings(this->_gameSession, this->_toId,
                            {model->LifetimeOwner(), [model, data] { model->ShowLeaderboardUI(data); }});
    }
    bool IsMyWindow(const UIClosedEvent& e) const override { return IsProfileSettings(e); }

private:
    std::shared_ptr<LeaderBoardData> _data;
};

}  // namespace TOQueueSteps
}  // namespace Kavro
