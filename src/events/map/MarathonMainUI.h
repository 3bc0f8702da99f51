// The marathon's counter over its map: the levels done of all its stages, and the item that flies to the counter from
// the button of a level just won.
#pragma once

#include <string>

#include "events/map/SEMapEvents.h"
#include "platform/motion/Animator.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

/// Attributes: flyToCenter, idleInCenter, flyToCounter (seconds).
class MarathonMainUI : public UiBase, public ISubscriber<SEMapLevelButtonCompletedEvent> {
public:
    void Initialize(const std::string& marathonId, int justCompletedLevel);
    void ShowNewCompleteLevelsCount();
    void OnEvent(const SEMapLevelButtonCompletedEvent& e) override;
    // Part of the event's screen: it opens before that screen, which takes the back key over it, and no window counts
    // as open over the map for it.
    bool IsMainScreen() const override { return true; }

private:
    void Configure(const TemplateElement& element) override;
    void ShowCount(int levels);

    Ref<Animator> _levelsCompletedCounterAnimator{this, "counter"};
    Ref<LocalizedText> _levelsCompletedCounterText{this, "counterText"};
    Ref<Node> _itemFlyTargetLocation{this, "flyTarget", RefNeed::Optional};
    Ref<Node> _flyingItemContainer{this, "flyingItems", RefNeed::Optional};
    float _itemFlyToCenterDuration = 0.66f, _itemIdleInCenterDuration = 1.84f, _itemFlyToCounterDuration = 0.5f;
    int _currentLevelsCompleted = 0, _totalLevels = 0;
    std::string _marathonId;
};

}  // namespace Kavro
