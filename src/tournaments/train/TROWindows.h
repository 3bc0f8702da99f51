// The train race's windows and widgets: its town icon, the main window over the map with its two progress panels, the
// station choice and final reward, the count of a level's tickets, the new lap, the consolation, the information, and
// the slot of the level's pre-defeat popups.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "match3/screens/defeat/LoosesPanel.h"
#include "platform/draw/Image.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tween.h"
#include "tournaments/train/TROConfig.h"
#include "town/icons/IconSlots.h"
#include "town/screen/OverlayPanel.h"
#include "ui/rewards/RewardSlot.h"
#include "ui/texts/OfferKindTextIds.h"
#include "ui/widgets/Tooltips.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIDecorator.h"
#include "ui/windows/UIEvents.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

// Both types are declared by name alone: the code below needs them as pointers, as shared_ptr
// arguments or as the type of an event reference. A source file that calls into them has to
// include their headers itself.
class SafeAreaRect;
class TROModel;
struct ShowTROTicketsCollectedEvent;

// Listens for the collected tickets from OnInitialized to OnDestroy. The two calls are a pair:
// without the second, an event could still be sent to an icon that is gone.
class IconSlotTRO : public IconSlotOfferWithTimerBase, public ISubscriber<ShowTROTicketsCollectedEvent> {
public:
    // `openedFromSEId` names the special event whose map shows the icon; empty in the town.
    void Initialize(std::shared_ptr<TROModel> model, std::string openedFromSEId);
    int Order() const override { return 30; }
    void OnEvent(const ShowTROTicketsCollectedEvent& e) override;

protected:
    // The time left until the results, as the race's own window counts it, and the chest of a station reward.
    void OnUpdate() override;
    // The place to start from when tracing how a tap on the icon is handled; _openedFromSEId tells
    // the town's icon from one on a special event's map.
    void OnBtnClicked() override;
    void OnInitialized() override { Subscribe(); }
    void OnDestroy() override { Unsubscribe(); }

private:
    // The "+N" of the tickets that the last level brought, on a plate of its own.
    Ref<Node> _ticketsAnimation{this, "ticketsAnimation", RefNeed::Optional};
    // Optional, like the node above and the chest below, since a layout may come without it. Check
    // it before use, unlike a plain Ref.
    Ref<LocalizedText> _ticketsText{this, "ticketsCollected", RefNeed::Optional};
    Owner _ticketsFade;
    Ref<Node> _chestIcon{this, "chestIcon", RefNeed::Optional};
    // Shared ownership keeps the model alive for as long as the icon holds it, even if its other
    // holders let go.
    std::shared_ptr<TROModel> _toModel;
    std::string _openedFromSEId;
};

// A reward with its count, or a constant text; the count is left out for one of a thing.
class TRORewardSlot : public RewardSlot {
public:
    void Initialize(const GameData& gameData, const Reward& reward) override;
    // Needs neither game data nor a reward, so it suits things that are no Reward, such as the
    // race's tickets, which this header passes around as plain numbers.
    void Initialize(const std::string& text);
};

// Differs from its base in the choice of the icon sprite alone; both Initialize overloads come
// from TRORewardSlot. The override is private, yet a virtual call from the base still reaches it.
class TROCollectionRewardSlot : public TRORewardSlot {
    Sprite LoadIconSprite(const GameData&, const Reward&, const RewardDescriptionStruct& description) const override;
};

class TicketsRewardIcon : public UIElement {
public:
    void Initialize(int ticketsCount);

private:
    Ref<LocalizedText> _text{this, "ticketsText"};
};

// Tickets are not part of the reward list. They come as a separate number and have an icon of
// their own, so a change to how rewards are listed doesn't carry over to them.
class TROTooltip : public TooltipWithRewardsUI {
public:
    // The span only refers to the caller's rewards, so they must stay alive through the call, and
    // nothing may keep the span afterwards.
    void Initialize(const GameData& gameData, std::span<const Reward> rewards, int ticketsReward,
                    const UILocalizedTextData& title, Vec2 position);
    void CreateTicketsReward(int ticketsRewardCount);
    // Takes just the position, so an open tooltip can be moved without handing over its rewards
    // again.
    void UpdatePosition(Vec2 position);

private:
    Ref<TicketsRewardIcon> _ticketsReward{this, "ticketsReward"};
    Ref<Node> _arrowDown{this, "arrowDown", RefNeed::Optional};
    Ref<Node> _arrowUp{this, "arrowUp", RefNeed::Optional};
};

class TROProgressBarChest : public UIElement {
public:
    // The station number given here is what StationNum returns later, and it is how a panel's
    // chests are told apart. It reads 0 before this call.
    void Initialize(int ticketsNeeded, bool collected, int stationNum);
    void Collect();
    void CollectImmediate();
    int StationNum() const { return _stationNum; }

