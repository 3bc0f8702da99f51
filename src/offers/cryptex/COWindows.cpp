/*
 * Shows an offer's progress as a cryptex of rings and capped sections, and after a win opens a
 * section in steps driven by delays and taps. COPanelUI and COInfoPopup each keep the offer state
 * and drive a COCryptexView. Prewarm fills texts and tooltips early, Initialize sets the state and
 * the countdown, and the panel's Show then passes the progress to the view. On a solved wheel the
 * fullscreen button's callback changes at each step: nothing, OpenCryptex, nothing, TakeReward.
 * Models are looked up by offer id and may be null, so sounds and rewards are guarded.
 */
#include "offers/cryptex/COWindows.h"

#include <algorithm>

#include "core/analytics/IAnalyticsManager.h"
#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/motion/AnimatorBehaviours.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Strings.h"
#include "match3/screens/win/WinUI.h"
#include "offers/cryptex/COManager.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/TemplateElement.h"
#include "platform/window/Screen.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/RewardHelper.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(COCryptexView);
KAVRO_COMPONENT(COPanelUI);
KAVRO_COMPONENT(COInfoPopup);
KAVRO_COMPONENT(CORewardItem);
KAVRO_COMPONENT(IconSlotCO);

namespace {

// Sections count from 0. Only 0 and 1 are matched, so 2 and whatever else is passed get the third
// text.
std::string TooltipKey(int section) {
    switch (section) {
        case 0: return TextId::GetCOTooltipReward1();
        case 1: return TextId::GetCOTooltipReward2();
        default: return TextId::GetCOTooltipReward3();
    }
}

// Gives null when the session has no COManager, so callers test the result before they play a
// sound or read rewards.
std::shared_ptr<COModel> ModelOf(GameSession& session, const std::string& offerId) {
    const auto* manager = session.Managers.TryGet<COManager>();
    return manager ? manager->GetModel(offerId) : nullptr;
}

bool IsLandscape() {
    return DeviceHelper::Orientation() == MobileOrientation::Landscape;
}

// An offer past its expiry reads as zero, not as a negative time: with expiry at 100 and the clock
// at 130, the -30 is raised to 0.
UILocalizedTextData TimeLeft(const OfferStateBase& state) {
    const std::int64_t remaining = std::max<std::int64_t>(0, state.GetExpireTime() - TimeHelper::NowTotalSeconds());
    return TimeHelper::SecondsToDurationTimer72Hour(remaining, false);
}

// A tooltip is refilled only when its count of rewards changes.
void FillTooltip(TooltipWithRewardsUI& tooltip, const GameData& gameData, const std::vector<Reward>& rewards,
                 const std::string& key) {
    // Prewarm and Initialize both come through here: a tooltip already holding two rewards is left
    // alone when the list again has two.
    if (tooltip.Rewards().size() != rewards.size()) tooltip.Initialize(gameData, rewards, TooltipText(key));
}

}  // namespace

// An attribute such as "3,7" replaces the whole default list; without the attribute the default
// stays. std::stoi throws on text that doesn't start with a number, so each part must start with
// one.
void COCryptexView::Configure(const TemplateElement& element) {
    std::string wheels;
    if (element.Read("openSectionWheel", wheels)) {
        _openSectionWheel.clear();
        for (const std::string& part : Strings::Split(wheels, ",")) _openSectionWheel.push_back(std::stoi(part));
    }
}

// A tap on a section's cap tells what it holds.
void COCryptexView::Awake() {
    // Portrait and landscape have their own buttons and tooltips, paired here by section. The refs
    // are optional, so a template may lack some of them.
    const std::pair<UniversalButton*, TooltipWithRewardsUI*> caps[] = {
        {_capButton1.Get(), _verticalTooltip1.Get()},
        {_capButton2.Get(), _verticalTooltip2.Get()},
        {_capButton3.Get(), _verticalTooltip3.Get()},
        {_horizontalCapButton1.Get(), _horizontalTooltip1.Get()},
        {_horizontalCapButton2.Get(), _horizontalTooltip2.Get()},
        {_horizontalCapButton3.Get(), _horizontalTooltip3.Get()}};
    for (const auto& [button, tooltip] : caps) {
        // The callback holds a bare pointer, so the tooltip must live as long as the button can be
        // tapped.
        if (button && tooltip) button->SetCallback(this, [tooltip] { tooltip->ToggleTooltip(); });
    }
}

