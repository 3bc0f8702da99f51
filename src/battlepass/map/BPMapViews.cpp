/*
 * Draws the rewards and score marks beside the road and refreshes them as the score, the purchase
 * state or their visibility changes. A reward view first asks the claim command's check whether it
 * should appear, then picks one template to copy and sets its animator flags and button. Animator
 * writes are skipped while the node is inactive, so the views keep their state in fields and apply
 * it again when enabled. The button leads either to the claim command and a queued popup, or to
 * the offer of the gold pass, with a cutscene first if its command's check passes.
 */
#include "battlepass/map/BPMapViews.h"

#include <fmt/format.h>

#include <algorithm>

#include "battlepass/BPCommands.h"
#include "battlepass/BPQueueSteps.h"
#include "battlepass/BPTextId.h"
#include "battlepass/ui/BPWindows.h"
#include "cutscenes/CutsceneHelper.h"
#include "platform/draw/Camera.h"
#include "platform/motion/Animator.h"
#include "platform/window/Screen.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/Consumables.h"
#include "session/GameSession.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(BPRewardSlot);
KAVRO_COMPONENT(BPMapRewardView);
KAVRO_COMPONENT(BPMapScoreView);

namespace {

bool Usable(const Animator* animator) {
    return animator && animator->IsActiveAndEnabled();
}

// The result points into the caller's rewards, so it holds only while that list is left unchanged;
// null means that no reward has the type.
const Reward* FirstOfType(std::span<const Reward> rewards, RewardType type) {
    const auto found = std::ranges::find(rewards, type, &Reward::Type);
    return found == rewards.end() ? nullptr : &*found;
}

bool HasId(std::span<const Reward> rewards, std::string_view id) {
    return std::ranges::any_of(rewards, [id](const Reward& reward) { return reward.Id == id; });
}

// What the pass window's info card leaves free of the screen's safe area: the largest part beside it, so that a
// reward's tooltip on the map is never hidden under the card.
Rect RoomBesideThePassCard() {
    const Rect screen = Screen::SafeArea();
    const BPMainUI* window = UiManager::GetUI<BPMainUI>();
    const Node* card = window ? window->ShownPanel().GetNode().FindById("header") : nullptr;
    if (!card || !card->IsActiveInHierarchy()) return screen;

    const Rect taken = ScreenRect(*card);
    // Each candidate is the whole screen cut back at one edge of the card, with y growing upwards.
    // On a 1000 by 600 screen with a card from (0, 400) to (300, 600), right keeps 700 x 600 =
    // 420000, below keeps 1000 x 400 = 400000, and left and above are empty and count as 0, so
    // right is returned.
    Rect right = screen, left = screen, below = screen, above = screen;
    right.min.x = std::max(screen.min.x, taken.max.x);
    left.max.x = std::min(screen.max.x, taken.min.x);
    below.max.y = std::min(screen.max.y, taken.min.y);
    above.min.y = std::max(screen.min.y, taken.max.y);
    const auto area = [](const Rect& rect) { return rect.IsEmpty() ? 0.0f : rect.Width() * rect.Height(); };
    return std::ranges::max({right, left, below, above}, {}, area);
}

}  // namespace

void BPRewardSlot::Initialize(const GameData& gameData, const std::string& offerId, std::span<const Reward> rewards,
                              const Reward& mainReward, bool inactive) {
    // A span of one makes the panel draw the main reward alone, while the tooltip gets the full
    // list.
    if (_reward) _reward->Initialize(gameData, std::span<const Reward>(&mainReward, 1));
    if (_tooltip) _tooltip->Initialize(gameData, rewards, TooltipText(BPTextId::GetProgressTooltipTextId(offerId)));
    GetNode().SetAlpha(inactive ? 0.7f : 1.0f);
}

void BPRewardSlot::KeepTooltipWithin(std::function<Rect()> room) {
    if (_tooltip) _tooltip->KeepWithin(std::move(room));
}

