// The strongbox offer's windows: the welcome and the main window with its box, progress bar, timer, last chance and
// buy button; the rules in two layouts; the popup after a won level that counts the rubies into the box; the popup
// after a purchase that flies them to the purse; and the town icon.
#pragma once

#include <memory>
#include <string>

#include "core/events/GlobalEventManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "offers/strongbox/SBOOffer.h"
#include "platform/motion/Animator.h"
#include "shop/ShopEvents.h"
#include "town/icons/IconSlots.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class IInAppData;
class SBOModel;
class InAppPurchaseGameManager;
class MainUIBase;
struct InAppManagerInitializedEvent;

struct ShowSBOClickedEvent : ShowOfferUIClickedEvent {};

struct ShowSBOInfoClickedEvent : ShowOfferUIClickedEvent {};

/// Raised by its clip's events: the rubies start to count, and the clip has ended.
class SBOWinAnimationController : public Component {
public:
    Signal<> OnNeedAddRubies;
    Signal<> OnAnimationComplete;

    void NeddAddRubiesEventHandler() { OnNeedAddRubies(); }
    void AnimationCompleteEventHandler() { OnAnimationComplete(); }

private:
    void Awake() override;
};

class SBOInfoPanel : public Component {
public:
    void Initialize(const std::string& offerId);

private:
    Ref<LocalizedText> _victoryText{this, "win"};
    Ref<LocalizedText> _step1Text{this, "step1"};
    Ref<LocalizedText> _step2Text{this, "step2"};
    Ref<LocalizedText> _step3Text{this, "step3"};
    Ref<LocalizedText> _continueText{this, "continue"};
};

class SBOInfoUI : public UIPopupBase {
public:
    void Initialize(const std::string& id);

private:
    void HandleDeviceExitButton() override { TweenOutAndClose(); }
    void OnOrientationChange(MobileOrientation orientation) override;

    Ref<SBOInfoPanel> _verticalPanel{this, "portraitPanel"};
    Ref<SBOInfoPanel> _horizontalPanel{this, "landscapePanel"};
};

class SBOWelcomeUI : public UIPopupBase, public ISubscriber<UIClosedEvent> {
public:
    void Initialize(const std::string& offerId);
    void OnEvent(const UIClosedEvent& e) override;

private:
    void HandleDeviceExitButton() override { TweenOutAndClose(); }
    void OnHide() override;
    void UpdateTimer();

    Ref<LocalizedText> _description{this, "description"};
    Ref<LocalizedText> _timeText{this, "timer"};
    Ref<UniversalButton> _infoBtn{this, "infoButton"};
    Ref<UniversalButton> _okBtn{this, "okButton"};

    std::string _id;
    std::shared_ptr<SBOStateData> _offerState;
    TimerHandle _timer;
    bool _waitsForInfo = false;
};

