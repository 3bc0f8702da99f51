#include "match3/screens/briefing/BriefPanels.h"

#include "core/Constants.h"
#include "gamedata/levels/ILevelStructure.h"
#include "platform/templates/Template.h"
#include "progress/items/BoosterHelper.h"
#include "session/GameSession.h"
#include "ui/rewards/RewardSlot.h"

namespace Kavro {

KAVRO_COMPONENT(BriefTaskSlot);
KAVRO_COMPONENT(BriefTaskPanel);
KAVRO_COMPONENT(BriefRewardPanel);

void BriefTaskSlot::Initialize(const Match3::LevelTaskProgressBase& goal, Sprite icon) {
    _icon->Show(std::move(icon), goal.GetBriefingIconSize());
    _countText->SetText(std::to_string(goal.CurrentAmount));
    _countText->GetNode().SetActive(HasGoalCount(goal));
}

void BriefTaskPanel::Initialize(const ILevelStructure& levelStructure) {
    _levelStructure = &levelStructure;
    _seId.clear();
    _eventIcons = {};
    InitializeTaskData();
}

void BriefTaskPanel::InitializeSE(const ILevelStructure& levelStructure, std::string seId, IconOverride eventIcons) {
    _levelStructure = &levelStructure;
    _seId = std::move(seId);
    _eventIcons = std::move(eventIcons);
    InitializeTaskData();
}

void BriefTaskPanel::InitializeTaskData() {
    _tasksContainer->DestroyChildren();

    for (const LevelTaskData& taskData : _levelStructure->GetLevelTasksData()) {
        const auto goal = Match3::LevelTaskProgressBase::CreateLevelTaskProgress(*_levelStructure, taskData);
        const std::string iconName = goal->GetTaskIconName();
        const Sprite ownIcon = !_seId.empty() && _eventIcons ? _eventIcons(iconName) : Sprite();
        CopySlot<BriefTaskSlot>(*_taskSlot, *_tasksContainer).Initialize(*goal, ownIcon ? ownIcon : LoadIcon(iconName));
    }
}

void BriefRewardPanel::Initialize(GameSession& session, std::span<const Reward> rewards) {
    _rewardContainer->DestroyChildren();
    for (const Reward& reward : rewards)
        CopySlot<RewardSlot>(TemplateFor(session, reward), *_rewardContainer).Initialize(session.GameData, reward);

    GetNode().SetActive(!rewards.empty());
}

const Node& BriefRewardPanel::TemplateFor(const GameSession& session, const Reward& reward) const {
    if (reward.Type == RewardType::PuzzlePiece) return *_puzzleTemplateSlot;
    if (BoosterHelper::IsBoosterWithItemId(session.GameData, reward.Id)) return *_itemTemplateSlot;
    if (_collectionTemplateSlot && Constants::IsCollectionItem(reward.Id)) return *_collectionTemplateSlot;
    if (_avatarTemplateSlot && reward.Type == RewardType::PremiumAvatar) return *_avatarTemplateSlot;
    return *_materialTemplateSlot;
}

void BriefRewardPanel::AddCustomSlot(IBriefRewardItemSlot& slot) {
    AdoptSlot(slot.GetSceneObject(), *_rewardContainer);
    GetNode().SetActive(true);
}

}  // namespace Kavro
