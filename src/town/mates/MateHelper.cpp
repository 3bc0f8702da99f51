/*
 * Decides which mates join a level and builds their data, looking at the level's loan first and at
 * the player's items second. GetAvailableMates puts the question to GetMateData for each id and
 * drops the nulls.
 */
#include "town/mates/MateHelper.h"

#include "gamedata/GameData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "progress/PlayerProgress.h"

namespace Kavro::MateHelper {

using Match3::MateData;

std::shared_ptr<MateData> GetMateData(MateId mateId, const PlayerProgress& progress, const GameData& gameData,
                                      const ILevelStructure& levelStructure) {
    // Checked before the items, so a lent cat replaces the player's own and brings the level's
    // color and charge value. Other mates pass this by.
    if (const auto lent = levelStructure.GetChargingCatData(); lent && mateId == MateId::Cat) {
        return std::make_shared<MateData>(mateId, lent->Color, lent->ChargingValue, true);
    }

    const MateTemplate& mate = gameData.Templates().GetMateTemplate(mateId);
    return progress.Items.IsInfinite(mate.ItemId) ? std::make_shared<MateData>(mateId, mate.Color, mate.ChargeValue)
                                                  : nullptr;
}

std::vector<std::shared_ptr<MateData>> GetAvailableMates(const PlayerProgress& progress, const GameData& gameData,
                                                         const ILevelStructure& levelStructure) {
    std::vector<std::shared_ptr<MateData>> mates;
    // The enum's order becomes the list's order.
    for (const MateId id : EnumValues<MateId>()) {
        if (auto mate = GetMateData(id, progress, gameData, levelStructure)) mates.push_back(std::move(mate));
    }
    return mates;
}

}  // namespace Kavro::MateHelper
