// The screens that set a cutscene's stage: its background, cinema lines and blackouts, captions and the name prompt.
#pragma once

#include "cutscenes/window/CutsceneElements.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"

namespace Kavro {

class GameSession;

class FullscreenBackgroundUI : public BaseCutsceneUIActionHandler<FullscreenBackgroundAction> {
private:
    void OnAction(const FullscreenBackgroundAction& action) override;
    Tween FadeIn(const std::string& name);
    Tween FadeOut();

    Ref<Image> _image{this, "image"};
    // The picture that is coming or going.
    Ref<Image> _transition{this, "transition"};
    bool _isInitialBackgroundSetup = true;
};

class CinemaLinesUI : public BaseCutsceneUIActionHandler<CinemaLinesAction> {
private:
    void OnAction(const CinemaLinesAction& action) override;

    Ref<Node> _topLine{this, "topLine"};
    Ref<Node> _bottomLine{this, "bottomLine"};
};

class BlackoutUI : public BaseCutsceneUIActionHandler<BlackoutAction> {
private:
    void OnAction(const BlackoutAction& action) override;
};

class ScreenTextUI : public BaseCutsceneUIActionHandler<ScreenTextAction> {
public:
    bool HandleClick() override;

private:
    void OnAction(const ScreenTextAction& action) override;
    void FadeOut();

    Ref<Label> _text{this, "text"};
};

class InputNameUI : public BaseCutsceneUIActionHandler<InputNameAction> {
public:
    void Initialize(GameSession& session) { _gameSession = &session; }
    // The question is then asked later, in the town.
    void OnSkipped() override;

private:
    void OnAction(const InputNameAction& action) override;

    GameSession* _gameSession = nullptr;
};

}  // namespace Kavro
