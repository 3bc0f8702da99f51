// The windows of the ferry between towns. The main town's id is empty.
#pragma once

#include <optional>
#include <string>

#include "platform/controls/ProgressBars.h"
#include "platform/motion/Animator.h"
#include "town/screen/TownSeams.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class FerryPopup : public UIPopupBase {
protected:
    // The tap is reported before the town is left from the ferry's window, and after it from the download's.
    enum class TapReport { BeforeLeaving, AfterLeaving };
    void Travel(const std::string& townId, TapReport report);

    Ref<LocalizedText> _text{this, "description"};
    Ref<UniversalButton> _ok{this, "okButton"};
};

// Offers the journey, or says which building still bars it.
class NewTownUI : public FerryPopup {
public:
    void Initialize(bool isUnlocked, const std::string& townId);

private:
    void OfferJourney(const std::string& townId);
    void PointAtBuilding();

    Ref<Node> _buttonGlow{this, "buttonGlow"};
    Ref<Node> _imageLocked{this, "locked"};
    Ref<Node> _imageUnlocked{this, "unlocked"};
};

// Offers the journey as soon as the town has been downloaded.
class NewTownLoadingUI : public FerryPopup {
public:
    void Initialize(const std::string& townId);

private:
    void Update() override;

    void ShowContentState(TownContent state);

    Ref<ProgressBarFilled> _progress{this, "progress"};
    std::string _townId;
    std::optional<TownContent> _shownState;
};

class LoadTownCurtains : public UiBase {
public:
    void Initialize();
    void TweenIn() { _animator->SetTrigger("fade_in"); }
    void TweenOutAndClose();

private:
    Ref<Animator> _animator{this, ""};
    Ref<LocalizedText> _loadingText{this, "loadingText"};
};

}  // namespace Kavro
