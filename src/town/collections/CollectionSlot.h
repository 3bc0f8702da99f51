// The card of one collection: its picture, its elements, its rewards and the button that assembles it.
#pragma once

#include "core/events/GlobalEventManager.h"
#include "platform/motion/Animator.h"
#include "progress/items/ItemEvents.h"
#include "town/collections/CollectionIngredients.h"
#include "ui/widgets/Tooltips.h"

namespace Kavro {

class GameSession;

/// A season's card derives from this.
class CollectionSlot : public Component, public ISubscriber<ItemsCountChangedEvent> {
public:
    // Must run before Collection() is used: both pointers start out null, and Collection()
    // dereferences one without a check.
    void Initialize(GameSession& gameSession, const CollectionTemplate& collectionTemplate);
    /// A card of another kind may show its buttons its own way.
    virtual void UpdateState();

    const CollectionTemplate& Collection() const { return *_collectionTemplate; }
    // Answers from the button's visibility and not from the player's progress, so it is only as
    // fresh as the last change of the button.
    bool CanAssemble() const { return _assembleButton->IsShown(); }

    // For the tutorial to point at.
    Node& RequiredItemLocator() const { return _itemsPanel->Items().at(0)->GetNode(); }
    Node& RewardLocator() const { return _rewardsButton->GetNode(); }
    Node& IconLocator() const { return _image->GetNode(); }
    Node& AssembleLocator() const { return _assembleButton->GetNode(); }

    void OnEvent(const ItemsCountChangedEvent&) override;

protected:
    // The card listens for item counts only while it is enabled. A change that comes while it is
    // disabled brings it no event.
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }

    // Protected, unlike the other references, so that a derived card can reach both buttons from
    // its own UpdateState.
    Ref<UniversalButton> _assembleButton{this, "assembleButton"};
    Ref<UniversalButton> _assembleTooltipButton{this, "hintButton"};

private:
    void Update() override;
    void InitializeRewards();
    void OnAssembleClicked();
    void ItemClicked(CollectionIngredientSlot& slot);
    int CollectedTimes() const;

    Ref<Animator> _animator{this, ""};
    Ref<LocalizedText> _title{this, "name"};
    Ref<Image> _image{this, "picture"};
    Ref<Image> _imageLocked{this, "pictureLocked"};
    // Optional: a card's template may lack this label, so test the reference before using it. The
    // same holds for _mateTooltip.
    Ref<Label> _count{this, "times", RefNeed::Optional};
    Ref<CollectionIngredientsPanel> _itemsPanel{this, "elements"};
    Ref<SimpleRewardsPanel> _rewards{this, "rewards"};
    Ref<UniversalButton> _rewardsButton{this, "rewardsButton"};
    Ref<TooltipUI> _tooltip{this, "hint"};
    Ref<TooltipUI> _mateTooltip{this, "mateTooltip", RefNeed::Optional};
    Ref<Node> _itemTooltips{this, "elementTooltips"};
    Ref<TooltipUI> _itemTopTooltip{this, "tooltipAbove"};
    Ref<TooltipUI> _itemBottomTooltip{this, "tooltipBelow"};

    GameSession* _gameSession = nullptr;
    // A plain pointer and not a copy: the template has to outlive the card.
    const CollectionTemplate* _collectionTemplate = nullptr;
    bool _isSeen = false;
};

}  // namespace Kavro
