/*
 * Sizes and places child nodes in two passes: measuring tells how large the content is for an
 * offered width, and arranging gives the children their rectangles. No sizes are kept between the
 * two, so arranging measures the items again. Both take their children from Items(), so they agree
 * on which ones count. Offsets run downward from the top left corner while y grows upward, and
 * PlaceItem turns one into the other.
 */
#include "platform/controls/Layout.h"

#include <numeric>

#include "platform/templates/Template.h"

namespace Kavro {
namespace {

// Sizes and slots in this file include the item's margin.
Vec2 MeasureItem(Node& item, float width) {
    const Vec2 margin = item.Margin().Total();
    return item.Measure(width - margin.x) + margin;
}

// `offset` is from the top left corner of `area`, downward.
void PlaceItem(Node& item, const Rect& area, Vec2 offset, Vec2 size) {
    const Vec2 topLeft(area.min.x + offset.x, area.max.y - offset.y);
    item.Place(Rect{{topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}}.Inset(item.Margin()));
}

// Center and Stretch both take half. With negative room, centred content sticks out equally at
// both ends.
float Lead(FlowAlign align, float freeRoom) {
    return align == FlowAlign::Start ? 0 : align == FlowAlign::End ? freeRoom : freeRoom / 2;
}

// Three items with a gap of 8 have 16 between them. The test also keeps the unsigned count - 1
// from wrapping when there are no items.
float Gaps(size_t count, float gap) {
    return count > 1 ? gap * static_cast<float>(count - 1) : 0;
}

float Length(const std::vector<Vec2>& sizes, int axis, float gap) {
    float length = Gaps(sizes.size(), gap);
    for (const Vec2& size : sizes) length += size[axis];
    return length;
}

Vec2 Largest(const std::vector<Vec2>& sizes) {
    return std::accumulate(sizes.begin(), sizes.end(), Vec2(0), [](Vec2 a, Vec2 b) { return glm::max(a, b); });
}

std::vector<Vec2> MeasureEach(const std::vector<Node*>& items, float width) {
    std::vector<Vec2> sizes;
    for (Node* item : items) sizes.push_back(MeasureItem(*item, width));
    return sizes;
}

}  // namespace

KAVRO_COMPONENT(Row);
KAVRO_COMPONENT(Column);
KAVRO_COMPONENT(Stack);
KAVRO_COMPONENT_NAMED(GridLayout, "Grid");

void Layout::SetGap(float gap) {
    _gap = Vec2(gap);
    GetNode().InvalidateLayout();
}

void Layout::SetPadding(const Insets& padding) {
    _padding = padding;
    GetNode().InvalidateLayout();
}

void Layout::Configure(const TemplateElement& element) {
    element.Read("gap", _gap);
    element.Read("padding", _padding);
    element.Read("items", _items);
    element.Read("justify", _justify);
    element.Read("minSize", _minSize);
    element.Read("holdPlaces", _holdPlaces);
}

std::optional<Vec2> Layout::Measure(float width) {
    // Padding is taken off the width offered to the content and added back to the result, so
    // minSize is a floor for the whole node, padding included.
    return glm::max(MeasureContent(width - _padding.Total().x) + _padding.Total(), _minSize);
}

std::vector<Node*> Layout::Items() const {
    std::vector<Node*> items = GetNode().Children();
    std::erase_if(items,
                  [this](const Node* item) { return (!item->IsActiveSelf() && !_holdPlaces) || item->IsAnchored(); });
    return items;
}

void Flow::SetDirection(FlowDirection direction) {
    _direction = direction;
    GetNode().InvalidateLayout();
}

void Flow::Configure(const TemplateElement& element) {
    Layout::Configure(element);
    element.Read("direction", _direction);
}

std::vector<Vec2> Flow::MeasureItems(const std::vector<Node*>& items, float width) const {
    std::vector<Vec2> sizes = MeasureEach(items, width);
    if (_direction == FlowDirection::Column) return sizes;

    // A row that is too long takes the excess from the items that can give way, such as text, the widest first.
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, std::greater(), [&](size_t i) { return sizes[i].x; });
    // With a width of 300 and no gaps, items of 200, 150 and 50 are 100 too long, so the first is
    // measured again at max(200 - 100, 100) = 100. If it stays at 200 all the same, the second is
    // tried at 100. The excess is computed anew each time, since an item may give way by more or
    // less than asked.
    for (const size_t i : order) {
        const float excess = Length(sizes, 0, _gap.x) - width;
        if (excess <= 0) break;
        const float evenShare = (width - Gaps(items.size(), _gap.x)) / static_cast<float>(items.size());
        if (sizes[i].x > evenShare) sizes[i] = MeasureItem(*items[i], std::max(sizes[i].x - excess, evenShare));
    }
    return sizes;
}

Vec2 Flow::MeasureContent(float width) {
    const int along = _direction == FlowDirection::Row ? 0 : 1;
    const std::vector<Vec2> sizes = MeasureItems(Items(), width);
    Vec2 size = Largest(sizes);
    size[along] = Length(sizes, along, _gap[along]);
    return size;
}

