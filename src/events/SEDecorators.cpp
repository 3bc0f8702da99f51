/*
 * Adds an event's characters, counters and key slots to windows as they are shown. A decorator
 * names its window types in its constructor, and its DoDecorate looks up the event's model and
 * leaves the window as it is when there is none. The defeat windows take the event from the level
 * being played, the town's briefing and win window from the offer id given to the decorator, and
 * the event briefing from the window itself. A slot obtained from the model stays in the
 * decorator's handle until the window closes or a new slot takes its place.
 */
#include "events/SEDecorators.h"

#include <fmt/format.h>

#include "core/log/GameLogger.h"
#include "events/Marathon.h"
#include "events/SELevel.h"
#include "events/SEManager.h"
#include "events/SEModel.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "match3/screens/hud/Match3StartTask.h"
#include "platform/templates/Template.h"
#include "progress/town/TownStates.h"
#include "session/GameSession.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(SEPreDefeatCounter);
KAVRO_COMPONENT(SEBriefingReward);
KAVRO_COMPONENT(SEWinRewardSlot);
KAVRO_COMPONENT(SEPreDefeatSlot);
KAVRO_COMPONENT(SERollBackBriefProgressPanel);

namespace {

// Null stands alike for a missing manager, an unknown event and an event that is not a staged one,
// so callers need a single check.
std::shared_ptr<SEModel> StagedModel(GameSession& session, const std::string& id) {
    auto* manager = session.Managers.TryGet<SEManager>();
    return manager ? std::dynamic_pointer_cast<SEModel>(manager->GetModel(id)) : nullptr;
}

// The event whose level is being played; null outside an event's level.
const std::string* PlayedEventId() {
    if (!Match3::M3Core::IsMatch3()) return nullptr;
    const auto& context = Match3::Core().Context;
    if (!context || context->GameReason() != Match3::Match3GameReason::SE) return nullptr;
    // The pointer leads into the running level's context: use it at once and don't keep it.
    return &context->LevelInfo.LevelGroup;
}

template <class Slot>
void DestroySlot(Handle<Slot>& slot) {
    // An empty handle is passed over and a used one is cleared, so calling this before the first
    // slot, or twice in a row, does no harm.
    if (slot) slot->GetNode().Destroy();
    slot = nullptr;
}

}  // namespace

void SEBriefingReward::Initialize(const std::string& seId, int count) {
    _tooltip->Initialize(TooltipText(TextId::GetSEBriefingMaterialTooltip(seId)));
    _tooltipTriggerButton->SetCallback(this, [this] {
        // SEBriefingDecorator moves the tooltip from the slot to the popup, so it no longer
        // follows the slot and has to be placed again at each tap.
        _tooltip->GetNode().SetWorldPosition(_tooltipRoot->WorldPosition());
        _tooltip->ToggleTooltip();
    });
    _countText->SetText(fmt::format("x{}", count));
    // One key needs no number; 3 shows as "x3", and 0 shows as "x0".
    _countText->GetNode().SetActive(count != 1);
}

void SEWinRewardSlot::Initialize(int keysCount) {
    _keysCountText->SetText(fmt::format("x{}", keysCount));
    // Here 0 hides the number just as 1 does, unlike on the briefing.
    _keysCountText->GetNode().SetActive(keysCount > 1);
}

void SEPreDefeatSlot::Initialize(int completed, int total) {
    _completedText->SetText(std::to_string(completed));
    _totalText->SetText(fmt::format("/{}", total));
}

SEPreDefeatUiDecorator::SEPreDefeatUiDecorator()
    : BaseUIDecorator({typeid(PreDefeatUI), typeid(DontGiveUpUI), typeid(Match3StartTask)}) {}

