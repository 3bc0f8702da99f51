/*
 * Decides which hits cost the shelf a book, and sends each lost book to the goal. Accepted hits
 * are recorded by frame and id, and the frames limit how fast books can go.
 */
#include "match3/mechanics/bookshelf/BookShelf.h"

#include "match3/engine/hits/HitReason.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/bookshelf/BookShelfController.h"
#include "match3/mechanics/flights/GoalFlights.h"

namespace Kavro::Match3 {
namespace {

constexpr size_t HitsInOneSpell = 2;
constexpr int SpellFrames = HitsInOneSpell * Match3Constants::BookShelfHitCooldownFrames;

}  // namespace

// A hit that passes is recorded here, so asking twice counts as two hits.
HitResultType ChipModelBookShelfRoot::CheckHit(const HitReasonBase& hitReason) {
    if (RootChip->States.ProtectedFromHit.Exists()) return HitResultType::None;

    const int frame = CurrentFrame();
    // Compares with the last accepted hit but one. With a window of 60 frames, hits at 10 and 12
    // pass, one at 69 is refused, and one at 70 passes.
    if (_hitFrames.size() >= HitsInOneSpell && frame < _hitFrames[_hitFrames.size() - HitsInOneSpell] + SpellFrames) {
        return HitResultType::None;
    }

    _hitFrames.push_back(frame);
    _hitIds.push_back(hitReason.Id);
    return ResultOfHitAtThisLevel();
}

bool ChipModelBookShelfRoot::IsNeighbourHittable(IPoint hitPosition, const HitReasonBase& hitReason) const {
    // The match that set the lightning off has hit the shelf from that cell already.
    if (hitReason.Type == HitReasonType::Lightning && hitPosition == hitReason.GetMainPoint()) return false;

    return hitReason.IsColored() && !WasHitBy(hitReason);
}

void ChipModelBookShelfRoot::SendBook(LevelTaskProgressBase* goal) {
    // The book is looked at now: the shelf may be gone by the time its turn comes.
    const auto* view = dynamic_cast<const BookShelfController*>(ChipObjectController.Get());
    // Level is the index of the first hidden book: 8 once nine books have become eight.
    const Vec3 place = view ? view->GetBookPosition(Level) : Vec3(0);
    const int color = view ? view->GetBookColor(Level) : 0;

    StartWithDelay<CollectLevelTaskBookFly_LogicProcess>(EnqueueBookAndGetDelay(), goal, RootChip->Pos, -1, *this,
                                                         place, color);
}

float ChipModelBookShelfRoot::EnqueueBookAndGetDelay() {
    const double now = FrameManager::FramesToTime(CurrentFrame());
    // Three books taken at 10.0 s leave after 0, 0.5 and 1 s. Once the stored time has passed, the
    // next book leaves at once.
    _booksFxQueueTimestamp = _booksFxQueueTimestamp < now ? now : _booksFxQueueTimestamp + BookFxQueueInterval;
    return static_cast<float>(_booksFxQueueTimestamp - now);
}

}  // namespace Kavro::Match3
