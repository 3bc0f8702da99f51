// The speech bubble in which a cutscene's lines are typed out, with the skip button.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/events/CoreEvents.h"
#include "cutscenes/play/CutsceneModel.h"
#include "cutscenes/window/CutsceneElements.h"
#include "cutscenes/window/FormattedTextAnimator.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

class GameSession;

// The bubble of one orientation. Only the one that is shown types, but both hold the line.
class MessagePanelUI : public UIElement, ISubscriber<LocaleChangedEvent> {
public:
    void Initialize(GameSession& session, Callback<> onSkipClick, std::shared_ptr<CutsceneModel> model);
    void Dispose();

    // Takes the next line and clears the last.
    void ResetText(std::shared_ptr<const MessageAction> action);
    void AnimateMessage();
    void ApplyCharacterAndShowBubble();
    void HideBubbleApplyCharacterAndShowBubble();
    // Neither runs `then` for a speaker off the stage, whose bubble stays hidden.
    void AnimateShowBubbleAndExecute(Action then);
    void AnimateHideBubbleAndExecute(Action then);
    // Whether there was still text to show.
    bool HandleClick();

    Signal<> MessageShowFinish;

private:
    void OnEvent(const LocaleChangedEvent&) override;

    CharacterPosition GetCurrentCharacterPosition() const;
    void PutBubbleAway();

    Ref<FormattedTextAnimator> _animator{this, "text"};
    Ref<UniversalButton> _skipButton{this, "skipButton"};
    Ref<Node> _nextLineIndicator{this, "nextLine"};
    Ref<Node> _bubble{this, "bubble"};

    GameSession* _gameSession = nullptr;
    std::shared_ptr<CutsceneModel> _model;
    std::shared_ptr<const MessageAction> _action;
    Tween _bubbleTween;
};

class MessageUI : public BaseCutsceneUIActionHandler<MessageAction> {
public:
    void Initialize(GameSession& session, const Callback<>& onSkipClick, const std::shared_ptr<CutsceneModel>& model);
    void HandleOrientation();
    void Dispose();

    void Hide() override;
    bool HandleClick() override;

private:
    void OnAction(const MessageAction& action) override;
    std::array<MessagePanelUI*, 2> Panels() const { return {_portraitPanel.Get(), _landscapePanel.Get()}; }

    Ref<MessagePanelUI> _portraitPanel{this, "portraitPanel"};
    Ref<MessagePanelUI> _landscapePanel{this, "landscapePanel"};
    std::optional<std::string> _previousSpeaker;
};

}  // namespace Kavro
