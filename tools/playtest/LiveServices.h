// What the played game talks to. With nothing to answer it, the game plays as it would with its services down, but
// without asking them for content.
#pragma once

namespace Kavro::LiveServices {

// Whether something answers the game's service addresses.
bool Hosted();
void SetHosted(bool hosted);

// Before each launch.
void Apply();

}  // namespace Kavro::LiveServices
