/*
 * Shows tournament medals inside the level's windows: a slot in the losses panel after a defeat,
 * and a medal with a tooltip on the briefing. The decorators walk the manager's tournament models,
 * take a slot from each one that qualifies, set it up and place it in the window's panel, then
 * hold it until that window's closing event. The briefing compares the current medal with the one
 * last shown, plays an arrival if they differ, and then saves the current one through a command,
 * so the old value must be read before that command runs.
 */
#include "tournaments/medals/TOMLevelDecorations.h"

#include <fmt/format.h>

#include <algorithm>
#include <typeindex>

#include "match3/engine/level/M3Core.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "tournaments/medals/TOMCommands.h"
#include "tournaments/medals/TOMManager.h"
#include "tournaments/medals/TOMWindows.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(TOMPreDefeatSlot);
KAVRO_COMPONENT(TOMBriefReward);

namespace {

// Everything other than gold, silver and bronze becomes Wooden, even None, so the briefing
// decorator skips None before it calls this.
BriefRewardState BriefStateOf(TournamentMedalTypes medal) {
    switch (medal) {
        case TournamentMedalTypes::GoldMedal: return BriefRewardState::Gold;
        case TournamentMedalTypes::SilverMedal: return BriefRewardState::Silver;
        case TournamentMedalTypes::BronzeMedal: return BriefRewardState::Bronze;
        default: return BriefRewardState::Wooden;
    }
}

// Dereferencing inside typeid yields the window's real class, and the match is exact: a class
// derived from a listed one does not count. A null window is never a target.
bool IsTarget(const std::vector<std::type_index>& target, const UiBase* ui) {
    return ui && std::ranges::find(target, std::type_index(typeid(*ui))) != target.end();
}

}  // namespace

// Each image is switched explicitly, so a reused slot drops its former medal. For None all four
// are off.
void TOMPreDefeatSlot::Initialize(TournamentMedalTypes medalType) {
    _gold->SetActive(medalType == TournamentMedalTypes::GoldMedal);
    _silver->SetActive(medalType == TournamentMedalTypes::SilverMedal);
    _bronze->SetActive(medalType == TournamentMedalTypes::BronzeMedal);
    _wooden->SetActive(medalType == TournamentMedalTypes::WoodMedal);
}

void TOMBriefReward::Initialize(float briefingUIOpenTweenDuration, const GameData& /*gameData*/,
                                const TournamentMedalRewards& medalReward, BriefRewardState lastSeenState,
                                BriefRewardState curState, const std::string& /*tomId*/) {
    // Measured before the slide-in sets the width to zero, since AnimateSlideIn needs the full
    // width as its goal.
    _elementWidth = GetNode().Size().x;
    // The text lookups count from zero while the id is lowered by one: id 1 asks for text 0. The
    // medal's score replaces {n}.
    const TooltipText description(
        UILocalizedTextData(LocalizedTextData(TextId::GetTOMTooltipDescription(static_cast<int>(medalReward.Id()) - 1)),
                            {ReplaceTextDataConst("{n}", std::to_string(medalReward.Score()))}));
    const TooltipText title(TextId::GetTOMTooltipTitle(static_cast<int>(medalReward.Id()) - 1));
    _tooltip->Initialize(description, title);
    // The texts are captured by value because the callback outlives this call. The tooltip is
    // repositioned at each press, since it no longer follows the slot once the briefing has moved
    // it to its popup.
    _tooltipButton->SetCallback(this, [this, description, title] {
        MoveTooltipToRoot();
        _tooltip->Initialize(description, title);
        _tooltip->ToggleTooltip();
    });

    // The state's number is part of the animation name: a state with value 2 plays idle_2, and
    // later start_2 if it is new.
    const int medal = static_cast<int>(curState);
    _medalAnimator->Play(fmt::format("idle_{}", medal));
    if (lastSeenState == curState) return;

    // A changed medal plays its arrival once the briefing has opened; a gold one also slides into the row.
    const bool slideIn = curState == BriefRewardState::Gold;
    if (slideIn) {
        // Collapsed at once, not after the delay, so that the medal neither shows nor takes up
        // width in the row while the briefing is opening.
        _scaleRoot->SetScale(0);
        GetNode().SetSize(Vec2(0, GetNode().Size().y));
    }
    RunAfter(this, briefingUIOpenTweenDuration, [this, medal, slideIn] {
        _medalAnimator->Play(fmt::format("start_{}", medal));
        if (slideIn) AnimateSlideIn();
    });
}

void TOMBriefReward::MoveTooltipToRoot() {
    // World coordinates keep this correct whichever parent the tooltip has at the time.
    _tooltip->GetNode().SetWorldPosition(_tooltipRoot->WorldPosition());
}

void TOMBriefReward::OnDestroy() {
    // The tween's steps write to this node and its scale root, so it must stop before they are
    // gone.
    _slideSequence.Kill();
    // The tooltip is lent to the briefing's popup, so that it draws above the panel.
    if (_tooltip && _tooltip->GetNode().Parent() != &GetNode()) _tooltip->GetNode().Destroy();
}

void TOMBriefReward::AnimateSlideIn() {
    AnimateSlide(0, _elementWidth, 0, 1, 0, {});
}