// Looks at direct children only and leaves out those without an Animator. The order of the
// children is kept, because callers turn an index into a ring number.
std::vector<Animator*> COCryptexView::AnimatorsIn(const Ref<Node>& container) const {
    std::vector<Animator*> animators;
    for (Node* child : container->Children()) {
        if (auto* animator = child->Get<Animator>()) animators.push_back(animator);
    }
    return animators;
}

// Takes the number of levels won and a section counted from 0, and stores both counted from 1. The
// fields must be set before the tooltips are filled, since InitializeTooltips compares against
// _level.
void COCryptexView::Initialize(GameSession& gameSession, const std::string& /*id*/,
                               const std::shared_ptr<COModel>& model, int level, bool isWheelSolved,
                               std::optional<int> openSection) {
    _isWheelSolved = isWheelSolved;
    // Two levels won make _level 3, the wheel now being played.
    _level = level + 1;
    _openSection = openSection ? std::optional(*openSection + 1) : std::nullopt;
    ReinitializeAnimators();
    // Without a model the animators still restart for the new level; only the tooltips stay as
    // they were.
    if (!model) return;
    InitializeTooltips(gameSession, model, _verticalTooltipsContainer.Get(), Tooltips(false));
    InitializeTooltips(gameSession, model, _horizontalTooltipsContainer.Get(), Tooltips(true));
}

// Fills the tooltips ahead of the first showing without touching the animators or _level.
void COCryptexView::Prewarm(GameSession& gameSession, const std::string& /*id*/,
                            const std::shared_ptr<COModel>& model) {
    if (!model) return;
    InitializeTooltips(gameSession, model, _verticalTooltipsContainer.Get(), Tooltips(false));
    InitializeTooltips(gameSession, model, _horizontalTooltipsContainer.Get(), Tooltips(true));
}

std::vector<TooltipWithRewardsUI*> COCryptexView::Tooltips(bool horizontal) const {
    if (horizontal) return {_horizontalTooltip1.Get(), _horizontalTooltip2.Get(), _horizontalTooltip3.Get()};
    return {_verticalTooltip1.Get(), _verticalTooltip2.Get(), _verticalTooltip3.Get()};
}

// Handles one arrangement per call. The list must have an entry for each of the three sections,
// but an entry may be null and is then passed over.
void COCryptexView::InitializeTooltips(GameSession& gameSession, const std::shared_ptr<COModel>& model, Node* container,
                                       const std::vector<TooltipWithRewardsUI*>& tooltips) {
    if (container) container->SetActive(true);
    // Caps the loop at the tooltips there are: a config with five stages fills three, one with two
    // leaves the third alone.
    const int stages = std::min(model->TypedConfig()->Stages(), Sections);
    for (int k = 0; k < stages; ++k) {
        TooltipWithRewardsUI* tooltip = tooltips[static_cast<std::size_t>(k)];
        if (!tooltip) continue;
        // The first two sections are refilled only while they are still closed.
        const bool closed =
            k >= static_cast<int>(_openSectionWheel.size()) || _openSectionWheel[static_cast<std::size_t>(k)] >= _level;
        // With wheels 2 and 6 and _level 3, section 0 fails 2 >= 3 and is skipped, while section 1
        // passes. The last section is filled at every level. Before the first Initialize _level is
        // -1, so the default wheels count as closed and Prewarm fills them too.
        if (k < Sections - 1 && !closed) continue;
        FillTooltip(*tooltip, gameSession.GameData, model->GetRewards(k), TooltipKey(k));
    }
}

