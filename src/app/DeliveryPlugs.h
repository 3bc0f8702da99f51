// Where content delivery and the save service meet the town, the store and the windows.
#pragma once

namespace Kavro {

class GameSession;

namespace DeliveryPlugs {

// Before the managers are made.
void PlugIn(GameSession& session);
// The save-and-restore exchange, which the web build does without.
void CreateSaviourManager(GameSession& session);

}  // namespace DeliveryPlugs
}  // namespace Kavro
