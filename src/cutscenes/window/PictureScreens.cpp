#include "cutscenes/window/PictureScreens.h"

#include <algorithm>

#include "core/files/ResourcesHelper.h"
#include "core/log/GameLogger.h"
#include "platform/motion/Tweens.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

constexpr float FADE_TIME = 0.3f;
constexpr float DismissalDelay = 0.1f;
constexpr float LargestShareOfScreen = 0.85f;

constexpr float ANIM_DURATION = 9.0f / 31;
constexpr float VERTICAL_TO_SCALE = 0.5f, HORIZONTAL_FROM_SCALE = 1.9f, HORIZONTAL_TO_SCALE = 0.7f;
constexpr float PuzzleDesignAspect = 9.0f / 16;

// A missing picture never stops the cutscene.
void PassOver(const BaseCutsceneAction& action, const std::string& pictureName) {
    GameLogger::LogError("no image " + pictureName);
    GlobalEventManager::Publish(CutsceneShowUIEvent{0});
    action.Finish();
}

}  // namespace

KAVRO_COMPONENT(ScreenImageUI);
KAVRO_COMPONENT(ScreenPuzzleUI);

void ScreenImageUI::Initialize(std::shared_ptr<CutsceneModel> model) {
    _cutsceneModel = std::move(model);
    for (CharacterModel& character : _cutsceneModel->Characters()) {
        character.OnActiveChange.Add(this, [this] { FollowSpeaker(); });
    }
}

void ScreenImageUI::HandleOrientation() {
    RunNextFrame(this, [this] {
        if (_flynote) MoveToParkingPlace().Complete();
    });
}

bool ScreenImageUI::HandleClick() {
    _pendingDismissal = RunAfter(this, DismissalDelay, [this] { Dismiss(); });
    return false;
}

void ScreenImageUI::OnAction(const ScreenImageAction& action) {
    _pendingDismissal.Stop();
    Tweens::Kill(this);
    _flynote = false;
    // Back in the middle at once: a picture that was parked at once goes out from there.
    _image->GetNode().SetPosition(Vec2(0));

    const Sprite picture = Loader().LoadScreenImageSprite(action.Uri);
    const bool replacesAnother = std::exchange(_active, static_cast<bool>(picture));
    if (!picture) {
        Hide();
        return PassOver(action, action.Uri);
    }

    Show();
    const bool parksAtOnce = action.Flynote && action.Immediately;
    const Sequence change(this);
    if (replacesAnother) {
        change.Append(FadeEvenly(this, GetNode(), 0, FADE_TIME)).AppendCallback([this, picture] {
            Present(picture);
            // One parked at once meanwhile comes in small at its place, not at the size of a picture in the middle.
            if (!_flynote) return;
            _image->GetNode().SetScale(_currentAction->FlynoteScale);
            MoveToParkingPlace().Complete();
        });
    } else {
        GetNode().SetAlpha(0);
        Present(picture);
    }
    change.Append(FadeEvenly(this, GetNode(), 1, FADE_TIME));
    // A picture that takes another's place is done once it is in; a first one stays until its tap, as the rest of
    // the scene is hidden behind it until then.
    if (replacesAnother) change.OnComplete(Finisher());

    if (!parksAtOnce) return GlobalEventManager::Publish(CutsceneHideUIEvent{FADE_TIME});

    // The place depends on who speaks next, which is known once this action has finished.
    _image->GetNode().SetScale(action.FlynoteScale);
    RunNextFrame(this, [this, parked = _currentAction] {
        if (parked != _currentAction) return;
        _flynote = true;
        MoveToParkingPlace().Complete();
    });
    action.Finish();
}

void ScreenImageUI::Present(const Sprite& picture) {
    const Vec2 fit = LargestShareOfScreen * GetNode().Size() / picture.Size();

    _image->SetSprite(picture);
    _image->SetNativeSize();
    _image->GetNode().SetScale(std::min({1.0f, fit.x, fit.y}));

    _text->SetText(_currentAction->TextId.empty() ? "" : _currentAction->Localized());
    _text->GetNode().SetAlpha(1);
}

