// The view of a bookshelf: it shows as many books as the shelf has levels, and knows where each one stands.
#pragma once

#include <vector>

#include "match3/engine/view/ChipObjectController.h"
#include "platform/base/Math.h"

namespace Kavro::Match3 {

// Attribute: bookColors, a colour's number for each child of the node "books". The last book goes first.
class BookShelfController final : public BaseChipObjectController {
public:
    Vec3 GetBookPosition(int index) const;
    int GetBookColor(int index) const;

private:
    void Configure(const TemplateElement& element) override;
    void OnSetNewLevel(int level, SetVisualLevelParams params) override;
    bool CheckIndex(int index) const;

    Ref<Node> _bookLocator{this, "books"};
    std::vector<int> _bookColors;
};

}  // namespace Kavro::Match3