class SBOMainUI : public UIPopupBase,
                  public ISubscriber<InAppManagerInitializedEvent>,
                  public ISubscriber<PurchaseCompletePopupClosedEvent>,
                  public ISubscriber<InAppPurchaseFinishedEvent>,
                  public ISubscriber<InAppPurchaseRefusedEvent>,
                  public ISubscriber<OfferFinishedEvent>,
                  public ISubscriber<UIClosedEvent> {
public:
    static constexpr const char* ReplacePriceSubstring = "{price}";

    void Initialize(std::shared_ptr<SBOStateData> state);

    void OnEvent(const InAppManagerInitializedEvent& e) override;
    void OnEvent(const PurchaseCompletePopupClosedEvent& e) override;
    void OnEvent(const InAppPurchaseFinishedEvent& e) override;
    // A click that never reached the store, as while another purchase is pending, gives the window back.
    void OnEvent(const InAppPurchaseRefusedEvent& e) override;
    void OnEvent(const OfferFinishedEvent& e) override;
    void OnEvent(const UIClosedEvent& e) override;

    /// The step of the box's progress: 0 below the minimum, 1 from it, 2 when full.
    static int ProgressStep(int count, const SBOCohortOfferData& cohort);
    bool IsInLastChanceMode() const { return _isInLastChanceMode; }

private:
    void HandleDeviceExitButton() override { OnCancelClicked(); }
    void OnHide() override;
    void TryInitLastChance();
    void InitProgressStep();
    void InitBuyBtn();
    void InitBuyBtnWithProduct(const IInAppData& product);
    void InitBuyBtnWithNoProduct();
    void InitProgressBar();
    void InitTimer();
    void InitTitle();
    void InitTooltip();
    void SwitchPopupToLastChanceMode();
    void OnBuyClicked();
    void OnInfoButtonClicked();
    void UpdateTimer();
    void OnCancelClicked();
    void TrySetLastChanceAsUsed();
    void SendOffersEvent(const char* eventId);

    Ref<UniversalButton> _infoBtn{this, "infoButton"};
    Ref<UniversalButton> _buyBtn{this, "buyButton"};
    Ref<LocalizedText> _timeText{this, "timer"};
    Ref<LocalizedText> _lastChanceTimeText{this, "lastChanceTimer"};
    Ref<LocalizedText> _description{this, "description"};
    Ref<Label> _minRubiesToBuyLabel{this, "minLabel"};
    Ref<Label> _maxRubiesToBuyLabel{this, "maxLabel"};
    Ref<Image> _progressBarRed{this, "barRed"};
    Ref<Image> _progressBarOrange{this, "barOrange"};
    Ref<Image> _progressBarGreen{this, "barGreen"};
    Ref<Node> _zeroMilestone{this, "zeroMilestone"};
    Ref<Node> _minMilestone{this, "minMilestone"};
    Ref<Node> _maxMilestone{this, "maxMilestone"};
    Ref<Node> _currentRubiesContainer{this, "current"};
    Ref<Label> _currentRubiesTextLeft{this, "currentLeft"};
    Ref<Label> _currentRubiesTextRight{this, "currentRight"};
    Ref<Animator> _strongboxAnimation{this, "strongbox"};
    Ref<TooltipUI> _tooltip{this, "tooltip"};
    Ref<Animator> _clockAnimator{this, "clock"};

    std::shared_ptr<SBOStateData> _offerState;
    // Kept with its configuration, which a manifest update may replace in the model while the window is open.
    std::shared_ptr<SBOConfig> _config;
    const SBOCohortOfferData* _cohort = nullptr;
    InAppPurchaseGameManager* _inappManager = nullptr;
    bool _isInLastChanceMode = false;
    OfferResourcesConfig _resourcesConfig;
    TimerHandle _timer;
    bool _waitsForInfo = false;
    bool _bought = false;
    bool _awaitsStore = false;
};

class SBOMatch3WinUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId, int currentCount, int delta, int minRubiesToBuy, int maxRubiesToBuy);
    int VisualCount() const { return _visualCount; }

private:
    void HandleDeviceExitButton() override { TweenOutAndClose(); }
    void SetVisualCount(int value);
    void OnNeedAddRubies();
    void PlayCounter();
    // One ruby a step, the first once the popup has come in.
    Routine CountRubies(float delay, int steps);
    void OnAnimationComplete();

    Ref<Label> _currentCount{this, "count"};
    Ref<Label> _countDelta{this, "delta"};
    Ref<LocalizedText> _isFullText{this, "full"};
    Ref<SBOWinAnimationController> _animationController{this, "box"};

    int _visualCount = 0;
    int _maxCount = 0;
    Scheduled _counter;
};

class SBOBuyUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId, int addedRubiesAmount);

private:
    void HandleDeviceExitButton() override { StartRubiesAnimation(); }
    void OnStartAnimationComplete();
    void StartRubiesAnimation();
    void OnRubiesAnimationComplete();

    Ref<SBOWinAnimationController> _animationController{this, "box"};
    Ref<Node> _rubiesFinal{this, "rubies"};
    Ref<Animator> _animator{this, "box"};

    int _addedRubiesAmount = 0;
    Handle<MainUIBase> _mainUiBase;
    bool _started = false;
};

/// Shows how many rubies the box holds when the town's screen is built, or that it is full; no timer. Stands first.
class IconSlotSBO : public IconSlotOfferBase {
public:
    void Initialize(const OfferStateBase& offerState, std::shared_ptr<SBOModel> offerModel);
    int Order() const override { return 0; }

protected:
    void OnBtnClicked() override { GlobalEventManager::Publish(ShowSBOClickedEvent{OfferState->Id}); }
    void OnInitialized() override;

private:
    // -1 for a state of another kind.
    int CollectedCount() const;

    Ref<Animator> _iconAnimator{this, "box"};
    Ref<Label> _countText{this, "count"};
    Ref<Node> _rubyIcon{this, "ruby"};
    Ref<LocalizedText> _isFullText{this, "full"};
    std::shared_ptr<SBOModel> _offerModel;
};

}  // namespace Kavro
