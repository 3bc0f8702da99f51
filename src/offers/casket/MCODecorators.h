// What a casket offer adds to the level's windows: the casket on the briefing, the casket among what a loss costs, and
// the casket among the rewards of the win window, each placed by a decorator that the casket manager owns.
#pragma once

#include <memory>
#include <string>

#include "match3/screens/briefing/BriefPanels.h"
#include "match3/screens/defeat/LoosesPanel.h"
#include "match3/screens/win/WinUI.h"
#include "offers/casket/MCOWindows.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

class BriefingUI;

/// The casket on a level's briefing, which slides in with the gold casket and plays its disappearing once the level has
/// used its three.
class MCOBriefReward : public Component, public IBriefRewardItemSlot {
public:
    using State = MCOBriefRewardState;

    void Initialize(const std::string& mcoId, BriefingUI& briefingUi, const GameData& gameData, CasketType casketType,
                    const std::vector<Reward>& rewards, int randomRewardsCount, State lastSeenState, State curState);
    void InitializeDisappear(BriefingUI& briefingUi);

    MCOCasketTooltip& Tooltip() const { return *_tooltip; }
    Node& GetSceneObject() override { return GetNode(); }

    float _slideDuration = 0.3f, _disappearSlideDelay = 0.5f;

private:
    void Configure(const TemplateElement& element) override;
    void OnDestroy() override;
    void AnimateSlide(float widthFrom, float widthTo, float scaleFrom, float scaleTo, float delay, Action callback);
    void SetWidth(float width);
    float PopupTweenDuration() const;

    Ref<MCOCasketTooltip> _tooltip{this, "tooltip"};
    Ref<UniversalButton> _tooltipButton{this, "tooltipButton"};
    Ref<Node> _tooltipRoot{this, "tooltipRoot"};
    Ref<Animator> _casketAnimator{this, "casket"};
    Ref<Node> _scaleRoot{this, "scaleRoot"};

    CasketType _casketType = CasketType::None;
    Handle<BriefingUI> _briefingUi;
    Tween _slideSequence;
    float _elementWidth = 0;
};

class MCOPreDefeatSlot : public Component, public IMatch3TaskPreDefeatSlot {
public:
    void Initialize(CasketType casketType);
    Node& GetSceneObject() override { return GetNode(); }

private:
    CasketLook _look{this};
    CasketType _casketType = CasketType::None;
};

class MCOWinSlot : public Component, public IWinItemSlot {
public:
    void Initialize(CasketType casketType);
    Node& GetSceneObject() override { return GetNode(); }
    void AnimateAppear(float /*delay*/) override {}

private:
    CasketLook _look{this};
    CasketType _casketType = CasketType::None;
};

/// The briefing look of a level: its casket, or whether the casket it had has gone.
MCOBriefRewardState BriefStateOf(CasketType casketType, int attempts);

class MCOBriefingDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    explicit MCOBriefingDecorator(std::string mcoId);
    void OnEvent(const UIClosingEvent& e) override;

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

private:
    const std::string _mcoId;
    Handle<MCOBriefReward> _briefReward;
};

class MCOMatch3DefeatDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    explicit MCOMatch3DefeatDecorator(std::string mcoId);
    void OnEvent(const UIClosingEvent& e) override;

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

private:
    const std::string _mcoId;
    Handle<MCOPreDefeatSlot> _slot;
};

class MCOMatch3WinDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    explicit MCOMatch3WinDecorator(std::string mcoId);
    void OnEvent(const UIClosingEvent& e) override;

protected:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

private:
    const std::string _mcoId;
    Handle<MCOWinSlot> _slot;
};

}  // namespace Kavro
