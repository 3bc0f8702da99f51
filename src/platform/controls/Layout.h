// Rows, columns, grids and stacks: they place their children and size themselves to fit them.
#pragma once

#include <vector>

#include "platform/base/Enum.h"
#include "platform/scene/Component.h"

namespace Kavro {

// Start is the left or the top.
KAVRO_ENUM(FlowAlign, Start, Center, End, Stretch)
KAVRO_ENUM(FlowDirection, Row, Column)

// Takes the active children that have no anchor. Attributes: gap, padding, items (across the flow), justify (along
// it; Stretch spreads the children out), minSize, holdPlaces (a hidden child keeps its room, so that its neighbours
// stay where they are when it comes and goes).
class Layout : public Component {
public:
    void SetGap(float gap);
    Vec2 Gap() const { return _gap; }
    void SetPadding(const Insets& padding);
    const Insets& Padding() const { return _padding; }

    // Places the children in the node's rectangle.
    virtual void Arrange(const Rect& rect) = 0;

protected:
    void Configure(const TemplateElement& element) override;
    std::optional<Vec2> Measure(float width) final;
    virtual Vec2 MeasureContent(float width) = 0;
    std::vector<Node*> Items() const;

    Vec2 _gap{0}, _minSize{0};
    Insets _padding;
    FlowAlign _items = FlowAlign::Center, _justify = FlowAlign::Center;
    bool _holdPlaces = false;
};

// Attribute: direction, so that direction.landscape can turn a column into a row.
class Flow : public Layout {
public:
    void SetDirection(FlowDirection direction);
    void Arrange(const Rect& rect) override;

protected:
    explicit Flow(FlowDirection direction) : _direction(direction) {}
    void Configure(const TemplateElement& element) override;
    Vec2 MeasureContent(float width) override;

private:
    std::vector<Vec2> MeasureItems(const std::vector<Node*>& items, float width) const;

    FlowDirection _direction;
};

class Row : public Flow {
public:
    Row() : Flow(FlowDirection::Row) {}
};

class Column : public Flow {
public:
    Column() : Flow(FlowDirection::Column) {}
};

// The tag <Grid>: equal cells, row by row. Attribute: columns (as many as fit when left out).
class GridLayout : public Layout {
public:
    void SetColumns(int columns);
    void Arrange(const Rect& rect) override;

protected:
    void Configure(const TemplateElement& element) override;
    Vec2 MeasureContent(float width) override;

private:
    Vec2 CellSize(const std::vector<Node*>& items, float width) const;
    int ColumnsFor(int count, float cellWidth, float width) const;

    int _columns = 0;
};

// Children on top of each other, centred.
class Stack : public Layout {
public:
    void Arrange(const Rect& rect) override;

protected:
    Vec2 MeasureContent(float width) override;
};

}  // namespace Kavro