void BPMapRewardView::Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model, std::vector<Reward> rewards,
                                 int index, std::string rewardId, bool scoreReached, bool goldReward) {
    _gameSession = &gameSession;
    _model = std::move(model);
    _rewards = std::move(rewards);
    _index = index;
    _rewardId = std::move(rewardId);
    _scoreReached = scoreReached;
    _goldReward = goldReward;
    _camera = Camera::Main();

    // The check takes the stored fields, so they are filled first. When it refuses, the node is
    // switched off and no slot is copied.
    const BPTakeRewardCommand take(_model->OfferId(), _rewardId, _rewards, _goldReward);
    if (!take.CheckFast(_gameSession->CommandProcessor().Context())) {
        GetNode().SetActive(false);
        return;
    }
    InitializeState();
    InitializeReward();
}

void BPMapRewardView::OnEnable() {
    Subscribe();
    // The node can be enabled before Initialize has supplied a model; there is nothing to apply
    // yet.
    if (!_model) return;
    InitializeGoldPass();
    InitializeState();
}

void BPMapRewardView::InitializeState() {
    if (Usable(_animator.Get())) _animator->SetBool("can_claim", _scoreReached);
    InitializeGoldPass();
}

void BPMapRewardView::InitializeGoldPass() {
    if (!_model) return;
    const bool owned = _model->TypedState()->GoldPassPurchased;
    if (Usable(_animator.Get())) {
        _animator->SetBool("gold", _goldReward);
        _animator->SetBool("gold_purchased", owned);
    }
    if (!_button) return;
    _button->SetLocalizedText(BPTextId::GetRewardsCollectTextId(_model->OfferId()));
    // A gold reward without the pass leads to the offer, any other to the claim. Purchases run
    // this method again, which moves the button over to claiming once the state says the pass is
    // owned.
    if (_goldReward && !owned)
        _button->SetCallback(this, [this] { OnBuyGoldPass(); });
    else
        _button->SetCallback(this, [this] { OnGetReward(); });
}

void BPMapRewardView::InitializeReward() {
    for (BPRewardSlot* slot :
         {&*_commonRewardTemplate, _collectionTemplate.Get(), _collectionAndRubyTemplate.Get(), &*_silverChestTemplate,
          &*_goldChestTemplate, _itemAndRubyTemplate.Get(), _avatarTemplate.Get()}) {
        if (slot) slot->GetNode().SetActive(false);
    }
    // Leaves all templates hidden, and guards the front() below, which needs at least one reward.
    if (_rewards.empty()) return;

    const Reward* collection = FirstOfType(_rewards, RewardType::UnlockCollection);
    BPRewardSlot* chosen = nullptr;
    const Reward* main = &_rewards.front();
    // The order of the cases matters: a collection with rubies also satisfies the next test, so
    // the narrower one comes first. Where the scene lacks an optional template, the reward falls
    // through to a more general one: an avatar on its own then uses the common template, and a
    // mate with rubies the chest of its row.
    if (_collectionAndRubyTemplate && collection && HasId(_rewards, "ruby")) {
        chosen = _collectionAndRubyTemplate.Get();
        main = collection;
    } else if (_collectionTemplate && collection) {
        chosen = _collectionTemplate.Get();
        main = collection;
    } else if (_rewards.size() == 1) {
        const bool avatar = _rewards.front().Type == RewardType::PremiumAvatar && _avatarTemplate;
        chosen = avatar ? _avatarTemplate.Get() : &*_commonRewardTemplate;
    } else if (const auto mate =
                   std::ranges::find_if(_rewards, [](const Reward& r) { return MateHelper::IsMate(r.Id); });
               _itemAndRubyTemplate && _rewards.size() == 2 && HasId(_rewards, "ruby") && mate != _rewards.end()) {
        chosen = _itemAndRubyTemplate.Get();
        // The mate is shown as the main reward even if the rubies stand first in the list.
        main = &*mate;
    } else {
        chosen = _goldReward ? &*_goldChestTemplate : &*_silverChestTemplate;
    }
    // The copy is taken from a template that was switched off above, so it has to be activated
    // itself.
    Node& copy = chosen->GetNode().Clone(chosen->GetNode().Parent());
    copy.SetActive(true);
    auto& slot = copy.Require<BPRewardSlot>();
    slot.Initialize(_gameSession->GameData, _model->OfferId(), _rewards, *main, false);
    // Passes the function, not its result, so the room can be worked out from the card's place at
    // the time of asking.
    slot.KeepTooltipWithin(RoomBesideThePassCard);
}