// The flag for the first showing is ignored: the level's progress may differ at the next one, so
// the character, the texts and the slot are set again. The three window types are told apart by
// casts, and the start banner leaves early because it has no list of losses.
void SEPreDefeatUiDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool) {
    const std::string* eventId = PlayedEventId();
    const auto model = eventId ? StagedModel(gameSession, *eventId) : nullptr;
    if (!model) return;
    const bool rollBack = model->StagedConfig()->StagedSEType == StagedSEType::Rollback;
    const std::string& bundleId = model->BundleId();

    LossesView* losses = nullptr;
    Node* character = nullptr;
    // Declared outside the condition because the confirmation bubble at the end is for this window
    // only.
    auto* preDefeat = dynamic_cast<PreDefeatUI*>(&ui);
    if (preDefeat) {
        losses = &preDefeat->Losses();
        character = model->GetPreDefeatCharacter();
        if (character) losses->SetCustomCharacter(character);
        if (rollBack) losses->InitSubtitleText(TextId::GetSERollBackPreDefeatText(bundleId));
    } else if (auto* dontGiveUp = dynamic_cast<DontGiveUpUI*>(&ui)) {
        losses = &dontGiveUp->Losses();
        character = model->GetDontGiveUpCharacter();
        if (character) losses->SetCustomCharacter(character);
        if (rollBack) losses->InitSubtitleText(TextId::GetSERollBackDontGiveUpText(bundleId));
    } else if (auto* start = dynamic_cast<Match3StartTask*>(&ui)) {
        if (Node* task = model->GetM3TaskCharacter()) start->SetCustomCharacter(task);
        return;
    }
    // Staged events of other kinds get the characters and nothing more.
    if (!rollBack) return;
    // The counter is part of the event's own character, so a character without one simply shows no
    // count.
    if (auto* counter = character ? character->GetInChildren<SEPreDefeatCounter>() : nullptr)
        counter->Initialize(*model);
    // With no level won there is nothing to send back, and so no slot among the losses.
    if (!losses || model->StagedState()->LevelsComplete < 1) return;

    // The slot of an earlier showing goes before the model is asked for the next, or the panel
    // could show two.
    DestroySlot(_slot);
    SEPreDefeatSlot& slot = model->GetSEPreDefeatSlot();
    _slot = slot;
    // With 3 of 7 levels won the slot reads "3" and "/7".
    slot.Initialize(model->StagedState()->LevelsComplete, model->GetTotalLevelsCount());
    losses->GetLoosesPanel().AddCustomTaskSlot(slot);
    if (preDefeat)
        preDefeat->InitConfirmDefeatBubble(TextId::GetSERollBackPreDefeatConfirmTitle(bundleId),
                                           TextId::GetSERollBackPreDefeatConfirmDescription(bundleId), &slot);
}

void SEPreDefeatCounter::Initialize(SEModel& model) {
    _model = std::static_pointer_cast<SEModel>(model.shared_from_this());
    const int completed = model.StagedState()->LevelsComplete;
    // At 0 the whole counter is hidden; the text and the animation below are set all the same.
    _counter->SetActive(completed != 0);
    _counterText->SetText(fmt::format("{}/{}", completed, model.GetTotalLevelsCount()));
    // The animation is picked by the number of levels won: 3 asks for "counter_3_idle".
    if (_counterAnimation) _counterAnimation->SetAnimation(fmt::format("counter_{}_idle", completed), true);
    // Shown again, the window decorates the figure again: it hears the bus once.
    Unsubscribe();
    Subscribe();
    // The event tells only of later turns of the device, so the first place has to be chosen here.
    PlaceCounter();
}

void SEPreDefeatCounter::OnEvent(const OrientationChangedEvent&) {
    PlaceCounter();
}

void SEPreDefeatCounter::PlaceCounter() {
    Node& parent =
        DeviceHelper::Orientation() == MobileOrientation::Landscape ? *_horizontalContainer : *_verticalContainer;
    // The parent changes first, then position and scale are reset, so that the counter sits at its
    // new container's origin and keeps nothing of its place in the old one.
    _counter->SetParent(&parent);
    _counter->SetPosition(Vec2(0));
    _counter->SetScale(1);
}

MarathonPreDefeatUiDecorator::MarathonPreDefeatUiDecorator()
    : BaseUIDecorator({typeid(PreDefeatUI), typeid(DontGiveUpUI), typeid(Match3StartTask)}) {}

// Only figures are replaced and no slot is held, so there is nothing to take down when the window
// closes. A figure that the model doesn't have leaves the window's own in place.
void MarathonPreDefeatUiDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool) {
    const std::string* eventId = PlayedEventId();
    auto* manager = gameSession.Managers.TryGet<SEManager>();
    const auto model = eventId && manager ? manager->GetMarathonModel(*eventId) : nullptr;
    if (!model) return;
    if (auto* preDefeat = dynamic_cast<PreDefeatUI*>(&ui)) {
        if (Node* character = model->GetPreDefeatCharacter()) preDefeat->Losses().SetCustomCharacter(character);
    } else if (auto* dontGiveUp = dynamic_cast<DontGiveUpUI*>(&ui)) {
        if (Node* character = model->GetDontGiveUpCharacter()) dontGiveUp->Losses().SetCustomCharacter(character);
    } else if (auto* start = dynamic_cast<Match3StartTask*>(&ui)) {
        if (Node* character = model->GetM3TaskCharacter()) start->SetCustomCharacter(character);
    }
}

void SEPreDefeatUiDecorator::OnEvent(const UIClosingEvent& e) {
    // Other windows close too, hence the test of the type. typeid matches the exact class, so a
    // window derived from either doesn't count, and the pointer is tested first because typeid
    // throws on a null one. One handle serves both windows.
    if (e.Ui && (typeid(*e.Ui) == typeid(PreDefeatUI) || typeid(*e.Ui) == typeid(DontGiveUpUI))) DestroySlot(_slot);
}