// Sets the view up as a picture without progress: solved with _level -1, so all plain rings show
// and no highlighted one does. The timers are hidden because the popup has a countdown of its own.
void COCryptexView::InitializeAsInfo() {
    _animator->SetBool(Info, true);
    _isWheelSolved = true;
    _level = -1;
    _info = true;
    if (_verticalTimer) _verticalTimer->SetActive(false);
    if (_horizontalTimer) _horizontalTimer->SetActive(false);
    if (_verticalElements) _verticalElements->SetActive(true);
    if (_horizontalElements) _horizontalElements->SetActive(false);
    // The popup always shows the portrait arrangement.
    _orientationDropped = true;
    ReinitializeAnimators();
    for (Animator* cap : AnimatorsIn(_caps)) cap->SetBool(Info, true);
}

// Spreads the restart over three frames: reset now, show or hide the rings in the next, set the
// parameters in the one after. The delayed steps read the fields when they run, not when this is
// called.
void COCryptexView::ReinitializeAnimators() {
    ResetAnimators();
    MonoGameHelper::ExecuteInNextFrame(this, [this] {
        InitializeAnimators();
        MonoGameHelper::ExecuteInNextFrame(this, [this] { InitializeAnimatorsParameters(); });
    });
}

// Takes in the main animator and those of the caps and both ring sets, so that they all start
// again together.
void COCryptexView::ResetAnimators() {
    std::vector<Animator*> all = {_animator.Get()};
    for (const Ref<Node>* list : {&_caps, &_rings, &_activeRings}) {
        for (Animator* animator : AnimatorsIn(*list)) all.push_back(animator);
    }
    for (Animator* animator : all) {
        // Each animator is off while it is restarted and its curve behaviours are reset, and goes
        // on again only when both are done.
        animator->SetEnabled(false);
        animator->Restart();
        for (AnimatorManualCurveBehaviour* curve : animator->Behaviours<AnimatorManualCurveBehaviour>()) curve->Reset();
        animator->SetEnabled(true);
    }
}

// Hides only the ring of the wheel in play, whose highlighted twin takes its place. With _level 3
// and the wheel unsolved, ring 3 is hidden; once solved, none is.
bool COCryptexView::IsRingShown(int ring) const {
    return !(ring == _level && !_isWheelSolved);
}

// The exact opposite of IsRingShown, so of a ring and its twin just one is visible.
bool COCryptexView::IsActiveRingShown(int ring) const {
    return !_isWheelSolved && ring == _level;
}

// Rings are numbered from 1 by their place among the children, so the order in the template is the
// order of the levels.
void COCryptexView::InitializeAnimators() {
    const std::vector<Node*> rings = _rings->Children();
    const std::vector<Node*> active = _activeRings->Children();
    for (std::size_t i = 0; i < rings.size(); ++i) rings[i]->SetActive(IsRingShown(static_cast<int>(i) + 1));
    for (std::size_t i = 0; i < active.size(); ++i) active[i]->SetActive(IsActiveRingShown(static_cast<int>(i) + 1));
}

// Runs last in the restart, after the animators have been reset and the rings shown or hidden.
void COCryptexView::InitializeAnimatorsParameters() {
    _animator->SetBool(WheelSolved, _isWheelSolved);
    // Without a section to open, the section parameter and the caps are left as the reset left
    // them.
    if (_openSection) {
        _animator->SetInteger(PreopenSection, *_openSection);
        for (Animator* cap : AnimatorsIn(_caps)) cap->SetBool(Active, true);
    }
    InitializeAnimators();
    // This list counts Animators while InitializeAnimators counts children, so the ring numbers
    // agree only if each child of "rings" has an Animator.
    const std::vector<Animator*> rings = AnimatorsIn(_rings);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        Animator& ring = *rings[i];
        ring.SetInteger(RingLevel, k);
        ring.SetInteger(Level, _level);
        ring.SetBool(WheelSolved, _isWheelSolved);
        // Marks the ring just won. After the second win _level is 3, so ring 2 gets the flag, and
        // in an unsolved view no ring does.
        ring.SetBool(ThisWheelSolved, _isWheelSolved && k == _level - 1);
        ring.SetBool(Info, _info);
    }
}

