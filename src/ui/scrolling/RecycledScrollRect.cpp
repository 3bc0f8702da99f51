#include "ui/scrolling/RecycledScrollRect.h"

#include <algorithm>

#include "core/log/GameLogger.h"
#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT(RecycledScrollRect);

void RecycledItem::SetView(RecycledView* view) {
    _view = view;
    UpdateView();
}

void RecycledItem::UpdateView() const {
    if (!_view) return;
    if (_initializeCallback) _initializeCallback(*_view);
    _view->KeepHeight(Height);
}

void RecycledScrollRect::Configure(const TemplateElement& element) {
    element.Read("spacing", _spacing);
    element.Read("contentPadding", _padding);
}

void RecycledScrollRect::Initialize() {
    for (Node* child : _scroll->Content().Children()) {
        auto* view = child->Get<RecycledView>();
        // The template itself serves as the first view.
        if (view && _itemTemplatesMap.emplace(TypeName(typeid(*view)), view).second) ReturnView(*view);
    }
}

RecycledScrollRect::Item RecycledScrollRect::MakeItem(const std::string& id, RecycledItem::Binder initialize,
                                                      const RecycledItem::Binder& preInitialize, std::any itemData) {
    float height = 0;
    if (RecycledView* view = TakeView(id)) {
        if (preInitialize) preInitialize(*view);
        height = view->Height();
        ReturnView(*view);
    } else {
        GameLogger::LogError("RecycledScrollRect no item template with id " + id, LogTag::UiManager);
    }
    return std::make_shared<RecycledItem>(id, height, std::move(itemData), std::move(initialize));
}

RecycledScrollRect::Item RecycledScrollRect::Replace(Item old, Item replacement) {
    const bool hadView = old->View();
    HideItem(*old);
    const auto at = std::ranges::find(_items, old);
    if (at == _items.end()) return replacement;
    *at = replacement;

    // One that was in sight is shown at once, in its place; one out of sight waits for the list to scroll to it.
    if (hadView) {
        float top = _padding.top;
        for (auto before = _items.begin(); before != at; ++before) top += (*before)->Height + _spacing;
        ShowItem(*replacement, top);
    }
    return replacement;
}

void RecycledScrollRect::RemoveItem(Item item) {
    HideItem(*item);
    std::erase(_items, item);
}

void RecycledScrollRect::Clear() {
    for (const Item& item : std::exchange(_items, {})) HideItem(*item);
    ScrollToTop();
}

void RecycledScrollRect::UpdateVisibleItems() const {
    for (const Item& item : std::vector(_items)) item->UpdateView();
}

// A position asked for meanwhile is taken once this frame's views are chosen and the content has its height, so the
// views that it brings into sight come at the next frame.
void RecycledScrollRect::LateUpdate() {
    UpdateItemsVisibility();
    if (const auto position = std::exchange(_pendingVerticalScrollValue, {})) _scroll->SetNormalizedPosition(*position);
    _atBottomLastFrame = IsApproximatelyAtBottomNow();
}

void RecycledScrollRect::UpdateItemsVisibility() {
    float total = _padding.Total().y - (_items.empty() ? 0 : _spacing);
    for (const Item& item : _items) total += item->Height + _spacing;
    _scroll->Content().SetHeight(total);

    // All views that have left go back first, so that those that enter can have them. An entry reaches as far as the
    // gap below it.
    const float windowTop = _scroll->Offset(), windowBottom = windowTop + GetNode().Size().y;
    std::vector<std::pair<Item, float>> inSight;
    float top = _padding.top;
    for (const Item& item : _items) {
        const float bottom = top + item->Height + _spacing;
        if (bottom >= windowTop && top <= windowBottom) {
            inSight.emplace_back(item, top);
        } else {
            HideItem(*item);
        }
        top = bottom;
    }

    for (const auto& [item, itemTop] : inSight) ShowItem(*item, itemTop);
}

void RecycledScrollRect::ShowItem(RecycledItem& item, float top) {
    if (!item.View()) item.SetView(TakeView(item.Id));
    if (item.View()) item.View()->GetNode().SetPosition({0, -top});
}

RecycledView* RecycledScrollRect::TakeView(const std::string& id) {
    const auto itemTemplate = _itemTemplatesMap.find(id);
    if (itemTemplate == _itemTemplatesMap.end()) return nullptr;

    auto& free = _pool[id];
    if (free.empty()) free.emplace_back(itemTemplate->second->GetNode().Clone(&_scroll->Content()).Get<RecycledView>());
    RecycledView& view = *free.back();
    free.pop_back();

    Node& node = view.GetNode();
    node.SetAnchors({0, 1}, {1, 1});
    node.SetPivot({0.5f, 1});
    node.SetMargin({.left = _padding.left, .right = _padding.right});
    node.SetActive(true);
    return &view;
}

void RecycledScrollRect::ReturnView(RecycledView& view) {
    view.GetNode().SetActive(false);
    _pool[TypeName(typeid(view))].emplace_back(view);
}

void RecycledScrollRect::HideItem(RecycledItem& item) {
    if (!item.View()) return;
    ReturnView(*item.View());
    item.SetView(nullptr);
}

}  // namespace Kavro
