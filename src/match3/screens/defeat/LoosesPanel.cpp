/*
 * Shows the state of the level's goals, and the lives at stake, in the windows that come before a
 * defeat. The panel copies one slot per goal from a template chosen by the goal's state and kind,
 * and the slot fills in its icon and numbers. Slots can also be added by hand, and one can be
 * brought to the middle while the rest move away and fade.
 */
#include "match3/screens/defeat/LoosesPanel.h"

#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {

using Match3::AmountGoalType;

KAVRO_COMPONENT(Match3TaskPreDefeatSlot);
KAVRO_COMPONENT(Match3PreDefeatLoosesPanel);
KAVRO_COMPONENT(LossesView);

namespace {

constexpr float FocusSeconds = 0.4f;
constexpr float PartSeconds = 0.3f;
constexpr float PartDistance = 170;

}  // namespace

void Match3TaskPreDefeatSlot::Initialize(const Match3::LevelTaskProgressBase& task) {
    _icon->Show(Match3::Core().Context->GetIcon(task.GetTaskIconName()), task.GetIconSize());

    const bool fixed = task.GetAmountGoalType() == AmountGoalType::CollectFixedAmount;
    // CurrentAmount counts what is still missing: with 20 at the start and 5 left, the slot shows
    // 15 of 20. A CollectAll goal shows just what is left, and other kinds show no number.
    ShowAmount(_collectedText, fixed ? std::optional(task.InitialAmount - task.CurrentAmount) : std::nullopt);
    ShowAmount(_requiredText, fixed ? std::optional(task.InitialAmount) : std::nullopt);
    const bool all = task.GetAmountGoalType() == AmountGoalType::CollectAll;
    ShowAmount(_currentAmountText, all ? std::optional(task.CurrentAmount) : std::nullopt);
}

void Match3TaskPreDefeatSlot::Initialize(const std::string& iconName, Match3::IconSizeType iconSize) {
    _icon->Show(Match3::Core().Context->GetIcon(iconName), iconSize);
    for (const Ref<Label>* label : {&_collectedText, &_requiredText, &_currentAmountText}) ShowAmount(*label, {});
}

void Match3TaskPreDefeatSlot::ShowAmount(const Ref<Label>& label, std::optional<int> amount) const {
    // A template need not have all three labels, so a missing one is passed over.
    if (!label) return;
    label->GetNode().SetActive(amount.has_value());
    if (amount) label->SetText(std::to_string(*amount));
}

void Match3PreDefeatLoosesPanel::Initialize(const Match3::LevelTasksProgress& levelTasksProgress) {
    _tasksContainer->DestroyChildren();
    for (const auto& task : levelTasksProgress.Tasks())
        CopySlot<Match3TaskPreDefeatSlot>(TemplateFor(*task), *_tasksContainer).Initialize(*task);
}

const Node& Match3PreDefeatLoosesPanel::TemplateFor(const Match3::LevelTaskProgressBase& task) const {
    // Completion is checked before the kind, so a finished goal of any kind gets the collected
    // look.
    if (task.IsComplete()) return *_taskCollectedTemplate;

    switch (task.GetAmountGoalType()) {
        case AmountGoalType::CollectFixedAmount: return *_taskNotCollectedTemplate;
        case AmountGoalType::CollectOneOrLoss: return *_loseTemplate;
        default: return *_taskFailedTemplate;
    }
}

Match3TaskPreDefeatSlot& Match3PreDefeatLoosesPanel::AddCustomTaskSlot(Match3TaskPreDefeatSlotType slotType,
                                                                       const std::string& iconName,
                                                                       Match3::IconSizeType iconSizeType) {
    // The order must follow Match3TaskPreDefeatSlotType, whose value is the index. The template
    // for goals not yet collected is not among them.
    const Node* templates[] = {_taskCollectedTemplate.Get(), _taskFailedTemplate.Get(), _loseTemplate.Get()};
    auto& slot = CopySlot<Match3TaskPreDefeatSlot>(*templates[static_cast<size_t>(slotType)], *_tasksContainer);
    slot.Initialize(iconName, iconSizeType);
    return slot;
}

// A slot's position is its offset from its place in the layout, so position zero always brings it home.
void Match3PreDefeatLoosesPanel::FocusOnSlot(const Node& targetSlot) {
    // Stops a focus or unfocus still under way, whose tweens would pull the same slots elsewhere.
    Tweens::Kill(this);

    float side = -1;
    for (Node* slot : _tasksContainer->Children()) {
        if (slot == &targetSlot) {
            // The difference is the slot's layout place with its sign turned, whatever its present
            // offset: laid out at 120 and shifted by 10, it gives 10 - 130 = -120, which puts it
            // at the container's origin.
            const float toMiddle = slot->Position().x - slot->LocalPosition().x;
            Tweens::MoveX(this, *slot, toMiddle, FocusSeconds).SetEase(Ease::OutBack);
        } else {
            Tweens::MoveX(this, *slot, side * PartDistance, PartSeconds);
            Tweens::Fade(this, *slot, 0, PartSeconds);
            // Sides alternate among the other slots and the target does not count: for A, target,
            // B, C the offsets of A, B and C are -170, 170 and -170.
            side = -side;
        }
    }
}

void Match3PreDefeatLoosesPanel::UnfocusSlot() {
    Tweens::Kill(this);

    for (Node* slot : _tasksContainer->Children()) {
        Tweens::MoveX(this, *slot, 0, PartSeconds);
        Tweens::Fade(this, *slot, 1, PartSeconds);
    }
}

void LossesView::Initialize(GameSession& session, std::string_view subtitleTextId) {
    InitSubtitleText(subtitleTextId);
    // Needs a level in progress, as the goals are read straight from the core.
    _loosesPanel->Initialize(*Match3::Core().LevelTasksProgress);
    // With infinite lives no life is at stake, so that part is hidden.
    _livesInfo->SetActive(!session.PlayerProgress().LivesState.IsInfiniteLives());
}

}  // namespace Kavro