void BPMapRewardView::OnScoreUpdated(int score) {
    const auto& levels = _model->TypedConfig()->RewardsScore();
    // The index is tested before the lookup, so a view past the last level counts as not reached.
    // With levels 0, 100 and 250, index 2 is reached at exactly 250, and index 3 never.
    _scoreReached = _index < static_cast<int>(levels.size()) && score >= levels[_index];
    InitializeState();
}

void BPMapRewardView::ShowGlow() {
    if (Usable(_animator.Get())) _animator->SetTrigger("glow");
}

bool BPMapRewardView::IsVisible() const {
    if (!_camera) return false;
    // Tests the node's own position, not its extent: a reward whose point lies on or beyond the
    // screen's edge is not visible, even if part of its picture shows.
    const Vec2 at = _camera->WorldToViewport(GetNode().WorldPosition());
    return at.x > 0 && at.x < 1 && at.y > 0 && at.y < 1;
}

void BPMapRewardView::Update() {
    if (!_model) return;
    // The first update merely records whether the reward is in view, so one that starts on screen
    // does not glow. One that starts outside glows once, when it first comes into view with
    // GlowEnabled set; while that is off, nothing is recorded and the glow stays due.
    if (!_visibleChecked) {
        _visibleChecked = true;
        _wasVisible = IsVisible();
    } else if (!_wasVisible && GlowEnabled && IsVisible()) {
        _wasVisible = true;
        ShowGlow();
    }
}

void BPMapRewardView::OnGetReward() {
    // The claim's failure is logged by the processor; the view goes on as after a claim all the same.
    _gameSession->CommandProcessor().Execute(BPTakeRewardCommand(_model->OfferId(), _rewardId, _rewards, _goldReward));
    if (Usable(_animator.Get())) _animator->SetTrigger("claim");
    // With the button gone, a second tap cannot send the same claim again.
    if (_button) _button->GetNode().SetActive(false);
    BPActionQueueManager::Instance().AddAction(
        std::make_shared<BPTakeRewardPopupAction>(*_gameSession, _model, _rewards));
    GlobalEventManager::Publish(BPRewardTakenEvent{});
}

void BPMapRewardView::OnBuyGoldPass() {
    CommandProcessor& commands = _gameSession->CommandProcessor();
    const BPSetGoldPassSceneCommand scene(_model->OfferId());
    // When the check refuses the scene, the offer opens at once. Otherwise the command runs before
    // the cutscene starts, not at its end.
    if (!scene.CheckFast(commands.Context())) return ShowGoldPassUI();
    commands.Execute(scene);
    BPMainUI* window = UiManager::GetUI<BPMainUI>();
    if (window) window->TweenOut();
    const std::string offerId = _model->OfferId();
    CutsceneHelper::ShowOfferCutsceneImmediately(*_gameSession, _model->ResourcesConfig.GetResourceName("noPass"),
                                                 _model->BundleId(),
                                                 {this, [this] {
                                                      // The window is looked up again, as it may have been
                                                      // closed during the cutscene; the offer is queued
                                                      // either way.
                                                      if (BPMainUI* shown = UiManager::GetUI<BPMainUI>())
                                                          shown->TweenIn();
                                                      ShowGoldPassUI();
                                                  }});
}

void BPMapRewardView::ShowGoldPassUI() {
    BPActionQueueManager::Instance().AddAction(std::make_shared<BPGoldPassPopupAction>(*_gameSession, _model));
}

void BPMapScoreView::Initialize(int score, bool taken) {
    _score = score;
    _text->InitializeConstant(fmt::format("{}", score));
    if (taken) SetTaken();
}

void BPMapScoreView::OnEnable() {
    // Repeats the animator flag, which SetTaken could not write if it ran while the node was
    // inactive.
    if (_taken) SetTaken();
}

void BPMapScoreView::OnScoreUpdated(int score) {
    // A mark at 100 stays open at 99 and is ticked at 100. It is never cleared again, even if a
    // lower score arrives later.
    if (score >= _score && !_taken) SetTaken();
}

void BPMapScoreView::SetTaken() {
    if (Usable(_animator.Get())) _animator->SetBool("take", true);
    // Set even when the animator was skipped; OnEnable relies on it.
    _taken = true;
}

}  // namespace Kavro