void COCryptexView::Open() {
    _animator->SetTrigger(OpenSection);
}

// Writes both texts, also the hidden one, so that the time is right at once when the device is
// turned.
void COCryptexView::UpdateTimer(const UILocalizedTextData& time) {
    if (_verticalTimeText) _verticalTimeText->Initialize(time);
    if (_horizontalTimeText) _horizontalTimeText->Initialize(time);
}

void COCryptexView::HideOpenCryptexElements() {
    if (_openCryptexElementsToHide) _openCryptexElementsToHide->SetActive(false);
}

// Shows one arrangement and hides the other. After InitializeAsInfo it returns at once, and
// nothing here sets that back.
void COCryptexView::HandleOrientation() {
    if (_orientationDropped) return;
    const bool landscape = IsLandscape();
    if (_verticalTimer) _verticalTimer->SetActive(!landscape);
    if (_horizontalTimer) _horizontalTimer->SetActive(landscape);
    if (_verticalElements) _verticalElements->SetActive(!landscape);
    if (_horizontalElements) _horizontalElements->SetActive(landscape);
}

// Closes the tooltips of both arrangements, since one may have been opened before the device was
// turned.
void COCryptexView::OnHide() {
    for (const bool horizontal : {false, true}) {
        for (TooltipWithRewardsUI* tooltip : Tooltips(horizontal)) {
            if (tooltip) tooltip->HideTooltip();
        }
    }
}

void COPanelUI::Configure(const TemplateElement& element) {
    element.Read("tweenDuration", _tweenDuration);
}

// Stops sounds that would otherwise play on after the panel is gone.
void COPanelUI::OnDestroy() {
    StopSounds();
}

void COPanelUI::OnEvent(const OrientationChangedEvent& /*e*/) {
    HandleOrientation();
}

std::shared_ptr<COModel> COPanelUI::Model() const {
    return _gameSession && _state ? ModelOf(*_gameSession, _state->Id) : nullptr;
}

// Needs a model, which it reads without a test. It starts no countdown and plays no sound; those
// come with the real Initialize.
void COPanelUI::Prewarm(GameSession& gameSession, std::shared_ptr<COStateData> state,
                        const std::shared_ptr<COModel>& model) {
    _gameSession = &gameSession;
    _state = std::move(state);
    _rewards->SetActive(false);
    _fullscreenButton->GetNode().SetActive(false);
    _config = model->TypedConfig();
    InitializeTexts();
    HandleOrientation();
    _cryptex->Prewarm(gameSession, _state->Id, model);
}

// Clears both flags before Initialize, which reads _isWheelSolved to decide whether a section
// opens.
void COPanelUI::InitializeAsInfo(GameSession& gameSession, std::shared_ptr<COStateData> state) {
    _isReadyForTakeReward = false;
    _isWheelSolved = false;
    Initialize(gameSession, std::move(state));
    if (const auto model = Model()) model->PlaySound(OfferSoundId::CryptexStart, 0.75f);
}

// Sets _isWheelSolved and _winUI first: Initialize reads the one to look for a section and,
// through HandleOrientation, the other.
void COPanelUI::InitializeAsSolved(GameSession& gameSession, std::shared_ptr<COStateData> state, WinUIBase& winUI) {
    _isWheelSolved = true;
    _winUI = winUI;
    _isReadyForTakeReward = false;
    // The tap that opens the section may land anywhere on the screen.
    Node& button = _fullscreenButton->GetNode();
    button.SetParent(&winUI.GetNode(), false);
    button.SetAsLastSibling();
    Initialize(gameSession, std::move(state));
    if (const auto model = Model()) model->PlaySound(OfferSoundId::CryptexRingSpining, 1.3f);
}