void SERollBackBriefProgressPanel::Initialize(SEModel& seModel) {
    const int completed = seModel.StagedState()->LevelsComplete;
    const int levels = seModel.GetTotalLevelsCount();
    if (_rabbits) {
        const std::vector<Node*> figures = _rabbits->Children();
        if (static_cast<int>(figures.size()) == levels) {
            // Levels are won in order, so figures vanish from the front: with 3 of 7 won, the
            // first three are hidden and the last four stay.
            for (int i = 0; i < levels; ++i) figures[static_cast<std::size_t>(i)]->SetActive(i >= completed);
        } else {
            // With a wrong number of figures none is touched, as hiding some would show a false
            // count. The counter below is still set.
            GameLogger::LogError(
                fmt::format("SERollBackBriefProgressPanel Rabbits list must have {} elements", levels));
        }
    }
    if (_counter) _counter->SetAnimation(fmt::format("counter_{}_idle", completed), false);
}

SERollBackBriefingDecorator::SERollBackBriefingDecorator() : BaseUIDecorator({typeid(SEBriefingUI)}) {}

// The flag for the first showing is ignored so that the panel follows the progress made since the
// last one. A briefing without a panel is left alone.
void SERollBackBriefingDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool) {
    auto* panel = ui.GetNode().GetInChildren<SEBriefProgressPanel>();
    auto* briefing = dynamic_cast<SEBriefingUI*>(&ui);
    if (!panel || !briefing) return;
    if (const auto model = StagedModel(gameSession, briefing->SEId())) panel->Initialize(*model);
}

SEBriefingDecorator::SEBriefingDecorator(std::string offerId)
    : BaseUIDecorator({typeid(BriefingUI)}), _offerId(std::move(offerId)) {}

void SEBriefingDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) {
    // The slot is added once and lives until the window closes; adding it at a later showing would
    // put a second one on the panel.
    if (!firstTime) return;
    const auto model = StagedModel(gameSession, _offerId);
    auto* briefing = dynamic_cast<BriefingUI*>(&ui);
    // Only levels of the event's own building earn its keys.
    if (!model || !briefing || briefing->BuildingId() != model->StagedConfig()->AssociatedHouseId) return;

    DestroySlot(_briefingRewardSlot);
    SEBriefingReward& slot = model->GetSEBriefingRewardSlot();
    _briefingRewardSlot = slot;
    briefing->RewardPanel().AddCustomSlot(slot);
    // Above the rest of the popup.
    Node& tooltip = slot.Tooltip().GetNode();
    tooltip.SetParent(&briefing->Popup(), true);
    tooltip.SetAsLastSibling();
    // The number depends on whether the level is hard, which the briefing's own level structure
    // tells.
    slot.Initialize(model->BundleId(), model->GetKeysRewardCountForSagaLevel(briefing->LevelStructure().IsHardLevel()));
}

void SEBriefingDecorator::OnEvent(const UIClosingEvent& e) {
    if (e.Ui && typeid(*e.Ui) == typeid(BriefingUI)) DestroySlot(_briefingRewardSlot);
}

SEMatch3WinDecorator::SEMatch3WinDecorator(std::string offerId)
    : BaseUIDecorator({typeid(SagaWinUI)}), _offerId(std::move(offerId)) {}

void SEMatch3WinDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) {
    if (!firstTime) return;
    const auto model = StagedModel(gameSession, _offerId);
    auto* win = dynamic_cast<SagaWinUI*>(&ui);
    // A win window can come without a building state, so that is tested before its Id is read.
    if (!model || !win || !win->BuildingState() || win->BuildingState()->Id != model->StagedConfig()->AssociatedHouseId)
        return;
    // The level is looked up before any slot is made, so the early return on an exception leaves
    // the window untouched. A level that isn't found, without an exception, counts as not hard.
    bool hard = false;
    try {
        const ILevelStructure* level =
            Match3LevelsHelper::GetLevelStructureByLevelInfo(gameSession.GameData, win->LevelInfo(), false);
        hard = level && level->IsHardLevel();
    } catch (const std::exception&) {
        // A level outside the saga chains is no level of the building.
        return;
    }
    DestroySlot(_slot);
    SEWinRewardSlot& slot = model->GetSEWinRewardSlot();
    _slot = slot;
    slot.Initialize(model->GetKeysRewardCountForSagaLevel(hard));
    win->RewardPanel().AddCustomTaskSlot(slot);
}

void SEMatch3WinDecorator::OnEvent(const UIClosingEvent& e) {
    // The exact class is compared, so the closing of a window derived from SagaWinUI leaves the
    // slot alone.
    if (e.Ui && typeid(*e.Ui) == typeid(SagaWinUI)) DestroySlot(_slot);
}

}  // namespace Kavro
