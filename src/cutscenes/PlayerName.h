// The story asks for the player's name through the profile window, which lives in a higher tier.
#pragma once

#include "core/managers/ManagersHub.h"
#include "platform/base/Callback.h"
#include "ui/queues/BaseQueueAction.h"

namespace Kavro {

class UiBase;

inline constexpr float NamePromptFadeTime = 0.3f;

// Added to the session's managers by whoever owns the profile window. Without one, nothing is asked.
class IPlayerNamePrompt : public IManager {
public:
    // Opens the profile window with the nickname field focused, and calls back as it closes.
    virtual void Open(Callback<> closed) = 0;
    // The same without a callback, for a step that waits until the window has closed.
    virtual void Open() = 0;
    virtual bool IsPromptWindow(const UiBase& window) const = 0;
    // What a player without a nickname is called, while logged in to the social network; else empty.
    virtual std::string SocialFirstName() const { return {}; }
};

void AskPlayerName(GameSession& session, Callback<> done);

// Asks in the town, for a player who skipped the cutscene that would have. It is over once the window has closed.
class InputPlayerNameAction : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    using BaseQueueAction::BaseQueueAction;

    int GetPriority() const override { return 200; }
    void OnEvent(const UIClosedEvent& e) override;

private:
    void DoExecute() override;
    void Finish();
};

}  // namespace Kavro
