#include "events/SEDecorators.h"

#include <fmt/format.h>

#include "events/SEManager.h"
#include "events/SEModel.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "platform/templates/Template.h"
#include "progress/town/TownStates.h"
#include "session/GameSession.h"

namespace Kavro {

KAVRO_COMPONENT(SEBriefingReward);
KAVRO_COMPONENT(SEWinRewardSlot);

namespace {

std::shared_ptr<SEModel> StagedModel(GameSession& session, const std::string& id) {
    auto* manager = session.Managers.TryGet<SEManager>();
    return manager ? std::dynamic_pointer_cast<SEModel>(manager->GetModel(id)) : nullptr;
}

template <class Slot>
void DestroySlot(Handle<Slot>& slot) {
    if (slot) slot->GetNode().Destroy();
    slot = nullptr;
}

}  // namespace

void SEBriefingReward::Initialize(const std::string& seId, int count) {
    _tooltip->Initialize(TooltipText("special.event." + seId + ".brief.tooltip"));
    _tooltipTriggerButton->SetCallback(this, [this] {
        _tooltip->GetNode().SetWorldPosition(_tooltipRoot->WorldPosition());
        _tooltip->ToggleTooltip();
    });
    _countText->SetText(fmt::format("x{}", count));
    _countText->GetNode().SetActive(count != 1);
}

void SEWinRewardSlot::Initialize(int keysCount) {
    _keysCountText->SetText(fmt::format("x{}", keysCount));
    _keysCountText->GetNode().SetActive(keysCount > 1);
}

SEBriefingDecorator::SEBriefingDecorator(std::string offerId)
    : BaseUIDecorator({typeid(BriefingUI)}), _offerId(std::move(offerId)) {}

void SEBriefingDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) {
    if (!firstTime) return;
    const auto model = StagedModel(gameSession, _offerId);
    auto* briefing = dynamic_cast<BriefingUI*>(&ui);
    if (!model || !briefing || briefing->BuildingId() != model->StagedConfig()->AssociatedHouseId) return;

    DestroySlot(_briefingRewardSlot);
    SEBriefingReward& slot = model->GetSEBriefingRewardSlot();
    _briefingRewardSlot = slot;
    briefing->RewardPanel().AddCustomSlot(slot);
    // Above the rest of the popup.
    Node& tooltip = slot.Tooltip().GetNode();
    tooltip.SetParent(&briefing->Popup(), true);
    tooltip.SetAsLastSibling();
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
    if (!model || !win || !win->BuildingState() || win->BuildingState()->Id != model->StagedConfig()->AssociatedHouseId)
        return;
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
    if (e.Ui && typeid(*e.Ui) == typeid(SagaWinUI)) DestroySlot(_slot);
}

}  // namespace Kavro