    // Carries a station number and a position, the same pair that
    // TROMainUIPanel::ProgressBarChestClickedHandler takes. The chest knows nothing of the panel,
    // so whoever creates it has to set this.
    std::function<void(int, Vec2)> OnButtonClicked;

private:
    Ref<LocalizedText> _text{this, "neededText"};
    Ref<UniversalButton> _button{this, "chestButton"};
    Ref<Node> _tooltipLocator{this, "tooltipLocator"};
    Ref<Node> _collected{this, "collected", RefNeed::Optional};
    Ref<Node> _notCollected{this, "notCollected", RefNeed::Optional};
    Ref<Animator> _animator{this, "chestAnimator", RefNeed::Optional};
    int _stationNum = 0;
};

// One layout of the progress bar with its chests and buttons. TROMainUI holds two of these, and
// clicks leave the panel through its three public callbacks, so the panel needs no link back to
// the window.
class TROMainUIPanel : public UIElement {
public:
    void Initialize(const TROConfig& config, const TROStateData& state);
    // Turns a ticket count into a place on the bar by means of the config. AnimateBarTo takes the
    // place and the count as two arguments, so get the first from here and pass the same tickets
    // along.
    float GetBarPositionByTickets(const TROConfig& config, int tickets) const;
    void UpdateProgressBarValue(float value);
    void AnimateBarTo(float barPosition, int tickets, float duration);
    void CollectChest(int stationNum);
    void CollectChestImmediate(int stationNum);
    // The caller gets a plain pointer and no ownership; don't keep it longer than the panel.
    TROProgressBarChest* GetProgressBarChestByStationNum(int stationNum) const;
    void HidePlayButton();
    void StartPlayButtonAnimation();
    Node* GetButtonAnimationCanvasGroup() const { return _playButtonAnimation.Get(); }
    void PlayButtonClickedHandler();
    void InfoButtonClickedHandler();
    void ProgressBarChestClickedHandler(int stationNumber, Vec2 tooltipPosition);

    int CurrentTickets() const { return _currentTickets; }
    // Use this rather than a second counter elsewhere: CurrentTickets reads the panel's own
    // number, and the two panels of the window each have one.
    void SetCurrentTickets(int tickets);

    std::function<void(int, Vec2)> OnProgressBarChestClicked;
    std::function<void()> OnPlayButtonClicked;
    std::function<void()> OnInfoButtonClicked;

private:
    void Configure(const TemplateElement& element) override;

    Ref<UniversalButton> _playButton{this, "playButton"};
    Ref<UniversalButton> _ticketInfoButton{this, "ticketInfoButton"};
    Ref<LocalizedText> _ticketsCountText{this, "ticketsCount"};
    // What moves along the bar with the count: its plate, when it has one.
    Ref<Node> _ticketsCountPlate{this, "ticketsCountPill", RefNeed::Optional};
    Ref<TROProgressBarChest> _finalProgressBarChest{this, "finalChest"};
    Ref<TROProgressBarChest> _progressBarChestTemplate{this, "chestTemplate"};
    Ref<Image> _progressBar{this, "barFill"};
    Ref<Node> _progressBarMinPosition{this, "barMin"};
    Ref<Node> _progressBarMaxPosition{this, "barMax"};
    Ref<Node> _playButtonAnimation{this, "playButtonAnimation", RefNeed::Optional};
    float _ticketsCountTextLeftLimit = 32;
    float _ticketsCountTextRightLimit = 0;
    float _ticketsCountTextOffset = 16;
    // Plain pointers, so the list doesn't own the chests. Whatever destroys a chest must also take
    // it out of here.
    std::vector<TROProgressBarChest*> _progressBarChests;
    int _currentTickets = 0;
    // Three separate tweens, so that one can be stopped or restarted while the other two go on.
    Tween _fillTween, _countTween, _fadeTween;
};

