/*
 * Leads the player from the town's clan button through an info window and a name window to the
 * clan window itself. Entering the town or unlocking clans puts one action in the town's queue,
 * and that action sets the first step on the tutorial's machine. The steps then follow one another
 * as their windows close, while the action stays in the queue and listens for the completed event.
 * The completed flag is requested after the name window closes, so a run broken off earlier can
 * start again on a later entry into the town.
 */
#include "tutorials/clans/ClansTutorial.h"

#include "clans/manager/ClansManager.h"
#include "clans/ui/ClanMainWindows.h"
#include "clans/ui/ClanUiText.h"
#include "clans/ui/IconSlotClan.h"
#include "platform/templates/Template.h"
#include "social/profile/ProfileSettingsUI.h"
#include "town/screen/TownMainUI.h"
#include "town/screen/TownState.h"
#include "tutorials/framework/TutorialCommands.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/TutorialWidgets.h"

namespace Kavro {

KAVRO_COMPONENT(TutorialClansIconUI);

void TutorialClansIconUI::Initialize(Node& icon) {
    BaseTutorialUI::Initialize({.Target = &icon, .PointerTarget = &icon});
    const std::string name = ClanUiText::Shown(Session().Managers.Get<ClansManager>().PlayerName());
    InitializeMessage(TextId::ClansTutorialIcon, false)
        .Text()
        .Initialize(UILocalizedTextData(LocalizedTextData(TextId::ClansTutorialIcon),
                                        {ReplaceTextDataConst("/player_name", name)}));
    // One overlay serves the whole slot class, so this bubble registers itself there.
    // ClansIconTutorialState clears it on exit, and without that the slot class would keep the
    // reference after the step is over.
    IconSlotClan::TutorialOverlay() = *this;
}

namespace {

class ClansInputNameTutorialState final : public WindowTutorialState<ProfileSettingsUI> {
public:
    using WindowTutorialState::WindowTutorialState;

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        UiManager::GetOrCreateUi<ProfileSettingsUI>(_gameSession).Initialize(true);
    }

private:
    void OnWindowClosed() override {
        TryExecute(SetClansTutorialCompletedCommand());
        Finish();
    }
};

class ClansInfoTutorialState final : public WindowTutorialState<ClanInfoUI> {
public:
    using WindowTutorialState::WindowTutorialState;

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        UiManager::GetOrCreateUi<ClanInfoUI>(_gameSession).Initialize();
    }

private:
    void OnWindowClosed() override { MoveTo<ClansInputNameTutorialState>(); }
};

class ClansIconTutorialState final : public WindowTutorialState<TutorialClansIconUI> {
public:
    ClansIconTutorialState(GameSession& gameSession, FSMBase& fsm, Node& clansSlot)
        : WindowTutorialState(gameSession, fsm), _clansSlot(clansSlot) {}

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        if (!_clansSlot) {
            Finish();
            return;
        }
        // The cut-out of the veil lets the button show and take taps above it.
        UiManager::GetOrCreateUi<TutorialClansIconUI>(_gameSession).Initialize(*_clansSlot);
    }

    void OnExit() override {
        WindowTutorialState::OnExit();
        IconSlotClan::TutorialOverlay() = {};
    }

private:
    void OnWindowClosed() override { MoveTo<ClansInfoTutorialState>(); }

    Handle<Node> _clansSlot;
};

// Holds the town's queue from the raised button to the clan window that the player closes.
class ClansTutorialAction final : public BaseQueueAction,
                                  public ISubscriber<ClansTutorialCompletedEvent>,
                                  public ISubscriber<UIClosedEvent>,
                                  public ISubscriber<OnGameStateExitEvent> {
public:
    ClansTutorialAction(GameSession& gameSession, FSMBase& fsm) : BaseQueueAction(gameSession), _fsm(fsm) {}

    int GetPriority() const override { return QueueActionPriority::ClansTutorial; }
    bool CheckPrecondition() override { return UiManager::GetUI<TownMainUI>() != nullptr; }

    void OnEvent(const ClansTutorialCompletedEvent&) override {
        IconSlotClan* icon = Icon();
        if (icon && icon->TryOpenClansUi()) {
            _clansUiState = ClansUiState::WaitForClansUiClosedByUser;
            return;
        }
        _clansUiState = ClansUiState::CannotOpenAfterTutorial;
        UiBase* active = UiManager::ActiveUI();
        // With no window open, or just the town's own screen, there may be no closing to wait for,
        // so the action ends here. Otherwise the next window to close, whatever its class, ends
        // it.
        if (!active || dynamic_cast<TownMainUI*>(active)) Complete();
    }

    void OnEvent(const UIClosedEvent& e) override {
        if (_clansUiState == ClansUiState::CannotOpenAfterTutorial) Complete();
        if (_clansUiState == ClansUiState::WaitForClansUiClosedByUser) {
            const auto* window = e.As<ClanBaseMainUI>();
            // A clan window that closes without the player having closed it leaves the queue held.
            if (window && window->ClosedByUser()) Complete();
        }
    }

    void OnEvent(const OnGameStateExitEvent& e) override {
        // Leaving the town ends the action in any phase, so it cannot hold the queue for a window
        // that will not come. If the flag is still unset, the next entry queues a new action.
        if (dynamic_cast<TownState*>(e.GameState)) Complete();
    }

private:
    enum class ClansUiState { WaitForTutorialComplete, CannotOpenAfterTutorial, WaitForClansUiClosedByUser };

    static IconSlotClan* Icon() {
        TownMainUI* town = UiManager::GetUI<TownMainUI>();
        return town ? town->ClansSlot().GetInChildren<IconSlotClan>() : nullptr;
    }

    void DoExecute() override {
        _clansUiState = ClansUiState::WaitForTutorialComplete;
        IconSlotClan* icon = Icon();
        // Without the button there is nothing to point at, so the queue moves on and the flag
        // stays unset.
        if (!icon) {
            Complete();
            return;
        }
        _fsm.SetState(std::make_shared<ClansIconTutorialState>(_gameSession, _fsm, icon->GetNode()));
    }

    FSMBase& _fsm;
    ClansUiState _clansUiState = ClansUiState::WaitForTutorialComplete;
};

}  // namespace

ClansTutorial::ClansTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    // A player who is in a clan already gets neither a machine nor a subscription, just like one
    // who has completed the tutorial.
    ActivateUnless(Flags().ClansTutorialCompleted || gameSession.PlayerProgress().ClansState.IsInClan());
}

void ClansTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    // Kept for the unlock handler, which has to know whether the town is running. An unlock heard
    // elsewhere starts nothing, and the next entry into the town tries again.
    _isTownState = dynamic_cast<TownState*>(e.GameState) != nullptr;
    TryToStartTutorial();
}

void ClansTutorial::OnEvent(const ClansUnlockedEvent& e) {
    if (e.IsUnlocked) TryToStartTutorial();
}

void ClansTutorial::TryToStartTutorial() {
    if (!_fsm || !_isTownState || !_clansManager->IsClansUnlocked() || Flags().ClansTutorialCompleted) return;
    auto& queue = TownActionQueueManager::Instance();
    // Both triggers can come while an action is still queued, and a second action would later send
    // the machine back to the first step.
    if (queue.HasAction<ClansTutorialAction>()) return;
    queue.AddAction(std::make_shared<ClansTutorialAction>(_gameSession, *_fsm));
}

}  // namespace Kavro
