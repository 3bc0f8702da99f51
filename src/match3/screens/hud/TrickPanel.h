// The tricks on the HUD: their buttons, and what darkens the screen and explains the one that is chosen. A tap only
// asks; the board's TrickManager decides, and answers through the HUD.
#pragma once

#include <vector>

#include "gamedata/GameEnums.h"
#include "match3/engine/level/Match3Events.h"
#include "platform/draw/Image.h"
#include "platform/motion/Tween.h"
#include "progress/items/ItemEvents.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

// Attribute: trick.
class TrickSlot : public Component, public ISubscriber<ItemCountChangedEvent> {
public:
    void Initialize(GameSession& gameSession);
    void Dispose() { Unsubscribe(); }

    void UpdateCount();
    void SetLocked(bool locked);
    // The selected slot stands out above the usage hint.
    void SetSelected(bool isSelected);
    void ShowHint() { _hint->SetActive(true); }
    void HideHint() { _hint->SetActive(false); }

    Kavro::TrickId TrickId() const { return _trickId; }

    void OnEvent(const ItemCountChangedEvent&) override { UpdateCount(); }

private:
    void Configure(const TemplateElement& element) override;
    void OnClick();

    Ref<UniversalButton> _button{this, "button"};
    Ref<Node> _locked{this, "locked"};
    Ref<Label> _countText{this, "count"};
    Ref<Node> _buyIcon{this, "buyIcon"};
    Ref<Node> _selectedLook{this, "selected"};
    Ref<Node> _hint{this, "hint"};
    Ref<TooltipUI> _tooltip{this, "tooltip"};

    GameSession* _gameSession = nullptr;
    Kavro::TrickId _trickId{};
    bool _isLocked = false;
};

class Match3TrickPanel : public Component {
public:
    void Initialize(GameSession& gameSession);
    void Dispose();

    void SelectTrick(TrickId trickId);
    void DeselectAll();
    void ShowTrickHint(TrickId trickId);
    void HideTrickHint();

    TrickSlot* GetSlot(TrickId trickId) const;
    Vec3 GetSlotPosition(TrickId trickId) const { return GetSlot(trickId)->GetNode().WorldPosition(); }

private:
    void Awake() override { _slots = GetNode().GetAllInChildren<TrickSlot>(); }

    GameSession* _gameSession = nullptr;
    std::vector<TrickSlot*> _slots;
};

// Its child "root" rests where it is shown, and slides out to the place of "from".
class TrickDescriptionPanel : public Component, public ISubscriber<Match3::ChipSelectedDeselectedEvent> {
public:
    void Initialize(GameSession& gameSession, TrickId trickId);
    void Show(bool doInstant);
    void Hide(bool doInstant);

    void OnEvent(const Match3::ChipSelectedDeselectedEvent&) override { UpdateDescription(); }

private:
    void UpdateDescription();

    Ref<Node> _root{this, "root"};
    Ref<Node> _fromPoint{this, "from"};
    Ref<LocalizedText> _title{this, "trickName"};
    Ref<LocalizedText> _description{this, "trickUse"};
    Ref<Image> _icon{this, "trickIcon"};

    TrickId _trickId{};
    Tween _slide;
};

// Darkens all but the board. A tap that ends beside the board puts the trick away.
class Match3TrickUsageHintUI : public UiBase {
public:
    void Initialize();
    void Cancel();

private:
    void Update() override;

    std::int64_t _openedInFrame = 0;
};

}  // namespace Kavro
