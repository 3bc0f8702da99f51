/*
 * Shows a chip's current level and supplies the effect and sound of losing one. Configure fills a
 * table of levels from the template, SetNewLevel passes a level on to the subclass, which drives
 * an animator or switches nodes on and off, and ShowLevelKnockedOff looks up effects in the same
 * table. A level that is not in the table yields no effect and no sound.
 */
#include "match3/engine/view/ChipObjectController.h"

#include <algorithm>

#include "core/log/GameLogger.h"
#include "match3/engine/view/BoardEffects.h"
#include "platform/motion/Animator.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {

KAVRO_COMPONENT(ChipObjectAnimatorController);
KAVRO_COMPONENT(ChipObjectHierarchyController);

namespace {

ChipObjectConfig ReadEffects(const TemplateElement& element) {
    ChipObjectConfig config;
    element.Read("destroyFx", config.DestroyFxName);
    element.Read("sound", config.DestroySoundFx);
    return config;
}

}  // namespace

void BaseChipObjectController::Configure(const TemplateElement& element) {
    element.Read("flyIcon", FlyUiElementName);
    element.Read("collectedFx", TaskCollectedFxName);
    element.Read("collectedSound", TaskCollectedSoundFx);
    element.Read("tint", Tint);
    // Levels already present are kept, so a second Configure does not add them twice.
    if (!Objects.empty()) return;

    for (const TemplateElement* level : element.Children("Level")) {
        ChipObjectConfig& config = Objects.emplace_back(ReadEffects(*level));
        config.Level = level->Require<int>("level");
        level->Read("show", config.Go);
        level->Read("enableDelay", config.EnableDelay);
    }
    // A template without Level children gets one entry read from its own attributes, which keeps
    // the config's default Level.
    if (Objects.empty()) Objects.push_back(ReadEffects(element));
}

void BaseChipObjectController::SetNewLevel(int level, SetVisualLevelParams params) {
    _currentLevel = std::max(level, 0);
    OnSetNewLevel(_currentLevel, params);
}

const ChipObjectConfig* BaseChipObjectController::FindLevel(int level) const {
    const auto found = std::ranges::find(Objects, level, &ChipObjectConfig::Level);
    // Points into Objects, so it holds until that vector changes. Of two entries with the same
    // level the first is found.
    return found != Objects.end() ? &*found : nullptr;
}

std::string BaseChipObjectController::GetDestroyFxOfLevel(int level) const {
    const ChipObjectConfig* config = FindLevel(level);
    return config ? config->DestroyFxName : "";
}

SoundIds BaseChipObjectController::GetSoundFxOfLevel(int level) const {
    const ChipObjectConfig* config = FindLevel(level);
    return config ? config->DestroySoundFx : SoundIds::None;
}

void ChipObjectAnimatorController::OnSetNewLevel(int level, SetVisualLevelParams params) {
    auto* animator = GetNode().GetInChildren<Animator>();
    if (!animator) return GameLogger::LogError("chip animator is null. gameObject: " + GetNode().Name());

    animator->SetInteger("Level", level);
    if (params.Reason == ChipGenerateReason::OnStart) animator->SetTrigger("Immediate");
}

void ChipObjectHierarchyController::OnSetNewLevel(int level, SetVisualLevelParams) {
    // Without this, a delayed node of an earlier level could come up after the change and stand
    // beside the new one.
    _pendingEnable.Stop();

    const ChipObjectConfig* current = FindLevel(level);
    for (const ChipObjectConfig& config : Objects) {
        // Nodes are compared by name, so one that two levels share stays on when the chip goes
        // from one to the other, without a blink.
        if (!config.Go.empty() && (!current || config.Go != current->Go)) GetNode().ById(config.Go).SetActive(false);
    }
    if (!current || current->Go.empty()) return;

    Node& shown = GetNode().ById(current->Go);
    // A board that is being built waits its delay too.
    if (current->EnableDelay > 0) {
        _pendingEnable = RunAfter(&shown, current->EnableDelay, [&shown] { shown.SetActive(true); });
    } else {
        shown.SetActive(true);
    }
}

void ShowLevelKnockedOff(const BaseChipObjectController& view, int level, float z) {
    PlayBoardSound(view.GetSoundFxOfLevel(level));

    const std::string fx = view.GetDestroyFxOfLevel(level);
    // The effect takes the view's x and y but the caller's depth, and its tint is set once it is
    // already playing.
    if (!fx.empty()) PlayFx(fx, Vec3(Vec2(view.GetNode().WorldPosition()), z)).SetTint(view.Tint);
}

}  // namespace Kavro::Match3
