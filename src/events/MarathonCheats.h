// The developers' marathon panel: for each stage of a running marathon, its completed levels set by hand, the stage
// completed at once, or started again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/TextField.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

// A forward declaration is enough, since the panel holds marathon states only through shared
// pointers.
class SEStateMarathon;

/// One stage's row.
class MarathonStageCheatSlot : public Component {
public:
    void Initialize(int stageId, int completedLevelsCount);
    int CompletedLevelsCount() const { return _completedLevelsCount; }
    // Separate from Initialize so that a row already shown can take a new count, for instance from
    // an OnComplete receiver that was handed the row.
    void SetCompletedLevelsCount(int count);
    int StageId() const { return _stageId; }

    // The row knows its stage number but no marathon, so it passes requests on through these
    // callbacks and the receiver decides which marathon they touch.
    std::function<void(int stage, int count)> OnCompletedLevelsChange;
    // Hands over the row itself, which lets the receiver write the resulting count back with
    // SetCompletedLevelsCount.
    std::function<void(int stage, MarathonStageCheatSlot& row)> OnComplete;
    std::function<void(int stage)> OnReset;

private:
    void ApplyTypedCount();

    Ref<LocalizedText> _stageNumText{this, "stageNumText"};
    Ref<TextField> _completedLevelsInputField{this, "completedLevelsInput"};
    Ref<LocalizedText> _placeholder{this, "placeholder"};
    Ref<UniversalButton> _applyLevelsButton{this, "applyLevelsButton"};
    Ref<UniversalButton> _completeButton{this, "completeButton"};
    Ref<UniversalButton> _resetButton{this, "resetButton"};
    int _stageId = 0;
    int _completedLevelsCount = 0;
};

/// A list of options, one a button, under a caption; choosing one tells its index.
class MarathonCheatSelector : public Component {
public:
    void SetOptions(const std::vector<std::string>& options);
    void SetCaption(const std::string& caption);
    // Options are plain strings without ids, so the receiver needs its own list in the order given
    // to SetOptions to turn the index back into a choice.
    std::function<void(int index)> OnChosen;

private:
    Ref<LocalizedText> _caption{this, "caption"};
    Ref<Node> _options{this, "options"};
    Ref<UniversalButton> _optionTemplate{this, "optionTemplate"};
};

class MarathonCheatsUI : public UiBase {
public:
    void Initialize();
    const std::string& MarathonId() const { return _marathonId; }
    const std::vector<MarathonStageCheatSlot*>& Slots() const { return _slots; }

protected:
    void HandleDeviceExitButton() override { CloseUI(); }
    void OnDoDestroy() override;

private:
    void PopulateStagesList(const std::shared_ptr<SEStateMarathon>& state);
    void CreateSlot(int stage, int completed);
    void OnLevelsChange(int stage, int count);
    void OnComplete(int stage, MarathonStageCheatSlot& row);
    void OnReset(int stage);

    Ref<Node> _slotsParent{this, "slots"};
    Ref<MarathonStageCheatSlot> _slotTemplate{this, "slotTemplate"};
    Ref<UniversalButton> _closeBtn{this, "closeButton"};
    Ref<MarathonCheatSelector> _marathonSelector{this, "marathonSelector"};
    std::string _marathonId;
    std::vector<std::shared_ptr<SEStateMarathon>> _marathonStates;
    // These pointers do not own the rows: an entry is valid only while its row exists, and the
    // same goes for what Slots() hands out.
    std::vector<MarathonStageCheatSlot*> _slots;
    // Shared ownership keeps this state alive for as long as the panel refers to it.
    std::shared_ptr<SEStateMarathon> _marathonState;
};

}  // namespace Kavro
