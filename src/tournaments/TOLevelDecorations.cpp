/*
 * Adds a slot to the give-up and pre-defeat windows for each active tournament in which the level
 * has earned at least one point. The constructor names the window types to the base class,
 * DoDecorate hangs the slots on the window's losses panel, and the closing event drops the
 * pointers to them.
 */
#include "tournaments/TOLevelDecorations.h"

#include <algorithm>
#include <typeindex>

#include "match3/engine/level/M3Core.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/TOManager.h"

namespace Kavro {

KAVRO_COMPONENT(TOPreDefeatSlot);

void TOPreDefeatSlot::Initialize(const Sprite& iconSprite, int amount) {
    // An empty sprite leaves the icon as it is.
    if (iconSprite) _icon->SetSprite(iconSprite);
    _lblAmount->InitializeConstant(std::to_string(amount));
}

TOMatch3DefeatDecorator::TOMatch3DefeatDecorator() : BaseUIDecorator({typeid(DontGiveUpUI), typeid(PreDefeatUI)}) {}

void TOMatch3DefeatDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool /*firstTime*/) {
    if (!Match3::M3Core::IsMatch3()) return;
    auto* losses = ui.GetNode().Get<LossesView>();
    const auto* statistics = Match3::M3Core::Instance().GameStatistics;
    const auto* manager = gameSession.Managers.TryGet<TOManager>();
    if (!losses || !statistics || !manager) return;
    for (const auto& state : GetActiveTOs(gameSession.PlayerProgress().OffersState)) {
        const auto model = manager->GetModel(state->Id);
        if (!model) continue;
        const int amount = TOHelper::GetLastGameTOScore(*model, *statistics, false);
        if (amount < 1) continue;
        TOPreDefeatSlot& slot = model->GetTOPreDefeatSlot();
        slot.Initialize(model->GetIconSprite(), amount);
        losses->GetLoosesPanel().AddCustomTaskSlot(slot);
        _slots.push_back(&slot);
    }
}

// typeid(*e.Ui) gives the dynamic type, so a window matches by its exact class, not by a base. The
// null check must come first, because typeid throws on a dereferenced null pointer.
void TOMatch3DefeatDecorator::OnEvent(const UIClosingEvent& e) {
    // The slots go with their window.
    if (e.Ui && std::ranges::find(Target, std::type_index(typeid(*e.Ui))) != Target.end()) _slots.clear();
}

}  // namespace Kavro
