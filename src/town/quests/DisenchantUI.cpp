/*
 * Fills the quest window from the building's current quest and the player's items, and completes
 * the quest on a tap. Initialize does all the filling, so the counts and buttons show the state at
 * opening and are not refreshed while the window stands. The counts shown last are kept in
 * PlayerPrefs, and the bar and the ticks animate from them. A tap on a missing material publishes
 * map events, and the window closes itself when it hears the first of them. Completing runs the
 * command, then queues the chest and, if quests remain, this window again.
 */
#include "town/quests/DisenchantUI.h"

#include "core/Constants.h"
#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/files/ResourcesHelper.h"
#include "core/time/TimeHelper.h"
#include "platform/base/Reset.h"
#include "platform/motion/Tweens.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/RewardHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/TownEvents.h"
#include "session/GameSession.h"
#include "town/quests/BuildingSteps.h"
#include "town/quests/QuestCommands.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"

namespace Kavro {
namespace {

// The stored counts belong to the quest whose id is under ShownQuestKey. The material key gets the
// slot's index appended, so each slot has an entry of its own.
constexpr char ShownQuestKey[] = "dsnchntvwqst";
constexpr char ShownProgressKey[] = "dsnchntvwprgs";
constexpr char ShownMaterialKey[] = "dsnchntvwmtrl";

constexpr float ProgressSeconds = 1.5f;
constexpr float CheckMarkScale = 2, CheckMarkSeconds = 1;
constexpr float CollectedAlpha = 0.6f;

// The time stamp is static and would otherwise outlive the game it was set in.
const ResetRegistration reset(ResetPhase::Game, [] { DisenchantUI::OpenRewardTooltipTill = 0; });

}  // namespace

KAVRO_COMPONENT(MaterialSlot);
KAVRO_COMPONENT(DisenchantUI);

void MaterialSlot::Initialize(GameSession& gameSession, const Price& price, std::string buildingId, int materialIndex) {
    _gameSession = &gameSession;
    _price = price;
    _buildingId = std::move(buildingId);
    _materialIndex = materialIndex;

    const std::string& icon = gameSession.GameData.Templates().GetItemTemplate(price.ItemId).Icon;
    _icon->SetSprite(ResourcesHelper::LoadSprite(icon, Constants::IconsAtlasPath));
    _findBuildingBtn->SetCallback(this, [this] { ShowBuildingOnMap(); });
}

void MaterialSlot::SetIsCollected(bool isCollected, bool animateCompletion) {
    _isCollected = isCollected;
    _checkMark->SetActive(isCollected);
    _shadow->SetActive(isCollected);
    _findIcon->SetActive(!isCollected);
    _findBuildingBtn->SetButtonEnabled(!isCollected);
    _icon->SetAlpha(isCollected ? CollectedAlpha : 1);

    // The tick rests at CheckMarkScale either way; animating only makes it grow there from 0.
    _checkMark->SetScale(animateCompletion ? 0 : CheckMarkScale);
    if (animateCompletion) Tweens::Scale(this, *_checkMark, CheckMarkScale, CheckMarkSeconds);
}

void MaterialSlot::SetItemsCount(int currentCount) {
    // Capped at the need: 5 held of 3 required reads "3/3".
    _count->SetText(fmt::format("{}/{}", std::min(currentCount, _price.Count), _price.Count));
}

void MaterialSlot::ShowBuildingOnMap() {
    const PlayerProgress& progress = _gameSession->PlayerProgress();
    const std::string source =
        BuildingsHelper::GetBuildingGeneratesItem(_gameSession->GameData, progress, _price.ItemId);
    AnalyticsHelper::OnDisenchantMaterialClicked(progress, _buildingId, _materialIndex);

    GlobalEventManager::Publish(FindBuildingOnMapEvent{source});
    GlobalEventManager::Publish(ShowBuildingArrowEvent{source});
    GlobalEventManager::Publish(ShowBuildingHighlightEvent{source});
}

void DisenchantUI::Initialize(const std::string& buildingId) {
    const GameData& gameData = Session().GameData;
    const PlayerProgress& progress = Session().PlayerProgress();
    _buildingTemplate = gameData.Templates().GetBuildingTemplate(buildingId);
    // value() throws when the building has no open quest, so callers must make sure of one, as
    // DisenchantPopupAction::CheckPrecondition does.
    _questTemplate = gameData.Templates().GetQuestTemplate(
        BuildingsHelper::GetCurrentBuildingQuest(gameData, progress, buildingId).value());

    InitializeStepText();
    InitializeProgress();
    InitializeMaterialSlots();
    InitializeRewardTooltip();

    _title->SetTextId(_buildingTemplate->Name);
    _questName->SetTextId(_questTemplate->Name);
    _questDescription->SetTextId(_questTemplate->Description);
    _characterSprite->SetSprite(ResourcesHelper::LoadCharacterBubbleSprite(_questTemplate->CharacterIcon));

    InitializeButtons();
    TweenIn();

    // Written only after the progress and the slots are set up: ExchangeShown compares against the
    // old id, and with the new one already stored it would take the previous quest's counts for
    // this quest's.
    PlayerPrefs::SetString(ShownQuestKey, _questTemplate->Id);
    AnalyticsHelper::OnDisenchantPopup(gameData, progress, buildingId);
    Analytics().SetVar(AnalyticsVar::DiscountSource, AnalyticsVar::DiscountSourceDisenchant);
}

std::vector<Node*> DisenchantUI::Heading() const {
    std::vector<Node*> heading;
    // The title stands on its ribbon, and the portrait in its frame.
    if (_title) heading.push_back(_title->GetNode().Parent() ? _title->GetNode().Parent() : &_title->GetNode());
    if (_closeBtn) heading.push_back(&_closeBtn->GetNode());
    Node& portrait = _characterSprite->GetNode();
    heading.push_back(portrait.Parent() ? portrait.Parent() : &portrait);
    return heading;
}

std::vector<Node*> DisenchantUI::LiftButtons() const {
    return {&_disenchantBtn->GetNode(), &_disenchantBtnLocked->GetNode()};
}

std::vector<Node*> DisenchantUI::QuestText() const {
    Node& name = _questName->GetNode();
    return {name.Parent() ? name.Parent() : &name, &_stepTextLabel->GetNode()};
}

const std::string& DisenchantUI::BuildingId() const {
    return _buildingTemplate->Id;
}

int DisenchantUI::ExchangeShown(const std::string& key, int value) const {
    // Counts stored for another quest are worth 0, so a new quest animates from empty. The new
    // value is stored at once, before any animation has run.
    const int before = PlayerPrefs::GetString(ShownQuestKey) == _questTemplate->Id ? PlayerPrefs::GetInt(key) : 0;
    PlayerPrefs::SetInt(key, value);
    return before;
}

std::vector<Reward> DisenchantUI::UsableRewards() const {
    // Depends on the progress at the moment of the call; the tooltip and the chest both take their
    // list from here.
    return RewardHelper::ReplaceWithBackupRewards(_questTemplate->Rewards, Session().GameData,
                                                  Session().PlayerProgress());
}

void DisenchantUI::InitializeStepText() {
    UILocalizedTextData text(TextId::DisenchantMaterialsTitle);
    if (const int total = _buildingTemplate->GetTotalQuests(); total > 1) {
        // The step shown is the one being worked on: with 1 of 3 quests done it reads 2 of 3. A
        // building with a single quest gets no step text.
        const int done =
            Session().PlayerProgress().Quests.GetCompletedHouseQuestsCount(_buildingTemplate->QuestsToDisenchant);
        text.AddTextData(ConstTextData(" "))
            .AddTextData(LocalizedTextData(TextId::DisenchantStepProgress))
            .AddReplaceData(ReplaceTextDataConst(TextId::Substring_Current, std::to_string(done + 1)))
            .AddReplaceData(ReplaceTextDataConst(TextId::Substring_Total, std::to_string(total)));
    }
    _stepTextLabel->Initialize(std::move(text));
}

void DisenchantUI::InitializeProgress() {
    int held = 0;
    _totalItemsRequired = 0;
    for (const Price& required : _questTemplate->RequiredItems) {
        // Each material counts only up to its need, so a surplus of one cannot hide the lack of
        // another: needing 3 and 2 and holding 5 and 1 gives 3 + 1 = 4 of 5.
        held += std::min(Session().PlayerProgress().Items.GetItemCount(required.ItemId), required.Count);
        _totalItemsRequired += required.Count;
    }

    // The stored count may be higher than what is held now, if items were spent since. Stored 3
    // and held 5 runs from 3 to 5; stored 5 and held 3 shows 3 at once, as the bar never runs
    // backwards.
    const int before = std::min(ExchangeShown(ShownProgressKey, held), held);
    ShowProgress(before);
    if (before < held)
        Tweens::Value<float>(this, before, held, ProgressSeconds, [this](float value) { ShowProgress(value); });
    _giftAnimator->SetBool("isFull", held >= _totalItemsRequired);
}

void DisenchantUI::ShowProgress(float held) {
    // A quest that needs nothing shows a full bar instead of dividing by zero.
    _progressBar->SetProgress(_totalItemsRequired > 0 ? held / _totalItemsRequired : 1);
    _progressLabel->SetText(fmt::format("{}/{}", std::lrint(held), _totalItemsRequired));
}

void DisenchantUI::InitializeMaterialSlots() {
    // Slots of an earlier Initialize are destroyed and the list is emptied, so that the indexes
    // below start from 0 again.
    for (const auto& slot : std::exchange(_materialSlots, {})) slot->GetNode().Destroy();

    for (const Price& required : _questTemplate->RequiredItems) {
        const int index = static_cast<int>(_materialSlots.size());
        const int held = Session().PlayerProgress().Items.GetItemCount(required.ItemId);
        const int before = ExchangeShown(ShownMaterialKey + std::to_string(index), held);
        const bool isCollected = held >= required.Count;

        auto& slot = _materialSlotTemplate->Clone(_materialSlotTemplate->Parent()).Require<MaterialSlot>();
        slot.GetNode().SetActive(true);
        slot.Initialize(Session(), required, BuildingId(), index);
        // The tick grows only if the count has risen since it was last shown: with 3 needed, going
        // from 2 to 3 animates, and opening again with 3 does not.
        slot.SetIsCollected(isCollected, isCollected && before < held);
        slot.SetItemsCount(held);
        _materialSlots.emplace_back(slot);
    }
}

void DisenchantUI::InitializeRewardTooltip() {
    _rewardTooltip->Initialize(Session().GameData, UsableRewards());
    // The stamp is taken and cleared in one go, so it serves a single opening, and is used up even
    // when it has expired.
    if (std::exchange(OpenRewardTooltipTill, 0) > TimeHelper::NowTotalSeconds()) _rewardTooltip->ToggleTooltip();
}

void DisenchantUI::InitializeButtons() {
    // The same command is checked here and executed on the tap, so the button offered follows the
    // command's own conditions.
    const bool canComplete = Session().CommandProcessor().CheckFast(CompleteCurrentBuildingQuestCommand(BuildingId()));
    _disenchantBtn->SetShown(canComplete);
    _disenchantBtnLocked->SetShown(!canComplete);

    _disenchantBtn->SetCallback(this, [this] { OnDisenchantClicked(); });
    _disenchantBtnLocked->SetCallback(this, [this] { OnCantDisenchantClick(); });
    _rewardTooltipButton->SetCallback(this, [this] { _rewardTooltip->ToggleTooltip(); });
    CloseOnDismiss();
}

void DisenchantUI::OnDisenchantClicked() {
    // Taken first: paying them changes which of them the player can use.
    std::vector<Reward> rewards = UsableRewards();
    // The state may have changed since the button was shown; if the command refuses, the window
    // closes and nothing is queued.
    if (!Session().CommandProcessor().Execute(CompleteCurrentBuildingQuestCommand(BuildingId())))
        return TweenOutAndClose();

    if (!rewards.empty())
        QueueInTown<DisenchantBuildingGetRewardQueueAction>(Session(), BuildingId(), std::move(rewards));
    // Still enchanted after the command means that further quests remain, so the window is queued
    // again for the next one.
    if (Session().PlayerProgress().Buildings.GetEnchantState(BuildingId()) == BuildingsEnchantState::Enchanted) {
        QueueInTown<DisenchantPopupAction>(Session(), BuildingId());
    }
    TweenOutAndClose();
    AnalyticsHelper::OnDisenchanted(Session().PlayerProgress(), BuildingId());
}

void DisenchantUI::OnCantDisenchantClick() {
    // Points at the first missing material in slot order. Nothing happens if all are collected and
    // the button is locked for another reason.
    const auto missing = std::ranges::find_if(_materialSlots, [](const auto& slot) { return !slot->IsCollected(); });
    if (missing != _materialSlots.end()) (*missing)->HighlightItem();
}

void DisenchantUI::OnEvent(const FindBuildingOnMapEvent&) {
    // Also reached from the window's own slots, since MaterialSlot::ShowBuildingOnMap publishes
    // this event.
    TweenOutAndClose();
}

void DisenchantUI::OnEvent(const CutsceneFinishedEvent&) {
    // Closes without the tween and comes back through the queue, so the new window is filled from
    // the progress after the scene.
    CloseUI();
    QueueInTown<DisenchantPopupAction>(Session(), BuildingId());
}

}  // namespace Kavro