// Keeps a panel for each orientation and works through _curPanel, so code that shows progress
// should go through CurrentPanel and not name one of the two.
class TROMainUI : public UIPopupBase, public ISubscriber<UIOverlayHideEvent>, public ISubscriber<UIOverlayShowEvent> {
public:
    void Initialize(const std::string& offerId, const std::string& openedFromSEId);
    void ShowProgress(int tickets, float duration);
    void ShowFinalStationProgress(int tickets, float duration);
    void ShowStationRewardCollected(int stationNum);
    // For callers that know a point in the world, such as one on the map. The private ShowTooltip
    // takes a two-dimensional position instead, so the two kinds of coordinates must not be mixed
    // up.
    void ShowTooltipAtWorldPosition(int stationNum, Vec3 worldPosition);
    void StartPlayButtonAnimation();
    void SetInfoAndLeaderboardInteractive(bool interactive);
    UniversalButton& LeaderboardButton() const { return *_leaderboardButton; }
    bool IsInteractive() const { return _isInteractive; }
    const std::string& OfferId() const { return _offerId; }
    // Dereferences _curPanel, which starts as null. Call it only after a panel has been selected.
    TROMainUIPanel& CurrentPanel() const { return *_curPanel; }

protected:
    void OnOrientationChange(MobileOrientation orientation) override;
    // Leads the device's exit button into the window's own OnClose, so whatever closing needs
    // belongs there and not in a button's handler.
    void HandleDeviceExitButton() override { OnClose(); }
    // A window that asks for the top panel, a cutscene's among them, fades the window's panel out while it is open.
    void OnEvent(const UIOverlayHideEvent& e) override;
    void OnEvent(const UIOverlayShowEvent& e) override;

private:
    void UpdateTimer();
    void ShowTooltip(int stationNum, Vec2 position);
    void OnClose();
    void OnPlay();
    void SelectPanel();

    Ref<LocalizedText> _timerText{this, "timer"};
    Ref<UniversalButton> _infoButton{this, "infoButton"};
    Ref<UniversalButton> _leaderboardButton{this, "leaderboardButton"};
    Ref<TROTooltip> _tooltip{this, "tooltip"};
    Ref<TROMainUIPanel> _panelVert{this, "panelVert"};
    Ref<TROMainUIPanel> _panelHor{this, "panelHor"};
    OverlayPanel _topPanel{this, "panel"};

    std::string _offerId;
    // The state and the model are both shared, so neither can vanish while the window is open,
    // even if the race ends elsewhere in the meantime.
    std::shared_ptr<TROStateData> _offerState;
    std::shared_ptr<TROModel> _offerModel;
    std::string _openedFromSEId;
    // Points at one of the two panels above and owns nothing. It has to follow the orientation, or
    // progress would be drawn on the panel that isn't in use.
    TROMainUIPanel* _curPanel = nullptr;
    SafeAreaRect* _safeAreaRect = nullptr;
    bool _isInteractive = true;
    Owner _timer;
};

class TROInfoPanel : public UIElement {
public:
    void Initialize();

private:
    Ref<LocalizedText> _victoryText{this, "victoryText"};
    Ref<LocalizedText> _step1Text{this, "step1Text"};
    Ref<LocalizedText> _step2Text{this, "step2Text"};
    Ref<LocalizedText> _step3Text{this, "step3Text"};
    Ref<LocalizedText> _continueText{this, "continueText"};
};

// Has the same panel type twice, once for each orientation, so a new text has to be added to both
// layouts: the texts of TROInfoPanel are not optional.
class TROInfoUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId);

protected:
    void OnOrientationChange(MobileOrientation) override;

private:
    Ref<TROInfoPanel> _verticalPanel{this, "verticalPanel"};
    Ref<TROInfoPanel> _horizontalPanel{this, "horizontalPanel"};
};

class TROCountLevelUI : public UIPopupBase {
public:
    static constexpr float TRO_COUNT_POPUP_AUTOCLOSE_TIME = 2.0f;

    void Initialize(int count);

protected:
    // The exit button goes to the popup's own Close, so the popup may be gone before the autoclose
    // time has passed.
    void HandleDeviceExitButton() override { Close(); }

private:
    void Close();

    Ref<LocalizedText> _countText{this, "countText"};
    Ref<Animator> _charAnimation{this, "conductor", RefNeed::Optional};
    Ref<Node> _countAndGlowAnim{this, "countAndGlow"};
    Owner _autoClose;
};

// One of the choices at a station. It reports a press as a number through OnButtonClick and leaves
// the decision to the window, which holds all the variants.
class TROStationRewardVariantItem : public UIElement {
public:
    void Initialize(const GameData& gameData, int variantId, std::span<const Reward> rewards, int ticketsReward);
    void Hide() override;
    // The container comes from outside, so the icons in flight don't depend on this item, which is
    // being hidden at the same time.
    void CollectAndHide(Node& iconsAnimationContainer);
    void ButtonClickHandler();
    int VariantId() const { return _variantId; }

    std::function<void(int)> OnButtonClick;

private:
    Ref<UniversalButton> _button{this, "variantButton"};
    Ref<TRORewardSlot> _rewardTemplate{this, "rewardTemplate"};
    Ref<TRORewardSlot> _collectionTemplate{this, "collectionTemplate", RefNeed::Optional};
    Ref<Node> _ticketsReward{this, "ticketsReward"};
    Ref<LocalizedText> _ticketsRewardText{this, "ticketsRewardText"};
    Ref<Node> _rewardsRow{this, "rewardsRow"};
    Ref<Animator> _animator{this, "", RefNeed::Optional};
    int _variantId = 0;
    std::vector<Handle<Node>> _rewardIcons;
};

