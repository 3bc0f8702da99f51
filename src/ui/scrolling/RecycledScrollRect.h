// A vertical list of any length that keeps views only for the entries in sight.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/TypeName.h"
#include "platform/controls/ScrollView.h"

namespace Kavro {

class RecycledView : public Component {
public:
    // By default what the view's content asks for at the list's width.
    virtual float Height() const { return GetNode().Size().y; }
    // After each binding: the height that the entry was measured at, which the list keeps for it.
    virtual void KeepHeight(float) {}
};

class RecycledItem {
public:
    using Binder = std::function<void(RecycledView&)>;

    RecycledItem(std::string id, float height, std::any itemData, Binder initializeCallback)
        : Id(std::move(id)),
          Height(height),
          ItemData(std::move(itemData)),
          _initializeCallback(std::move(initializeCallback)) {}

    // Null while the entry is out of sight.
    RecycledView* View() const { return _view.Get(); }
    void SetView(RecycledView* view);
    // Binds the view again, if there is one.
    void UpdateView() const;

    // The name of the view's class.
    const std::string Id;
    const float Height;
    const std::any ItemData;

private:
    Handle<RecycledView> _view;
    Binder _initializeCallback;
};

// On a scroll view's node. The content is a plain node that holds one template for each view class.
// Attributes: spacing, contentPadding.
class RecycledScrollRect : public Component {
public:
    using Item = std::shared_ptr<RecycledItem>;
    template <class T>
    using Binder = std::type_identity_t<std::function<void(T&)>>;

    void Initialize();

    // `initialize` binds the entry to a view whenever it gets one; `preInitialize` prepares a view for being measured.
    template <class T>
    Item AddItem(Binder<T> initialize, Binder<T> preInitialize = {}, std::any itemData = {}) {
        return _items.emplace_back(
            MakeItem(TypeName<T>(), ForAnyView<T>(initialize), ForAnyView<T>(preInitialize), std::move(itemData)));
    }

    template <class T>
    Item ReplaceItem(const Item& item, Binder<T> initialize, Binder<T> preInitialize = {}) {
        return Replace(item, MakeItem(TypeName<T>(), ForAnyView<T>(initialize), ForAnyView<T>(preInitialize), {}));
    }

    void RemoveItem(Item item);
    void Clear();
    // After the entries' data has changed.
    void UpdateVisibleItems() const;

    // Top first.
    const std::vector<Item>& Items() const { return _items; }
    const Insets& GetContentPadding() const { return _padding; }

    // These take effect in the next update. 1 is the top and 0 the bottom.
    void ScrollToTop() { RestoreScrollPosition(1); }
    void ScrollToBottom() { RestoreScrollPosition(0); }
    void RestoreScrollPosition(float value) { _pendingVerticalScrollValue = value; }
    float GetCurrentScrollValue() const { return _scroll->NormalizedPosition(); }
    bool IsApproximatelyAtBottomNow() const { return GetCurrentScrollValue() < 0.1f; }
    // Where the list stood when the last frame ended. While the screen turns, the view takes its new size before its
    // owner hears of it, and the content keeps its distance from the top: a list that was at its bottom then may no
    // longer read as at its bottom now.
    bool WasApproximatelyAtBottomLastFrame() const { return _atBottomLastFrame; }

private:
    template <class T>
    static RecycledItem::Binder ForAnyView(Binder<T> bind) {
        if (!bind) return {};
        return [bind](RecycledView& view) { bind(static_cast<T&>(view)); };
    }

    void Configure(const TemplateElement& element) override;
    void LateUpdate() override;

    Item MakeItem(const std::string& id, RecycledItem::Binder initialize, const RecycledItem::Binder& preInitialize,
                  std::any itemData);
    Item Replace(Item old, Item replacement);
    void UpdateItemsVisibility();
    RecycledView* TakeView(const std::string& id);
    void ReturnView(RecycledView& view);
    void ShowItem(RecycledItem& item, float top);
    void HideItem(RecycledItem& item);

    Ref<ScrollView> _scroll{this, ""};
    Insets _padding;
    float _spacing = 0;
    std::optional<float> _pendingVerticalScrollValue;
    bool _atBottomLastFrame = false;

    std::vector<Item> _items;
    std::map<std::string, Handle<RecycledView>> _itemTemplatesMap;
    std::map<std::string, std::vector<Handle<RecycledView>>> _pool;
};

}  // namespace Kavro
