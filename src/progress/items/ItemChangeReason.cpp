/*
 * Builds the reason that goes along with an item change: the type, a random payload, and a source
 * that is either the type's fixed text or the offer id. A default-constructed reason skips this
 * and has an empty payload and no source.
 */
#include "progress/items/ItemChangeReason.h"

#include <limits>

#include "core/random/Random.h"

namespace Kavro {

namespace {

// The texts can't be derived from the enum names: MarathonStage gives "marathon_reward", and
// DailyGift is written with a hyphen.
const char* SourceOf(ItemChangeReasonType reason) {
    using enum ItemChangeReasonType;
    switch (reason) {
        case CasketOffer0: return "casket_offer_0";
        case CasketOffer1: return "casket_offer_1";
        case CasketOffer2: return "casket_offer_2";
        case Admin: return "admin";
        case Charger: return "charger";
        case DailyGift: return "daily-gift";
        case CompensationForRebalance: return "compensation_for_rebalance";
        case NewTutorial: return "new_tutorial";
        case PrizePiece: return "prize_piece";
        case LevelReward: return "level_reward";
        case SEReward: return "se_reward";
        case StateSync: return "state_sync";
        case TransitionToNewTownRevert: return "transition_to_new_town_revert";
        case HardLevel: return "hard_level";
        case PuzzleSystemConversion: return "puzzle_system_conversion";
        case CO2: return "cryptex_offer_2";
        case CO6: return "cryptex_offer_6";
        case CO12: return "cryptex_offer_12";
        case ReturnVisit: return "return_visit";
        case NM: return "nm";
        case CommunityCreate: return "community_create";
        case CommunityCreateFailed: return "community_create_failed";
        case UPForRubies: return "up_for_rubies";
        case ExtraTurns: return "extra_turns";
        case BombTicks: return "bomb_ticks";
        case MarathonStage: return "marathon_reward";
        case TO: return "to";
        case TRO: return "tro";
        // Types without a fixed text, such as Purchase or Collection, return null, which makes the
        // constructor keep the offer id as the source.
        default: return nullptr;
    }
}

}  // namespace

// Source is copied from the member OfferId, because the parameter has been moved from by then.
// This relies on OfferId being declared before Source, as members are initialised in the order of
// declaration.
ItemChangeReason::ItemChangeReason(ItemChangeReasonType reason, std::optional<std::string> offerId,
                                   std::optional<std::string> segmentation)
    : Reason(reason),
      OfferId(std::move(offerId)),
      Segmentation(std::move(segmentation)),
      Payload(std::to_string(GlobalRandom().NextRange(0, std::numeric_limits<int>::max()))),
      Source(OfferId) {
    if (const char* source = SourceOf(reason)) Source = source;
}

ItemChangeReason ItemChangeReason::WithSource(ItemChangeReasonType reason, std::string source) {
    // The constructor runs first to draw the payload; the given source then replaces even a fixed
    // text.
    ItemChangeReason result(reason);
    result.Source = std::move(source);
    return result;
}

}  // namespace Kavro
