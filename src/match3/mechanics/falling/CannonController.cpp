/*
 * Fills a cannon's window with copies of the template's hidden pictures and fires its recoil
 * animation. The number of types picks the layout node, and their order decides which anchor each
 * picture lands on.
 */
#include "match3/mechanics/falling/CannonController.h"

#include <stdexcept>

#include "platform/motion/Animator.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {

KAVRO_COMPONENT(CannonController);

void CannonController::Initialize() {
    _sprites->SetActive(false);
}

void CannonController::SetTypesToGenerateSprites(std::span<const CannonGenerateType> types) {
    const Node* pack = GetNode().FindById(fmt::format("pack{}", types.size()));
    // Two types need a node "pack2" with exactly two children, since the loop below takes one
    // anchor per type by index.
    if (!pack || static_cast<size_t>(pack->ChildCount()) != types.size()) {
        throw std::runtime_error(
            fmt::format("Unknown count of generate type of cannon! Must Be [1;3]: count: {}", types.size()));
    }

    for (size_t i = 0; i < types.size(); ++i) {
        const Node* picture = _sprites->FindById(EnumName(types[i]));
        if (!picture) {
            throw std::runtime_error(
                fmt::format("Unknown CannonGenerateType: {} can't get sprite inside cannon", types[i]));
        }
        picture->Clone(&pack->Child(static_cast<int>(i)));
    }
}

void CannonController::Shot() {
    GetNode().Require<Animator>().SetTrigger("shot");
}

void CannonController::Configure(const TemplateElement& element) {
    element.Read("shot", _shot);
}

void CannonController::Update() {
    // Nothing clears the flag here, so the trigger is set again on each update while it stays
    // true.
    if (_shot) Shot();
}

}  // namespace Kavro::Match3
