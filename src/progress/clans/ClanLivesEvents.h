// What the bus says when the lives that clan members sent the player change, for whoever counts them.
#pragma once

namespace Kavro {

/// Clan members answered the player's request for lives, or the player took what they sent.
struct ClanLivesUpdatedEvent {};

}  // namespace Kavro
