// The conversions of the older client's offers, one for each kind of this client that has old records; each kind's
// registration hands its own to the list of old offer types.
#pragma once

namespace Kavro {

class GameData;
class PlayerProgress;
class XmlElement;

namespace AirToVelqorMigrateHelper {

void ConvertBlackFriday(const XmlElement& offer, PlayerProgress& progress, const GameData& gameData);
// The whole list of the old save's special events, for the step "ConvertSpecialEvents".
void ConvertSpecialEventStates(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
// Throws for a record without its custom block, or with a task that is not a JSON object.
void ConvertBP(const XmlElement& offer, PlayerProgress& progress, const GameData& gameData);
void ConvertTROOffer(const XmlElement& offer, PlayerProgress& progress, const GameData& gameData);
void ConvertCOOffer(const XmlElement& offer, PlayerProgress& progress, const GameData& gameData);
void ConvertLOOffer(const XmlElement& offer, PlayerProgress& progress, const GameData& gameData);
void ConvertMCOOffer(const XmlElement& offer, PlayerProgress& progress, const GameData& gameData);
void ConvertSBOOffer(const XmlElement& offer, PlayerProgress& progress, const GameData& gameData);
// Every kind of tournament, told apart by its id.
void ConvertTournament(const XmlElement& offer, PlayerProgress& progress, const GameData& gameData);

}  // namespace AirToVelqorMigrateHelper
}  // namespace Kavro
