/*
 * Lays out a cover's shutters, frame and smoke for a block of cells, shows the remaining count and
 * plays the opening. Initialize must come first, because the later placing, opening and smoke all
 * work from the size that it stores. ResetToInitialState uses that same size to close the cover
 * again.
 */
#include "match3/mechanics/covers/CoverController.h"

#include <algorithm>

#include "match3/engine/tuning/Timings.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {

KAVRO_COMPONENT(CoverController);

namespace {

constexpr const char* ChangeAmountTrigger = "charge";
constexpr const char* OpenTrigger = "open";
constexpr const char* IdleTrigger = "idle";

constexpr float ChargeDuration = 0.1f;
constexpr int SmallestPatternedSide = 3;

}  // namespace

void CoverController::Initialize(int width, int height) {
    // Cells are one unit apart and rows go down, so a block 3 wide and 2 high has its middle at
    // (1, -0.5) from its top-left cell.
    const Vec2 middle = Vec2(width - 1, 1 - height) * 0.5f;
    _center->SetPosition(middle);
    _rotation->SetPosition(middle);
    // A block 2 wide and 3 high is laid out as 3 by 2 and turned; a square one is turned too.
    _rotation->SetRotation(height >= width ? -90 : 0);
    _size = Vec2(std::max(width, height), std::min(width, height));

    const Vec2 half(_size.x, _size.y * 0.5f);
    for (Node* shutter : {&*_top, &*_bottom}) shutter->SetSize(half);
    for (Node* pattern : {&*_patternTop, &*_patternBottom}) {
        pattern->SetSize(half);
        pattern->SetActive(_size.y >= SmallestPatternedSide);
    }
    _mask->SetSize(_size);
    _border->SetSize(_size);
    _smoke->SetSize({_size.x + 0.5f, 1});

    PlaceShutters();
    InitializeSmoke();
}

void CoverController::SetAmount(int amount, bool animated) {
    _text->SetText(std::to_string(std::max(amount, 0)));
    if (!animated) return;

    _animator->SetBool(ChangeAmountTrigger, true);
    // A new charge cancels the pending switch-off, which would otherwise cut the new one short.
    _chargeEnd.Stop();
    _chargeEnd = RunAfter(this, ChargeDuration, [this] { _animator->SetBool(ChangeAmountTrigger, false); });
}

void CoverController::Open() {
    _animator->SetBool(OpenTrigger, true);

    // With a short side of 2, the top shutter is 1 high and goes from 0.5 to 2.5, so its lower
    // edge stops one unit outside the frame.
    const float way = _size.y * 0.5f + 1;
    for (const auto& [shutter, shift] : {std::pair{&*_top, way}, std::pair{&*_bottom, -way}}) {
        Tweens::MoveY(&_opening, *shutter, shutter->Position().y + shift, Timings::CoverOpenMoveDuration)
            .SetEase(Ease::Linear)
            .SetDelay(Timings::CoverOpenMoveDelay);
    }
}

void CoverController::ResetToInitialState() {
    // The opening's moves are dropped first, or they could carry the shutters away again after
    // PlaceShutters.
    _opening.Renew();
    _animator->SetTrigger(IdleTrigger);
    _animator->SetBool(OpenTrigger, false);
    _animator->SetBool(ChangeAmountTrigger, false);
    PlaceShutters();
    InitializeSmoke();
}

void CoverController::PlaceShutters() {
    _top->SetPosition({0, _size.y * 0.25f});
    _bottom->SetPosition({0, _size.y * -0.25f});
}

// One puff for each cell along each of the four edges, facing outwards.
void CoverController::InitializeSmoke() {
    const auto addPuff = [this](Vec2 pos, float degrees) {
        Node& puff = _smokeTemplate->Clone(&*_smokes);
        puff.SetPosition(pos);
        puff.SetRotation(degrees);
        puff.SetActive(true);
    };

    // A reset comes through here too, so the old puffs go before new ones are added.
    _smokes->DestroyChildren();
    const Vec2 edge = _size * 0.5f;
    // A side of 3 gives puffs at -1, 0 and 1, the middles of its cells.
    for (float x = 0.5f - edge.x; x < edge.x; ++x) {
        addPuff({x, edge.y}, 0);
        addPuff({x, -edge.y}, 180);
    }
    for (float y = 0.5f - edge.y; y < edge.y; ++y) {
        addPuff({-edge.x, y}, 90);
        addPuff({edge.x, y}, -90);
    }
}

}  // namespace Kavro::Match3
