// Which mates can join a level. The player has a mate while its item is unlimited, and a level may lend its own cat.
#pragma once

#include <memory>
#include <vector>

#include "match3/mechanics/pets/MateData.h"
#include "progress/items/Consumables.h"

namespace Kavro {

class ILevelStructure;

namespace MateHelper {

/// A fresh, uncharged one; null when it cannot join.
std::shared_ptr<Match3::MateData> GetMateData(MateId mateId, const PlayerProgress& progress, const GameData& gameData,
                                              const ILevelStructure& levelStructure);
/// In the order cat, dog, parrot, monkey.
std::vector<std::shared_ptr<Match3::MateData>> GetAvailableMates(const PlayerProgress& progress,
                                                                 const GameData& gameData,
                                                                 const ILevelStructure& levelStructure);

}  // namespace MateHelper

}  // namespace Kavro
