// The briefing's two rows of pictures: what the level asks for, and what it can give.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "gamedata/Reward.h"
#include "match3/screens/common/ScreenParts.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

class GameSession;
class ILevelStructure;

class BriefTaskSlot : public Component {
public:
    void Initialize(const Match3::LevelTaskProgressBase& goal, Sprite icon);

private:
    Ref<GoalIcon> _icon{this, "goalIcon"};
    Ref<Label> _countText{this, "count"};
};

class BriefTaskPanel : public UIElement {
public:
    // A special event's own picture for a goal; empty where it has none.
    using IconOverride = std::function<Sprite(const std::string& iconName)>;

    void Initialize(const ILevelStructure& levelStructure);
    /// The goals of a special event's level: each picture is the event's own where `eventIcons` gives one.
    void InitializeSE(const ILevelStructure& levelStructure, std::string seId, IconOverride eventIcons);

private:
    /// A slot for each goal of the level, in the level's order.
    void InitializeTaskData();

    Ref<Node> _tasksContainer{this, "slots"};
    Ref<Node> _taskSlot{this, "slotTemplate"};
    const ILevelStructure* _levelStructure = nullptr;
    std::string _seId;
    IconOverride _eventIcons;
};

// A slot that a decorator brings to the reward panel.
class RewardSlot;

class IBriefRewardItemSlot {
public:
    virtual Node& GetSceneObject() = 0;

protected:
    ~IBriefRewardItemSlot() = default;
};

// Its templates are RewardSlots.
class BriefRewardPanel : public Component {
public:
    // Without rewards the panel hides, until a custom slot is added.
    void Initialize(GameSession& session, std::span<const Reward> rewards);
    void AddCustomSlot(IBriefRewardItemSlot& slot);

private:
    const Node& TemplateFor(const GameSession& session, const Reward& reward) const;
    static void ShowCount(RewardSlot& slot, const Reward& reward, bool withCount);

    Ref<Node> _rewardContainer{this, "slots"};
    Ref<Node> _materialTemplateSlot{this, "materialTemplate"};
    Ref<Node> _itemTemplateSlot{this, "itemTemplate"};
    Ref<Node> _puzzleTemplateSlot{this, "puzzleTemplate"};
    Ref<Node> _collectionTemplateSlot{this, "collectionTemplate", RefNeed::Optional};
    Ref<Node> _avatarTemplateSlot{this, "avatarTemplate", RefNeed::Optional};
};

}  // namespace Kavro
