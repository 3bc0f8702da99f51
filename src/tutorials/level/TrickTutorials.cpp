/*
 * Runs the tutorial that teaches one trick on the level that unlocks it. Entering a level state
 * leads Match3TrickTutorial into TrickTutorialState, which queues an action and then waits for the
 * window which that action opens. Picking the trick in the window marks the tutorial completed and
 * moves on to UseTrickTutorialState, which selects the trick and ends once it is deselected. What
 * differs between tricks lies in the Tricks table, so the states themselves are shared by all of
 * them.
 */
#include "tutorials/level/TrickTutorials.h"

#include "core/log/GameLogger.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/hud/Match3MainUI.h"
#include "progress/items/BoosterHelper.h"
#include "tutorials/framework/TutorialCommands.h"
#include "tutorials/level/BaseMatch3TutorialState.h"
#include "tutorials/overlay/TutorialWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"

namespace Kavro {

using namespace Match3;

namespace {

// Points at the trick's button in the level's queue; each trick has its own window and text.
class Match3TrickBaseTutorialAction : public Match3StableTutorialAction {
public:
    Match3TrickBaseTutorialAction(GameSession& session, TrickId trick)
        : Match3StableTutorialAction(session), _trick(trick) {}

    int GetPriority() const override { return QueueActionPriority::Match3TrickTutorial; }

protected:
    // Window has to derive from TutorialMatch3TrickBaseUI: TrickTutorialState recognises the
    // opened window by that base, and would go on waiting if another type were opened.
    template <class Window>
    void Open(const char* textId) {
        // Looked up when the action runs, not when it is queued. The panel must have a slot for
        // this trick by then.
        Node& slot = RequireUi<Match3MainUI>().GetTrickPanel().GetSlot(_trick)->GetNode();
        UiManager::GetOrCreateUi<Window>(_gameSession).Initialize({.Text = textId, .Target = &slot});
    }

private:
    TrickId _trick;
};

class Match3TrickHummerTutorialAction final : public Match3TrickBaseTutorialAction {
public:
    explicit Match3TrickHummerTutorialAction(GameSession& session)
        : Match3TrickBaseTutorialAction(session, TrickId::trickHummer) {}

private:
    void DoExecute() override { Open<TutorialMatch3TrickHummerUI>(TextId::TutorialTrickHammerText); }
};

class Match3TrickBombTutorialAction final : public Match3TrickBaseTutorialAction {
public:
    explicit Match3TrickBombTutorialAction(GameSession& session)
        : Match3TrickBaseTutorialAction(session, TrickId::trickBomb) {}

private:
    void DoExecute() override { Open<TutorialMatch3TrickBombUI>(TextId::TutorialTrickBombText); }
};

class Match3TrickColorTutorialAction final : public Match3TrickBaseTutorialAction {
public:
    explicit Match3TrickColorTutorialAction(GameSession& session)
        : Match3TrickBaseTutorialAction(session, TrickId::trickColor) {}

private:
    void DoExecute() override { Open<TutorialMatch3TrickColorUI>(TextId::TutorialTrickColorText); }
};

class Match3TrickGloveTutorialAction final : public Match3TrickBaseTutorialAction {
public:
    explicit Match3TrickGloveTutorialAction(GameSession& session)
        : Match3TrickBaseTutorialAction(session, TrickId::trickGlove) {}

private:
    void DoExecute() override { Open<TutorialMatch3TrickGloveUI>(TextId::TutorialTrickGloveText); }
};

struct TrickRow {
    TrickId trick;
    const char* noItemsWarning;
    // Plain function pointers, so that the table can be constexpr; the action itself is made only
    // when the state asks for it.
    std::shared_ptr<BaseQueueAction> (*makeAction)(GameSession&);
    void (*setFlag)(GameSession&);
};

template <class Action>
std::shared_ptr<BaseQueueAction> MakeAction(GameSession& session) {
    return std::make_shared<Action>(session);
}

// A trick needs a row here before a Match3TrickTutorial is made for it. For example, trickBomb
// finds the second row, which brings the bomb window's action and the bomb's own completed flag.
constexpr TrickRow Tricks[] = {
    {TrickId::trickHummer, "No hummers for tutorial", MakeAction<Match3TrickHummerTutorialAction>,
     SetTutorialFlag<SetTrickHummerTutorialCompletedCommand>},
    {TrickId::trickBomb, "No bombs for tutorial", MakeAction<Match3TrickBombTutorialAction>,
     SetTutorialFlag<SetTrickBombTutorialCompletedCommand>},
    {TrickId::trickColor, "No colors for tutorial", MakeAction<Match3TrickColorTutorialAction>,
     SetTutorialFlag<SetTrickColorTutorialCompletedCommand>},
    {TrickId::trickGlove, "No gloves for tutorial", MakeAction<Match3TrickGloveTutorialAction>,
     SetTutorialFlag<SetTrickGloveTutorialCompletedCommand>},
};

// The trick's own mode has the board until the trick is used or put back.
class UseTrickTutorialState final : public LevelTutorialState<>, public ISubscriber<DeselectTrickEvent> {
public:
    UseTrickTutorialState(GameSession& session, FSMBase& fsm, TrickId trick)
        : LevelTutorialState(session, fsm), _trick(trick) {}