// Shared by both ways of starting the panel. It needs a state, and hides the rewards and the
// button first so that nothing stays visible from an earlier use.
void COPanelUI::Initialize(GameSession& gameSession, std::shared_ptr<COStateData> state) {
    _gameSession = &gameSession;
    _state = std::move(state);
    _rewards->SetActive(false);
    _fullscreenButton->GetNode().SetActive(false);
    if (const auto model = Model()) _config = model->TypedConfig();
    StartTimer();
    // Keeps the wheel within the config: a progress of 12 with 10 levels gives 10, and without a
    // config it is 0.
    _currentWheel = std::clamp(_state->LevelProgress, 0, _config ? _config->TotalLevels() : 0);
    _currentRewardSection.reset();
    if (_isWheelSolved && _config) {
        // A section opens only if a stage ends exactly at the current wheel. With stages at 2 and
        // 6, wheel 6 gives section 1, while wheel 4 gives none and the button stays hidden.
        for (int i = 0; i < _config->Stages(); ++i) {
            if (_config->GetStage(i).Level() != _currentWheel) continue;
            _currentRewardSection = i;
            _fullscreenButton->GetNode().SetActive(true);
            // The button is already up but does nothing until OnCryptexReadyToOpen gives it its
            // action.
            _fullscreenButton->SetCallback(this, [] {});
            MonoGameHelper::ExecuteAfter(this, DelayBeforeCryptexReadyToOpen, [this] { OnCryptexReadyToOpen(); });
            MonoGameHelper::ExecuteAfter(this, DelayBeforeHideOpenCryptexElements,
                                         [this] { OnHideOpenCryptexElements(); });
            break;
        }
        InitializeRewards();
    }
    InitializeTexts();
    HandleOrientation();
}

// Does nothing without a reached section, so it may be called after each solved wheel.
void COPanelUI::InitializeRewards() {
    const auto model = Model();
    if (_currentRewardSection && model && _gameSession)
        _rewardsPanel->Initialize(_gameSession->GameData, model->GetRewards(*_currentRewardSection));
}

void COPanelUI::InitializeTexts() {
    _continueText->SetTextId(TextId::GetCOContinue());
    _rewardTitleText->SetTextId(TextId::GetCORewardTitle());
}

// Must follow one of the Initialize calls, which set the state, the solved flag and the section
// handed to the cryptex here. Clearing _isClosing lets a panel that is shown again be closed
// again.
void COPanelUI::Show() {
    GetNode().SetActive(true);
    _isClosing = false;
    // Hiding stopped the countdown; shown again, it counts on rather than stand at the time it was hidden.
    if (_state && _timer.IsDisposed()) StartTimer();
    TweenIn();
    if (_state && _gameSession)
        _cryptex->Initialize(*_gameSession, _state->Id, Model(), _state->LevelProgress, _isWheelSolved,
                             _currentRewardSection);
    HandleOrientation();
}

// Keeps the state, so the panel can be shown again. The disposed timer is what tells Show to
// restart the countdown.
void COPanelUI::Hide() {
    _cryptex->OnHide();
    _timer.Dispose();
    StopSounds();
    GetNode().SetActive(false);
}

// Up from below on a tall screen, in from the right on a wide one.
void COPanelUI::TweenIn() {
    const bool landscape = IsLandscape();
    // Sets only the start: 500 to the right or 700 below. The tween then brings the one shifted
    // coordinate back to 0.
    _verticalPopup->SetPosition(landscape ? Vec2(500, 0) : Vec2(0, -700));
    _tweens.push_back((landscape ? Tweens::MoveX(this, *_verticalPopup, 0, _tweenDuration)
                                 : Tweens::MoveY(this, *_verticalPopup, 0, _tweenDuration))
                          .SetEase(Ease::Linear));
}

