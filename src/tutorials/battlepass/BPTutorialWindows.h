// The battle pass's introduction: a pointer at the pass's icon in the town the first time a season runs, and the
// chain of windows on the pass's screen, each calling back when the player taps through it.
#pragma once

#include <string>

#include "core/states/FSM.h"
#include "tutorials/overlay/TutorialWindows.h"

namespace Kavro {

class BPModel;

/// A base of the chain: its bubble says one of the season's tutorial lines, and a tap or the back key moves on.
class BPTutorialChainUI : public BaseTutorialUI {
public:
    static constexpr const char* Bust = "mark_regular_bust";

protected:
    // The window closes, then calls back.
    void Show(std::string_view textId, std::vector<Node*> targets, Action done);
    void OnClick() override;
    void HandleDeviceExitButton() override { OnClick(); }

private:
    Action _closed;
};

class BPTutorialFirstRewardUI final : public BPTutorialChainUI {
public:
    void Initialize(Node& target, const std::string& offerId, Action closed);
};

class BPTutorialLastRewardUI final : public BPTutorialChainUI {
public:
    void Initialize(Node& target1, Node& target2, const std::string& offerId, Action closed);
};

class BPTutorialDailyTaskUI final : public BPTutorialChainUI {
public:
    void Initialize(const std::string& offerId, Action completed);
};

class BPTutorialWeeklyTaskUI final : public BPTutorialChainUI {
public:
    void Initialize(const std::string& offerId, Action completed);
};

class BPTutorialContinueUI final : public BPTutorialChainUI {
public:
    void Initialize(const std::string& offerId, Action completed);
};

/// Points at the pass's tasks tab; a press of it calls back, then closes.
class BPTutorialTasksTabUI final : public TutorialMaskButtonUI {
public:
    void Initialize(const std::string& offerId, Action completed);

private:
    void OnMaskButton() override;
    void HandleDeviceExitButton() override { OnMaskButton(); }

    Action _completed;
};

/// Lights the pass's icon in the town and points at it, and goes with the town.
class TutorialShowBPIconUI final : public BaseTutorialUI, public ISubscriber<OnGameStateExitEvent> {
public:
    void Initialize(const std::string& offerId);
    void OnEvent(const OnGameStateExitEvent&) override { CloseUI(); }

protected:
    void OnDisable() override;

private:
    std::string _offerId;
};

namespace BPTutorials {

// Hands the pass the windows of its introduction.
void Register();

}  // namespace BPTutorials
}  // namespace Kavro