    void OnEnter() override {
        LevelTutorialState::OnEnter();
        if (M3Core::IsMatch3()) GlobalEventManager::Publish(SelectTrickEvent{_trick});
    }

    // Ends on whichever trick is deselected, since the event's content is not looked at.
    void OnEvent(const DeselectTrickEvent&) override { Finish(); }

private:
    TrickId _trick;
};

class TrickTutorialState final : public WindowTutorialState<TutorialMatch3TrickBaseUI, LevelTutorialState<>>,
                                 public ISubscriber<UICreatedEvent> {
public:
    TrickTutorialState(GameSession& session, FSMBase& fsm, const TrickRow& row)
        : WindowTutorialState(session, fsm), _row(row) {}

    void OnEnter() override {
        WindowTutorialState::OnEnter();

        const std::string itemId = _gameSession.GameData.Templates().GetTrickItemId(_row.trick);
        // With none in stock there is nothing to use. The completed flag stays unset on this path,
        // so a later entry to the level is not barred by it.
        if (_gameSession.PlayerProgress().Items.GetItemCount(itemId) == 0) {
            GameLogger::LogWarning(_row.noItemsWarning);
            return Finish();
        }
        // The window opens when the queue gets to the action, so the state takes hold of it in the
        // UICreatedEvent handler rather than here.
        Match3ActionQueueManager::Instance().AddAction(_row.makeAction(_gameSession));
    }

    void OnEvent(const UICreatedEvent& e) override {
        auto* window = e.As<TutorialMatch3TrickBaseUI>();
        // The event comes for other windows as well; those give null here and are ignored.
        if (!window) return;

        // An earlier tutorial of this level may have given the board back.
        LockBoard();
        _tutorialUI = window;
        window->TrickSelected.Add(this, [this] { OnTrickSelected(); });
    }

private:
    // The flag is set at the pick, not at the use: a player who then puts the trick back has still
    // completed the tutorial.
    void OnTrickSelected() {
        _row.setFlag(_gameSession);
        MoveTo<UseTrickTutorialState>(_row.trick);
    }

    // Closing the window without picking the trick counts as completed too, unlike leaving the
    // level, which sets no flag here.
    void OnWindowClosed() override {
        _row.setFlag(_gameSession);
        Finish();
    }

    // The window is told of only in the frame after it opened: one that opened as the level was left is closed too.
    void OnLevelLeft() override {
        if (!_tutorialUI) _tutorialUI = UiManager::GetUI<TutorialMatch3TrickBaseUI>();
        Finish();
    }

    // Refers to a row of Tricks, which has static storage and so outlives the state.
    const TrickRow& _row;
};

}  // namespace

Match3TrickTutorial::Match3TrickTutorial(GameSession& gameSession, TrickId trickId)
    : BaseTutorial(gameSession), _trickId(trickId) {
    ActivateUnless(TrickHelper::IsTrickTutorialCompleted(gameSession.PlayerProgress(), trickId));
}

void Match3TrickTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    // The state is tested first, so Core() is reached only in a level state.
    if (!IsLevelState(e.GameState) || Core().Context->GameReason() != Match3GameReason::Saga) return;
    // The level must match exactly: with RequiresLevel at 12, entering level 13 starts nothing.
    if (Core().LevelStructure.LevelId() != _gameSession.GameData.Templates().GetTrickTemplate(_trickId).RequiresLevel)
        return;
    // Asked again although the constructor has asked: the flag may have been set since, as when
    // the same level is replayed after the tutorial.
    if (TrickHelper::IsTrickTutorialCompleted(_gameSession.PlayerProgress(), _trickId)) return;

    // The search result is dereferenced directly, which relies on _trickId having a row in Tricks.
    MoveTo<TrickTutorialState>(*std::ranges::find(Tricks, _trickId, &TrickRow::trick));
}

}  // namespace Kavro
