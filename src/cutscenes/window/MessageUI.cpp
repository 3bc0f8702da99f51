/*
 * Types each line of dialogue into a speech bubble and finishes its action when the text is
 * complete. MessageUI drives the panels of both orientations alike and chooses, by comparing
 * speakers, whether the bubble opens, stays or is put away and opened again. In a panel ResetText
 * comes first, because the later steps read the speaker and the text from _action. The opening
 * tween then starts the typing, and the animator's OnFinish leads through MessageShowFinish to the
 * action's Finish.
 */
#include "cutscenes/window/MessageUI.h"

#include "cutscenes/PlayerName.h"
#include "platform/motion/Tweens.h"
#include "platform/window/Screen.h"
#include "progress/player/ProfileSettingsHelper.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

constexpr float BUBBLE_SHOW_TIME = 0.3f, BUBBLE_HIDE_TIME = 0;
constexpr float BUBBLE_HIDDEN_SCALE = 0.75f, BUBBLE_HIDDEN_ALPHA = 0;

}  // namespace

KAVRO_COMPONENT(MessagePanelUI);
KAVRO_COMPONENT(MessageUI);

void MessagePanelUI::Initialize(GameSession& session, Callback<> onSkipClick, std::shared_ptr<CutsceneModel> model) {
    _gameSession = &session;
    _model = std::move(model);

    _animator->OnFinish.Add(this, [this] {
        _nextLineIndicator->SetActive(true);
        MessageShowFinish();
    });
    _skipButton->SetCallback(this, std::move(onSkipClick));
    Subscribe();
}

void MessagePanelUI::Dispose() {
    _bubbleTween.Kill();
    _animator->OnFinish.Remove(this);
    Unsubscribe();
}

void MessagePanelUI::ResetText(std::shared_ptr<const MessageAction> action) {
    _action = std::move(action);
    _animator->Clear();
    _nextLineIndicator->SetActive(false);
}

void MessagePanelUI::AnimateMessage() {
    const auto* prompt = _gameSession->Managers.TryGet<IPlayerNamePrompt>();
    // Read again for each line, so a name saved during the cutscene appears from the next line on.
    const std::string playerName = ProfileSettingsHelper::GetSavedNicknameOrGenerated(
        _gameSession->PlayerProgress(), prompt ? prompt->SocialFirstName() : "");
    _animator->StartAnimation(FormattedText::Parse(_action->Localized(), playerName), _action->SpeedMultiplier());
}

void MessagePanelUI::ApplyCharacterAndShowBubble() {
    AnimateShowBubbleAndExecute([this] { AnimateMessage(); });
}

void MessagePanelUI::AnimateShowBubbleAndExecute(Action then) {
    PutBubbleAway();
    // Nothing is typed here, so the panel does not finish the action. The cleared animator counts
    // as completed, and a tap therefore goes on to the player.
    if (GetCurrentCharacterPosition() == CharacterPosition::Hidden) return;

    // Undoes what PutBubbleAway set, and the typing waits until the bubble is fully open.
    _bubbleTween = Sequence(this)
                       .Append(FadeEvenly(this, *_bubble, 1, BUBBLE_SHOW_TIME))
                       .Join(Tweens::Scale(this, *_bubble, 1, BUBBLE_SHOW_TIME).SetEase(Ease::Linear))
                       .Join(Tweens::MoveX(this, *_bubble, 0, BUBBLE_SHOW_TIME).SetEase(Ease::Linear))
                       .OnComplete(std::move(then));
}

void MessagePanelUI::HideBubbleApplyCharacterAndShowBubble() {
    AnimateHideBubbleAndExecute([this] { ApplyCharacterAndShowBubble(); });
}

void MessagePanelUI::AnimateHideBubbleAndExecute(Action then) {
    PutBubbleAway();
    // An empty `then`, as MessageUI::Hide passes, leaves the bubble away with no tween pending.
    if (then) _bubbleTween = Sequence(this).AppendInterval(BUBBLE_HIDE_TIME).OnComplete(std::move(then));
}

bool MessagePanelUI::HandleClick() {
    if (_animator->AnimationCompleted()) return false;

    _animator->ShowAllTextNow();
    return true;
}

void MessagePanelUI::OnEvent(const LocaleChangedEvent&) {
    // Null until the first line, and AnimateMessage dereferences it. Later the line is typed from
    // its start in the new language.
    if (_action) AnimateMessage();
}

CharacterPosition MessagePanelUI::GetCurrentCharacterPosition() const {
    const CharacterModel* speaker = _action ? _model->GetModel(_action->Character) : nullptr;
    // Before the first line, or for a character the model does not know, the bubble opens as for a
    // speaker on the left.
    return speaker ? speaker->Position() : CharacterPosition::Left;
}

// The bubble scales about its left edge, so for a speaker on the right it starts a quarter of its width further on.
void MessagePanelUI::PutBubbleAway() {
    const bool onRight = GetCurrentCharacterPosition() == CharacterPosition::Right;

    _bubbleTween.Kill();
    // Clear rather than ShowAllTextNow, which would raise OnFinish and so finish the action.
    _animator->Clear();
    _bubble->SetScale(BUBBLE_HIDDEN_SCALE);
    _bubble->SetAlpha(BUBBLE_HIDDEN_ALPHA);
    // A bubble 800 wide starts at x 200 for a speaker on the right. At scale 0.75 it covers 600,
    // so its right edge is already at 800, where it also ends.
    _bubble->SetPosition({onRight ? _bubble->Size().x * (1 - BUBBLE_HIDDEN_SCALE) : 0, 0});
}

void MessageUI::Initialize(GameSession& session, const Callback<>& onSkipClick,
                           const std::shared_ptr<CutsceneModel>& model) {
    for (MessagePanelUI* panel : Panels()) {
        panel->Initialize(session, onSkipClick, model);
        // _currentAction is read when the signal comes, as there is none yet at this point.
        panel->MessageShowFinish.Add(this, [this] { _currentAction->Finish(); });
    }
    HandleOrientation();
    Hide();
}

void MessageUI::HandleOrientation() {
    _portraitPanel->GetNode().SetActive(!Screen::IsLandscape());
    _landscapePanel->GetNode().SetActive(Screen::IsLandscape());
}

void MessageUI::Dispose() {
    for (MessagePanelUI* panel : Panels()) panel->Dispose();
}

void MessageUI::Hide() {
    UIElement::Hide();
    for (MessagePanelUI* panel : Panels()) panel->AnimateHideBubbleAndExecute({});
}

// The hidden panel never finishes by itself, so both agree only while the shown one is still typing.
bool MessageUI::HandleClick() {
    return _portraitPanel->HandleClick() && _landscapePanel->HandleClick();
}

void MessageUI::OnAction(const MessageAction& action) {
    const std::optional<std::string> previousSpeaker = std::exchange(_previousSpeaker, action.Character);

    for (MessagePanelUI* panel : Panels()) {
        // Must precede the calls below: they place the bubble by the speaker of the new line.
        panel->ResetText(_currentAction);
        // For lines by A, A and B the bubble opens, then stays while the second line is typed,
        // then is put away and opens for B.
        if (!previousSpeaker) {
            panel->ApplyCharacterAndShowBubble();
        } else if (previousSpeaker == action.Character) {
            panel->AnimateMessage();
        } else {
            panel->HideBubbleApplyCharacterAndShowBubble();
        }
    }
    Show();
}

}  // namespace Kavro
