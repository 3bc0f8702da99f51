#include "match3/screens/win/WinUI.h"

#include "core/Constants.h"
#include "match3/screens/common/ScreenParts.h"
#include "match3/screens/level/LevelFlowEvents.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "progress/items/RewardHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/NextAfterWin.h"
#include "session/GameSession.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

KAVRO_COMPONENT(WinItemSlot);
KAVRO_COMPONENT(WinItemPanel);
KAVRO_COMPONENT(SagaWinUI);

void WinItemSlot::Initialize(const GameData& gameData, const Reward& reward) {
    constexpr auto DescriptionType = RewardHelper::RewardDescriptionType::SHORT;

    _reward->Initialize(gameData, reward);
    if (!_amoutLabel) return;
    if (dynamic_cast<const CollectionRewardSlot*>(_reward.Get())) return _amoutLabel->GetNode().SetActive(false);

    // A reward that lasts a time keeps its duration on the reward slot's own label.
    const RewardDescriptionStruct description = RewardHelper::GetRewardDescription(gameData, reward, DescriptionType);
    if (description.IsInfinite || !description.Count) return;
    _amoutLabel->GetNode().SetActive(true);
    _amoutLabel->Initialize(*description.Count);
}

void WinItemSlot::AnimateAppear(float delay) {
    if (_animator) RunAfter(this, delay, [this] { _animator->SetTrigger("appear"); });
}

void WinItemPanel::Initialize(const GameData& gameData, std::span<const Reward> rewards, float firstRewardDelay,
                              float otherRewardDelay) {
    _container->DestroyChildren();
    // An empty panel would stand as a bare strip; it comes back with the first slot that a decorator adds.
    GetNode().SetActive(!rewards.empty());

    // A level's materials are drawn a piece at a time, so the same one can come twice: each draw has its slot.
    float delay = firstRewardDelay;
    for (const Reward& reward : rewards) {
        auto& slot = CopySlot<WinItemSlot>(GetSlot(reward), *_container);
        slot.Initialize(gameData, reward);
        slot.AnimateAppear(delay);
        delay += otherRewardDelay;
    }
}

const Node& WinItemPanel::GetSlot(const Reward& reward) const {
    const bool isElement = _collectionItemSlotTemplate && Constants::IsCollectionItem(reward.Id);
    return isElement ? *_collectionItemSlotTemplate : *_commonSlotTemplate;
}

void WinItemPanel::AddCustomTaskSlot(IWinItemSlot& slot) {
    const int slotsBefore = _container->ChildCount();
    GetNode().SetActive(true);
    AdoptSlot(slot.GetSceneObject(), *_container);
    slot.AnimateAppear(static_cast<float>(slotsBefore));
}

void WinUIBase::Initialize(const LevelInfo&, const Match3::Match3GameStatistics& gameStatistics, const BuildingState*,
                           std::span<const Reward>) {
    _gameStatistics = &gameStatistics;

    _title->SetTextId(TextId::PopupWinTitle);
    _subtitleText->SetTextId(TextId::PopupWinDescription);
    _okButton->SetLocalizedText(TextId::PopupWinButton);
    _okButton->SetCallback(this, [this] { TweenOutAndClose(true); });
    _closeBtn->SetCallback(this, [this] { TweenOutAndClose(false); });
}

void WinUIBase::TweenOutAndClose(bool playNext) {
    GlobalEventManager::Publish(UIClosingEvent{{this}});
    TweenOut([this, playNext] { Close(playNext); });
}

void WinUIBase::Close(bool playNext) {
    GlobalEventManager::Publish(Match3SetPlayNextLevelEvent{playNext});
    CloseUI();
}

void SagaWinUI::Initialize(const Kavro::LevelInfo& levelInfo, const Match3::Match3GameStatistics& gameStatistics,
                           const Kavro::BuildingState* building, std::span<const Reward> rewards) {
    WinUIBase::Initialize(levelInfo, gameStatistics, building, rewards);
    _buildingState = building;
    _levelInfo = levelInfo;

    _rewardPanel->Initialize(Session().GameData, rewards, 0, 0);
    if (building) CheckCanPlayNextLevel();
    TweenIn();
}

// The rewards on show have been paid by now, so what the player holds decides, as it does for the next screen.
void SagaWinUI::CheckCanPlayNextLevel() {
    if (DecideNextAfterWin(Session().GameData, Session().PlayerProgress(), _buildingState->Id).QuestNeedsMore)
        _okButton->SetLocalizedText(TextId::PopupWinNext);
}

}  // namespace Kavro
