// Progress bars: one whose image fills up, and one whose image grows wider.
#pragma once

#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/scene/Node.h"

namespace Kavro {

// The theme's <ProgressBar>. Needs the id "fill"; "progressText" is optional.
class ProgressBarFilled : public Component {
public:
    // With `lerp` the fill glides to each new value.
    void Initialize(bool lerp) { _doLerp = lerp; }
    // Labelled "68%".
    void SetProgress(float val);
    // Labelled "7/10".
    void SetProgress(float val, float max);

    bool IsLerpingNow() const;

private:
    void Update() override;
    void SetTarget(float value, std::string text);

    Ref<Image> _progressFill{this, "fill"};
    Ref<Label> _progressText{this, "progressText", RefNeed::Optional};
    float _targetValue = 0;
    bool _doLerp = false;
};

// Needs the id "fill", with the width of a full bar.
class ProgressBarSliced : public Component {
public:
    void Initialize() { _defaultSizeX = _progressImage->Size().x; }
    // Not clamped.
    void SetProgress(float progress) { _progressImage->SetWidth(_defaultSizeX * progress); }
    float DefaultSizeX() const { return _defaultSizeX; }

private:
    Ref<Node> _progressImage{this, "fill"};
    float _defaultSizeX = 0;
};

}  // namespace Kavro
