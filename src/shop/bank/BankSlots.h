// What stands in the bank's list: the slots that sell a product, the holder of two, and the button that shows them all.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/templates/EconomyTemplates.h"
#include "shop/bank/BankRewardsPanel.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

class GameSession;
class OfferStateBase;

enum class BankSlotType { Bundle, Single, BundleTimer };

struct BankSlotData {
    explicit BankSlotData(const BankTemplate& row);
    explicit BankSlotData(const OfferPackTemplate& pack);

    bool IsOfferPack() const { return OfferPackId.has_value(); }

    // A text key.
    std::string Name;
    std::string Icon;
    std::string InAppProductId;
    BankOfferType OfferType = BankOfferType::Default;
    std::vector<RequirementBase> ShowInShortViewRequirements;
    std::optional<std::string> OfferPackId;
};

class BankSlotBase : public Component {
public:
    // Shrinks and fades. With `animateRectSize` its neighbours close the gap.
    void Hide(float delay, bool animateRectSize, Action onCompleteAction = {});
};

// Where the rubies of a purchase fly.
struct RubyFlight {
    Vec3 Target;
    Node& Container;
    // Called when the first one lands.
    Callback<> OnRubiesComplete;
};

class BankSlotPurchaseBase : public BankSlotBase {
public:
    using SlotAction = Callback<BankSlotPurchaseBase&>;

    virtual void Initialize(GameSession& gameSession, const BankSlotData& slotData, BankSlotType slotType,
                            SlotAction onBuyClickedAction);
    // Shows the store's price on the buy button. Throws when the store does not know the product.
    void Activate();
    // Returns whether any rubies fly; if none do, nothing calls back.
    virtual bool StartPurchaseAnimation(const RubyFlight& flight) = 0;

    const std::string& ProductId() const { return _inAppTemplate->Id; }
    const std::vector<Reward>& GetRewards() const { return _inAppTemplate->Rewards; }
    double UsdPrice() const { return _inAppTemplate->USDPriceForStat; }
    int RubiesAmount() const;
    BankSlotType SlotType() const { return _slotType; }

private:
    Ref<UniversalButton> _buyButton{this, "buyButton"};
    Ref<Node> _mostPopular{this, "mostPopular", RefNeed::Optional};
    Ref<Node> _bestPrice{this, "bestPrice", RefNeed::Optional};

    GameSession* _gameSession = nullptr;
    const InAppProductTemplate* _inAppTemplate = nullptr;
    BankSlotType _slotType{};
};

// A product with one reward.
class BankSingleSlot : public BankSlotPurchaseBase {
public:
    void Initialize(GameSession& gameSession, const BankSlotData& slotData, BankSlotType slotType,
                    SlotAction onBuyClickedAction) override;
    bool StartPurchaseAnimation(const RubyFlight& flight) override;

private:
    Ref<Label> _countText{this, "count"};
    Ref<Image> _rubyIcon{this, "picture"};
    Ref<Image> _rubyIconForFlight{this, "flightIcon"};
};

class BankBundleSlot : public BankSlotPurchaseBase {
public:
    void Initialize(GameSession& gameSession, const BankSlotData& slotData, BankSlotType slotType,
                    SlotAction onBuyClickedAction) override;
    bool StartPurchaseAnimation(const RubyFlight& flight) override;

private:
    Ref<LocalizedText> _titleText{this, "bundleTitle"};
    Ref<Node> _iconContainer{this, "picture"};
    Ref<BankRewardsPanel> _rewardsPanel{this, "rewards"};
};

// The bundle of an offer pack, which hides when its time is up.
class BankBundleTimerSlot : public BankBundleSlot {
public:
    void Initialize(GameSession& gameSession, const BankSlotData& slotData, BankSlotType slotType,
                    SlotAction onBuyClickedAction) override;
    void SetExpirationHandler(SlotAction handler) { _expirationHandler = std::move(handler); }

private:
    void UpdateTimer();

    Ref<Label> _timerText{this, "timer"};
    std::shared_ptr<OfferStateBase> _offerState;
    SlotAction _expirationHandler;
};

// Its node is a layout, which places the two.
class BankTwoSlotsHolder : public BankSlotBase {
public:
    void Initialize(BankSlotBase& slot1, BankSlotBase& slot2);
};

class BankUnfoldSlot : public BankSlotBase {
public:
    void Initialize();

private:
    Ref<UniversalButton> _button{this, "unfoldButton"};
};

}  // namespace Kavro
