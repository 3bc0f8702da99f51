/*
 * Registers the three developer panels through the component macro.
 */
#include "ui/messages/DebugPanels.h"

#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT(TownCheatBotUI);
KAVRO_COMPONENT(Match3CheatBotUI);
KAVRO_COMPONENT(MigrationCheatsUI);

}  // namespace Kavro
