// The cryptex offer's windows and widgets: the animated cryptex, the panel that shows it below the level briefing and
// the win window (where it opens a section and shows its rewards), the information popup, a small reward widget and
// the town icon.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "offers/cryptex/COOffer.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tween.h"
#include "town/icons/IconSlots.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/texts/OfferKindTextIds.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class COModel;
class WinUIBase;

// Adds nothing to its base; the separate type lets a listener subscribe to the cryptex icon alone.
struct ShowCOClickedEvent : ShowOfferUIClickedEvent {};

/// The animated cryptex: one ring a won level, its highlighted twin, and the caps of its three sections. Rings are
/// the Animators below "rings", the highlighted ones those below "activeRings", the caps those below "caps".
class COCryptexView : public Component {
public:
    // The tooltip lists have exactly this many entries, so loops over a config's stages are capped
    // by it.
    static constexpr int Sections = 3;

    // The parameters of its animators.
    static constexpr const char* Level = "level";
    // Each ring gets its own number here and the shared progress in "level", so one animator can
    // serve all rings by comparing the two.
    static constexpr const char* RingLevel = "ring_level";
    static constexpr const char* WheelSolved = "wheel_solved";
    static constexpr const char* ThisWheelSolved = "this_wheel_solved";
    // An integer counted from 1, set only when a section is about to open; "open_section" is the
    // trigger that then opens it.
    static constexpr const char* PreopenSection = "preopen_section";
    static constexpr const char* OpenSection = "open_section";
    static constexpr const char* Info = "info";
    static constexpr const char* Active = "active";

    // Takes level as the number of levels won and openSection counted from 0, or empty when no
    // section opens. The model may be null.
    void Initialize(GameSession& gameSession, const std::string& id, const std::shared_ptr<COModel>& model, int level,
                    bool isWheelSolved, std::optional<int> openSection);
    // Makes the view a still example for good: nothing here clears _info or _orientationDropped
    // again.
    void InitializeAsInfo();
    void Prewarm(GameSession& gameSession, const std::string& id, const std::shared_ptr<COModel>& model);
    // Returns before the work is done: the rings and parameters follow in the next two frames.
    void ReinitializeAnimators();
    void ResetAnimators();
    void InitializeAnimators();
    void InitializeAnimatorsParameters();
    void Open();
    void UpdateTimer(const UILocalizedTextData& time);
    void HideOpenCryptexElements();
    void HandleOrientation();
    void OnHide();

    // One more than the levels won, or -1 before Initialize and in the information view.
    int CurrentLevel() const { return _level; }
    bool IsRingShown(int ring) const;
    bool IsActiveRingShown(int ring) const;

private:
    void Configure(const TemplateElement& element) override;
    void Awake() override;
    std::vector<Animator*> AnimatorsIn(const Ref<Node>& container) const;
    void InitializeTooltips(GameSession& gameSession, const std::shared_ptr<COModel>& model, Node* container,
                            const std::vector<TooltipWithRewardsUI*>& tooltips);
    // Gives the three tooltips of one arrangement in the order of the sections. Entries are null
    // where the template has none.
    std::vector<TooltipWithRewardsUI*> Tooltips(bool horizontal) const;

    Ref<Animator> _animator{this, "cryptex"};
    Ref<Node> _rings{this, "rings"};
    Ref<Node> _activeRings{this, "activeRings"};
    Ref<Node> _caps{this, "caps"};
    // The portrait and landscape parts are optional, so code that uses them has to test each one
    // first.
    Ref<Node> _verticalTimer{this, "timer", RefNeed::Optional};
    Ref<Node> _horizontalTimer{this, "timerLandscape", RefNeed::Optional};
    Ref<LocalizedText> _verticalTimeText{this, "timeText", RefNeed::Optional};
    Ref<LocalizedText> _horizontalTimeText{this, "timeTextLandscape", RefNeed::Optional};
    Ref<Node> _verticalElements{this, "portraitElements", RefNeed::Optional};
    Ref<Node> _horizontalElements{this, "landscapeElements", RefNeed::Optional};
    Ref<Node> _verticalTooltipsContainer{this, "tooltips", RefNeed::Optional};
    Ref<Node> _horizontalTooltipsContainer{this, "tooltipsLandscape", RefNeed::Optional};
    Ref<TooltipWithRewardsUI> _verticalTooltip1{this, "tooltip1", RefNeed::Optional};
    Ref<TooltipWithRewardsUI> _verticalTooltip2{this, "tooltip2", RefNeed::Optional};
    Ref<TooltipWithRewardsUI> _verticalTooltip3{this, "tooltip3", RefNeed::Optional};
    Ref<TooltipWithRewardsUI> _horizontalTooltip1{this, "tooltipLandscape1", RefNeed::Optional};
    Ref<TooltipWithRewardsUI> _horizontalTooltip2{this, "tooltipLandscape2", RefNeed::Optional};
    Ref<TooltipWithRewardsUI> _horizontalTooltip3{this, "tooltipLandscape3", RefNeed::Optional};
    Ref<Node> _openCryptexElementsToHide{this, "hideOnOpen", RefNeed::Optional};
    Ref<UniversalButton> _capButton1{this, "capButton1", RefNeed::Optional};
    Ref<UniversalButton> _capButton2{this, "capButton2", RefNeed::Optional};
    Ref<UniversalButton> _capButton3{this, "capButton3", RefNeed::Optional};
    Ref<UniversalButton> _horizontalCapButton1{this, "capButtonLandscape1", RefNeed::Optional};
    Ref<UniversalButton> _horizontalCapButton2{this, "capButtonLandscape2", RefNeed::Optional};
    Ref<UniversalButton> _horizontalCapButton3{this, "capButtonLandscape3", RefNeed::Optional};

