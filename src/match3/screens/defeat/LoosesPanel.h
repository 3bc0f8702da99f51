// What leaving the level now would cost: its goals as they stand, and whatever other features have at stake.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "match3/screens/common/ScreenParts.h"
#include "platform/draw/Label.h"
#include "ui/texts/LocalizedText.h"

namespace Kavro {

class GameSession;

namespace Match3 {
class LevelTasksProgress;
}

enum class Match3TaskPreDefeatSlotType { Collected, Failed, Loss };

class IMatch3TaskPreDefeatSlot {
public:
    virtual Node& GetSceneObject() = 0;

protected:
    ~IMatch3TaskPreDefeatSlot() = default;
};

class Match3TaskPreDefeatSlot : public Component, public IMatch3TaskPreDefeatSlot {
public:
    void Initialize(const Match3::LevelTaskProgressBase& taskProgress);
    // Without any amount.
    void Initialize(const std::string& iconName, Match3::IconSizeType iconSize);

    Node& GetSceneObject() override { return GetNode(); }

private:
    // Each kind of slot has the labels of the amounts it shows.
    void ShowAmount(const Ref<Label>& label, std::optional<int> amount) const;

    Ref<GoalIcon> _icon{this, "goalIcon"};
    Ref<Label> _collectedText{this, "collected", RefNeed::Optional};
    Ref<Label> _requiredText{this, "required", RefNeed::Optional};
    Ref<Label> _currentAmountText{this, "currentAmount", RefNeed::Optional};
};

class Match3PreDefeatLoosesPanel : public Component {
public:
    // Also drops the custom slots.
    void Initialize(const Match3::LevelTasksProgress& levelTasksProgress);

    void AddCustomTaskSlot(IMatch3TaskPreDefeatSlot& slot) { AdoptSlot(slot.GetSceneObject(), *_tasksContainer); }
    Match3TaskPreDefeatSlot& AddCustomTaskSlot(Match3TaskPreDefeatSlotType slotType, const std::string& iconName,
                                               Match3::IconSizeType iconSizeType);

    // Brings one slot to the middle, while the others part and fade.
    void FocusOnSlot(const Node& targetSlot);
    void UnfocusSlot();

private:
    const Node& TemplateFor(const Match3::LevelTaskProgressBase& task) const;

    Ref<Node> _tasksContainer{this, "slots"};
    Ref<Node> _taskNotCollectedTemplate{this, "notCollectedTemplate"};
    Ref<Node> _taskFailedTemplate{this, "failedTemplate"};
    Ref<Node> _taskCollectedTemplate{this, "collectedTemplate"};
    Ref<Node> _loseTemplate{this, "loseTemplate"};
};

// The part that the pre-defeat and the don't-give-up popups share, and all that their decorators need.
class LossesView : public Component {
public:
    // For the running level.
    void Initialize(GameSession& session, std::string_view subtitleTextId);

    Match3PreDefeatLoosesPanel& GetLoosesPanel() const { return *_loosesPanel; }
    void InitSubtitleText(std::string_view textId) { _subtitleText->SetTextId(textId); }
    void SetCustomCharacter(Node* character) { ReplaceCharacter(*_characterContainer, character); }

private:
    Ref<LocalizedText> _subtitleText{this, "subtitle"};
    Ref<Match3PreDefeatLoosesPanel> _loosesPanel{this, "losses"};
    Ref<Node> _livesInfo{this, "livesInfo"};
    Ref<Node> _characterContainer{this, "character"};
};

}  // namespace Kavro
