// The icons at the side of a main screen: their bases, the arrow that points at one, and those of the daily bonus and
// the login.
#pragma once

#include <optional>

#include "core/text/UILocalizedTextData.h"
#include "progress/offers/OfferStateBase.h"
#include "ui/queues/BaseQueueAction.h"
#include "ui/widgets/Tooltips.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIElement.h"

namespace Kavro {

// Goes at the player's next touch.
class IconSlotArrow : public UIElement {
    void Awake() override;
};

// Needs the id "button", as the theme's <IconSlot> has.
class IconSlotBase : public UIElement {
public:
    // Icons stand in ascending order.
    virtual int Order() const = 0;
    virtual void UpdateState() {}

    IconSlotArrow& ShowArrow();

    Ref<UniversalButton> Btn{this, "button"};
};

// The icon of one offer, with a badge until its window has been opened.
class IconSlotOfferBase : public IconSlotBase {
public:
    // The state must outlive the icon. An offer that opens its window by itself, and a preview, get no badge.
    void Initialize(const OfferStateBase& offerState, bool autoOpenOnActive, bool isPreview);
    // Runs every second by itself.
    void UpdateOffer();

protected:
    virtual void OnUpdate() {}
    virtual bool CanAddBadge() const;
    virtual void AddBadge();
    virtual void OnBtnClicked() = 0;
    virtual void OnInitialized() {}

    const OfferStateBase* OfferState = nullptr;

private:
    Handle<Node> _badge;
    bool _autoOpenOnActive = false;
};

// The label of a timed offer's icon: the invitation to open while the offer waits to start, the last chance's text in
// its cooldown, else the time left; nothing while it has neither spawned nor started.
std::optional<UILocalizedTextData> OfferTimerLabel(const OfferStateBase& state);

// Shows the time that the offer has left.
class IconSlotOfferWithTimerBase : public IconSlotOfferBase {
protected:
    void OnUpdate() override;
};

class IconSlotDailyBonus : public IconSlotBase {
public:
    void Initialize(GameSession& gameSession);
    int Order() const override { return 10; }
};

// Invites the player to log in to the social network.
class IconSlotFacebook : public IconSlotBase {
public:
    void Initialize(GameSession& gameSession);
    int Order() const override { return 5; }
};

// Stands in the battle pass's spot while no season can be shown there. Until the player has restored the building that
// opens the pass, a tap also shows that building. Needs the id "tooltip" beside "button".
class IconSlotBPLocked : public IconSlotBase {
public:
    void Initialize(std::string unlockBuildingId, bool isUnlocked);
    int Order() const override { return 0; }

private:
    void OnClick();

    Ref<TooltipUI> _tooltip{this, "tooltip"};
    std::string _unlockBuildingId;
    bool _isUnlocked = false;
    bool _initialized = false;
};

// Points at an offer's icon in place of any building.
class ShowOfferArrowQueueAction : public BaseQueueAction {
public:
    ShowOfferArrowQueueAction(GameSession& session, std::string offerId)
        : BaseQueueAction(session), _offerId(std::move(offerId)) {}

private:
    void DoExecute() override;

    std::string _offerId;
};

}  // namespace Kavro
