/*
 * Shows the train race while it runs: its icon, the main screen with the progress bar and chests,
 * the rules, and the popup that counts tickets. TROMainUI::Initialize finds the saved state and
 * the model, then fills a portrait and a landscape panel with the same data, and SelectPanel shows
 * one of them. Progress and collected chests go to both panels, so turning the screen only
 * switches which is visible. Taps travel up through callbacks, from chest to panel to screen,
 * where the tooltip is filled. Initialize must come first, because the later calls use the model
 * and the current panel without checking them.
 */
#include "tournaments/train/TROWindows.h"

#include "tournaments/train/TROWindowParts.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/files/ResourcesHelper.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "progress/items/RewardHelper.h"
#include "session/GameSession.h"
#include "tournaments/TOWindowParts.h"
#include "tournaments/TOWindows.h"
#include "tournaments/train/TROManager.h"
#include "town/screen/TownLoaderStates.h"
#include "town/screen/TownSeams.h"
#include "ui/texts/TextId.h"
#include "ui/windows/ScreenFitting.h"
#include "ui/windows/UIUtils.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(IconSlotTRO);
KAVRO_COMPONENT(TRORewardSlot);
KAVRO_COMPONENT(TROCollectionRewardSlot);
KAVRO_COMPONENT(TicketsRewardIcon);
KAVRO_COMPONENT(TROTooltip);
KAVRO_COMPONENT(TROProgressBarChest);
KAVRO_COMPONENT(TROMainUIPanel);
KAVRO_COMPONENT(TROMainUI);
KAVRO_COMPONENT(TROInfoPanel);
KAVRO_COMPONENT(TROInfoUI);
KAVRO_COMPONENT(TROCountLevelUI);

using TROWindowParts::Channels;
using TROWindowParts::Count;
using TROWindowParts::ModelOf;

void IconSlotTRO::Initialize(std::shared_ptr<TROModel> model, std::string openedFromSEId) {
    _toModel = std::move(model);
    if (_ticketsAnimation) _ticketsAnimation->SetActive(false);
    _openedFromSEId = std::move(openedFromSEId);
    // Reads through _toModel because the parameter was moved from above. The model must not be
    // null: unlike OnUpdate, this call does not check it.
    IconSlotOfferBase::Initialize(*_toModel->State, _toModel->Config->AutoOpenOnActive, false);
}

// Without a model the base class's own update runs instead. With one, the button counts down to
// the results and then changes to the results label.
void IconSlotTRO::OnUpdate() {
    if (!_toModel) return IconSlotOfferWithTimerBase::OnUpdate();
    const TOProgressState flow = _toModel->FlowState();
    if (flow == TOProgressState::RESULTS) {
        Btn->SetLocalizedText(TextId::GetTOResultLabel(_toModel->State->Manifest.BundleId()));
    } else {
        Btn->SetLocalizedText(TOWindowParts::TimeUntil(_toModel->ResultStateStartTimestamp()));
    }
    // A pending station of -1 means none, so station 0 also shows the chest. In the INIT state the
    // chest stays hidden whatever is pending.
    if (_chestIcon)
        _chestIcon->SetActive(flow != TOProgressState::INIT && _toModel->Race().RewardPendingForStation != -1);
}

void IconSlotTRO::OnBtnClicked() {
    GlobalEventManager::Publish(ShowTROClickedEvent{OfferState->Id, _openedFromSEId});
}

// Whatever race the tickets were for: one train race runs at a time.
void IconSlotTRO::OnEvent(const ShowTROTicketsCollectedEvent& e) {
    if (!_ticketsText) return;
    _ticketsText->InitializeConstant(fmt::format("+{}", e.TicketsCollected));
    Node& shown = _ticketsAnimation ? *_ticketsAnimation : _ticketsText->GetNode();
    shown.SetActive(true);
    shown.SetAlpha(1);
    // The text stays for 2 seconds and fades for 1.5, so it is gone 3.5 seconds after the event. A
    // new event in that time goes back to full alpha and starts its fade under a renewed owner.
    _ticketsFade.Renew();
    // The callback refers to the node itself, which must therefore live as long as the fade. It
    // ends inactive but with its alpha back at 1.
    Tweens::Fade(&_ticketsFade, shown, 0, 1.5f).SetDelay(2).OnComplete([&shown] {
        shown.SetActive(false);
        shown.SetAlpha(1);
    });
}

