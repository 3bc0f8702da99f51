// What a blockers event adds to the windows of the town's levels: the keys that a level of its building earns, on
// that level's briefing and on its win window.
#pragma once

#include <string>

#include "match3/screens/briefing/BriefPanels.h"
#include "match3/screens/defeat/LoosesPanel.h"
#include "match3/screens/win/WinUI.h"
#include "platform/draw/Label.h"
#include "platform/motion/Figure.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

/// The keys on a saga briefing; a tap explains them.
class SEBriefingReward : public Component, public IBriefRewardItemSlot {
public:
    /// `seId` is the event's bundle id.
    void Initialize(const std::string& seId, int count);
    TooltipUI& Tooltip() const { return *_tooltip; }
    Node& GetSceneObject() override { return GetNode(); }

private:
    Ref<Node> _tooltipRoot{this, "tooltipRoot"};
    Ref<TooltipUI> _tooltip{this, "tooltip"};
    Ref<UniversalButton> _tooltipTriggerButton{this, "tooltipButton"};
    Ref<Label> _countText{this, "count"};
};

/// The keys on a saga win window.
class SEWinRewardSlot : public Component, public IWinItemSlot {
public:
    void Initialize(int keysCount);
    Node& GetSceneObject() override { return GetNode(); }
    void AnimateAppear(float /*delay*/) override {}

private:
    Ref<Label> _keysCountText{this, "count"};
};

/// A roll-back event's levels won so far, among what giving up loses.
class SEPreDefeatSlot : public Component, public IMatch3TaskPreDefeatSlot {
public:
    void Initialize(int completed, int total);
    Node& GetSceneObject() override { return GetNode(); }

private:
    Ref<Label> _completedText{this, "completed"};
    Ref<Label> _totalText{this, "total"};
};

class SEModel;

/// On a roll-back event's figure of the defeat windows: the levels won so far, which a loss sends back. It stands in
/// one place in portrait and in another in landscape.
class SEPreDefeatCounter : public Component, public ISubscriber<OrientationChangedEvent> {
public:
    void Initialize(SEModel& model);
    void OnEvent(const OrientationChangedEvent& e) override;

private:
    void PlaceCounter();
    void OnDestroy() override { Unsubscribe(); }

    Ref<Label> _counterText{this, "counterText"};
    // Plays "counter_<levels won>_idle" where the figure has one.
    Ref<Figure> _counterAnimation{this, "counterAnimation", RefNeed::Optional};
    Ref<Node> _counter{this, "counter"};
    Ref<Node> _verticalContainer{this, "verticalContainer"};
    Ref<Node> _horizontalContainer{this, "horizontalContainer"};
    std::weak_ptr<SEModel> _model;
};

/// On the defeat windows and the start banner of a staged event's level: the event's characters, and for a roll-back
/// event what a loss sends back.
class SEPreDefeatUiDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    SEPreDefeatUiDecorator();
    void OnEvent(const UIClosingEvent& e) override;

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

private:
    Handle<SEPreDefeatSlot> _slot;
};

/// A marathon's figures on the level's defeat windows and start banner, where its bundle has them.
class MarathonPreDefeatUiDecorator : public BaseUIDecorator {
public:
    MarathonPreDefeatUiDecorator();

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;
};

class SEModel;

/// A part of an event briefing that shows the event's progress.
class SEBriefProgressPanel : public Component {
public:
    virtual void Initialize(SEModel& seModel) = 0;
};

/// A roll-back event's levels still to win, a figure each, and its counter of the levels won.
class SERollBackBriefProgressPanel : public SEBriefProgressPanel {
public:
    void Initialize(SEModel& seModel) override;

private:
    // The figures are the children of "figures", one for each level of the event.
    Ref<Node> _rabbits{this, "figures", RefNeed::Optional};
    Ref<Figure> _counter{this, "counter", RefNeed::Optional};
};

/// Fills the progress panel of an event briefing whenever the briefing shows.
class SERollBackBriefingDecorator : public BaseUIDecorator {
public:
    SERollBackBriefingDecorator();

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;
};

class SEBriefingDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    explicit SEBriefingDecorator(std::string offerId);
    void OnEvent(const UIClosingEvent& e) override;
    /// The blockers event whose keys it shows.
    const std::string& OfferId() const { return _offerId; }

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

private:
    const std::string _offerId;
    Handle<SEBriefingReward> _briefingRewardSlot;
};

class SEMatch3WinDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    explicit SEMatch3WinDecorator(std::string offerId);
    void OnEvent(const UIClosingEvent& e) override;
    /// The blockers event whose keys it shows.
    const std::string& OfferId() const { return _offerId; }

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

private:
    const std::string _offerId;
    Handle<SEWinRewardSlot> _slot;
};

}  // namespace Kavro
