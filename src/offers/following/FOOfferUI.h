// The following offer's window: the pack that follows a purchase (the bought product's rewards and more), in one of
// two layouts, with or without a mate, and the reward lists that make them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "offers/InAppOfferUI.h"
#include "offers/following/FOOffer.h"
#include "shop/ShopEvents.h"
#include "ui/texts/OfferKindTextIds.h"

namespace Kavro {

class GameSession;
class InAppPurchaseGameManager;

/// A row of reward icons made for a number of rewards, with one label for the first reward's amount.
class FORewardsList : public UIElement {
public:
    void Configure(const TemplateElement& element) override;
    void Initialize(GameSession& gameSession, const std::vector<Reward>& rewards, const std::string& offerId);

    int ItemsCountByDesign = 0;

private:
    bool _useBundleIcons = false;
    bool _alwaysShowCount = false;
    Ref<LocalizedText> _labelText{this, "label"};
    Ref<Node> _iconTemplate{this, "iconTemplate"};
    Ref<Node> _lifeIconTemplate{this, "lifeIconTemplate"};
};

class FORewardsPanel : public UIElement {
public:
    void Initialize(GameSession& gameSession, const std::vector<Reward>& rewards, const std::string& offerId);

protected:
    virtual void InitializeRewards(const std::vector<Reward>& rewards, const std::string& offerId) = 0;

    GameSession* _gameSession = nullptr;

private:
    Ref<LocalizedText> _rubiesCountText{this, "rubiesCount"};
    Ref<LocalizedText> _discountText{this, "discount"};
};

class FORewardsPanelMate : public FORewardsPanel {
protected:
    void InitializeRewards(const std::vector<Reward>& rewards, const std::string& offerId) override;

private:
    Ref<LocalizedText> _mateDurationText{this, "mateDuration"};
    Ref<FORewardsList> _unlimRewardsList{this, "unlimRewards"};
    Ref<FORewardsList> _rewardsList{this, "rewards"};
};

class FORewardsPanelNoMate : public FORewardsPanel {
protected:
    void InitializeRewards(const std::vector<Reward>& rewards, const std::string& offerId) override;
};

class FOOfferUI : public InAppOfferUI {
public:
    void Initialize(std::string offerId, FOOfferVariantGroup pack, std::vector<Reward> rewards);

private:
    const std::string& ShownOfferId() const override { return _offerId; }
    bool SellsProduct(const std::string& productId) const override {
        return _inAppData && productId == _inAppData->ProductId;
    }
    void OnPurchased() override;
    void OnBuyClicked();
    void OnCancelClicked() override;

    Ref<UniversalButton> _buyButton{this, "buyButton"};
    Ref<FORewardsPanel> _rewardsPanelMate{this, "rewardsPanelMate"};
    Ref<FORewardsPanel> _rewardsPanelNoMate{this, "rewardsPanelNoMate"};

    std::string _offerId;
    std::optional<FOOfferVariantGroup> _inAppData;
    std::vector<Reward> _rewards;
    std::shared_ptr<FOStateData> _foState;
    InAppPurchaseGameManager* _inappManager = nullptr;
    bool _hasTriedToRefuse = false;
};

}  // namespace Kavro
