/*
 * Fits the board to the screen and cuts the opening for it in the dark veil. The camera turns the
 * UI scale into pixels per cell and sets its height from that, again after each resize. The mask
 * then reads the main camera and projects the board's corners through it, so it needs no resize
 * event of its own.
 */
#include "match3/engine/view/Match3Camera.h"

#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/draw/Mask.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "platform/window/UIScaler.h"

namespace Kavro::Match3 {

KAVRO_COMPONENT(Match3Camera);
KAVRO_COMPONENT(Match3FieldMask);

namespace {

// Nine cells and the frame fit across; the rest is the HUD's.
constexpr float ReferenceShortSide = 9.5f * Match3Camera::ReferenceCellSize;
// 9.5 cells of 142 make a short side of 1349, and so a long side of 2023.5.
constexpr float ReferenceLongSide = ReferenceShortSide * 1.5f;

}  // namespace

Match3Camera::Match3Camera() : _camera(this, ""), _background(this, "background", RefNeed::Optional) {}

// The screen may have changed while the component was off, so the scale is also set at once.
void Match3Camera::OnEnable() {
    Screen::Resized().Add(this, [this] { UpdateScale(); });
    UpdateScale();
}

void Match3Camera::OnDisable() {
    Screen::Resized().Remove(this);
}

void Match3Camera::UpdateScale() {
    const Vec2 screen = Screen::Size();
    const Vec2 reference = Screen::IsLandscape() ? Vec2(ReferenceLongSide, ReferenceShortSide)
                                                 : Vec2(ReferenceShortSide, ReferenceLongSide);
    const float cellPixels =
        ReferenceCellSize * UIScaler::UIScale(reference.x, reference.y, UIScaleModes::ScaleAsUIAndFitToScreen, false);

    // The orthographic size is half the height of the view in world units, and a cell is one unit.
    // At 142 pixels a cell, a screen 1420 high gives 5, so ten cells fit from top to bottom.
    _camera->SetOrthographicSize(screen.y / cellPixels / 2);
    if (_background) _background->GetNode().SetSize(screen / cellPixels);
}

Match3FieldMask::Match3FieldMask() : _background(this, "background") {}

void Match3FieldMask::SetAlpha(float alpha) {
    _background->GetNode().SetAlpha(alpha);
}

void Match3FieldMask::SetSize(Vec2 size) {
    _size = size + 1.0f;
}

// Runs every frame, so the veil is touched only when the opening has changed. An empty opening
// leaves the veil without a hole.
void Match3FieldMask::UpdateMask() {
    const Rect opening = RecalculateMask();
    std::vector<Veil::Hole> holes;
    if (!opening.IsEmpty()) holes.push_back({opening});
    if (holes != _background->Holes()) _background->SetHoles(std::move(holes));
}

// The veil has its own coordinates, so each corner goes from the world to the screen and from
// there into the veil. Without a main camera the result is empty.
Rect Match3FieldMask::RecalculateMask() const {
    const Camera* camera = Camera::Main();
    if (!camera) return {};

    const Vec3 center = camera->GetNode().WorldPosition();
    const auto corner = [&](Vec2 offset) {
        return ScreenToLocal(_background->GetNode(), camera->WorldToScreen(center + Vec3(offset, 0)));
    };
    return {corner(-_size / 2.0f), corner(_size / 2.0f)};
}

}  // namespace Kavro::Match3
