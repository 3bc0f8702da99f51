// Gives the town the level's screens that it opens: the briefing before a level and the help on the mechanics.
#pragma once

namespace Kavro {

void PlugScreensIntoTown();

}  // namespace Kavro
