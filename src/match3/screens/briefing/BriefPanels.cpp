/*
 * Fills the briefing's rows of goals and rewards with slots copied from templates. A fill first
 * removes the slots of the one before, so both panels can be used again for another level. The
 * goal panel has a plain and an event entry, which store their inputs and then share one filling
 * method; the reward panel picks a template for each reward and then settles which of its labels
 * show. Custom slots must be added after Initialize, which would otherwise remove them.
 */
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
    _icon->Show(std::move(icon), BigOrStandard(goal.GetBriefingIconSize()));
    _countText->SetText(std::to_string(goal.CurrentAmount));
    // The label is filled in either case and hidden for a goal that has no count to tell.
    _countText->GetNode().SetActive(HasGoalCount(goal));
}

void BriefTaskPanel::Initialize(const ILevelStructure& levelStructure) {
    _levelStructure = &levelStructure;
    // Forgets an earlier event, so that a reused panel does not go on showing that event's
    // pictures.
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
        // The goal is created only to read its icon and amount, and is gone after this round; the
        // slot must not keep a reference to it.
        const auto goal = Match3::LevelTaskProgressBase::CreateLevelTaskProgress(*_levelStructure, taskData);
        const std::string iconName = goal->GetTaskIconName();
        // The event is asked only when it has an id and a source of icons. An empty sprite from it
        // falls back to the ordinary icon.
        const Sprite ownIcon = !_seId.empty() && _eventIcons ? _eventIcons(iconName) : Sprite();
        CopySlot<BriefTaskSlot>(*_taskSlot, *_tasksContainer).Initialize(*goal, ownIcon ? ownIcon : LoadIcon(iconName));
    }
}

void BriefRewardPanel::Initialize(GameSession& session, std::span<const Reward> rewards) {
    _rewardContainer->DestroyChildren();
    for (const Reward& reward : rewards) {
        const Node& slotTemplate = TemplateFor(session, reward);
        RewardSlot& slot = CopySlot<RewardSlot>(slotTemplate, *_rewardContainer);
        slot.Initialize(session.GameData, reward);
        // Compares addresses to learn which template was chosen. A missing optional template gives
        // null, which matches no slot.
        ShowCount(slot, reward,
                  &slotTemplate != _collectionTemplateSlot.Get() && &slotTemplate != _avatarTemplateSlot.Get());
    }

    GetNode().SetActive(!rewards.empty());
}

// The briefing's slots tell every count, a single one too, or the duration of what lasts a time; the slots of a
// collection item or an avatar tell none.
void BriefRewardPanel::ShowCount(RewardSlot& slot, const Reward& reward, bool withCount) {
    Node* duration = slot.GetNode().FindById("duration");
    const bool lasts = reward.Type == RewardType::InfiniteLives || reward.Type == RewardType::InfiniteItem;
    // Count and duration never show together. Infinite lives show their duration if the slot has
    // such a node and otherwise fall back to the count.
    slot.GetNode().ById("count").SetActive(withCount && !(lasts && duration));
    if (duration) duration->SetActive(withCount && lasts);
    if (Node* unlimited = slot.GetNode().FindById("unlimited")) unlimited->SetActive(withCount && lasts);
}

// The first match wins, so a booster is recognized by its item id before the later checks are
// made. Where an optional template is missing, the reward takes the material slot and then shows
// its count like other materials.
const Node& BriefRewardPanel::TemplateFor(const GameSession& session, const Reward& reward) const {
    if (reward.Type == RewardType::PuzzlePiece) return *_puzzleTemplateSlot;
    if (BoosterHelper::IsBoosterWithItemId(session.GameData, reward.Id)) return *_itemTemplateSlot;
    if (_collectionTemplateSlot && Constants::IsCollectionItem(reward.Id)) return *_collectionTemplateSlot;
    if (_avatarTemplateSlot && reward.Type == RewardType::PremiumAvatar) return *_avatarTemplateSlot;
    return *_materialTemplateSlot;
}

void BriefRewardPanel::AddCustomSlot(IBriefRewardItemSlot& slot) {
    AdoptSlot(slot.GetSceneObject(), *_rewardContainer);
    // Initialize hides the panel when there are no rewards, so a custom slot has to bring it back.
    GetNode().SetActive(true);
}

}  // namespace Kavro
