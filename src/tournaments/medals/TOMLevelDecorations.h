// What a medal tournament shows on the level's windows: on those that ask whether to give a lost level up, the medal
// that the level would still earn, and on the level's briefing the medal it plays for, sliding in when it changed
// since the briefing was last seen.
#pragma once

#include <vector>

#include "core/device/DeviceHelper.h"
#include "core/events/GlobalEventManager.h"
#include "match3/screens/briefing/BriefPanels.h"
#include "match3/screens/defeat/LoosesPanel.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tween.h"
#include "tournaments/TOConfig.h"
#include "tournaments/medals/TOMStateData.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIDecorator.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class GameData;

class TOMPreDefeatSlot : public Component, public IMatch3TaskPreDefeatSlot {
public:
    void Initialize(TournamentMedalTypes medalType);
    Node& GetSceneObject() override { return GetNode(); }

private:
    Ref<Node> _gold{this, "gold"};
    Ref<Node> _silver{this, "silver"};
    Ref<Node> _bronze{this, "bronze"};
    Ref<Node> _wooden{this, "wooden"};
};

class TOMBriefReward : public Component, public IBriefRewardItemSlot, public ISubscriber<OrientationChangedEvent> {
public:
    void Initialize(float briefingUIOpenTweenDuration, const GameData& gameData,
                    const TournamentMedalRewards& medalReward, BriefRewardState lastSeenState,
                    BriefRewardState curState, const std::string& tomId);
    void AnimateSlideIn();
    void AnimateSlide(float widthFrom, float widthTo, float scaleFrom, float scaleTo, float delay, Action callback);
    TooltipUI& Tooltip() const { return *_tooltip; }
    Node& GetSceneObject() override { return GetNode(); }

    float _slideDuration = 0.3f;

    void OnEvent(const OrientationChangedEvent&) override { MoveTooltipToRoot(); }

protected:
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }
    void OnDestroy() override;

private:
    void MoveTooltipToRoot();

    Ref<TooltipUI> _tooltip{this, "tooltip"};
    Ref<UniversalButton> _tooltipButton{this, "tooltipButton"};
    Ref<Node> _tooltipRoot{this, "tooltipRoot"};
    Ref<Animator> _medalAnimator{this, "medal"};
    Ref<Node> _scaleRoot{this, "scaleRoot"};
    Tween _slideSequence;
    float _elementWidth = 0;
};

class TOMMatch3DefeatDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    TOMMatch3DefeatDecorator();
    void OnEvent(const UIClosingEvent& e) override;

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

private:
    std::vector<TOMPreDefeatSlot*> _slots;
};

/// The medal that a level earns, on its briefing: the town's level briefing, and the briefings of other features that
/// are made from it.
class TOMBriefingDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    TOMBriefingDecorator();
    // The other features' briefing classes (a special event's level, say). Features of one tier do not know each
    // other, so the game names them when it puts its features together.
    static std::vector<std::type_index>& OtherBriefings();

    void OnEvent(const UIClosingEvent& e) override;

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

private:
    std::vector<Handle<TOMBriefReward>> _slots;
};

}  // namespace Kavro
