// The tutorials' windows. A step knows its window by its class; how each looks and takes taps is in its template.
#pragma once

#include "platform/motion/Tween.h"
#include "tutorials/overlay/BaseTutorialUI.h"

namespace Kavro {

// Keeps every tap, and has a button of its own over the cut-out in place of the thing that shows through it.
class TutorialMaskButtonUI : public BaseTutorialUI {
protected:
    virtual void OnMaskButton() = 0;

    void Start() override;
    void LateUpdate() override;

private:
    Ref<UniversalButton> _maskButton{this, "maskButton"};
};

// The first tap beside the building widens the cut-out, to show more of the town.
class TutorialBuildingUI : public TutorialMaskButtonUI {
public:
    Signal<> BuildingClicked;

protected:
    virtual void OnFirstMiss() {}

private:
    void OnMaskButton() override { BuildingClicked(); }
    void OnClick() override;

    bool _hasMissed = false;
};

class TutorialTownIntroUI final : public TutorialBuildingUI {
    void OnFirstMiss() override;
};

class TutorialMatch3TrickBaseUI : public TutorialMaskButtonUI {
public:
    // Raised before the window closes.
    Signal<> TrickSelected;

private:
    void OnMaskButton() override;
};

class TutorialMatch3IntroUI final : public BaseTutorialUI {
public:
    // A hand slides from one to the other, over and over.
    void ShowSwap(Node& from, Node& to);
    // Once the swap is made, the hand goes: left sliding over the pieces that fall into the two cells, it would
    // seem to ask for another swap.
    void HideSwap();

    bool IsShowingSwap() const { return _swapGesture.IsActive(); }

private:
    Tween _swapGesture;
    Handle<Node> _finger;
    Handle<TutorialHandUI> _hand;
};

class TutorialCollectionsTabUI final : public BaseTutorialUI {
    void OnClick() override;
};

class TutorialBridgeIntroUI final : public TutorialBuildingUI {};
class TutorialTownFindMaterialIntroUI final : public TutorialBuildingUI {};
class TutorialDisenchantIntroUI final : public BaseTutorialUI {};
class TutorialDisenchantedIntroUI final : public BaseTutorialUI {};
class TutorialShowQuestUI final : public BaseTutorialUI {};
class TutorialCollectMaterialUI final : public BaseTutorialUI {};
class TutorialCollectMaterialOnlyArrowUI final : public BaseTutorialUI {};
class TutorialBriefingIntroUI final : public BaseTutorialUI {};
class TutorialUnlockBoosterUI final : public BaseTutorialUI {};
class TutorialUnlockMatesUI final : public BaseTutorialUI {};

class TutorialMatch3TasksUI final : public BaseTutorialUI {};
class TutorialMatch3TurnsUI final : public BaseTutorialUI {};
class TutorialMatch3MessageUI final : public BaseTutorialUI {};
class TutorialMatch3MateUI final : public BaseTutorialUI {};
class TutorialMatch3PrizePieceUI final : public BaseTutorialUI {};
class TutorialMatch3TrickHummerUI final : public TutorialMatch3TrickBaseUI {};
class TutorialMatch3TrickBombUI final : public TutorialMatch3TrickBaseUI {};
class TutorialMatch3TrickColorUI final : public TutorialMatch3TrickBaseUI {};
class TutorialMatch3TrickGloveUI final : public TutorialMatch3TrickBaseUI {};

// Opened by the news in place of accepting lives, while the lives are full.
class TutorialFullLivesUI final : public BaseTutorialUI {
public:
    void Initialize();
};

class TutorialCollectionsIntroUI final : public BaseTutorialUI {};
class TutorialCollectionsFindUI final : public BaseTutorialUI {};
class TutorialCollectionsGetRewardUI final : public BaseTutorialUI {};
// On a tall screen the assemble button is the only way on, so the window asks for no tap there, nor after a turn.
class TutorialCollectionsAssembleUI final : public BaseTutorialUI {
    void LateUpdate() override;

    Ref<Node> _tapToContinue{this, "tapToContinue"};
    bool _wasPortrait = false;
};

}  // namespace Kavro
