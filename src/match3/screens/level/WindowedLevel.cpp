/*
 * Shows a running level in UI windows. The screen passes the core's calls straight to the main
 * window, or puts them into the level's action queue when they have to wait their turn, as popups
 * and start steps do. The context creates the screen and decides how the main window is obtained
 * and put away, which lets one window serve several levels. Closing works in a fixed order: queued
 * steps first, then the windows, then the screen itself.
 */
#include "match3/screens/level/WindowedLevel.h"

#include "core/Constants.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/mechanics/pets/MatesManager.h"
#include "match3/mechanics/prize/PrizePieceManager.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/help/MechanicTutorialUI.h"
#include "match3/screens/hud/Match3MainUI.h"
#include "match3/screens/hud/Match3SettingsUI.h"
#include "match3/screens/level/LevelActions.h"
#include "match3/screens/level/PlayerLevelServices.h"
#include "match3/screens/purchase/BuyTrickUI.h"
#include "session/GameSession.h"
#include "ui/windows/UIDecorator.h"
#include "ui/windows/UiManager.h"

namespace Kavro::Match3 {
namespace {

// Shows that giving up loses the prize piece too.
class PrizePieceDecorator final : public BaseUIDecorator {
public:
    PrizePieceDecorator() : BaseUIDecorator({typeid(DontGiveUpUI), typeid(PreDefeatUI)}) {}

private:
    void DoDecorate(UiBase& ui, GameSession&, bool) override {
        // The slot goes into the panel of the window's LossesView, so a window type added to the
        // list above needs that view on its node.
        ui.GetNode().Require<LossesView>().GetLoosesPanel().AddCustomTaskSlot(Match3TaskPreDefeatSlotType::Failed,
                                                                              "prize_piece", IconSizeType::Standard);
    }
};

template <class... Windows>
void CloseIfOpen() {
    // GetUI may find no window of a type, and that type is then skipped. The comma fold below runs
    // from left to right, so windows close in the order in which the caller lists them.
    const auto close = [](UiBase* window) {
        if (window) window->CloseUI();
    };
    (close(UiManager::GetUI<Windows>()), ...);
}

class WindowedLevelScreen final : public LevelScreen, public IDecoratorProvider {
public:
    WindowedLevelScreen(GameSession& session, const WindowedM3Context& context)
        : _session(session), _context(context), _predefeatUI(UiManager::GetOrCreateUi<PreDefeatUI>(session)) {
        _predefeatUI->Hide();
        // GetMainUI reads the turns, tasks and mates from Core(), so those managers have to exist
        // before the screen is created.
        _mainUi = context.GetMainUI(session);
        context.GetWinUI(session).Hide();
        session.Managers.Get<UIDecorator>().AddDecoratorProvider(*this);
    }

    void EnableInput(bool isEnabled) override { _mainUi->EnableInput(isEnabled); }
    bool IsInputBlockedByUi() const override { return UiManager::IsInputBlockedByUi(); }

    void ShowStartTask() override {
        auto& banner = UiManager::GetOrCreateUi<Match3StartTask>(_session);
        banner.Initialize(*Core().LevelTasksProgress, Core().LevelStructure.IsHardLevel());
        banner.TweenShow();
    }

    void OnTaskProgressChanged(const LevelTaskProgressBase& task) override { Slot(task).OnTaskProgressChanged(); }
    void OnChipCollected(const LevelTaskProgressBase& task) override { Slot(task).OnChipCollected(); }
    Vec3 GetTaskIconPos(const LevelTaskProgressBase& task) const override { return Slot(task).GetTaskIconPos(); }
    Vec3 GetMovesIconPosition() const override { return _mainUi->GetMovesIconPosition(); }
    // Answers null when there is no main window, while most calls around it use the handle
    // untested and need the window to be there.
    Node* GetFlightLayer() override { return _mainUi ? &_mainUi->FlightLayer() : nullptr; }
    ChargingMateLinker* GetMateView() override { return _mainUi->MateLinker(); }

    void SelectTrick(TrickId trickId) override { _mainUi->SelectTrick(trickId); }
    void DeselectTrick() override { _mainUi->DeselectTrick(); }
    void ShowTrickHint(TrickId trickId) override { _mainUi->GetTrickPanel().ShowTrickHint(trickId); }
    void HideTrickHint() override { _mainUi->GetTrickPanel().HideTrickHint(); }

    void ShowBuyTrick(TrickId trickId) override {
        UiManager::GetOrCreateUi<BuyTrickUI>(_session).Initialize(
            _session.GameData.Templates().GetTrickTemplate(trickId));
    }

    void ShowTimeBombExplosion() override { UiManager::GetOrCreateUi<TimeBombExplodeUI>(_session).Initialize(); }

    void EnqueueShowPrizePiece(Chip* targetChip) override {
        // From now on the windows that warn of losses also list the piece. The list is assigned,
        // not appended to, so a repeated call still leaves a single slot.
        _decorators = {std::make_shared<PrizePieceDecorator>()};
        EnqueueLevelAction<Match3ShowPrizePieceAction>(_session, targetChip);
    }

    Vec3 GetPrizePieceStartPos() const override {
        PrizePiecePanel* panel = _mainUi->GetPrizePiecePanel();
        if (!panel) return {};

        // The locator is read only after the panel has been brought up to date, or the flight
        // would start from its earlier place.
        panel->UpdatePositionAndScale();
        return panel->GetStartLocator().WorldPosition();
    }

