/*
 * Runs one collection's card: its counts, its tooltips, noting that it was seen, and the assembly.
 * Initialize must come first; the event handler and Update do nothing until the template is set.
 * UpdateState redraws from the progress, at the start and on each change of item counts. A tap on
 * the assemble button runs the command first, and only if that succeeds blocks input, plays the
 * animation and leaves ShowReward to follow on a timer. ShowReward queues the reward window,
 * brings the side panel back and lifts the blocker.
 */
#include "town/collections/CollectionSlot.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/scene/TransformExtensions.h"
#include "core/sound/SoundManager.h"
#include "cutscenes/CutsceneHelper.h"
#include "platform/window/Screen.h"
#include "progress/items/RewardHelper.h"
#include "progress/town/TownEvents.h"
#include "session/GameSession.h"
#include "town/collections/CollectionCommands.h"
#include "town/collections/ItemSources.h"
#include "town/quests/DisenchantRewardPopupUI.h"
#include "town/settings/SettingsUI.h"
#include "ui/messages/BlockerUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(CollectionSlot);

namespace {

/// The length of the card's clip "assemble".
constexpr float AssembleDuration = 2.75f;

// Only shows the rewards: AssembleCollectionCommand has already put them into the progress. The
// step holds its own list, as it may wait in the queue.
class AssembledCollectionGetRewardQueueAction : public WindowQueueAction<DisenchantRewardPopupUI> {
public:
    AssembledCollectionGetRewardQueueAction(GameSession& session, std::vector<Reward> rewards)
        : WindowQueueAction(session), _rewards(std::move(rewards)) {}

    int GetPriority() const override { return QueueActionPriority::CollectionGetReward; }

private:
    void DoExecute() override {
        UiManager::GetOrCreateUi<DisenchantRewardPopupUI>(_gameSession).Initialize(_gameSession.GameData, _rewards);
    }

    std::vector<Reward> _rewards;
};

/// The side panel makes way for the reward, and then comes back on this tab.
void ShowReward(GameSession& session, const CollectionTemplate& collection, bool withCutscene) {
    QueueInTown<AssembledCollectionGetRewardQueueAction>(session, collection.Rewards);

    FoldSidePanel();
    // Removed before it is queued anew, so that a panel step already waiting does not open beside
    // this one, perhaps on another tab.
    TownActionQueueManager::Instance().RemoveAction<SettingsPopupAction>();
    QueueInTown<SettingsPopupAction>(session, SettingsTabType::Collections);
    // Ends the block begun in OnAssembleClicked. Without it the player could not tap anything
    // after the animation.
    BlockerUIHelper::Hide();

    // The story belongs to the first assembly only; later ones go straight to the reward.
    if (withCutscene) CutsceneHelper::ShowCollectionsCutscene(session, collection.Id);
}

}  // namespace

void CollectionSlot::Initialize(GameSession& gameSession, const CollectionTemplate& collectionTemplate) {
    _gameSession = &gameSession;
    _collectionTemplate = &collectionTemplate;

    _title->SetTextId(collectionTemplate.TextId);
    _image->SetSprite(ResourcesHelper::LoadSprite(collectionTemplate.Id, Constants::IconsAtlasPath));
    _imageLocked->SetSprite(ResourcesHelper::LoadSprite(collectionTemplate.Id + "_locked", Constants::IconsAtlasPath));
    _itemsPanel->Initialize(gameSession.PlayerProgress(), collectionTemplate,
                            {this, [this](auto& slot) { ItemClicked(slot); }});
    // Needs _gameSession and _collectionTemplate, both set above.
    InitializeRewards();

    _tooltip->Initialize(TextId::PopupSettingsCollectionsTooltip);
    _assembleTooltipButton->SetCallback(this, [this] { _tooltip->ToggleTooltip(); });
    _assembleButton->SetCallback(this, [this] { OnAssembleClicked(); });
    UpdateState();
}

void CollectionSlot::InitializeRewards() {
    const std::vector<Reward>& rewards = _collectionTemplate->Rewards;
    _rewards->Initialize(_gameSession->GameData, rewards);

    const auto mate = std::ranges::find_if(rewards, RewardHelper::IsMate);
    // Without a mate among the rewards, or without the tooltip in this layout, the rewards button
    // gets no callback.
    if (mate == rewards.end() || !_mateTooltip) return;

    _mateTooltip->Initialize(TextId::CollectionsMateInfo,
                             _gameSession->GameData.Templates().GetItemTemplate(mate->Id).Name);
    _rewardsButton->SetCallback(this, [this] { _mateTooltip->ToggleTooltip(); });
}