void TRORewardSlot::Initialize(const GameData& gameData, const Reward& reward) {
    RewardSlot::Initialize(gameData, reward);
    // A single ordinary item shows no count, while 5 of them do. Infinite rewards show theirs even
    // when Count is 1.
    const bool infinite = reward.Type == RewardType::InfiniteLives || reward.Type == RewardType::InfiniteItem;
    _countSimple->GetNode().SetActive(infinite || reward.Count != 1);
}

void TRORewardSlot::Initialize(const std::string& text) {
    _countSimple->InitializeConstant(text);
}

// The picture's name is built from the description: an Icon of "fox" loads "fox_icon" from the
// icons atlas.
Sprite TROCollectionRewardSlot::LoadIconSprite(const GameData&, const Reward&,
                                               const RewardDescriptionStruct& description) const {
    return ResourcesHelper::LoadSprite(description.Icon + "_icon", Constants::IconsAtlasPath);
}

void TicketsRewardIcon::Initialize(int ticketsCount) {
    _text->InitializeConstant(Count(ticketsCount));
}

// The order matters. The base call creates the reward slots, the tickets then go behind them as
// the last sibling, and the position comes last because it measures the box with its contents in
// place.
void TROTooltip::Initialize(const GameData& gameData, std::span<const Reward> rewards, int ticketsReward,
                            const UILocalizedTextData& title, Vec2 position) {
    TooltipWithRewardsUI::Initialize(gameData, rewards, TooltipText(title));
    CreateTicketsReward(ticketsReward);
    UpdatePosition(position);
}

void TROTooltip::CreateTicketsReward(int ticketsRewardCount) {
    // A station without tickets hides the icon again, since the same tooltip serves one chest
    // after another.
    _ticketsReward->GetNode().SetActive(ticketsRewardCount > 0);
    if (ticketsRewardCount <= 0) return;
    _ticketsReward->Initialize(ticketsRewardCount);
    _ticketsReward->GetNode().SetAsLastSibling();
}

// Puts the tooltip at the given point, measures it there and then pushes it back inside its
// parent. Without a parent there are no bounds, and it stays where it was put.
void TROTooltip::UpdatePosition(Vec2 position) {
    Node& node = GetNode();
    node.SetWorldPosition(position);
    const Node* parent = node.Parent();
    if (!parent) return;
    const Rect box = node.WorldRect(), bounds = parent->WorldRect();
    Vec2 shift(0);
    if (box.min.x < bounds.min.x) shift.x = bounds.min.x - box.min.x;
    // With bounds from 0 to 1000 and a box from 900 to 1100 the shift is -100. A box wider than
    // the parent passes both tests, and the right edge decides.
    if (box.max.x > bounds.max.x) shift.x = bounds.max.x - box.max.x;
    if (_arrowDown) _arrowDown->SetActive(true);
    if (_arrowUp) _arrowUp->SetActive(false);
    // A box past the upper y bound moves by a fixed 600 units, not by the amount it sticks out,
    // and swaps its lower pointer for the upper one.
    if (box.max.y > bounds.max.y) {
        shift.y = -600;
        if (_arrowDown) _arrowDown->SetActive(false);
        if (_arrowUp) _arrowUp->SetActive(true);
    }
    node.SetWorldPosition(position + shift);
    // The pointers stay over the chest.
    for (Node* arrow : {_arrowDown.Get(), _arrowUp.Get()}) {
        if (!arrow) continue;
        const Vec3 at = arrow->WorldPosition();
        // Only x is restored, after the box has moved. The pointers moved with their parent, so
        // without this they would point beside the chest by the amount of the shift.
        arrow->SetWorldPosition(Vec3(position.x, at.y, at.z));
    }
}

void TROProgressBarChest::Initialize(int ticketsNeeded, bool collected, int stationNum) {
    _stationNum = stationNum;
    _text->InitializeConstant(std::to_string(ticketsNeeded));
    if (_collected) _collected->SetActive(collected);
    if (_notCollected) _notCollected->SetActive(!collected);
    // A chest collected earlier is shown at rest, with its animator off, and gets no callback, so
    // it opens no tooltip.
    if (collected) {
        _button->Hide();
        if (_animator) _animator->SetEnabled(false);
        return;
    }
    // OnButtonClicked and the locator's position are read at the tap. The panel can therefore
    // assign the callback and move the chest after this call, as it does.
    _button->SetCallback(this, [this] {
        if (OnButtonClicked) OnButtonClicked(_stationNum, Vec2(_tooltipLocator->WorldPosition()));
    });
}

