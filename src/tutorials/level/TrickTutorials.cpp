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

struct TrickRow {
    TrickId trick;
    const char* text;
    const char* noItemsWarning;
    TutorialMatch3TrickBaseUI& (*openWindow)(GameSession&);
    void (*setFlag)(GameSession&);
};

template <class Window>
TutorialMatch3TrickBaseUI& OpenWindow(GameSession& session) {
    return UiManager::GetOrCreateUi<Window>(session);
}

constexpr TrickRow Tricks[] = {
    {TrickId::trickHummer, TextId::TutorialTrickHammerText, "No hummers for tutorial",
     OpenWindow<TutorialMatch3TrickHummerUI>, SetTutorialFlag<SetTrickHummerTutorialCompletedCommand>},
    {TrickId::trickBomb, TextId::TutorialTrickBombText, "No bombs for tutorial", OpenWindow<TutorialMatch3TrickBombUI>,
     SetTutorialFlag<SetTrickBombTutorialCompletedCommand>},
    {TrickId::trickColor, TextId::TutorialTrickColorText, "No colors for tutorial",
     OpenWindow<TutorialMatch3TrickColorUI>, SetTutorialFlag<SetTrickColorTutorialCompletedCommand>},
    {TrickId::trickGlove, TextId::TutorialTrickGloveText, "No gloves for tutorial",
     OpenWindow<TutorialMatch3TrickGloveUI>, SetTutorialFlag<SetTrickGloveTutorialCompletedCommand>},
};

class Match3TrickTutorialAction final : public Match3StableTutorialAction {
public:
    Match3TrickTutorialAction(GameSession& session, const TrickRow& row)
        : Match3StableTutorialAction(session), _row(row) {}

    int GetPriority() const override { return QueueActionPriority::Match3TrickTutorial; }

private:
    void DoExecute() override {
        Node& slot = RequireUi<Match3MainUI>().GetTrickPanel().GetSlot(_row.trick)->GetNode();
        _row.openWindow(_gameSession).Initialize({.Text = _row.text, .Target = &slot});
    }

    const TrickRow& _row;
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
        if (_gameSession.PlayerProgress().Items.GetItemCount(itemId) == 0) {
            GameLogger::LogWarning(_row.noItemsWarning);
            return Finish();
        }
        Match3ActionQueueManager::Instance().AddAction(std::make_shared<Match3TrickTutorialAction>(_gameSession, _row));
    }

    void OnEvent(const UICreatedEvent& e) override {
        auto* window = e.As<TutorialMatch3TrickBaseUI>();
        if (!window) return;

        // An earlier tutorial of this level may have given the board back.
        LockBoard();
        _tutorialUI = window;
        window->TrickSelected.Add(this, [this] { OnTrickSelected(); });
    }

private:
    void OnTrickSelected() {
        _row.setFlag(_gameSession);
        MoveTo<UseTrickTutorialState>(_row.trick);
    }

    void OnWindowClosed() override {
        _row.setFlag(_gameSession);
        Finish();
    }

    // The window is told of only in the frame after it opened: one that opened as the level was left is closed too.
    void OnLevelLeft() override {
        if (!_tutorialUI) _tutorialUI = UiManager::GetUI<TutorialMatch3TrickBaseUI>();
        Finish();
    }

    const TrickRow& _row;
};

}  // namespace

Match3TrickTutorial::Match3TrickTutorial(GameSession& gameSession, TrickId trickId)
    : BaseTutorial(gameSession), _trickId(trickId) {
    ActivateUnless(TrickHelper::IsTrickTutorialCompleted(gameSession.PlayerProgress(), trickId));
}

void Match3TrickTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    if (!IsLevelState(e.GameState) || Core().Context->GameReason() != Match3GameReason::Saga) return;
    if (Core().LevelStructure.LevelId() != _gameSession.GameData.Templates().GetTrickTemplate(_trickId).RequiresLevel)
        return;
    if (TrickHelper::IsTrickTutorialCompleted(_gameSession.PlayerProgress(), _trickId)) return;

    MoveTo<TrickTutorialState>(*std::ranges::find(Tricks, _trickId, &TrickRow::trick));
}

}  // namespace Kavro
