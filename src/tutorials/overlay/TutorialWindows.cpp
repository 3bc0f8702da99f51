/*
 * Gives the tutorial windows their own reactions on top of BaseTutorialUI: taps, a button laid
 * over the cut-out, and a hand that acts out a swap. A tap in the cut-out goes through the mask
 * button to the virtual OnMaskButton, which raises a signal for whoever listens. A tap that
 * reaches OnClick widens the cut-out or closes the window, depending on the class. The layout that
 * can change while a window is open is redone in LateUpdate, after the base class has done its
 * part.
 */
#include "tutorials/overlay/TutorialWindows.h"

#include <algorithm>

#include "platform/draw/Camera.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "town/settings/SettingsUI.h"
#include "tutorials/framework/TutorialAnalytics.h"
#include "ui/texts/TextId.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(TutorialTownIntroUI);
KAVRO_COMPONENT(TutorialMatch3IntroUI);
KAVRO_COMPONENT(TutorialCollectionsTabUI);
KAVRO_COMPONENT(TutorialBridgeIntroUI);
KAVRO_COMPONENT(TutorialTownFindMaterialIntroUI);
KAVRO_COMPONENT(TutorialDisenchantIntroUI);
KAVRO_COMPONENT(TutorialDisenchantedIntroUI);
KAVRO_COMPONENT(TutorialShowQuestUI);
KAVRO_COMPONENT(TutorialCollectMaterialUI);
KAVRO_COMPONENT(TutorialCollectMaterialOnlyArrowUI);
KAVRO_COMPONENT(TutorialBriefingIntroUI);
KAVRO_COMPONENT(TutorialUnlockBoosterUI);
KAVRO_COMPONENT(TutorialUnlockMatesUI);
KAVRO_COMPONENT(TutorialMatch3TasksUI);
KAVRO_COMPONENT(TutorialMatch3TurnsUI);
KAVRO_COMPONENT(TutorialMatch3MessageUI);
KAVRO_COMPONENT(TutorialMatch3MateUI);
KAVRO_COMPONENT(TutorialMatch3PrizePieceUI);
KAVRO_COMPONENT(TutorialMatch3TrickHummerUI);
KAVRO_COMPONENT(TutorialMatch3TrickBombUI);
KAVRO_COMPONENT(TutorialMatch3TrickColorUI);
KAVRO_COMPONENT(TutorialMatch3TrickGloveUI);
KAVRO_COMPONENT(TutorialFullLivesUI);
KAVRO_COMPONENT(TutorialCollectionsIntroUI);
KAVRO_COMPONENT(TutorialCollectionsFindUI);
KAVRO_COMPONENT(TutorialCollectionsGetRewardUI);
KAVRO_COMPONENT(TutorialCollectionsAssembleUI);

namespace {

constexpr float MaskGrowSeconds = 0.5f;
constexpr float SwapGestureSeconds = 1.1f;

}  // namespace

// The callback goes to the virtual OnMaskButton, so a derived window only says what the tap means:
// a building window raises BuildingClicked and does not close itself, a trick window raises
// TrickSelected and closes.
void TutorialMaskButtonUI::Start() {
    BaseTutorialUI::Start();
    _maskButton->SetCallback(this, [this] { OnMaskButton(); });
}

void TutorialMaskButtonUI::LateUpdate() {
    BaseTutorialUI::LateUpdate();

    Node& button = _maskButton->GetNode();
    // The cut-out around a slot at the screen's edge reaches beyond it.
    const Rect area = CutOut().Intersection({Vec2(0), Screen::Size()});
    // Screen units are divided by the canvas scale to get the button's own units: 301 across at a
    // scale of 2 gives 150.5, floored to 150. The max turns a negative extent into zero.
    const Vec2 size = glm::floor(glm::max(area.Size(), 0.0f) / GetNode().Require<Canvas>().ScaleFactor());
    if (button.Size() != size) button.SetSize(size);
    SetScreenPosition(button, area.Center());
}

void TutorialBuildingUI::OnClick() {
    // The exchange sets the flag and returns its old value, so a second tap neither restarts the
    // tween nor calls OnFirstMiss again.
    if (std::exchange(_hasMissed, true)) return;

    Tweens::Value(this, _maskScale, WidenedMaskScale(), MaskGrowSeconds, [this](float scale) { _maskScale = scale; });
    OnFirstMiss();
}

void TutorialTownIntroUI::OnFirstMiss() {
    TutorialAnalytics::Send("3_1_uncles_house_miss_pressed");
}

void TutorialMatch3TrickBaseUI::OnMaskButton() {
    TrickSelected();
    CloseUI();
}

void TutorialMatch3IntroUI::ShowSwap(Node& from, Node& to) {
    Node& finger = Node::Create("finger", &*_arrowContainer);
    // The tween loops without end, so it holds handles to the two nodes and leaves the finger
    // where it is once either of them is gone. The finger itself is held by plain reference.
    const auto slide = [&finger, from = Handle(from), to = Handle(to)](float way) {
        if (from && to) SetScreenPosition(finger, Lerp(ScreenPosition(*from), ScreenPosition(*to), way));
    };

    slide(0);
    _swapGesture = Tweens::Value(this, 0.0f, 1.0f, SwapGestureSeconds, slide).SetEase(Ease::InOutCubic).SetLoops(-1);
    auto& hand = Template::Load("Prefabs/UI/Tutorial/TutorialHandUI").Instantiate<TutorialHandUI>(&*_arrowContainer);
    hand.Initialize(finger, Vec2(0));
    _finger = Handle(finger);
    _hand = Handle(hand);
}

void TutorialMatch3IntroUI::HideSwap() {
    // The tween goes first, because its callback writes to the finger that is destroyed below.
    _swapGesture.Kill();
    if (_hand) _hand->GetNode().Destroy();
    if (_finger) _finger->Destroy();
}

void TutorialCollectionsTabUI::OnClick() {
    if (auto* settings = UiManager::GetUI<SettingsUI>()) settings->Unfold(SettingsTabType::Collections);
    CloseUI();
}

void TutorialCollectionsAssembleUI::LateUpdate() {
    BaseTutorialUI::LateUpdate();
    // The flag is never reset: a window that was once upright keeps the prompt hidden after it is
    // turned back to landscape.
    if (!Screen::IsLandscape()) _wasPortrait = true;
    if (_wasPortrait && _tapToContinue->IsActiveSelf()) _tapToContinue->SetActive(false);
}

void TutorialFullLivesUI::Initialize() {
    BaseTutorialUI::Initialize({.Text = TextId::LivesViralFullLives});
}

}  // namespace Kavro
