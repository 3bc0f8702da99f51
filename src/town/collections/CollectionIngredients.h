// The row of elements on a collection's card, each with how many of it are held and needed.
#pragma once

#include <string>
#include <vector>

#include "gamedata/Reward.h"
#include "platform/motion/Tween.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

class PlayerProgress;
struct CollectionTemplate;

class CollectionIngredientSlot : public Component {
public:
    static constexpr float FLY_DURATION = 0.333f;
    static constexpr float FLY_DELAY = 0.1f;

    void Initialize(const Price& required, int held, bool isUnlocked,
                    const Callback<CollectionIngredientSlot&>& clicked);
    /// Counts up or down to it.
    void SetHeld(int held);
    /// Three copies of the icon fly there, one after the other.
    void StartFlyAnimationTo(const Node& target);

    const std::string& ItemId() const { return _required.ItemId; }

private:
    void ShowCount(float count);
    void CreateFlyFx(const Node& target, int index);

    Ref<UniversalButton> _button{this, ""};
    Ref<Image> _icon{this, "elementIcon"};
    Ref<Label> _finishedText{this, "finished"};
    Ref<Label> _unfinishedText{this, "unfinished"};

    Price _required;
    float _collected = 0;
    Tween _counting;
};

class CollectionIngredientsPanel : public Component {
public:
    void Initialize(const PlayerProgress& progress, const CollectionTemplate& collection,
                    const Callback<CollectionIngredientSlot&>& clicked);
    void UpdateCounts(const PlayerProgress& progress);
    void StartFlyAnimationTo(const Node& target);

    const std::vector<Handle<CollectionIngredientSlot>>& Items() const { return _items; }

private:
    Ref<Node> _itemTemplate{this, "element"};
    std::vector<Handle<CollectionIngredientSlot>> _items;
};

}  // namespace Kavro
