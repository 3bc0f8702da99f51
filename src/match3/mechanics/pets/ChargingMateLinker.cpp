#include "match3/mechanics/pets/ChargingMateLinker.h"

#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/mechanics/pets/MateData.h"
#include "platform/controls/ProgressBars.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"

namespace Kavro::Match3 {

KAVRO_COMPONENT(ChargingMateLinker);

namespace {

// An empty gauge still shows a sliver of the pet's colour.
float GetVisualProgress(float progress) {
    return Lerp(0.05f, 1.0f, progress);
}

}  // namespace

ChargingMateLinker::ChargingMateLinker()
    : _uiAnimator(this, ""),
      _mateAnimator(this, "figure"),
      _flyCollectTargetPosition(this, "collectTarget"),
      _progressBar(this, "progressBar") {}

void ChargingMateLinker::Initialize(const MateData& mate) {
    SetState(State::LYTING);
    OnValueChanged(mate);
    _progressBar->Initialize(true);
    UpdatePositionAndScale();
}

void ChargingMateLinker::OnValueChanged(const MateData& mate) {
    const float progress =
        mate.IsFullyCharged() ? 1 : static_cast<float>(mate.CurrentValue) / static_cast<float>(mate.NeedValue);
    if (_state == State::LYTING && progress > Match3Constants::MateRisingValue) SetState(State::SITTING);

    _uiAnimator->SetTrigger("match");
    SetProgress(progress);
}

void ChargingMateLinker::OnActivate() {
    _mateAnimator->SetTrigger("activate");
    SetState(State::LYTING);
    RunAfter(this, Timings::MateActivateDelayBonusFly, [this] { _uiAnimator->SetTrigger("activate"); });
    SetProgress(0);
}

Vec2 ChargingMateLinker::GetFlyCollectPos() const {
    return _flyCollectTargetPosition->WorldPosition();
}

Node& ChargingMateLinker::Origin() const {
    return _mateAnimator->GetNode();
}

void ChargingMateLinker::OnEvent(const TurnCountChangedEvent&) {
    _mateAnimator->SetBool("nervous", Core().TurnsManager->Turns <= Match3Constants::MateNervousTurnsValue);
}

// The glow greets a change as the gauge sets off toward it; a change too small to move the gauge waits for the next.
void ChargingMateLinker::Update() {
    if (!_progressAnimationActive || !_progressBar->IsLerpingNow()) return;

    _progressAnimationActive = false;
    _uiAnimator->SetTrigger("progressGlow");
}

void ChargingMateLinker::SetState(State state) {
    _state = state;
    _mateAnimator->SetBool("isSitting", state == State::SITTING);
}

void ChargingMateLinker::SetProgress(float progress) {
    _progressBar->SetProgress(GetVisualProgress(progress));
    _progressAnimationActive = true;
}

// Above the board in portrait and to its right in landscape, as large as the room there allows.
void ChargingMateLinker::UpdatePositionAndScale() {
    constexpr float RoomForFullSize = 3;  // In cells.
    constexpr float LargestSize = 1.5f;
    constexpr float UnitsPerCell = 128;

    const Camera* camera = Camera::Main();
    if (!camera || !M3Core::IsMatch3()) return;

    const bool isLandscape = Screen::IsLandscape();
    const Vec2 screen = Screen::Size();
    const float cellPixels = screen.y / (2 * camera->OrthographicSize());
    const float room = ((isLandscape ? screen.x : screen.y) / cellPixels - static_cast<float>(Core().Grid->Width)) / 2;
    const float size = std::clamp(room / RoomForFullSize, 0.0f, LargestSize);

    // Right of the board's columns in landscape, from its left edge; above the middle of the board in portrait.
    const IRect& bounds = Core().Grid->Bounds;
    const Vec2 middle(static_cast<float>(bounds.MinX + bounds.MaxX) / 2,
                      static_cast<float>(bounds.MinY + bounds.MaxY) / 2);
    const Vec3 anchor = isLandscape ? Match3Utils::GridToWorld(8.75f, middle.y + 0.5f, 0)
                                    : Match3Utils::GridToWorld(middle.x, -0.75f, 0);

    Node& node = GetNode();
    node.SetPivot(isLandscape ? Vec2(0, 0.25f) : Vec2(0.5f, 0));
    node.SetWorldPosition(Match3Utils::WorldToHud(anchor));
    node.SetScale(size * cellPixels / UnitsPerCell / node.Parent()->WorldScale().x);
    if (isLandscape) {
        // A tenth of a cell to spare, for the figure's own motions.
        const float boardRight = Match3Utils::WorldToHud(Match3Utils::GridToWorld(bounds.MaxX + 0.5f, 0, 0)).x;
        KeepFigureOnScreen(boardRight, screen.x - cellPixels / 10);
    }
}

// The figure reaches out of the view (a tail, a wing): where the screen leaves it too little room, the pet moves in
// toward the board as far as it must, and no further than the board's edge.
void ChargingMateLinker::KeepFigureOnScreen(float boardRight, float screenRight) {
    Node& node = GetNode();
    const Rect view = node.WorldRect();
    float right = view.max.x;
    for (const Image* image : _mateAnimator->GetNode().GetAllInChildren<Image>()) {
        if (image->GetNode().IsActiveInHierarchy()) right = std::max(right, image->GetNode().WorldRect().max.x);
    }
    const float shift = std::min(right - screenRight, view.min.x - boardRight);
    if (shift > 0) node.SetWorldPosition(node.WorldPosition() - Vec3(shift, 0, 0));
}

}  // namespace Kavro::Match3
