// The casket offer's windows: the offer window with its three caskets and their tooltips, the popup at the start of a
// level that carries a casket, the popup that opens the casket of a won level, the town icon, and the reward slots
// that the tooltips are made of.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "offers/casket/MCOOffer.h"
#include "platform/motion/Animator.h"
#include "shop/ShopEvents.h"
#include "town/icons/IconSlots.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/rewards/RewardSlot.h"
#include "ui/texts/OfferKindTextIds.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class MCOModel;

/// Switches on the one of "gold", "silver" and "bronze" that matches the casket; all off for none.
class CasketLook {
public:
    explicit CasketLook(Component* holder)
        : _gold(holder, "gold"), _silver(holder, "silver"), _bronze(holder, "bronze") {}
    void Show(CasketType type) const;

private:
    Ref<Node> _gold, _silver, _bronze;
};

/// Needs "simpleCount", the backing of the count, which shows only while the count does.
class MCORewardSlot : public RewardSlot {
public:
    void Initialize(const GameData& gameData, const Reward& reward) override;

protected:
    Ref<Node> _simpleCountRoot{this, "simpleCount", RefNeed::Optional};
};

class MCOCollectionRewardSlot : public MCORewardSlot {
public:
    void Initialize(const GameData& gameData, const Reward& reward) override;
};

class MCOAvatarRewardSlot : public MCORewardSlot {
public:
    void Initialize(const GameData& gameData, const Reward& reward) override;
};

/// A reward of the casket that is drawn only when it is won.
class MCORandomRewardSlot : public Component {
public:
    void Initialize(CasketType casketType);

private:
    CasketLook _look{this};
    CasketType _casketType = CasketType::None;
};

/// What one casket holds. Slot templates: "commonTemplate" (optional), "materialTemplate", "puzzleTemplate",
/// "collectionTemplate" (optional), "avatarTemplate" (optional) and "randomTemplate"; the slots go to "slots".
class MCOCasketTooltip : public TooltipClampToScreenUI {
public:
    void Initialize(const std::string& mcoId, const GameData& gameData, CasketType casketType,
                    const std::vector<Reward>& rewards, int randomRewardsCount);

protected:
    float RequiredWidth() const override;

private:
    const Node& TemplateFor(const Reward& reward) const;

    Ref<Node> _commonSlot{this, "commonTemplate", RefNeed::Optional};
    Ref<Node> _materialSlot{this, "materialTemplate"};
    Ref<Node> _puzzleSlot{this, "puzzleTemplate"};
    Ref<Node> _collectionSlot{this, "collectionTemplate", RefNeed::Optional};
    Ref<Node> _avatarSlot{this, "avatarTemplate", RefNeed::Optional};
    Ref<Node> _randomSlot{this, "randomTemplate"};
    Ref<Node> _slotsParent{this, "slots"};

    CasketType _casketType = CasketType::None;
    std::vector<Reward> _rewards;
    std::vector<Handle<Node>> _currentSlots;
};

class MCOOfferUI : public UIPopupBase,
                   public ISubscriber<InAppPurchaseFinishedEvent>,
                   public ISubscriber<OfferFinishedEvent> {
public:
    void Initialize(const std::string& offerId);

    void OnEvent(const InAppPurchaseFinishedEvent& e) override;
    void OnEvent(const OfferFinishedEvent& e) override;

protected:
    virtual void InitBase();
    void OnHide() override;

private:
    void UpdateTimer();
    void OnPlayClicked();

    Ref<LocalizedText> _lblTimer{this, "timer"};
    Ref<UniversalButton> _playButton{this, "playButton"};
    Ref<LocalizedText> _description{this, "description"};
    Ref<MCOCasketTooltip> _tooltipGold{this, "tooltipGold"};
    Ref<MCOCasketTooltip> _tooltipSilver{this, "tooltipSilver"};
    Ref<MCOCasketTooltip> _tooltipBronze{this, "tooltipBronze"};

    std::shared_ptr<MCOStateData> _offerState;
    std::shared_ptr<MCOModel> _mcoModel;
    TimerHandle _timer;
};

class MCOMatch3InfoPopup : public UIPopupBase {
public:
    static constexpr float AutoCloseDelay = 2.4f;

    void Initialize(const std::string& offerId);

private:
    Ref<LocalizedText> _description{this, "description"};
    Ref<Node> _iconGold{this, "iconGold"};
    Ref<Node> _iconSilver{this, "iconSilver"};
    Ref<Node> _iconBronze{this, "iconBronze"};

    std::shared_ptr<MCOModel> _mcoModel;
    CasketType _casketType = CasketType::None;
};

class MCOWinPopupUI : public UIPopupBase {
public:
    static constexpr float OpenDelay = 1.3f, VeilDelay = 3.0f, FadeDelay = 0.2f;

    void Initialize(const std::string& offerId);

protected:
    void HandleDeviceExitButton() override;

private:
    void OnVeilClicked();

    Ref<LocalizedText> _rewardDescription{this, "rewardDescription"};
    Ref<LocalizedText> _continueText{this, "continue"};
    Ref<RewardsPanel> _rewardsPanel{this, "rewards"};
    CasketLook _caskets{this};
    Ref<Animator> _casketAnimatorGold{this, "gold"};
    Ref<Animator> _casketAnimatorSilver{this, "silver"};
    Ref<Animator> _casketAnimatorBronze{this, "bronze"};

    std::shared_ptr<MCOModel> _model;
    Animator* _currentCasketAnimator = nullptr;
    bool _veilActive = false, _closing = false;
};

class IconSlotMCO : public IconSlotOfferWithTimerBase {
public:
    int Order() const override { return 30; }

protected:
    void OnBtnClicked() override;
};

}  // namespace Kavro