void Flow::Arrange(const Rect& rect) {
    const int along = _direction == FlowDirection::Row ? 0 : 1, across = 1 - along;
    const Rect area = rect.Inset(_padding);
    const std::vector<Node*> items = Items();
    // The slack keeps text that was measured to fit from wrapping over a rounding error.
    std::vector<Vec2> sizes = MeasureItems(items, area.Width() + 0.01f);

    float freeRoom = area.Size()[along] - Length(sizes, along, _gap[along]);
    float totalGrow = 0;
    for (const Node* item : items) totalGrow += item->Grow();
    // Free room is shared by weight: 60 between weights 1 and 2 gives 20 and 40. When the items
    // are too long the room is negative, and the same items shrink. Nothing is left for justify
    // afterwards.
    if (totalGrow > 0) {
        for (size_t i = 0; i < items.size(); ++i) sizes[i][along] += freeRoom * items[i]->Grow() / totalGrow;
        freeRoom = 0;
    }

    // Spreading widens the gaps: a free room of 30 among 4 items adds 10 to each of the 3 gaps. A
    // single item has no gap to widen, so Lead centres it.
    const bool spread = _justify == FlowAlign::Stretch && items.size() > 1;
    const float gap = _gap[along] + (spread ? freeRoom / static_cast<float>(items.size() - 1) : 0);
    Vec2 offset(0);
    offset[along] = spread ? 0 : Lead(_justify, freeRoom);
    for (size_t i = 0; i < items.size(); ++i) {
        // An item with a size of its own across the flow isn't stretched; Lead then centres it.
        const bool hasOwnSize = (across == 0 ? items[i]->GivenWidth() : items[i]->GivenHeight()).has_value();
        if (_items == FlowAlign::Stretch && !hasOwnSize) sizes[i][across] = area.Size()[across];
        offset[across] = Lead(_items, area.Size()[across] - sizes[i][across]);
        PlaceItem(*items[i], area, offset, sizes[i]);
        offset[along] += sizes[i][along] + gap;
    }
}

void GridLayout::SetColumns(int columns) {
    _columns = columns;
    GetNode().InvalidateLayout();
}

void GridLayout::Configure(const TemplateElement& element) {
    Layout::Configure(element);
    element.Read("columns", _columns);
}

Vec2 GridLayout::CellSize(const std::vector<Node*>& items, float width) const {
    // With 3 columns and a gap of 10, a width of 320 offers each item (320 - 20) / 3 = 100.
    // Without a column count, each is offered the whole width.
    if (_columns > 0) width = (width - Gaps(_columns, _gap.x)) / static_cast<float>(_columns);
    return Largest(MeasureEach(items, width));
}

int GridLayout::ColumnsFor(int count, float cellWidth, float width) const {
    // The added gap makes up for the last column, which has none after it: a width of 320 with
    // cells of 100 and a gap of 10 gives 330.01 / 110, so 3 columns. The 0.01 keeps a rounding
    // error from losing one, and the two limits prevent a division by zero and a quotient too
    // large for int.
    const float fitting = std::min((width + _gap.x + 0.01f) / std::max(cellWidth + _gap.x, 1e-3f), 1e6f);
    // Never more columns than items, and at least one, since callers divide by the result.
    return std::clamp(_columns > 0 ? _columns : static_cast<int>(fitting), 1, std::max(count, 1));
}

Vec2 GridLayout::MeasureContent(float width) {
    const std::vector<Node*> items = Items();
    // With no rows, the formula below would give a negative height whenever there is a gap.
    if (items.empty()) return Vec2(0);
    const int count = static_cast<int>(items.size());
    const Vec2 cell = CellSize(items, width);
    const int columns = ColumnsFor(count, cell.x, width);
    // The rows are rounded up: 7 items in 3 columns need (7 + 2) / 3 = 3.
    return (cell + _gap) * Vec2(columns, (count + columns - 1) / columns) - _gap;
}

void GridLayout::Arrange(const Rect& rect) {
    const Rect area = rect.Inset(_padding);
    const std::vector<Node*> items = Items();
    const int count = static_cast<int>(items.size());
    // Cells that can't shrink make the content wider than the area, and then all items are
    // measured for that width. In an area of 280, 3 columns with a gap of 10 offer 86.7 each; if
    // one item stays 100 wide, the content is 320 and each item is offered 100.
    const Vec2 cell = CellSize(items, std::max(area.Width(), MeasureContent(area.Width()).x) + 0.01f),
               step = cell + _gap;
    const int columns = ColumnsFor(count, cell.x, area.Width());
    const int rows = (count + columns - 1) / columns;
    const float top = Lead(_items, area.Height() - (step.y * rows - _gap.y));

    for (int i = 0; i < count; ++i) {
        // A last row that is not full is aligned by its own length: of 7 items in 3 columns, the
        // seventh is alone in its row.
        const int row = i / columns, inRow = std::min(columns, count - row * columns);
        const float left = Lead(_justify, area.Width() - (step.x * inRow - _gap.x));
        const Vec2 size = _items == FlowAlign::Stretch ? cell : MeasureItem(*items[i], cell.x + 0.01f);
        PlaceItem(*items[i], area, Vec2(left, top) + step * Vec2(i % columns, row) + (cell - size) / 2.0f, size);
    }
}

Vec2 Stack::MeasureContent(float width) {
    return Largest(MeasureEach(Items(), width));
}

void Stack::Arrange(const Rect& rect) {
    const Rect area = rect.Inset(_padding);
    for (Node* item : Items()) {
        // A stretched item fills the area, which leaves no free room and so no offset.
        const Vec2 size = _items == FlowAlign::Stretch ? area.Size() : MeasureItem(*item, area.Width() + 0.01f);
        const Vec2 freeRoom = area.Size() - size;
        PlaceItem(*item, area, {Lead(_justify, freeRoom.x), Lead(_items, freeRoom.y)}, size);
    }
}

}  // namespace Kavro
