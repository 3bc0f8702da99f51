/*
 * Routes each action that the player announces to the child screen that handles its exact type,
 * and remembers that screen so that a tap on the veil is offered to it before it moves the
 * cutscene on. Initialize connects the parts, lays them out for the screen size and fades the
 * window in. TweenOutAndClose fades it out and closes it, while Dispose cuts the ties to the
 * player and the panels.
 */
#include "cutscenes/window/CutsceneUI.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/sound/SoundManager.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/window/Screen.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

constexpr float FadeDuration = 0.15f;
// The portrait layout is fitted to the width and the landscape one to the height, until the screen is nearly square.
const Vec2 PortraitExtent(1100, 1500), LandscapeExtent(2048, 1536);

}  // namespace

KAVRO_COMPONENT(CutsceneUI);

void CutsceneUI::Initialize(const std::shared_ptr<CutsceneModel>& model, CutscenePlayer& player,
                            const CutscenesLoaderPtr& loader) {
    _model = model;
    _player = player;
    player.OnCutsceneAction.Add(this, [this](const auto&, const auto& action) {
        if (ICutsceneActionHandler* handler = HandlerOf(*action)) {
            // Stored before Begin: should Begin finish its action and bring on another within the
            // same call, the later screen is the one that stays.
            _activeHandler = handler;
            handler->Begin(action);
        }
    });
    player.OnCutsceneActionSkipped.Add(this, [this](const auto&, const auto& action) {
        if (ICutsceneActionHandler* handler = HandlerOf(*action)) handler->OnSkipped();
    });

    _handlers = GetNode().GetAllInChildren<ICutsceneActionHandler>();
    // Loader() dereferences this pointer, so it has to be in place before the first action reaches
    // a screen.
    for (auto* element : GetNode().GetAllInChildren<CutsceneUiBaseElement>()) element->SetResourceLoader(loader);

    _veil->SetCallback(this, [this] { OnVeilClicked(); });
    _message->Initialize(Session(), {&player, [&player] { player.SkipAll(); }}, model);
    _horizontalCharacters->Initialize(model, false);
    _verticalCharacters->Initialize(model, true);
    _screenImage->Initialize(model);
    _inputName->Initialize(Session());

    // Comes after the parts are initialised, since it calls HandleOrientation on them.
    ApplyScreenSize();
    Screen::Resized().Add(this, [this] { ApplyScreenSize(); });

    GetNode().SetAlpha(0);
    Fade(1).OnComplete([this] { SetInteractable(true); });
    SoundManager::Instance().Play(SoundIds::PopupOpen);
}

void CutsceneUI::Dispose() {
    // Emptying _player first makes a second call skip this block, and a tap on the veil no longer
    // moves anything on.
    if (CutscenePlayer* player = std::exchange(_player, nullptr).Get()) {
        player->OnCutsceneAction.Remove(this);
        player->OnCutsceneActionSkipped.Remove(this);
    }
    _horizontalCharacters->Dispose();
    _verticalCharacters->Dispose();
    _message->Dispose();
}

void CutsceneUI::TweenOutAndClose() {
    _model->DeactivateCharacters();
    _message->Hide();
    Fade(0).OnComplete([this] { CloseUI(); });
}

void CutsceneUI::OnDoDestroy() {
    UiBase::OnDoDestroy();
    Closed();
}

void CutsceneUI::ApplyScreenSize() {
    const bool landscape = Screen::IsLandscape();
    // The smaller ratio wins, so the whole extent fits. A landscape screen of 2048 by 1152 gives 1
    // and 0.75, and the scale is 0.75.
    const Vec2 fit = Screen::Size() / (landscape ? LandscapeExtent : PortraitExtent);
    GetNode().Require<Canvas>().SetScaleFactor(std::min(fit.x, fit.y));

    _horizontalCharacters->SetShown(landscape);
    _verticalCharacters->SetShown(!landscape);
    (landscape ? _horizontalCharacters : _verticalCharacters)->HandleOrientation();

    _message->HandleOrientation();
    _screenImage->HandleOrientation();
    _screenPuzzle->HandleOrientation();
}

// The veil dims evenly from clear to the black veil, or back, while the window itself fades with the usual easing;
// what waits for the fade waits for the veil's.
Tween CutsceneUI::Fade(float to) {
    // Stays off after a fade out; only the opening fade in Initialize turns it on again.
    SetInteractable(false);
    _fade.Kill();
    _veilFade.Kill();
    constexpr Color Clear{0, 0, 0, 0};
    Graphic& veil = _veil->GetNode().Require<Image>();
    // Only the way in starts from clear. The way out starts from the colour reached so far, so
    // closing during the opening makes no jump.
    if (to > 0) veil.SetColor(Clear);
    _fade = Tweens::Fade(this, GetNode(), to, FadeDuration);
    _veilFade =
        Tweens::Tint(this, veil, to > 0 ? Constants::BlackVeilColor : Clear, FadeDuration).SetEase(Ease::Linear);
    return _veilFade;
}

// Until some screen has shown an action, a tap has nothing to move on from.
void CutsceneUI::OnVeilClicked() {
    // A screen that returns true has used up the tap: while a line is being typed, the first tap
    // completes it and the next one reaches the player.
    if (_activeHandler && !_activeHandler->HandleClick() && _player) _player->GotoNextAction();
}

ICutsceneActionHandler* CutsceneUI::HandlerOf(const BaseCutsceneAction& action) const {
    const auto found =
        std::ranges::find_if(_handlers, [&](auto* handler) { return handler->ActionType() == typeid(action); });
    return found == _handlers.end() ? nullptr : *found;
}

}  // namespace Kavro
