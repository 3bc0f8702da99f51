// What the main screens over a map share: rubies, lives, the side panel of icons, and giving way to overlays.
#pragma once

#include "platform/motion/Animator.h"
#include "progress/items/ItemEvents.h"
#include "progress/town/TownEvents.h"
#include "social/lives/TownLivesPanel.h"
#include "town/icons/TownOffersPanel.h"
#include "town/screen/OverlayPanel.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/windows/UiBase.h"

namespace Kavro {

// A derived screen supplies GetMainUIReason, calls InitializeInternal itself, and may change how
// offers are set up or refreshed through the two virtuals below; the other handling of events is
// shared.
class MainUIBase : public UiBase,
                   public ISubscriber<ItemCountChangedEvent>,
                   public ISubscriber<LivesCountChangedEvent>,
                   public ISubscriber<DailyBonusStateChangedEvent>,
                   public ISubscriber<FBAuthCompleteEvent>,
                   public ISubscriber<OfferModelCreatedEvent>,
                   public ISubscriber<OfferModelRemovedEvent>,
                   public ISubscriber<OfferFinishedEvent>,
                   public ISubscriber<OffersSlotChanged>,
                   public ISubscriber<UIOverlayHideEvent>,
                   public ISubscriber<UIOverlayShowEvent>,
                   public ISubscriber<MainUISetInteractibleEvent> {
public:
    // Final, so no derived screen can deny being a main one.
    bool IsMainScreen() const final { return true; }

    // Forgets the overlays and shows every panel.
    void InstantShow();
    void OpenBankPopup();
    // Reads the total from the player's progress and does not add up changes, so a repeated call
    // does no harm.
    void UpdateRubyCount();

    // For rubies that fly to the counter.
    Vec2 GetRubyIconPosition() const { return _moneyIcon->WorldPosition(); }
    // Plays the effect alone; the counter is moved by UpdateRubyCount.
    void ShowAddRubyFx(int amount);

    TownOffersPanel& OffersPanel() const { return *_offersPanel; }

    void OnEvent(const ItemCountChangedEvent& e) override;
    void OnEvent(const LivesCountChangedEvent&) override { _livesPanel->UpdateLivesPanel(); }
    void OnEvent(const DailyBonusStateChangedEvent&) override { _offersPanel->UpdateDailyBonusState(); }
    void OnEvent(const FBAuthCompleteEvent& e) override { _offersPanel->OnFBInitialized(e.IsAuthenticated); }
    void OnEvent(const OfferModelCreatedEvent&) override { OnOffersChanged(); }
    void OnEvent(const OfferModelRemovedEvent& e) override { OnOfferGone(e.OfferId); }
    // Offer must not be null here, as its id is read straight away.
    void OnEvent(const OfferFinishedEvent& e) override { OnOfferGone(e.Offer->Id); }
    void OnEvent(const OffersSlotChanged&) override { OnOffersChanged(); }
    void OnEvent(const UIOverlayHideEvent& e) override;
    void OnEvent(const UIOverlayShowEvent& e) override;
    void OnEvent(const MainUISetInteractibleEvent& e) override { SetInteractable(e.IsInteractible); }

protected:
    // To be called once the object is built: it calls InitializeOffersPanel, which by default
    // needs the derived class's GetMainUIReason.
    void InitializeInternal();

    virtual MainUIReason GetMainUIReason() const = 0;
    // An override has to initialize the panel as well, or call this one, since the handlers above
    // use it.
    virtual void InitializeOffersPanel() { _offersPanel->Initialize(Session(), GetMainUIReason()); }
    // Runs when an offer is created, removed or finished, and on OffersSlotChanged; an override
    // replaces the refresh of the slots unless it calls this.
    virtual void OnOffersChanged() { _offersPanel->InitSlots(); }
    void OnOrientationChange(MobileOrientation) override { _offersPanel->HandleOrientation(); }

private:
    void OnOfferGone(const std::string& offerId);

    Ref<TownOffersPanel> _offersPanel{this, "offersPanel"};
    Ref<UniversalButton> _addMoneyButton{this, "bankButton"};
    Ref<Label> _moneyAmount{this, "rubyCount"};
    Ref<Node> _moneyIcon{this, "rubyIcon"};
    Ref<Animator> _addRubyAnimator{this, "addRuby"};
    Ref<Label> _addRubyAmountText{this, "addRubyAmount"};
    Ref<TownLivesPanel> _livesPanel{this, "livesPanel"};

    // Hidden and shown one by one, by the flags in each overlay's config.
    OverlayPanel _topPanel{this, "topPanel"};
    OverlayPanel _leftPanel{this, "leftPanel"};
    OverlayPanel _rightPanel{this, "rightPanel"};
};

}  // namespace Kavro
