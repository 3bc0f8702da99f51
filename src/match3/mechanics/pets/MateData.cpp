/*
 * Looks up a pet's texts and HUD template in one fixed table indexed by its id, and keeps its
 * charge between zero and the full amount.
 */
#include "match3/mechanics/pets/MateData.h"

#include <algorithm>
#include <array>

#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "gamedata/texts/LevelTextIds.h"
#include "match3/engine/tuning/Match3Constants.h"

namespace Kavro::Match3 {

namespace {

struct MateKind {
    const std::string* Info;
    const std::string* Description;
    const char* HudPrefab;
};

// The rows stand in the order of MateId's numeric values, so a new kind needs its row at the
// matching place. An id past the table makes at() throw instead of reading beyond it.
const MateKind& KindOf(MateId id) {
    static const std::array<MateKind, 4> kinds{{
        {&TextId::PopupMate1Info, &TextId::PopupMate1Description, Match3Constants::ChargingCatPrefab},
        {&TextId::PopupMate2Info, &TextId::PopupMate2Description, Match3Constants::ChargingDogPrefab},
        {&TextId::PopupMate3Info, &TextId::PopupMate3Description, Match3Constants::ChargingParrotPrefab},
        {&TextId::PopupMate4Info, &TextId::PopupMate4Description, Match3Constants::ChargingMonkeyPrefab},
    }};
    return kinds.at(static_cast<size_t>(id));
}

}  // namespace

void MateData::SetDelta(int delta) {
    // The cap keeps the equality test of IsFullyCharged true: with a need of 20, a step from 20 to
    // 21 stays at 20.
    CurrentValue = std::min(std::max(CurrentValue + delta, 0), NeedValue);
}

const std::vector<BonusType>& MateData::GetActivateBoosters(const GameData& gameData) const {
    return gameData.Templates().GetMateTemplate(Id).Boosters;
}

const char* MateData::GetInfoText() const {
    return KindOf(Id).Info->c_str();
}

const char* MateData::GetDescriptionText() const {
    // A lent pet of another kind keeps its usual text.
    return IsFree && Id == MateId::Cat ? TextId::PopupMate1Free.c_str() : KindOf(Id).Description->c_str();
}

std::string MateData::GetMatch3PrefabName() const {
    return KindOf(Id).HudPrefab;
}

std::string MateData::GetFlyPrefabName() const {
    // The colour enters the path as its number, so renumbering ChipColor would change which
    // template is loaded.
    return fmt::format("{}ChipCollected_{}", Match3Constants::UiElementsPath_TaskFly_Path, static_cast<int>(Color));
}

}  // namespace Kavro::Match3