// Drops the old timer first, so repeated calls leave one running, and writes the time at once
// instead of waiting for the first tick.
void COPanelUI::StartTimer() {
    _timer.Dispose();
    UpdateTimer();
    _timer = MonoGameHelper::AddTimer(this, 1, [this] { UpdateTimer(); });
}

void COPanelUI::UpdateTimer() {
    if (_state) _cryptex->UpdateTimer(TimeLeft(*_state));
}

// Puts the cryptex into the container for the current orientation and clears its scale, rotation
// and offset, so nothing carries over from the previous parent.
void COPanelUI::HandleOrientation() {
    // Once the rewards can be taken, turning the device must not pull the cryptex out of the place
    // it has by then.
    if (_isReadyForTakeReward) return;
    // Without a landscape container the portrait one serves both orientations.
    const bool landscape = IsLandscape() && _horizontalCryptexContainer;
    Node& container = landscape ? *_horizontalCryptexContainer : *_verticalCryptexContainer;
    Node& view = _cryptex->GetNode();
    if (view.Parent() != &container) view.SetParent(&container, false);
    view.SetScale(1);
    view.SetRotation(0);
    view.SetPosition({0, 0});
    _cryptex->HandleOrientation();
    if (_winUI) {
        // The cast gives null for other kinds of win window, which are then left as they are.
        if (auto* saga = dynamic_cast<SagaWinUI*>(_winUI.Get())) saga->Uncle().SetActive(IsLandscape());
    }
}

void COPanelUI::OnCryptexReadyToOpen() {
    _fullscreenButton->SetCallback(this, [this] { OpenCryptex(); });
    if (const auto model = Model()) model->PlaySound(OfferSoundId::CryptexOpen);
}

void COPanelUI::OnHideOpenCryptexElements() {
    _cryptex->HideOpenCryptexElements();
}

// Runs on the first tap. It moves the cryptex into the reward group, fades the win popup out and
// the rewards in, and schedules the moment at which the second tap counts.
void COPanelUI::OpenCryptex() {
    // Emptied first, so a second tap during the animation can't start the opening again.
    _fullscreenButton->SetCallback(this, [] {});
    // The reward group takes the middle of the screen, with the cryptex in it.
    if (_winUI) _rewards->SetParent(&_winUI->GetNode(), false);
    _rewards->SetActive(true);
    _rewards->SetAlpha(0);
    _tweens.push_back(Tweens::Fade(this, *_rewards, 1, CryptexOpenDuration));
    Node& view = _cryptex->GetNode();
    view.SetParent(&*_cryptexSlot, true);
    if (_winUI) {
        _tweens.push_back(Tweens::Fade(this, _winUI->Popup(), 0, _tweenDuration));
        // The rewards have just become a child of the same window, so the button goes last again
        // to stay above them.
        _fullscreenButton->GetNode().SetAsLastSibling();
    }
    // The rewards panel opens only when the cryptex has reached the middle of its slot.
    _tweens.push_back(Tweens::Move(this, view, {0, 0}, CryptexOpenDuration).SetEase(Ease::InOutQuad).OnComplete([this] {
        _rewardsPanel->OnOpenClicked();
    }));
    _tweens.push_back(Tweens::Rotate(this, view, 0, CryptexOpenDuration).SetEase(Ease::InOutQuad));
    _cryptex->Open();
    MonoGameHelper::ExecuteAfter(this, DelayBeforeCanTakeReward, [this] { OnCryptexOpened(); });
    if (const auto model = Model()) model->PlaySound(OfferSoundId::CryptexWin, 0.5f);
    // The reward is named by the levels won, not by the section: a progress of 6 sends "reward_6".
    Analytics().SendEvent(
        {"cryptexReward", {{"cryptex", _state->Id}, {"reward", "reward_" + std::to_string(_state->LevelProgress)}}},
        AnalyticsApiTypes::Standard);
}

// From here a tap takes the reward, and the flag makes HandleOrientation return early.
void COPanelUI::OnCryptexOpened() {
    _fullscreenButton->SetCallback(this, [this] { TakeReward(); });
    _isReadyForTakeReward = true;
}

