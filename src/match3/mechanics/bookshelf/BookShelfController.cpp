/*
 * Shows as many books as the shelf has levels, and looks up a book's place and colour by index.
 * Lost books are only switched off, so they can still be looked up.
 */
#include "match3/mechanics/bookshelf/BookShelfController.h"

#include "core/log/GameLogger.h"
#include "platform/motion/Animator.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {

KAVRO_COMPONENT(BookShelfController);

Vec3 BookShelfController::GetBookPosition(int index) const {
    return CheckIndex(index) ? _bookLocator->Children()[index]->WorldPosition() : Vec3(0);
}

int BookShelfController::GetBookColor(int index) const {
    return CheckIndex(index) ? _bookColors[index] : 0;
}

void BookShelfController::Configure(const TemplateElement& element) {
    BaseChipObjectController::Configure(element);

    // The numbers are read as floats and lose any fraction when they are stored as integers.
    const auto colors = element.Require<std::vector<float>>("bookColors");
    _bookColors.assign(colors.begin(), colors.end());
}

void BookShelfController::OnSetNewLevel(int level, SetVisualLevelParams params) {
    int index = 0;
    for (Node* book : _bookLocator->Children()) book->SetActive(index++ < level);

    if (params.Reason == ChipGenerateReason::InGame) GetNode().Require<Animator>().Play(level > 0 ? "jolt" : "vanish");
}

// The index must fit both the child nodes and the colours, since the two lists are filled
// separately and may differ in length.
bool BookShelfController::CheckIndex(int index) const {
    if (index >= 0 && index < _bookLocator->ChildCount() && index < std::ssize(_bookColors)) return true;

    GameLogger::LogError("Wrong book index");
    return false;
}

}  // namespace Kavro::Match3
