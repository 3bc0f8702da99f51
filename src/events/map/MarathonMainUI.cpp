/*
 * Shows a marathon's progress as levels done out of the total, and holds the count back by one
 * after a win until the won item has landed. Initialize stores the marathon's id and reads both
 * numbers from its model, so it has to come before the event handler, which looks the model up by
 * that id. A completed level button starts a flight in two tweens, to the middle of the screen and
 * on to the counter, whose end raises the number.
 */
#include "events/map/MarathonMainUI.h"

#include <fmt/format.h>

#include "events/Marathon.h"
#include "events/SEManager.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/TemplateElement.h"
#include "session/GameSession.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {

KAVRO_COMPONENT(MarathonMainUI);

void MarathonMainUI::Configure(const TemplateElement& element) {
    UiBase::Configure(element);
    element.Read("flyToCenter", _itemFlyToCenterDuration);
    element.Read("idleInCenter", _itemIdleInCenterDuration);
    element.Read("flyToCounter", _itemFlyToCounterDuration);
}

void MarathonMainUI::Initialize(const std::string& marathonId, int justCompletedLevel) {
    _marathonId = marathonId;
    auto* manager = Session().Managers.TryGet<SEManager>();
    const auto model = manager ? manager->GetMarathonModel(marathonId) : nullptr;
    // Without the manager or the model there is nothing to count, so the window closes itself.
    if (!model) return CloseUI();
    _totalLevels = model->MarathonConfig()->GetTotalLevelsCount();
    _currentLevelsCompleted = model->MarathonState()->LevelsComplete;
    // The level just won counts once its item has landed.
    ShowCount(justCompletedLevel > 0 ? _currentLevelsCompleted - 1 : _currentLevelsCompleted);
}

void MarathonMainUI::ShowCount(int levels) {
    _levelsCompletedCounterText->InitializeConstant(fmt::format("{}/{}", levels, _totalLevels));
}

// After a win with 7 of 20 levels done, Initialize has shown "6/20", and this turns it into
// "7/20".
void MarathonMainUI::ShowNewCompleteLevelsCount() {
    ShowCount(_currentLevelsCompleted);
    _levelsCompletedCounterAnimator->SetTrigger("activate");
}

void MarathonMainUI::OnEvent(const SEMapLevelButtonCompletedEvent& e) {
    auto* manager = Session().Managers.TryGet<SEManager>();
    const auto model = manager ? manager->GetMarathonModel(_marathonId) : nullptr;
    if (!model) return;
    Node& item = model->GetLevelCompletedUIAnimation();
    item.SetParent(&GetNode());
    item.SetScale(1);
    item.SetWorldPosition(UIUtils::WorldToUIPosition(e.LevelButtonPosition));
    // The callbacks keep a handle, not the reference, because the node may be destroyed before a
    // tween ends.
    const Handle<Node> flying = item;
    Tweens::WorldMove(&item, item, UIUtils::ScreenPercentToWorldPosition(0.5f, 0.5f), _itemFlyToCenterDuration)
        .SetEase(Ease::OutSine)
        .OnComplete([this, flying] {
            if (!flying) return;
            Node& node = *flying;
            // Both the container and the target are optional: the item then stays under this
            // window, or flies to the counter's own node.
            if (_flyingItemContainer) node.SetParent(_flyingItemContainer.Get(), true);
            const Node& target =
                _itemFlyTargetLocation ? *_itemFlyTargetLocation : _levelsCompletedCounterAnimator->GetNode();
            // With the default durations the count changes 0.66 + 1.84 + 0.5 = 3 seconds after the
            // event.
            Tweens::WorldMove(&node, node, target.WorldPosition(), _itemFlyToCounterDuration)
                .SetEase(Ease::InSine)
                .SetDelay(_itemIdleInCenterDuration)
                .OnComplete([this, flying] {
                    if (flying) flying->Destroy();
                    ShowNewCompleteLevelsCount();
                });
        });
}

}  // namespace Kavro
