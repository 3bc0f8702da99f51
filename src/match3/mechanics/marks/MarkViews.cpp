/*
 * Drives the views of marks on chips and of collected items through their animators, images and
 * labels. A propeller's scale root is set anew for each use, because it sits differently on a chip
 * than in flight.
 */
#include "match3/mechanics/marks/MarkViews.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Routine.h"

namespace Kavro::Match3 {

KAVRO_COMPONENT(TOM3PropellerController);
KAVRO_COMPONENT(TROM3TicketController);
KAVRO_COMPONENT(TournamentItemCollectedFxView);

namespace {

constexpr float SCALE_ON_FIELD = 0.45f;
constexpr float SCALE_ON_COLLECT = 0.45f;
// On a chip the propeller sits off centre; when collected it is centred on its node.
constexpr Vec2 POSITION_OFFSET_ON_FIELD{0.176f, -0.242f};
constexpr Vec2 POSITION_OFFSET_ON_COLLECT{0, 0};

}  // namespace

void ChipMarkController::ShowOnChip(std::string_view state) {
    GetNode().Require<Animator>().Play(state);
}

TOM3PropellerController::TOM3PropellerController() : _scaleRoot(this, "scaleRoot"), _lblCount(this, "count") {}

// Places the root before the base class plays the state, so the animation starts with the
// propeller already in its place.
void TOM3PropellerController::ShowOnChip(std::string_view state) {
    _scaleRoot->SetScale(SCALE_ON_FIELD);
    _scaleRoot->SetPosition(POSITION_OFFSET_ON_FIELD);
    ChipMarkController::ShowOnChip(state);
}

void TOM3PropellerController::InitializeOnCollect(int count) {
    _scaleRoot->SetScale(SCALE_ON_COLLECT);
    _scaleRoot->SetPosition(POSITION_OFFSET_ON_COLLECT);
    _lblCount->SetText(std::to_string(count));
    GetNode().Require<Animator>().Play("fly");

    // The wait matches the flight's length, 1.4, so the node must not be used by others after
    // that.
    RunAfter(this, FLY_DURATION, [this] { GetNode().Destroy(); });
}

TournamentItemCollectedFxView::TournamentItemCollectedFxView() : _iconImage(this, "icon"), _scoreText(this, "score") {}

void TournamentItemCollectedFxView::Initialize(std::string_view icon, int score) {
    _iconImage->SetSprite(ResourcesHelper::LoadSprite(icon, Constants::IconsAtlasPath));
    _scoreText->SetText(std::to_string(score));
}

}  // namespace Kavro::Match3