void ScreenImageUI::Dismiss() {
    if (!std::exchange(_active, false)) return;

    GlobalEventManager::Publish(CutsceneShowUIEvent{FADE_TIME});
    // Completed rather than stopped, in case the tap came while this picture was still replacing the last.
    Tweens::Kill(this, true);

    if (!_currentAction->Flynote) {
        FadeEvenly(this, GetNode(), 0, FADE_TIME).OnComplete([this, finish = Finisher()] {
            finish();
            Hide();
        });
        return;
    }

    // The parked picture keeps its caption beside the dialogue.
    _flynote = true;
    MoveToParkingPlace();
    Tweens::Scale(this, _image->GetNode(), _currentAction->FlynoteScale, FADE_TIME)
        .SetEase(Ease::InQuad)
        .OnComplete(Finisher());
}

// Each speaker that comes or falls silent moves a parked picture: beside the new one, or back to the middle when no
// one speaks.
void ScreenImageUI::FollowSpeaker() {
    if (_flynote) MoveToParkingPlace();
}

Tween ScreenImageUI::MoveToParkingPlace() {
    // The model keeps its last speaker after they have fallen silent.
    const CharacterModel* speaker = Screen::IsLandscape() ? nullptr : _cutsceneModel->ActiveCharacter();
    const CharacterPosition side = speaker && speaker->Active() ? speaker->Position() : CharacterPosition::Hidden;

    const Node* place = _centerFlynoteLocator.Get();
    if (side == CharacterPosition::Left) place = _rightFlynoteLocator.Get();
    if (side == CharacterPosition::Right) place = _leftFlynoteLocator.Get();

    _move.Kill();
    _move = Tweens::LocalMove(this, _image->GetNode(), place->LocalPosition(), FADE_TIME).SetEase(Ease::InQuad);
    return _move;
}

void ScreenPuzzleUI::OnAction(const ScreenPuzzleAction& action) {
    if (!action.Show) {
        Hide();
        return action.Finish();
    }

    const Sprite picture =
        IsSafeAssetName(action.PuzzleId) ? ResourcesHelper::LoadPuzzleSprite(action.PuzzleId) : Sprite();
    if (!picture) {
        Hide();
        return PassOver(action, action.PuzzleId);
    }

    GlobalEventManager::Publish(CutsceneHideUIEvent{0});
    _puzzleImage->SetSprite(picture);
    Show();
    ShowLarge();
}

bool ScreenPuzzleUI::HandleClick() {
    _dismissed = true;
    Park();
    GlobalEventManager::Publish(CutsceneShowUIEvent{ANIM_DURATION});
    return false;
}

void ScreenPuzzleUI::HandleOrientation() {
    if (_dismissed) {
        Park().Complete();
    } else {
        ShowLarge();
    }
}

void ScreenPuzzleUI::ShowLarge() {
    const float aspect = Screen::Size().x / Screen::Size().y;

    Tweens::Kill(this);
    _puzzleRoot->SetPosition(Vec2(0));
    _puzzleRoot->SetScale(Screen::IsLandscape() ? HORIZONTAL_FROM_SCALE : aspect / PuzzleDesignAspect);
}

Tween ScreenPuzzleUI::Park() {
    const Node& place = Screen::IsLandscape() ? *_horizontalOrigin : *_verticalOrigin;
    const float scale = Screen::IsLandscape() ? HORIZONTAL_TO_SCALE : VERTICAL_TO_SCALE;

    Tweens::Kill(this);
    return Sequence(this)
        .Append(Tweens::LocalMove(this, *_puzzleRoot, place.LocalPosition(), ANIM_DURATION).SetEase(Ease::InQuad))
        .Join(Tweens::Scale(this, *_puzzleRoot, scale, ANIM_DURATION).SetEase(Ease::InQuad));
}

}  // namespace Kavro
