// The intro film. A first tap offers to skip it, and a second one does.
#pragma once

#include "platform/video/VideoPlayer.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

class InternalIntroVideoUI : public UiBase {
public:
    // The action runs once the film has faded out, also after a skip or an error.
    void Initialize(const Owner* owner, Action completeAction);

private:
    enum class CompleteReason { Watched, Skipped, Error };

    static constexpr float TextShowTimeout = 3;
    static constexpr float FadePerFrame = 0.03f;

    void Update() override;
    void HandleDeviceExitButton() override { CloseClick(); }
    void CloseClick();
    void VideoCompleted(CompleteReason reason);
    void Fade(float step);

    Ref<VideoPlayer> _videoPlayer{this, "film"};
    Ref<UniversalButton> _blackVeil{this, "veil"};
    Ref<LocalizedText> _playingText{this, "skipText"};

    Callback<> _completeAction;
    double _textTimeEnd = 0;
    bool _isVideoPlaying = false, _isVideoCompleted = false;
};

}  // namespace Kavro
