// The plays of the live features, one maker per file of this folder.
#pragma once

#include "playtest/live/LivePlay.h"

namespace Kavro {

// A kind of timed offer, by the type of its manifest entries, and its icon's button on the side panel (empty: none).
std::unique_ptr<LivePlay> PlayOfferKind(std::string manifestType, std::string iconButton);
// The train race: its map, its stations' prizes and its end.
std::unique_ptr<LivePlay> PlayTrainRace();

}  // namespace Kavro