// Offers a station's reward variants to choose from. The first slot is required and the other two
// are optional, so a layout can have one, two or three, and code must go by the slots that are
// there.
class TROStationRewardUI : public UIPopupBase {
public:
    // Takes the variants by value, so the window has its own copy for as long as the player
    // thinks, whatever happens to the config or the caller's list.
    void Initialize(std::vector<StationRewardVariant> rewardVariants, const std::string& offerId, int stationNum);

private:
    void VariantButtonClickHandler(int variantId);

    std::vector<TROStationRewardVariantItem*> RewardVariantSlots() const;

    Ref<TROStationRewardVariantItem> _variant1{this, "variant1"};
    Ref<TROStationRewardVariantItem> _variant2{this, "variant2", RefNeed::Optional};
    Ref<TROStationRewardVariantItem> _variant3{this, "variant3", RefNeed::Optional};
    std::vector<StationRewardVariant> _rewardVariants;
    std::shared_ptr<TROModel> _model;
    int _stationNum = 0;
    bool _chosen = false;
    Owner _close;
};

/// The places of the slots for one number of rewards: each child of its node is one place, in the rewards' order.
class RewardLocatorsGroup : public Component {
public:
    std::vector<Handle<Node>> Locators;

protected:
    // Locators starts out empty, so read it only after Awake has run. A node with three children
    // stands for three rewards.
    void Awake() override;
};

class TROFinalStationRewardUI : public UIPopupBase {
public:
    // Takes a single variant where TROStationRewardUI takes a list: the final station leaves
    // nothing to choose, and the window ends with OnDismiss instead of a variant's number.
    void Initialize(StationRewardVariant variant, const std::string& offerId, int stationNum);

private:
    void OnDismiss();

    std::vector<RewardLocatorsGroup*> _rewardLocatorGroups;
    Ref<TRORewardSlot> _rewardSlotTemplate{this, "rewardTemplate"};
    // The same slot type as for rewards, since TRORewardSlot can also be set up with a text, and
    // tickets are a number without a Reward.
    Ref<TRORewardSlot> _ticketsRewardSlot{this, "ticketsSlot"};
    Ref<TRORewardSlot> _collectionSlotTemplate{this, "collectionTemplate", RefNeed::Optional};
    Ref<Animator> _chestAnimator{this, "chestAnimator", RefNeed::Optional};
    StationRewardVariant _rewardVariant;
    std::shared_ptr<TROModel> _model;
    // Null until a group has been picked from _rewardLocatorGroups to suit the number of slots; it
    // owns nothing.
    RewardLocatorsGroup* _locatorsGroup = nullptr;
    int _stationNum = 0;
    bool _dismissed = false;
    Owner _close;
};

class TRONextIterationUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId);
    void ButtonClickedHandler();

protected:
    // The exit button only closes the popup and doesn't pass through ButtonClickedHandler, so a
    // step that must happen in both cases can't live in that handler alone.
    void HandleDeviceExitButton() override { TweenOutAndClose(); }

private:
    Ref<LocalizedText> _text{this, "text"};
    Ref<UniversalButton> _button{this, "goButton"};
    std::string _offerId;
};

class TROConsolationRewardUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId, std::span<const Reward> rewards);
    const std::string& OfferId() const { return _offerId; }

private:
    std::string _offerId;
    Ref<LocalizedText> _descriptionText{this, "description"};
    Ref<LocalizedText> _ticketsText{this, "ticketsText"};
    Ref<LocalizedText> _nextText{this, "nextText"};
    Ref<TRORewardSlot> _reward{this, "reward"};
};

// How many tickets giving up would lose, in the level's pre-defeat popups.
class TROPreDefeatSlot : public UIElement, public IMatch3TaskPreDefeatSlot {
public:
    void Initialize(int ticketsCount);
    // Hands the popup a bare node, so the popup can place the slot through the interface without
    // knowing the race's type.
    Node& GetSceneObject() override { return GetNode(); }

private:
    Ref<LocalizedText> _text{this, "ticketsText"};
};

// Keeps the race's id and not its model, so it doesn't prolong the model's life between popups.
class TROMatch3DefeatDecorator : public BaseUIDecorator, public ISubscriber<UIClosingEvent> {
public:
    explicit TROMatch3DefeatDecorator(std::string offerId);
    void OnEvent(const UIClosingEvent& e) override;

private:
    void DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) override;

    std::string _offerId;
    Handle<Node> _slot;
};

}  // namespace Kavro