    Node* GetPrizePieceTarget() override {
        const PrizePiecePanel* panel = _mainUi->GetPrizePiecePanel();
        return panel ? &panel->GetTargetLocator() : nullptr;
    }

    void OnPrizePieceArrived() override {
        PrizePiecePanel* panel = _mainUi->GetPrizePiecePanel();
        if (!panel) return;

        // The box has flown here as the target's newest child.
        const Node& target = panel->GetTargetLocator();
        // With three children the box is at index 2, so the target needs at least one child by
        // now. A child that already has a TooltipUI is not attached again, but the tooltip is
        // still enabled.
        if (Node& box = target.Child(target.ChildCount() - 1); !box.Get<TooltipUI>()) panel->AttachRewardBox(box);
        panel->EnableTooltip();
    }

    void EnqueueStartTaskPanel() override { EnqueueLevelAction<Match3StartTaskAction>(_session); }
    void EnqueuePlaceBoosters() override { EnqueueLevelAction<Match3PlaceBoostersAction>(_session); }
    void EnqueueStartTasksCompleted() override { EnqueueLevelAction<Match3StartTasksCompletedAction>(_session); }

    // The question stands until a continue is bought, also while its popup waits in the queue or behind the bank.
    bool IsPreDefeatShown() const override { return _askedAfterContinues == Core().TurnsManager->ContinuedTimes; }

    std::shared_ptr<PreDefeatToken> EnqueuePreDefeatPopup(DefeatReason reason, int continuedTimes) override {
        // Set when the popup is queued, not when it opens, so IsPreDefeatShown is true from this
        // moment.
        _askedAfterContinues = continuedTimes;
        // The popup's action and the caller share the token. Passing it to EnqueueCheckDefeat lets
        // the later check see what became of this very popup.
        auto token = std::make_shared<PreDefeatToken>();
        EnqueueLevelAction<Match3PreDefeatPopupAction>(_session, _predefeatUI, reason, continuedTimes, token);
        return token;
    }

    void EnqueueCheckDefeat(const std::shared_ptr<PreDefeatToken>& token) override {
        EnqueueLevelAction<Match3CheckDefeatAction>(_session, token);
    }

    void EnqueueWinFinish() override { Match3FinishAction::Enqueue(_session, Match3FinishEvent::FinishReason::Win); }

    void Close() override {
        // First, or a step that waits for one of these windows would start the next in a level that is gone.
        Match3ActionQueueManager::Instance().ClearActions();
        CloseIfOpen<PreDefeatUI, WinUIBase, BuyTrickUI, DontGiveUpUI, Match3SettingsUI, MechanicTutorialUI,
                    Match3StartTask, PrizePieceRewardPopupUI, PuzzleLevelWinPopupUI>();
        // The main window is left out of the list above because the context may want it hidden and
        // kept instead of closed.
        if (_mainUi) _context.CloseMainUI(*_mainUi);
        // Comes last, since the lines above still use the screen's members.
        EndLifetime();
    }

    std::vector<std::shared_ptr<BaseUIDecorator>> Decorators() const override { return _decorators; }

private:
    Match3TaskSlot& Slot(const LevelTaskProgressBase& task) const { return _mainUi->GetTaskPanel().GetTaskSlot(task); }

    GameSession& _session;
    // Only a reference, used again in Close, so the context has to outlive the screen.
    const WindowedM3Context& _context;
    Handle<PreDefeatUI> _predefeatUI;
    Handle<Match3MainUI> _mainUi;
    // The number of continues at the time of the last pre-defeat question; empty until one is put.
    std::optional<int> _askedAfterContinues;
    std::vector<std::shared_ptr<BaseUIDecorator>> _decorators;
};

}  // namespace

LevelScreen* WindowedM3Context::CreateScreen() {
    // The session is dereferenced untested, so this kind of level needs a core that runs on
    // PlayerLevelServices; with others LevelSession returns null.
    return New<WindowedLevelScreen>(*LevelSession(), *this);
}

Sprite WindowedM3Context::GetIcon(const std::string& iconName) const {
    return LoadIcon(iconName);
}

Match3MainUI& WindowedM3Context::GetMainUI(GameSession& session) const {
    // A window kept from an earlier level is taken up again if there is one. Initialize runs in
    // both cases, because a kept window has to be tied to the new level's turns, tasks and mate.
    auto* kept = UiManager::GetUI<Match3MainUI>();
    Match3MainUI& mainUi = kept ? *kept : CreateMainUI(session);
    mainUi.Show();
    mainUi.Initialize(*Core().TurnsManager, *Core().LevelTasksProgress, Core().MatesManager->Mate);
    return mainUi;
}

Match3MainUI& WindowedM3Context::CreateMainUI(GameSession& session) const {
    return UiManager::CreateUi<Match3MainUI>(session);
}

void WindowedM3Context::CloseMainUI(Match3MainUI& mainUi) const {
    // A hidden window is what GetMainUI finds and reuses for the next level; after a real close it
    // has to create another.
    Constants::IsMatch3MainUICachingEnabled ? mainUi.Hide() : mainUi.CloseUI();
}

}  // namespace Kavro::Match3