// The win window goes once the rewards have closed and the panel has left: the panel and its rewards are a part of
// it, and closed first it would take them with it before their close had played.
void COPanelUI::TakeReward() {
    _fullscreenButton->SetCallback(this, [] {});
    TweenOutRewardAndClose();
}

void COPanelUI::TweenOutRewardAndClose() {
    // The rewards close over the same duration as the panel's own exit, so the two run side by
    // side.
    _rewardsPanel->OnCloseClicked(_tweenDuration);
    _continueText->GetNode().SetActive(false);
    Close();
}

// Works once for each Show: the flag is set as it is tested, so further calls return at once.
void COPanelUI::Close() {
    if (std::exchange(_isClosing, true)) return;
    // Tweens still running would pull the same nodes against the exit. The list is emptied as it
    // is read, so no killed tween stays in it.
    for (const Tween& tween : std::exchange(_tweens, {})) tween.Kill();
    StopSounds();
    TweenOutAndClose();
}

// Down on a tall screen, off to the right on a wide one.
void COPanelUI::TweenOutAndClose() {
    Node& body = *_verticalPopup;
    // Turns the screen's width into the parent's units: 1920 at a scale of 2 is 960, enough to
    // carry the body off to the right.
    const float screenWidth = Screen::Size().x / body.Parent()->WorldScale().x;
    Tween out = IsLandscape() ? Tweens::MoveX(this, body, body.Position().x + screenWidth, _tweenDuration)
                              : Tweens::MoveY(this, body, -700, _tweenDuration);
    out.SetEase(Ease::Linear).OnComplete([this] {
        // OpenCryptex may have moved the rewards to the win window. They would then outlive this
        // panel, so they are destroyed on their own.
        if (_rewards->Parent() != &GetNode()) _rewards->Destroy();
        // In the win window the whole window is closed; elsewhere the panel destroys only its own
        // node.
        if (_winUI) return _winUI->Close(false);
        GetNode().Destroy();
    });
}

// Does nothing before the session and state are set, so OnDestroy may call it on a panel that was
// never prepared.
void COPanelUI::StopSounds() {
    if (!_gameSession || !_state) return;
    if (const auto model = Model()) {
        for (const OfferSoundId sound : {OfferSoundId::CryptexStart, OfferSoundId::CryptexRingSpining,
                                         OfferSoundId::CryptexOpen, OfferSoundId::CryptexWin})
            model->StopSound(sound);
    }
}

// Leaves _isInitializeCalled unset, which keeps OnShow and OnHide quiet for a popup that is only
// prepared.
void COInfoPopup::Prewarm(GameSession& gameSession, std::shared_ptr<COStateData> state,
                          const std::shared_ptr<COModel>& model) {
    _state = std::move(state);
    _gameSession = &gameSession;
    InitializeTexts();
    InitializeRewards(model);
}

void COInfoPopup::Initialize(GameSession& gameSession, const COStateData& coState, Action onPlay) {
    RearmUIOverlayHide();
    _isInitializeCalled = true;
    _gameSession = &gameSession;
    // Uses the passed state only for its id and keeps the player's own active offer. An offer no
    // longer active gives null and ends the setup below.
    _state = gameSession.PlayerProgress().OffersState.GetActiveOffer<COStateData>(coState.Id);
    _onPlay = std::move(onPlay);
    // Its model opens it only for a running offer.
    if (!_state) return;
    InitializeTexts();
    _timer.Dispose();
    UpdateTimer();
    _timer = MonoGameHelper::AddTimer(this, 1, [this] { UpdateTimer(); });
    InitializeRewards();
    _cryptex->InitializeAsInfo();
    _okButton->SetCallback(this, [this] { OnPlay(); });
    SetCloseAction([this] { StopSoundAndHide(); });
    TweenIn();
    gameSession.CommandProcessor().TryExecute(SetOfferWindowWasOpened(_state->Id));
    if (const auto model = ModelOf(gameSession, _state->Id)) model->PlaySound(OfferSoundId::CryptexPopupWindow);
    Analytics().SendEvent({"cryptexPopupShow", {{"cryptex", _state->Id}}}, AnalyticsApiTypes::Standard);
}

