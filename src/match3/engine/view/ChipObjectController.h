// The component on an element's view: it shows the element's level, and names its effects and sounds.
// Durations are not here, since logic needs them without a view: see ElementTimings.
//
//     <Node class="ChipObjectHierarchyController" flyIcon="IceCollected">
//       <Level level="1" show="thin" destroyFx="PREF_FX_Destroy_Ice" sound="Unfreeze"/>
//       <Level level="2" show="thick" destroyFx="PREF_FX_Destroy_Ice" sound="Freeze" enableDelay="0.1"/>
//       <Sprite id="thin" sprite="elements/ice_1"/>
//       <Sprite id="thick" sprite="elements/ice_2"/>
//     </Node>
#pragma once

#include <string>
#include <vector>

#include "core/sound/SoundIds.h"
#include "match3/engine/grid/VisualHolder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Kavro::Match3 {

// One level of a view; level 1 is the last before the element is destroyed.
struct ChipObjectConfig {
    int Level = 1;
    std::string Go;  // The id of the node that shows the level.
    float EnableDelay = 0;

    // Played when the level is knocked off.
    std::string DestroyFxName;
    SoundIds DestroySoundFx = SoundIds::None;
};

// Attributes: flyIcon, collectedFx, collectedSound, tint. An element of one level may give destroyFx and sound here
// too.
class BaseChipObjectController : public Component {
public:
    void SetNewLevel(int level, SetVisualLevelParams params);
    int CurrentLevel() const { return _currentLevel; }

    // Empty, or no sound, for a level that the view does not describe.
    std::string GetDestroyFxOfLevel(int level) const;
    SoundIds GetSoundFxOfLevel(int level) const;
    std::string GetDestroyFx() const { return GetDestroyFxOfLevel(1); }
    SoundIds GetDestroySoundFx() const { return GetSoundFxOfLevel(1); }

    std::vector<ChipObjectConfig> Objects;
    std::string FlyUiElementName;  // A template in the folder of the icons that fly to the goals.
    std::string TaskCollectedFxName;
    SoundIds TaskCollectedSoundFx = SoundIds::None;
    Color Tint;  // For effects that are shared by elements of different colours.

protected:
    void Configure(const TemplateElement& element) override;
    virtual void OnSetNewLevel(int level, SetVisualLevelParams params) = 0;

    const ChipObjectConfig* FindLevel(int level) const;

private:
    int _currentLevel = 0;
};

// Sets the integer "Level" of the first animator in the view, and at set-up also its trigger "Immediate".
class ChipObjectAnimatorController : public BaseChipObjectController {
protected:
    void OnSetNewLevel(int level, SetVisualLevelParams params) override;
};

// Shows the node of the current level and hides those of the others.
class ChipObjectHierarchyController : public BaseChipObjectController {
protected:
    void OnSetNewLevel(int level, SetVisualLevelParams params) override;

private:
    Scheduled _pendingEnable;
};

// Plays the effect and the sound with which a view loses a level.
void ShowLevelKnockedOff(const BaseChipObjectController& view, int level, float z);

}  // namespace Kavro::Match3
