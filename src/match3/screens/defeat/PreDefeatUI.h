// The popup of a level that is about to be lost, which sells more moves or bomb ticks, and the smoke of a time bomb.
#pragma once

#include <string>
#include <string_view>

#include "match3/engine/level/LevelEnums.h"
#include "match3/screens/defeat/LoosesPanel.h"
#include "match3/screens/purchase/Paying.h"
#include "platform/motion/Animator.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

// The player has let the level go.
struct PredefeatUIClosedEvent {};

// A continue has been bought and reported. Offers that take part in the level add their own reports now.
struct Match3ContinueReportedEvent {
    // "extra_turns" or "bomb_ticks".
    std::string ItemId;
    int Amount = 0;
};

// The bubble that asks once more when something beyond the level is at stake.
class PreDefeatConfirmPanel : public Component {
public:
    void Initialize(std::string_view titleTextId, std::string_view descriptionTextId);
    void Show(Callback<> confirmed, Callback<> cancelled);

private:
    Ref<LocalizedText> _confirmDefeatTitleText{this, "confirmTitle"};
    Ref<LocalizedText> _confirmDefeatDescriptionText{this, "confirmDescription"};
    Ref<UniversalButton> _confirmDefeatContinueButton{this, "noButton"};
    Ref<UniversalButton> _confirmDefeatConfirmDefeatButton{this, "yesButton"};
};

// It lives, mostly hidden, as long as its level.
class PreDefeatUI : public UIPopupBase {
public:
    void Initialize(Match3::DefeatReason reason, int alreadyContinuedTimes);

    // For decorators.
    LossesView& Losses() const { return *_losses; }
    bool ShouldConfirmDefeat() const { return _shouldConfirmDefeat; }
    void SetShouldConfirmDefeat(bool shouldConfirm);
    // The slot, if one is given, is in the spotlight while the bubble is open.
    void InitConfirmDefeatBubble(std::string_view titleTextId, std::string_view descriptionTextId,
                                 IMatch3TaskPreDefeatSlot* focusOnTaskSlot);

private:
    void HandleDeviceExitButton() override;
    void OnDoDestroy() override;

    void InitializeOffer();
    void TryBuyExtraMoves();
    void TryBuyExtraBombTicks();
    void TryBuy(std::shared_ptr<const BaseCommand> command, std::string_view bankSource, Action buy);
    void BuyExtraMoves(const BaseCommand& command);
    void BuyExtraBombTicks(const BaseCommand& command);
    void ReportPurchase(const std::string& itemId, int amount);

    void OnClose();
    void PlayOn();
    void GiveUp();
    void Finish();
    void Minimize();
    void Maximize();

    Ref<LossesView> _losses{this, ""};
    Ref<Animator> _animator{this, "confirm"};
    Ref<PreDefeatConfirmPanel> _confirmDefeatBubble{this, "confirm"};
    Ref<UniversalButton> _hideButton{this, "hideButton"};
    Ref<UniversalButton> _unhideButton{this, "unhideButton"};
    Ref<Node> _continuePanel{this, "continuePanel"};
    Ref<Node> _bombTicksPanel{this, "bombTicks"};
    Ref<Label> _bombsAmountText{this, "bombTicksAmount"};
    Ref<Label> _movesAmountText{this, "movesAmount"};
    Ref<PriceButton> _buyBtn{this, "buyButton"};
    Ref<UniversalButton> _outOfMovesCloseBtn{this, "outOfMovesButton"};

    Match3::DefeatReason _reason{};
    int _alreadyContinuedTimes = 0;
    Handle<Node> _focusOnTaskSlot;
    bool _offersBombTicks = false;
    bool _shouldConfirmDefeat = false;
    bool _continuedFromConfirmDefeat = false;
    bool _defeatBubbleIsShown = false;
    bool _isMinimized = false;
};

class TimeBombExplodeUI : public UiBase {
public:
    void Initialize();
    // The smoke clears, and the window closes.
    void BoughtExtraBombTicks();

    bool CanBeActiveNow() const override { return false; }

private:
    Ref<Animator> _animator{this, "smoke"};
};

}  // namespace Kavro