// The animated way to collect, for the panel on screen. CollectImmediate reaches the same pictures
// without the trigger and switches the animator off.
void TROProgressBarChest::Collect() {
    _button->Hide();
    if (_animator) _animator->SetTrigger("Collect");
    if (_collected) _collected->SetActive(true);
    if (_notCollected) _notCollected->SetActive(false);
}

void TROProgressBarChest::CollectImmediate() {
    _button->Hide();
    if (_collected) _collected->SetActive(true);
    if (_notCollected) _notCollected->SetActive(false);
    if (_animator) _animator->SetEnabled(false);
}

void TROMainUIPanel::Configure(const TemplateElement& element) {
    UIElement::Configure(element);
    // These three values come from the template and keep the ticket label within the bar in
    // UpdateProgressBarValue.
    element.Read("ticketsCountTextLeftLimit", _ticketsCountTextLeftLimit);
    element.Read("ticketsCountTextRightLimit", _ticketsCountTextRightLimit);
    element.Read("ticketsCountTextOffset", _ticketsCountTextOffset);
}

void TROMainUIPanel::SetCurrentTickets(int tickets) {
    _currentTickets = tickets;
    _ticketsCountText->InitializeConstant(std::to_string(tickets));
}

void TROMainUIPanel::Initialize(const TROConfig& config, const TROStateData& state) {
    // Starts from the score last seen on the map and not from the current one, so the bar opens
    // where the player left it and AnimateBarTo can carry it on. The bar and the chests below read
    // _currentTickets, so this has to come first.
    SetCurrentTickets(state.LastScoreSeenOnMap);
    const int lap = state.Iteration;
    const int count = TROHelper::GetStationsCount(config, lap);
    // Stations count from 0, so in a lap of 5 the final chest is number 4 and the loop below makes
    // chests 0 to 3. The final one is never shown as collected here.
    _finalProgressBarChest->Initialize(TROHelper::GetTicketsNeededForLastStation(config, lap), false, count - 1);
    _finalProgressBarChest->OnButtonClicked = [this](int n, Vec2 at) { ProgressBarChestClickedHandler(n, at); };
    UpdateProgressBarValue(GetBarPositionByTickets(config, _currentTickets));

    // Copies from an earlier call are removed first, so filling the panel again does not double
    // the chests.
    for (TROProgressBarChest* chest : _progressBarChests) chest->GetNode().Destroy();
    _progressBarChests.clear();
    Node& chestTemplate = _progressBarChestTemplate->GetNode();
    chestTemplate.SetActive(false);
    const Vec3 from = _progressBarMinPosition->LocalPosition(), to = _progressBarMaxPosition->LocalPosition();
    for (int s = 0; s + 1 < count; ++s) {
        Node& copy = chestTemplate.Clone(chestTemplate.Parent());
        copy.SetActive(true);
        auto& chest = copy.Require<TROProgressBarChest>();
        const int needed = TROHelper::GetTicketsNeededForStation(config, lap, s);
        // Reaching the number exactly is enough: with 30 tickets needed and 30 seen the chest is
        // already collected.
        chest.Initialize(needed, _currentTickets >= needed, s);
        chest.OnButtonClicked = [this](int n, Vec2 at) { ProgressBarChestClickedHandler(n, at); };
        const float t = TROHelper::GetStationProgressBarPosition(config, lap, s);
        // The station's place on the bar becomes a point between the two markers. From x -200 to
        // 200, a t of 0.25 gives -100.
        copy.SetLocalPosition(from + (to - from) * t);
        _progressBarChests.push_back(&chest);
    }

    _playButton->SetCallback(this, [this] { PlayButtonClickedHandler(); });
    _playButton->SetLocalizedText(TextId::PopupBriefButton);
    if (state.IsInExtraTime()) HidePlayButton();
    _ticketInfoButton->SetCallback(this, [this] { InfoButtonClickedHandler(); });
    if (_playButtonAnimation) _playButtonAnimation->SetActive(false);
}

void TROMainUIPanel::PlayButtonClickedHandler() {
    if (OnPlayButtonClicked) OnPlayButtonClicked();
}

void TROMainUIPanel::InfoButtonClickedHandler() {
    if (OnInfoButtonClicked) OnInfoButtonClicked();
}

void TROMainUIPanel::ProgressBarChestClickedHandler(int stationNumber, Vec2 tooltipPosition) {
    if (OnProgressBarChestClicked) OnProgressBarChestClicked(stationNumber, tooltipPosition);
}