    // The wheel that opens each section but the last, which needs no entry because its tooltip is
    // filled at every level. Configure may replace the list.
    std::vector<int> _openSectionWheel{2, 6};
    int _level = -1;
    bool _isWheelSolved = false;
    // Counted from 1, unlike the panel's _currentRewardSection: section 0 there is 1 here.
    std::optional<int> _openSection;
    bool _info = false;
    // Once set, HandleOrientation leaves the portrait arrangement alone.
    bool _orientationDropped = false;
};

/// The cryptex below the briefing and below the win window. In the win window it opens the section of a stage just
/// reached and reveals its rewards, which the win has already paid.
class COPanelUI : public Component, public ISubscriber<OrientationChangedEvent> {
public:
    // The first tap is accepted this many seconds after Initialize finds a reached section. It
    // equals the next delay, so the elements hide at about the time the cryptex can be opened.
    static constexpr float DelayBeforeCryptexReadyToOpen = 3.0f;
    static constexpr float DelayBeforeHideOpenCryptexElements = 3.0f;
    static constexpr float CryptexOpenDuration = 0.5f;
    // Counted from the tap that opens the cryptex. The move takes 0.5 of these 1.5 seconds, which
    // leaves one second to see the rewards before a tap can close them.
    static constexpr float DelayBeforeCanTakeReward = 1.5f;

    // Unlike the two calls below, it needs a model that is not null.
    void Prewarm(GameSession& gameSession, std::shared_ptr<COStateData> state, const std::shared_ptr<COModel>& model);
    // For use outside a win: no section is looked for and the fullscreen button stays hidden.
    void InitializeAsInfo(GameSession& gameSession, std::shared_ptr<COStateData> state);
    // Also hands the fullscreen button over to the win window, which must be there until the panel
    // has closed.
    void InitializeAsSolved(GameSession& gameSession, std::shared_ptr<COStateData> state, WinUIBase& winUI);
    void Show();
    void Hide();
    // Plays the close of the rewards and then goes on to Close, which leaves by itself when no
    // rewards are up.
    void TakeReward();
    void Close();

    // Counted from 0, and empty unless the level just won ends a stage.
    std::optional<int> CurrentRewardSection() const { return _currentRewardSection; }
    bool IsReadyForTakeReward() const { return _isReadyForTakeReward; }
    UniversalButton& FullscreenButton() const { return *_fullscreenButton; }
    COCryptexView& Cryptex() const { return *_cryptex; }

