// How one reward is shown: an icon with its count, or with its duration when it lasts a time.
#pragma once

#include "core/device/DeviceHelper.h"
#include "gamedata/Reward.h"
#include "platform/draw/Image.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

class GameData;
struct RewardDescriptionStruct;

// The theme's <RewardSlot>. Needs the ids "icon" and "count"; "unlimited" and "duration" are optional. It stays upright
// on a parent that turns.
class RewardSlot : public UIElement, public ISubscriber<OrientationChangedEvent> {
public:
    virtual void Initialize(const GameData& gameData, const Reward& reward);
    void TweenOut();

    Image& Icon() const { return *_icon; }

    void OnEvent(const OrientationChangedEvent&) override { StandUpright(); }

protected:
    virtual Sprite LoadIconSprite(const GameData& gameData, const Reward& reward,
                                  const RewardDescriptionStruct& description) const;

    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }
    void StandUpright();

    Ref<Image> _icon{this, "icon"};
    Ref<LocalizedText> _countSimple{this, "count"};
    Ref<Node> _unlimPanelRoot{this, "unlimited", RefNeed::Optional};
    Ref<LocalizedText> _unlimText{this, "duration", RefNeed::Optional};
};

// Shows a collection item's small picture.
class CollectionRewardSlot : public RewardSlot {
    Sprite LoadIconSprite(const GameData&, const Reward&, const RewardDescriptionStruct& description) const override;
};

class AvatarRewardSlot : public RewardSlot {
    Sprite LoadIconSprite(const GameData& gameData, const Reward& reward,
                          const RewardDescriptionStruct&) const override;
};

// The regular offer's slot; its count's frame is the layout's and the slot leaves it as it is.
class RORewardSlot : public RewardSlot {
    Ref<Node> _simpleCountRoot{this, "simpleCount", RefNeed::Optional};
};

// The slots that a holder of rewards copies, one for each kind: the ids "rewardTemplate" and, optionally,
// "materialTemplate", "collectionTemplate" and "avatarTemplate".
class RewardSlotTemplates {
public:
    explicit RewardSlotTemplates(Component* holder);

    Node& Common() const { return *_common; }
    // The common one for a kind that has none of its own.
    Node& For(const Reward& reward) const;

    // A shown copy of the template, under `parent`.
    static RewardSlot& CreateSlot(const GameData& gameData, const Reward& reward, Node& parent,
                                  const Node& slotTemplate);

private:
    Ref<Node> _common, _material, _collection, _avatar;
};

}  // namespace Kavro
