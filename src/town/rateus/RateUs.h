// The prompt that asks a player, after a run of won levels, to rate the game in the store: when it is due, the window,
// and the store link.
#pragma once

#include <array>
#include <cstdint>

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "gamedata/levels/LevelOutcome.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

struct ShowRateUsEvent {};
// The player's two answers. Each has two listeners: the manager, which reports it, and the queue
// action, which completes on it.
struct OnRateUsAcceptEvent {};
struct OnRateUsCanceledEvent {};
// A review dialog of the device's own; nothing here shows one.
struct OnRateUsNativeRequestDisplayedEvent {};

namespace ApplicationStoreHelper {
// A market link, which Android hands to a store app; all four getters below return it.
inline constexpr char StoreLink[] = "market://details?id=com.tervalion.qlvu";
inline std::string GetRateAppUri() {
    return StoreLink;
}
inline std::string GetRateAppUriGoogle() {
    return StoreLink;
}
inline std::string GetStoreAppUri() {
    return StoreLink;
}
inline std::string GetAppUriGoogle() {
    return StoreLink;
}
}  // namespace ApplicationStoreHelper

// Match3WonEvent raises the streak and Match3FinishEvent resets it, so the manager needs both.
class RateUsManager : public IManager,
                      public ISubscriber<ShowRateUsEvent>,
                      public ISubscriber<OnRateUsAcceptEvent>,
                      public ISubscriber<OnRateUsCanceledEvent>,
                      public ISubscriber<Match3FinishEvent>,
                      public ISubscriber<Match3WonEvent> {
public:
    // Holds the streak across starts, until a showing of the prompt deletes it.
    static constexpr char PrefsKeyWinStreakCounter[] = "rateUsWinstreak";

    explicit RateUsManager(GameSession& session);

    int CurrentSessionWinStreak() const { return _currentSessionWinStreak; }
    void SetCurrentSessionWinStreak(int value);
    // Says nothing of whether a prompt is already queued; a caller checks that itself.
    bool CanShowRateUsPopup() const;
    void OnAcceptClickHandler();
    void Dispose() override { Unsubscribe(); }

    void OnEvent(const ShowRateUsEvent&) override;
    void OnEvent(const OnRateUsAcceptEvent&) override;
    void OnEvent(const OnRateUsCanceledEvent&) override;
    void OnEvent(const Match3FinishEvent& e) override;
    void OnEvent(const Match3WonEvent&) override;

    // Days to wait, indexed by the count of showings so far: 0 for the first, 30 at a count of 6.
    // Adding or removing an entry also moves the limit on showings, and the array sizes here and
    // in _showDaysDelay must follow.
    static constexpr std::array<int, 8> GetShowDaysDelay() { return {0, 1, 2, 3, 7, 14, 30, 90}; }

private:
    int GetMinSessionWinStreakRequirement() const;
    int GetMinLevelRequirement() const;
    void SendClick(const char* buttonId);

    GameSession& _gameSession;
    int _minSessionWinStreakRequirement = 0;
    int _minLevelRequirement = 0;
    bool _isRateUsFeatureEnabled = false;
    std::array<int, 8> _showDaysDelay = GetShowDaysDelay();
    // Wins since the last loss, until the first showing; after it, losses no longer reset this.
    int _currentSessionWinStreak = 0;
};

// In the town's queue: shows the prompt, and ends with the player's answer.
class ShowRateUsAction : public BaseQueueAction,
                         public ISubscriber<OnRateUsAcceptEvent>,
                         public ISubscriber<OnRateUsCanceledEvent>,
                         public ISubscriber<OnRateUsNativeRequestDisplayedEvent> {
public:
    using BaseQueueAction::BaseQueueAction;
    int GetPriority() const override { return QueueActionPriority::RateUs; }
    void OnEvent(const OnRateUsAcceptEvent&) override { Complete(); }
    void OnEvent(const OnRateUsCanceledEvent&) override { Complete(); }
    void OnEvent(const OnRateUsNativeRequestDisplayedEvent&) override { Complete(); }

protected:
    // Publishing does not end the action; it stays in progress until one of the three events above
    // completes it.
    void DoExecute() override { GlobalEventManager::Publish(ShowRateUsEvent{}); }
};

// One layout of the prompt.
class RatePanel : public UIElement {
public:
    void Initialize(Action onRateClicked, Action onCancelClicked);

private:
    Ref<UniversalButton> _rateButton{this, "rateButton"};
    Ref<UniversalButton> _cancelButton{this, "cancelButton"};
    Ref<LocalizedText> _title{this, "title"};
};

// Holds an upright and a wide layout and shows one at a time; whichever is seen, the answer leaves
// through OnRateClicked or OnCancelClicked.
class RateUI : public UIPopupBase {
public:
    void Initialize();
    void OnRateClicked();
    void OnCancelClicked();

private:
    void OnOrientationChange(MobileOrientation) override { HandleOrientation(); }
    // The device's exit button counts as a refusal, so the queue action still gets its answer.
    void HandleDeviceExitButton() override { OnCancelClicked(); }
    void HandleOrientation();

    Ref<RatePanel> _verticalPopup{this, "verticalPopup"};
    Ref<RatePanel> _horizontalPopup{this, "horizontalPopup"};
};

}  // namespace Kavro
