// The window in which a cutscene plays. It hands each action to the screen for its kind, and taps to the player.
#pragma once

#include <vector>

#include "cutscenes/play/CutscenePlayer.h"
#include "cutscenes/window/CharactersPanelUI.h"
#include "cutscenes/window/MessageUI.h"
#include "cutscenes/window/PictureScreens.h"
#include "cutscenes/window/StageScreens.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

class CutsceneUI : public UiBase {
public:
    void Initialize(const std::shared_ptr<CutsceneModel>& model, CutscenePlayer& player,
                    const CutscenesLoaderPtr& loader);
    // Lets go of the player.
    void Dispose();
    void TweenOutAndClose();

    Signal<> Closed;

private:
    void OnDoDestroy() override;

    void ApplyScreenSize();
    Tween Fade(float to);
    void OnVeilClicked();
    // Null for a kind that has no screen.
    ICutsceneActionHandler* HandlerOf(const BaseCutsceneAction& action) const;

    Ref<UniversalButton> _veil{this, "veil"};
    Ref<CharactersPanelUI> _horizontalCharacters{this, "horizontalCharacters"};
    Ref<CharactersPanelUI> _verticalCharacters{this, "verticalCharacters"};
    Ref<MessageUI> _message{this, "message"};
    Ref<ScreenImageUI> _screenImage{this, "screenImage"};
    Ref<ScreenPuzzleUI> _screenPuzzle{this, "screenPuzzle"};
    Ref<InputNameUI> _inputName{this, "inputName"};

    std::shared_ptr<CutsceneModel> _model;
    Handle<CutscenePlayer> _player;
    std::vector<ICutsceneActionHandler*> _handlers;
    ICutsceneActionHandler* _activeHandler = nullptr;
    Tween _fade;
    Tween _veilFade;
};

}  // namespace Kavro