    void OnEvent(const OrientationChangedEvent& e) override;

private:
    void Configure(const TemplateElement& element) override;
    // Orientation events arrive only while the panel is enabled, so Show calls HandleOrientation
    // itself to catch up on a turn it missed.
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }
    void OnDestroy() override;
    void Initialize(GameSession& gameSession, std::shared_ptr<COStateData> state);
    void TweenIn();
    void OnCryptexReadyToOpen();
    void OnHideOpenCryptexElements();
    void OpenCryptex();
    void OnCryptexOpened();
    void TweenOutRewardAndClose();
    void StopSounds();
    void TweenOutAndClose();
    void StartTimer();
    void UpdateTimer();
    void HandleOrientation();
    void InitializeRewards();
    void InitializeTexts();
    std::shared_ptr<COModel> Model() const;

    Ref<Node> _verticalPopup{this, "body"};
    Ref<Node> _rewards{this, "rewards"};
    // The cryptex is moved here when it opens, so that it fades and leaves together with the
    // rewards.
    Ref<Node> _cryptexSlot{this, "cryptexSlot"};
    Ref<RewardsPanel> _rewardsPanel{this, "rewardsPanel"};
    Ref<UniversalButton> _fullscreenButton{this, "fullscreenButton"};
    Ref<LocalizedText> _continueText{this, "continue"};
    Ref<LocalizedText> _rewardTitleText{this, "rewardTitle"};
    Ref<Node> _verticalCryptexContainer{this, "cryptexContainer"};
    // Optional; without it the cryptex stays in the portrait container in both orientations.
    Ref<Node> _horizontalCryptexContainer{this, "cryptexContainerLandscape", RefNeed::Optional};
    Ref<COCryptexView> _cryptex{this, "cryptexView"};

    float _tweenDuration = 0.15f;
    // Not owned. It must outlive the panel, because OnDestroy still uses it to stop the sounds.
    GameSession* _gameSession = nullptr;
    std::shared_ptr<COStateData> _state;
    // Taken from the model. If a later lookup finds no model, the previous config stays in use.
    std::shared_ptr<COConfig> _config;
    // The entry and opening tweens, kept so that Close can kill them. The exit tween isn't added,
    // since it has to finish.
    std::vector<Tween> _tweens;
    TimerHandle _timer;
    // Set only by InitializeAsSolved. When it is empty, the panel closes by destroying its own
    // node.
    Handle<WinUIBase> _winUI;
    bool _isWheelSolved = false;
    int _currentWheel = 0;
    std::optional<int> _currentRewardSection;
    // Guards the exit against a second start, and is cleared by Show.
    bool _isClosing = false;
    // True from the moment a tap can take the rewards; it also stops the cryptex from being moved
    // between containers.
    bool _isReadyForTakeReward = false;
};

// Explains the offer with a countdown, the rewards of each section and a still cryptex. It can be
// prepared early with Prewarm and is opened with Initialize.
class COInfoPopup : public UIPopupBase {
public:
    // An empty onPlay is allowed: the play button then asks for the briefing popup through an
    // event instead.
    void Initialize(GameSession& gameSession, const COStateData& coState, Action onPlay);
    void Prewarm(GameSession& gameSession, std::shared_ptr<COStateData> state, const std::shared_ptr<COModel>& model);

private:
    void OnBeforeClose() override;
    void OnShow() override;
    void OnHide() override;
    // Leaves the same way as the play button, so the device's button also stops the sound and the
    // countdown.
    void HandleDeviceExitButton() override { StopSoundAndHide(); }
    void OnPlay();
    void StopSoundAndHide();
    void UpdateTimer();
    void InitializeTexts();
    void InitializeRewards(std::shared_ptr<COModel> model = nullptr);

    Ref<LocalizedText> _timeText{this, "popupTimer"};
    Ref<LocalizedText> _description{this, "description"};
    Ref<UniversalButton> _okButton{this, "playButton"};
    Ref<COCryptexView> _cryptex{this, "cryptexView"};
    // Required here, unlike the tooltips inside COCryptexView, so InitializeRewards uses them
    // without a test.
    Ref<TooltipWithRewardsUI> _tooltip1{this, "tooltip1"};
    Ref<TooltipWithRewardsUI> _tooltip2{this, "tooltip2"};
    Ref<TooltipWithRewardsUI> _tooltip3{this, "tooltip3"};

    std::shared_ptr<COStateData> _state;
    GameSession* _gameSession = nullptr;
    // Emptied when it is run, so one Initialize leads to one call at most.
    Action _onPlay;
    TimerHandle _timer;
    bool _textsInitialized = false;
    // Tells an opened popup from one that was only prepared; OnShow and OnHide pass nothing on
    // until it is set.
    bool _isInitializeCalled = false;
    bool _isCloseCalled = false;
};

/// A reward's icon with its count, or its duration for an unlimited one.
class CORewardItem : public Component {
public:
    // Can be called again for another reward, as it first hides both groups.
    void Initialize(const GameData& gameData, const Reward& reward);

private:
    Ref<Node> _limitedReward{this, "limited"};
    Ref<Node> _unlimitedReward{this, "unlimited"};
    Ref<LocalizedText> _limitedRewardText{this, "limitedText"};
    Ref<LocalizedText> _unlimitedRewardText{this, "unlimitedText"};
    Ref<Image> _rewardIcon{this, "icon"};
};

// The offer's icon in town. A tap only publishes an event with the offer's id, so the icon needs
// to know nothing of the popup.
class IconSlotCO : public IconSlotOfferWithTimerBase {
public:
    int Order() const override { return 30; }

protected:
    void OnBtnClicked() override { GlobalEventManager::Publish(ShowCOClickedEvent{OfferState->Id}); }
};

}  // namespace Kavro
