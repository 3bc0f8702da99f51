// The scrolling column of icons at the side of a main screen. Features add theirs through sources.
#pragma once

#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "progress/offers/OfferStateBase.h"
#include "town/icons/IconSlots.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/scrolling/ScrollHelpers.h"

namespace Kavro {

// The screen that hosts a panel: the town's or a special event's.
KAVRO_ENUM(MainUIReason, Town, SE)

// Needs a ScrollPanel on its node, and the id "icons".
class TownOffersPanel : public Component, public ISubscriber<ShowOfferIconArrowEvent> {
public:
    // Whenever a panel refreshes, its sources are called in the fixed order of their kinds of offer (those of one kind
    // in the order they came), to add the icons that it lacks and remove those it should no longer have. The order
    // decides among icons of equal order. Throws for a kind that has no icon. A source ends with its owner.
    static void AddSource(OfferType kind, Callback<TownOffersPanel&> source);

    void Initialize(GameSession& gameSession, MainUIReason reason, std::string hostSEId = {});
    MainUIReason Reason() const { return _reason; }
    // Empty outside a special event's screen.
    const std::string& HostSEId() const { return _hostSEId; }

    bool IsIconSlotExists(std::string_view id) const { return FindIconSlot(id) != nullptr; }
    // Takes the icon in, under the id of its offer or any other name of its own.
    void AddIconSlot(std::string id, IconSlotBase& icon);
    void RemoveIconSlot(std::string_view id);

    void InitSlots();
    void UpdateDailyBonusState();
    // Hides the login icon, and shows it again to a player who is not logged in, for as long as its command allows.
    void OnFBInitialized(bool isAuthenticated);
    void UpdateIcons();
    void HandleOrientation() { _offersScrollPanel->HandleOrientation(); }

    void OnEvent(const ShowOfferIconArrowEvent& e) override;

private:
    struct Slot {
        std::string Id;
        Handle<IconSlotBase> Icon;
    };

    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }

    IconSlotBase* FindIconSlot(std::string_view id) const;
    void SetupFacebookIcon();
    // Shows the login icon when its command allows it, and runs the command.
    bool TryShowFacebookIcon();
    void SortSlots();

    Ref<ScrollPanel> _offersScrollPanel{this, ""};
    Ref<Node> _icons{this, "icons"};
    GameSession* _gameSession = nullptr;
    MainUIReason _reason = MainUIReason::Town;
    std::string _hostSEId;
    Handle<IconSlotFacebook> _facebookIconSlot;
    std::vector<Slot> _offerSlots;
    TimerHandle _dailyBonusTimer;
};

}  // namespace Kavro
