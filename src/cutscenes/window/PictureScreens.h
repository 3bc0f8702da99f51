// The screens that show a picture large and may then park it beside the dialogue.
#pragma once

#include "cutscenes/play/CutsceneModel.h"
#include "cutscenes/window/CutsceneElements.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/scene/Routine.h"

namespace Kavro {

class ScreenImageUI : public BaseCutsceneUIActionHandler<ScreenImageAction> {
public:
    // Has to run before any step that reads the model: until a model is set, _cutsceneModel is
    // null. The shared pointer then keeps the model alive for as long as the screen holds it.
    void Initialize(std::shared_ptr<CutsceneModel> model);
    void HandleOrientation();
    bool HandleClick() override;

private:
    void OnAction(const ScreenImageAction& action) override;
    void Present(const Sprite& picture);
    void Dismiss();
    void FollowSpeaker();
    // Hands the movement back as a Tween, so that the caller can attach what follows its end.
    Tween MoveToParkingPlace();

    Ref<Image> _image{this, "image"};
    Ref<Label> _text{this, "text"};
    Ref<Node> _leftFlynoteLocator{this, "leftFlynote"};
    Ref<Node> _centerFlynoteLocator{this, "centerFlynote"};
    Ref<Node> _rightFlynoteLocator{this, "rightFlynote"};

    std::shared_ptr<CutsceneModel> _cutsceneModel;
    Scheduled _pendingDismissal;
    Tween _move;
    // A picture is up; the picture is parked.
    bool _active = false, _flynote = false;
};

// Works without a CutsceneModel, so unlike ScreenImageUI it has no Initialize of its own to be
// called first.
class ScreenPuzzleUI : public BaseCutsceneUIActionHandler<ScreenPuzzleAction> {
public:
    void HandleOrientation();
    bool HandleClick() override;

private:
    void OnAction(const ScreenPuzzleAction& action) override;
    void ShowLarge();
    Tween Park();

    Ref<Node> _puzzleRoot{this, "puzzleRoot"};
    Ref<Image> _puzzleImage{this, "puzzleImage"};
    Ref<Node> _verticalOrigin{this, "verticalOrigin"};
    Ref<Node> _horizontalOrigin{this, "horizontalOrigin"};
    bool _dismissed = false;
};

}  // namespace Kavro