// Finds the two stations around the ticket count and goes the same share of the way between their
// places. With stations at 0.25 and 0.5 and a share of 0.4 the result is 0.35. A previous station
// below 0 means that the first has not been reached, and the way starts at 0.
float TROMainUIPanel::GetBarPositionByTickets(const TROConfig& config, int tickets) const {
    const auto segment = TROHelper::GetWaySegmentDataForTickets(config, tickets);
    const float from = segment.prevStationConfig.stationNum < 0 ? 0 : segment.prevStationConfig._positionOnProgressBar;
    return from + segment.progressBetweenStationsNormalized * (segment.nextStationConfig._positionOnProgressBar - from);
}

void TROMainUIPanel::UpdateProgressBarValue(float value) {
    _progressBar->SetFill(value);
    Node& label = _ticketsCountPlate ? *_ticketsCountPlate : _ticketsCountText->GetNode();
    const float width = _progressBar->GetNode().Size().x, labelWidth = label.Size().x;
    // The label follows the end of the fill but stays within its limits. With a bar of 600, an
    // offset of -20, a label of 80 and both limits at 10, half full gives 280 and completely full
    // gives 510 instead of 580. The inner max keeps the upper bound from falling below the lower
    // one on a narrow bar, which std::clamp does not allow.
    const float x = std::clamp(width * value + _ticketsCountTextOffset, _ticketsCountTextLeftLimit,
                               std::max(_ticketsCountTextLeftLimit, width - labelWidth - _ticketsCountTextRightLimit));
    label.SetPosition(Vec2(x, label.Position().y));
}

void TROMainUIPanel::AnimateBarTo(float barPosition, int tickets, float duration) {
    // The starting values are copied because both tweens change what is shown at every step. An
    // animation started during another continues from the values on screen.
    const float fromFill = _progressBar->Fill();
    const int fromTickets = _currentTickets;
    _fillTween = Tween::Create(this, duration, {}, [this, fromFill, barPosition](float t) {
                     UpdateProgressBarValue(fromFill + (barPosition - fromFill) * t);
                 }).SetEase(Ease::InOutCubic);
    _countTween = Tween::Create(this, duration, {}, [this, fromTickets, tickets](float t) {
                      // Adding 0.5 before the cut to an integer rounds the step: from 10 to 13,
                      // halfway through the eased value, the label reads 12.
                      SetCurrentTickets(fromTickets + static_cast<int>((tickets - fromTickets) * t + 0.5f));
                  }).SetEase(Ease::InOutCubic);
}

// Searches only the chests made from the template. The final chest is not in this list, so its
// number gives null and the two collect methods below then do nothing.
TROProgressBarChest* TROMainUIPanel::GetProgressBarChestByStationNum(int stationNum) const {
    for (TROProgressBarChest* chest : _progressBarChests) {
        if (chest->StationNum() == stationNum) return chest;
    }
    return nullptr;
}

void TROMainUIPanel::CollectChest(int stationNum) {
    if (auto* chest = GetProgressBarChestByStationNum(stationNum)) chest->Collect();
}

void TROMainUIPanel::CollectChestImmediate(int stationNum) {
    if (auto* chest = GetProgressBarChestByStationNum(stationNum)) chest->CollectImmediate();
}

// Once the time is up UpdateTimer calls this every second, so it has to bear being repeated. The
// fade is killed along with the button, since its target is now inactive.
void TROMainUIPanel::HidePlayButton() {
    _playButton->Hide();
    if (!_playButtonAnimation) return;
    _playButtonAnimation->SetActive(false);
    _fadeTween.Kill();
}

void TROMainUIPanel::StartPlayButtonAnimation() {
    if (!_playButtonAnimation) return;
    _playButtonAnimation->SetActive(true);
    // Starts from transparent and reaches full alpha in 0.4 seconds.
    _playButtonAnimation->SetAlpha(0);
    _fadeTween = Tweens::Fade(this, *_playButtonAnimation, 1, 0.4f);
}