// Drives width and scale from one value t. From width 0 to 120 and scale 0 to 1, t = 0.5 gives
// width 60 and scale 0.5. The callback may be empty.
void TOMBriefReward::AnimateSlide(float widthFrom, float widthTo, float scaleFrom, float scaleTo, float delay,
                                  Action callback) {
    // A slide still running would fight the new one over the same size and scale.
    _slideSequence.Kill();
    Node& node = GetNode();
    _slideSequence = Tweens::Value(this, 0.0f, 1.0f, _slideDuration,
                                   [this, &node, widthFrom, widthTo, scaleFrom, scaleTo](float t) {
                                       // The height is read anew at each step, so a change made by
                                       // the layout meanwhile is kept.
                                       node.SetSize(Vec2(widthFrom + (widthTo - widthFrom) * t, node.Size().y));
                                       _scaleRoot->SetScale(scaleFrom + (scaleTo - scaleFrom) * t);
                                   })
                         .SetDelay(delay)
                         .SetEase(Ease::OutQuad)
                         .OnComplete([callback = std::move(callback)] {
                             if (callback) callback();
                         });
}

TOMMatch3DefeatDecorator::TOMMatch3DefeatDecorator() : BaseUIDecorator({typeid(DontGiveUpUI), typeid(PreDefeatUI)}) {}

// Adds slots only in a match-3 level, and only if the window has a losses view. A slot needs a
// last game reward with a score of at least 1 and a medal of bronze or better.
void TOMMatch3DefeatDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool /*firstTime*/) {
    if (!Match3::M3Core::IsMatch3()) return;
    auto* losses = ui.GetNode().Get<LossesView>();
    const auto* manager = gameSession.Managers.TryGet<TOMManager>();
    if (!losses || !manager) return;
    // Walks a copy of the list, so a change to the manager's own list during the loop does not
    // disturb it.
    for (const auto& model : std::vector(manager->AllModels())) {
        const TournamentMedalRewards* reward = TOHelper::GetLastGameTOMReward(*model);
        const TournamentMedalTypes medal = model->CurrentTOMedalType();
        if (!reward || reward->Score() < 1 || medal == TournamentMedalTypes::None ||
            medal == TournamentMedalTypes::WoodMedal)
            break;
        TOMPreDefeatSlot& slot = model->GetTOPreDefeatSlot();
        slot.Initialize(medal);
        losses->GetLoosesPanel().AddCustomTaskSlot(slot);
        _slots.push_back(&slot);
    }
}

void TOMMatch3DefeatDecorator::OnEvent(const UIClosingEvent& e) {
    // The slots are only forgotten here; unlike the briefing's, this handler does not destroy
    // them.
    if (IsTarget(Target, e.Ui)) _slots.clear();
}

namespace {

// Called once, from the decorator's constructor, which takes the result as its targets. A briefing
// type added to OtherBriefings after that is not decorated.
std::vector<std::type_index> Briefings() {
    std::vector<std::type_index> briefings{typeid(BriefingUI)};
    for (const std::type_index& other : TOMBriefingDecorator::OtherBriefings()) briefings.push_back(other);
    return briefings;
}

}  // namespace

// Returns a reference to the one shared list so that others can add to it. It is created on first
// use, which makes it usable even during static initialisation.
std::vector<std::type_index>& TOMBriefingDecorator::OtherBriefings() {
    static std::vector<std::type_index> briefings;
    return briefings;
}

TOMBriefingDecorator::TOMBriefingDecorator() : BaseUIDecorator(Briefings()) {}

void TOMBriefingDecorator::DoDecorate(UiBase& ui, GameSession& gameSession, bool firstTime) {
    // A repeated pass over the same window would add a second slot for each tournament.
    if (!firstTime) return;
    auto* briefing = dynamic_cast<BriefingUI*>(&ui);
    const auto* manager = gameSession.Managers.TryGet<TOMManager>();
    // A window listed through OtherBriefings must also derive from BriefingUI, or it gets no
    // medal.
    if (!briefing || !manager) return;
    const LevelInfo& level = briefing->LevelInfo();
    for (const auto& model : std::vector(manager->AllModels())) {
        const TournamentMedalTypes medal = model->GetMedalType(level);
        if (medal == TournamentMedalTypes::None) continue;
        const auto& medals = model->TypedConfig().MedalWinRewards();
        const auto reward = std::ranges::find(medals, medal, &TournamentMedalRewards::_id);
        // A medal with no reward entry in the config has no score for the tooltip, so it gets no
        // slot.
        if (reward == medals.end()) continue;
        const BriefRewardState current = BriefStateOf(medal);
        // Suppose Silver was last seen and Gold is current: the medal slides in now and Gold is
        // saved below. The next briefing finds both equal and shows only the idle animation.
        const BriefRewardState lastSeen = model->TypedState().GetLastBriefSeenState(level);
        TOMBriefReward& slot = model->GetTOBriefReward();
        _slots.emplace_back(slot);
        briefing->RewardPanel().AddCustomSlot(slot);
        // Runs after the slot is placed in the panel, because it measures the node's width, and
        // before the tooltip is handed over to the popup.
        slot.Initialize(briefing->TweenDuration(), gameSession.GameData, *reward, lastSeen, current, model->State->Id);
        Node& tooltip = slot.Tooltip().GetNode();
        // From here on the tooltip is not a child of the slot, which is the case
        // TOMBriefReward::OnDestroy tests for when it cleans up.
        tooltip.SetParent(&briefing->Popup(), true);
        tooltip.SetAsLastSibling();
        gameSession.CommandProcessor().TryExecute(TOMSetLastSeenStateCommand(model->State->Id, level, current));
    }
}

void TOMBriefingDecorator::OnEvent(const UIClosingEvent& e) {
    if (!IsTarget(Target, e.Ui)) return;
    // The list is emptied before the first node is destroyed, so code run by the destruction finds
    // no stale entries. Each handle is tested because its slot may already be gone.
    for (const Handle<TOMBriefReward>& slot : std::exchange(_slots, {}))
        if (slot) slot->GetNode().Destroy();
}

}  // namespace Kavro