int CollectionSlot::CollectedTimes() const {
    return _gameSession->PlayerProgress().CollectionsState.GetCollectionState(_collectionTemplate->Id).CollectedTimes;
}

// Safe to repeat: it reads everything from the progress and keeps nothing of its own.
void CollectionSlot::UpdateState() {
    if (_count) _count->SetText(fmt::format("x{}", CollectedTimes()));
    _animator->SetInteger("collected", CollectedTimes());

    // Asks the command itself, so the button appears under the same conditions that a tap will
    // meet. Exactly one of the two buttons is shown: assemble, or the one that explains why not.
    const bool canAssemble =
        _gameSession->CommandProcessor().CheckFast(AssembleCollectionCommand(_collectionTemplate->Id));
    _assembleButton->SetShown(canAssemble);
    _assembleTooltipButton->SetShown(!canAssemble);
    _itemsPanel->UpdateCounts(_gameSession->PlayerProgress());
}

void CollectionSlot::OnEvent(const ItemsCountChangedEvent&) {
    // The event can arrive before Initialize, when there is no collection to draw.
    if (_collectionTemplate) UpdateState();
}

void CollectionSlot::Update() {
    // Checked every frame until the card's centre is in view, so a card further down the list
    // counts as seen only once it is scrolled to. The flag comes first and spares the later
    // checks.
    if (_isSeen || !_collectionTemplate || !TransformExtensions::IsRectCenterVisible(GetNode())) return;

    _isSeen = true;
    // Either command may be refused, and that is expected: the first if the collection was seen
    // before, the second if it can't be assembled now.
    _gameSession->CommandProcessor().TryExecute(CollectionSeenCommand(_collectionTemplate->Id));
    _gameSession->CommandProcessor().TryExecute(CollectionGiftSeenCommand(_collectionTemplate->Id));
    GlobalEventManager::Publish(CollectionChangedEvent{});
}

void CollectionSlot::OnAssembleClicked() {
    // Read before the command, which raises the count; afterwards it would never be 0.
    const bool isFirstTime = CollectedTimes() == 0;
    // A refused assembly (a second tap before the card has caught up) gave nothing: no reward popup, no story and no
    // flight are shown for it.
    if (!_gameSession->CommandProcessor().Execute(AssembleCollectionCommand(_collectionTemplate->Id))) return;
    // Lets Update note the card again. The command has cleared GiftSeen, so if the elements left
    // over make another full set, that gift is noted as well.
    _isSeen = false;

    // Owned by the session, since the blocker must be lifted even if the list is rebuilt meanwhile.
    BlockerUIHelper::ShowInvisibleBlocker();
    // The callback takes the session and the template, not this card, which may be gone after 2.75
    // seconds.
    RunAfter(_gameSession, AssembleDuration,
             [&session = *_gameSession, &collection = *_collectionTemplate, isFirstTime] {
                 ShowReward(session, collection, isFirstTime);
             });

    _itemsPanel->StartFlyAnimationTo(_image->GetNode());
    _animator->SetTrigger("assemble");
    SoundManager::Instance().Play(SoundIds::CollectionAssembled);
    GlobalEventManager::Publish(CollectionChangedEvent{});
}

void CollectionSlot::ItemClicked(CollectionIngredientSlot& slot) {
    // A copy, since the tooltip's button may use it long after this call.
    const std::string itemId = slot.ItemId();
    const std::string& name = _gameSession->GameData.Templates().GetItemTemplate(itemId).Name;

    // It opens towards the middle of the screen, where the list has room for it.
    const bool isInUpperHalf = GetNode().WorldPosition().y > Screen::Size().y / 2;
    TooltipUI& tooltip = isInUpperHalf ? *_itemBottomTooltip : *_itemTopTooltip;
    // It may still be open for another element, and would otherwise be seen jumping to the new
    // place with the old text.
    tooltip.HideImmediately();
    _itemTooltips->SetWorldPosition(slot.GetNode().WorldPosition());

    // An element that drops somewhere gets a button leading to that place; the others get only a
    // help text with the name.
    if (ItemSources::HasDrop(*_gameSession, itemId)) {
        tooltip.Initialize(name, std::nullopt, TextId::SettingsNoNewButton,
                           {this, [this, itemId] { ItemSources::ShowItemDrop(*_gameSession, itemId); }});
    } else {
        tooltip.Initialize(TextId::CollectionsElementHelp, name);
    }
    RunNextFrame(&tooltip, [&tooltip] { tooltip.ShowTooltip(); });
}

}  // namespace Kavro