void TROMainUI::Initialize(const std::string& offerId, const std::string& openedFromSEId) {
    _offerId = offerId;
    _openedFromSEId = openedFromSEId;
    _offerState = Session().PlayerProgress().OffersState.GetOffer<TROStateData>(offerId);
    _offerModel = ModelOf(Session(), offerId);
    // Both the saved state and the model are required. The callbacks and the timer below use them
    // without further checks, so a missing one stops the window here.
    if (!_offerState || !_offerModel) throw std::logic_error("No train race " + offerId);
    _safeAreaRect = GetNode().GetInChildren<SafeAreaRect>();
    _tooltip->HideImmediately();
    _isInteractive = true;
    if (_title) _title->SetTextId(TextId::GetTROMainTitle());

    SetCloseAction([this] { OnClose(); });
    _infoButton->SetCallback(this, [this] { _offerModel->ShowTROInfoPopup(); });
    _leaderboardButton->SetCallback(this, [this] { _offerModel->ShowLeaderboard(); });

    _timer = Owner();
    // Called once directly so that the time is there from the start, not only after the timer's
    // first second.
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateTimer(); });

    for (TROMainUIPanel* panel : {_panelVert.Get(), _panelHor.Get()}) {
        panel->GetNode().SetActive(false);
        panel->Initialize(_offerModel->TypedConfig(), *_offerState);
        panel->OnProgressBarChestClicked = [this](int n, Vec2 at) { ShowTooltip(n, at); };
        panel->OnPlayButtonClicked = [this] { OnPlay(); };
        panel->OnInfoButtonClicked = [this] { _offerModel->ShowTROInfoPopup(); };
    }
    SelectPanel();
}

void TROMainUI::SelectPanel() {
    const bool landscape = Screen::IsLandscape();
    // From here on _curPanel is the panel on screen. ShowStationRewardCollected uses it to decide
    // which panel plays the animation.
    _curPanel = landscape ? _panelHor.Get() : _panelVert.Get();
    _panelHor->GetNode().SetActive(landscape);
    _panelVert->GetNode().SetActive(!landscape);
    // In portrait the panel at the foot of the screen keeps clear of the bottom inset itself.
    if (_safeAreaRect) _safeAreaRect->UseSafeAreaOn(SafeAreaRect::SafeAreaSide::Bottom, landscape);
}

void TROMainUI::OnOrientationChange(MobileOrientation) {
    // A turn of the screen before Initialize is ignored, because no panel has been chosen yet.
    if (_curPanel) SelectPanel();
}

void TROMainUI::OnEvent(const UIOverlayHideEvent& e) {
    if (e.UiOverlayConfig.HideTopPanelWhenOpen) _topPanel.Hide(e.UiOverlayConfig.Duration);
}

void TROMainUI::OnEvent(const UIOverlayShowEvent& e) {
    if (e.UiOverlayConfig.HideTopPanelWhenOpen) _topPanel.Show();
}

void TROMainUI::UpdateTimer() {
    std::int64_t remaining = _offerModel->ResultStateStartTimestamp() - TimeHelper::NowTotalSeconds();
    // At exactly 0 the play buttons stay. From -1 on both panels lose theirs, and the remaining
    // time is held at 0 so that the text never shows a negative one.
    if (remaining < 0) {
        _panelVert->HidePlayButton();
        _panelHor->HidePlayButton();
        remaining = 0;
    }
    _timerText->Initialize(TimeHelper::SecondsToDurationTimer72Hour(remaining, false));
}

// A race opened from a special event's map goes back there.
void TROMainUI::OnClose() {
    // The town is loaded when the session has no event maps manager or when the race was not
    // opened from an event.
    if (auto* events = Session().Managers.TryGet<IEventMaps>(); events && !_openedFromSEId.empty())
        return events->GoToEventMap(_openedFromSEId, false);
    Session().FSM.SetState(std::make_shared<ToTownLoaderState>(Session(), TownCoreInitialAction::None));
}

// The next level to play: the event's, while the event it was opened from has one, else the saga's.
void TROMainUI::OnPlay() {
    auto* events = Session().Managers.TryGet<IEventMaps>();
    if (events && !_openedFromSEId.empty() && events->HasLevelAvailableToPlay(_openedFromSEId))
        return events->GoToEventMap(_openedFromSEId, true);
    Session().FSM.SetState(std::make_shared<ToTownLoaderState>(Session(), TownCoreInitialAction::OpenBriefing));
}

void TROMainUI::ShowTooltip(int stationNum, Vec2 position) {
    // Taps on chests are ignored while SetInfoAndLeaderboardInteractive has switched the screen
    // off, and so are calls through ShowTooltipAtWorldPosition.
    if (!_isInteractive) return;
    const TROConfig& config = _offerModel->TypedConfig();
    const int lap = _offerState->Iteration;
    const int needed = TROHelper::GetTicketsNeededForStation(config, lap, stationNum);
    const auto rewards = TROHelper::GetRewardsForStation(*_offerState, config, lap, stationNum);
    const int tickets = TROHelper::GetTicketsRewardForStation(config, lap, stationNum);
    const auto title = TextId::GetTROTooltipTitle(std::to_string(needed));
    _tooltip->Initialize(Session().GameData, rewards, tickets, title, position);
    // Hiding first makes a tooltip still open over another chest start again over the new one.
    _tooltip->HideImmediately();
    _tooltip->ShowTooltip();
}