// The texts are set once, by whichever of Prewarm and Initialize comes first.
void COInfoPopup::InitializeTexts() {
    if (std::exchange(_textsInitialized, true)) return;
    if (_title) _title->SetTextId(TextId::GetCOInfoTitle());
    _description->SetTextId(TextId::GetCOInfoDescription());
    _okButton->SetLocalizedText(TextId::PopupBriefButton);
}

// Prewarm passes its model in; Initialize passes none, and it is then looked up by the offer's id.
void COInfoPopup::InitializeRewards(std::shared_ptr<COModel> model) {
    if (!model && _gameSession && _state) model = ModelOf(*_gameSession, _state->Id);
    if (!model || !_gameSession) return;
    TooltipWithRewardsUI* tooltips[] = {_tooltip1.Get(), _tooltip2.Get(), _tooltip3.Get()};
    const int stages = std::min(model->TypedConfig()->Stages(), COCryptexView::Sections);
    for (int k = 0; k < stages; ++k)
        FillTooltip(*tooltips[k], _gameSession->GameData, model->GetRewards(k), TooltipKey(k));
}

void COInfoPopup::UpdateTimer() {
    if (_state) _timeText->Initialize(TimeLeft(*_state));
}

void COInfoPopup::OnPlay() {
    if (_onPlay) {
        // Moved out before it runs, so a call back into OnPlay can't run it twice. The action must
        // leave the popup alive, since it is still used below.
        Action play = std::exchange(_onPlay, {});
        play();
    } else {
        GlobalEventManager::Publish(OpenBriefingPopupEvent{.Immediate = true});
    }
    StopSoundAndHide();
}

// The shared way out for the play button, the close action and the device's exit button.
void COInfoPopup::StopSoundAndHide() {
    _timer.Dispose();
    if (_gameSession && _state) {
        if (const auto model = ModelOf(*_gameSession, _state->Id)) model->StopSound(OfferSoundId::CryptexPopupWindow);
    }
    TweenOutAndHide();
}

void COInfoPopup::OnBeforeClose() {
    _isCloseCalled = true;
}

// A prepared popup that was never opened stays silent: it is not announced when it is made, nor when it is put away.
void COInfoPopup::OnShow() {
    if (_isInitializeCalled) UIPopupBase::OnShow();
}

void COInfoPopup::OnHide() {
    if (!_isInitializeCalled) return;
    UIPopupBase::OnHide();
    // Asks for the overlay only when the popup was hidden without OnBeforeClose having run.
    if (!_isCloseCalled) ShowUIOverlay(GetNode().Name());
}

void CORewardItem::Initialize(const GameData& gameData, const Reward& reward) {
    // Both groups go off first, so a widget used again for another kind of reward shows only one.
    _limitedReward->SetActive(false);
    _unlimitedReward->SetActive(false);
    const RewardDescriptionStruct description =
        RewardHelper::GetRewardDescription(gameData, reward, RewardHelper::RewardDescriptionType::SHORT);
    const Sprite icon = Sprite::Find(description.Icon);
    // A missing icon is only logged; the empty sprite is still set and the rest is filled in.
    if (!icon) GameLogger::LogWarning("No icon " + description.Icon + " in Sprites/Icons");
    _rewardIcon->SetSprite(icon);
    const bool unlimited = reward.Type == RewardType::InfiniteLives || reward.Type == RewardType::InfiniteItem;
    (unlimited ? _unlimitedReward : _limitedReward)->SetActive(true);
    // A reward without a count keeps the text the template or an earlier use gave it.
    if (description.Count) (unlimited ? _unlimitedRewardText : _limitedRewardText)->Initialize(*description.Count);
}

}  // namespace Kavro
