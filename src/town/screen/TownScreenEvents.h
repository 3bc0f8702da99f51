// What the rest of the game asks of the town's map and main screen over the bus.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Callback.h"
#include "platform/base/Math.h"

namespace Kavro {

// Pans the camera to a building.
struct FindBuildingOnMapEvent {
    std::string BuildingId;
    // Called on arrival, or at once for a building that is not on the map.
    Callback<> Completed = {};
};

struct ShowBuildingHighlightEvent {
    std::string BuildingId;
};

// Plays the fireworks of a restored building.
struct DisenchantBuildingEvent {
    std::string BuildingId;
};

struct OpenBriefingPopupEvent {
    // Skips the camera's pan and overtakes the waiting popups.
    bool Immediate = false;
    // Empty for the building that helps the current quest most.
    std::string BuildingId = {};
};

// Offers the journey through a gate.
struct OpenNewTownPopupEvent {
    std::string BuildingId;
};

struct MainUISetInteractibleEvent {
    bool IsInteractible = true;
};

struct ShowOfferIconArrowEvent {
    std::string OfferId;
};

// An offer's content is loaded, so that it can be shown.
struct OfferModelCreatedEvent {
    std::string OfferId;
};

struct OfferModelRemovedEvent {
    std::string OfferId;
};

// Some offer wants an icon that it had not, or the reverse.
struct OffersSlotChanged {};

}  // namespace Kavro