void TROMainUI::ShowTooltipAtWorldPosition(int stationNum, Vec3 worldPosition) {
    ShowTooltip(stationNum, Vec2(UIUtils::WorldToUIPosition(worldPosition)));
}

void TROMainUI::ShowProgress(int tickets, float duration) {
    // The place is worked out once and given to both panels. It depends only on the config and the
    // tickets, so either panel would give the same answer.
    const float bar = _curPanel->GetBarPositionByTickets(_offerModel->TypedConfig(), tickets);
    _panelVert->AnimateBarTo(bar, tickets, duration);
    _panelHor->AnimateBarTo(bar, tickets, duration);
}

void TROMainUI::ShowFinalStationProgress(int tickets, float duration) {
    // For the last station the bar runs to its full length, without asking
    // GetBarPositionByTickets.
    _panelVert->AnimateBarTo(1, tickets, duration);
    _panelHor->AnimateBarTo(1, tickets, duration);
}

void TROMainUI::ShowStationRewardCollected(int stationNum) {
    // The visible panel plays the collection. The hidden one goes straight to the collected state,
    // so a later turn of the screen does not show the chest closed again.
    _curPanel->CollectChest(stationNum);
    (_curPanel == _panelVert.Get() ? *_panelHor : *_panelVert).CollectChestImmediate(stationNum);
}

void TROMainUI::StartPlayButtonAnimation() {
    _curPanel->StartPlayButtonAnimation();
}

void TROMainUI::SetInfoAndLeaderboardInteractive(bool interactive) {
    _infoButton->SetButtonEnabled(interactive);
    _leaderboardButton->SetButtonEnabled(interactive);
    // The flag covers the chest tooltips, which the two buttons' own state does not. Nothing here
    // turns it back on, so whoever passes false must later pass true.
    _isInteractive = interactive;
    SetInteractable(interactive);
}

void TROInfoPanel::Initialize() {
    _step1Text->SetTextId(TextId::GetTROInfoStep1());
    _step2Text->SetTextId(TextId::GetTROInfoStep2());
    _step3Text->SetTextId(TextId::GetTROInfoStep3());
    _victoryText->SetTextId(TextId::GetTROInfoVictory());
    _continueText->SetTextId(TextId::GetTROInfoContinue());
}

void TROInfoUI::Initialize(const std::string& /*offerId*/) {
    _verticalPanel->Initialize();
    _horizontalPanel->Initialize();
    // The argument is ignored: OnOrientationChange asks Screen itself, so this call picks the
    // right panel in landscape too.
    OnOrientationChange(MobileOrientation::Portrait);
    SetCloseAction([this] { TweenOutAndClose(); });
    TweenIn();
}

void TROInfoUI::OnOrientationChange(MobileOrientation) {
    _verticalPanel->GetNode().SetActive(!Screen::IsLandscape());
    _horizontalPanel->GetNode().SetActive(Screen::IsLandscape());
}

void TROCountLevelUI::Initialize(int count) {
    _countText->InitializeConstant(fmt::format("+{}", count));
    if (_charAnimation) _charAnimation->SetSpeed(0);
    _countAndGlowAnim->SetActive(false);
    // While the window opens it cannot be closed, and the character stands still at speed 0. The
    // real close action is set only when the opening tween has finished.
    SetCloseAction([] {});
    TweenIn([this] {
        _autoClose = Owner();
        // The time until the window closes by itself is counted from the end of the opening, so
        // the tween does not shorten the time the count can be read.
        MonoGameHelper::ExecuteAfter(&_autoClose, TRO_COUNT_POPUP_AUTOCLOSE_TIME, [this] { Close(); });
        _countAndGlowAnim->SetActive(true);
        if (_charAnimation) _charAnimation->SetSpeed(1);
        SetCloseAction([this] { Close(); });
    });
}

void TROCountLevelUI::Close() {
    // The timer and a tap both end here. The owner that the timer was started under is replaced
    // before the closing tween begins.
    _autoClose = Owner();
    TweenOutAndClose();
}

}  // namespace Kavro
