// Where the player picks the boosters that a level starts with.
#pragma once

#include <string_view>
#include <vector>

#include "gamedata/templates/EconomyTemplates.h"
#include "platform/draw/Image.h"
#include "ui/widgets/StateViews.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

class GameSession;
class SelectedBoosters;

// One booster. Its template has a view state for each Look, under the same name.
class BriefBoosterSlotRoot : public UIElement {
public:
    KAVRO_NESTED_ENUM(Look, Locked, Deselected, Selected, Infinite)

    void Initialize(const BoosterTemplate& booster, SelectedBoosters& selectedBoosters, GameSession& session);
    // Brings the look and the selection in line with what the player owns now.
    void Refresh();

    void SelectBooster();
    void DeselectBooster();
    bool CanSelect() const;
    void ShowHint() { _hint->SetActive(true); }

    Look GetLook() const { return _look; }
    const BoosterTemplate& GetBoosterTemplate() const { return *_booster; }
    Kavro::BoosterId BoosterId() const { return _booster->BoosterId; }

private:
    void Update() override;
    void OnClick();
    void BuyBooster();
    void SetLook(Look look);
    void UpdateTimerField();

    Ref<StateViewContainer> _looks{this, ""};
    Ref<UniversalButton> _button{this, "button"};
    Ref<Image> _lockedIcon{this, "lockedIcon"};
    Ref<Image> _boosterIcon{this, "boosterIcon"};
    Ref<Node> _animatedIcon{this, "animatedIcon"};
    Ref<Label> _amount{this, "amount"};
    Ref<Node> _buyIcon{this, "buyIcon"};
    Ref<Label> _timerLabel{this, "timer"};
    Ref<Node> _hint{this, "hint"};

    const BoosterTemplate* _booster = nullptr;
    SelectedBoosters* _selectedBoosters = nullptr;
    GameSession* _gameSession = nullptr;
    Look _look = Look::Locked;
    std::int64_t _shownSeconds = -1;
};

class BriefBoostersPanel : public UIElement {
public:
    // The selection must live as long as the panel.
    void Initialize(GameSession& session, SelectedBoosters& selectedBoosters);
    void OnItemCountChanged(std::string_view itemId);
    void ShowHint(BoosterId boosterId);
    bool AreAllLocked() const;

    const std::vector<Handle<BriefBoosterSlotRoot>>& BoosterSlots() const { return _boosterSlotsGo; }

private:
    Ref<Node> _container{this, "slots"};
    Ref<Node> _boosterSlotTemplate{this, "slotTemplate"};

    std::vector<Handle<BriefBoosterSlotRoot>> _boosterSlotsGo;
};

}  // namespace Kavro
