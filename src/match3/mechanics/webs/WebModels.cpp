/*
 * Passes the creation and damage of webs on to the manager of their kind, which decides from these
 * reports when webs grow. In each handler the model's own change comes first, and the manager
 * hears of it afterwards.
 */
#include "match3/mechanics/webs/WebModels.h"

#include <stdexcept>

#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/webs/SpiderWebManagers.h"

namespace Kavro::Match3 {

void ChipModelSimpleSpiderWeb::OnAddedIntoChip() {
    Blocker::OnAddedIntoChip();
    Core().SimpleSpiderWebManager->OnSpiderWebCreated(*RootChip);
}

void ChipModelSimpleSpiderWeb::OnDestroy(const HitReasonBase&) {
    // The manager looks for remaining webs as soon as it is told, so this one must be gone by
    // then, or the last web would not bring its grace.
    DestroyModel(this);
    Core().SimpleSpiderWebManager->OnSpiderWebDestroyed();
    CountBlockerHit("spiderweb");
}

void ChipModelMetalSpiderWeb::OnAddedIntoChip() {
    Flagged::OnAddedIntoChip();
    Core().MetalSpiderWebManager->OnMetalSpiderWebCreated(*RootChip);
}

// A hit that only thins the web marks the move just as its destruction does, and so cancels that
// move's growth.
void ChipModelMetalSpiderWeb::OnHit(const HitReasonBase& hitReason) {
    ChipModelMultiLevelBase::OnHit(hitReason);
    Core().MetalSpiderWebManager->OnMetalSpiderWebDestroyed();
    CountHit();
}

void ChipModelMetalSpiderWeb::OnDestroy(const HitReasonBase& hitReason) {
    ChipModelMultiLevelBase::OnDestroy(hitReason);
    Core().MetalSpiderWebManager->OnMetalSpiderWebDestroyed();
    CountHit();
}

void ChipModelSpider::OnDestroy(const HitReasonBase&) {
    throw std::logic_error(GetTypeName() + "can not be OnHit or On Destroy");
}

}  // namespace Kavro::Match3
