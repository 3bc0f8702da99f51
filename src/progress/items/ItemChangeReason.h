// Why an item count changed. It travels with the change to the bus events and to analytics.
#pragma once

#include <optional>
#include <string>

#include "platform/base/Enum.h"

namespace Kavro {

KAVRO_ENUM(ItemChangeReasonType, InternalLogic, CasketOffer0, CasketOffer1, CasketOffer2, Admin, Charger, DailyGift,
           CompensationForRebalance, NewTutorial, PrizePiece, LevelReward, SEReward, StateSync, Disenchant,
           TransitionToNewTownRevert, HardLevel, PuzzleSystemConversion, CO2, CO6, CO12, AssemblePuzzle, Puzzle,
           ReturnVisit, Collection, NM, Purchase, BP, CommunityCreate, CommunityCreateFailed, UPForRubies, ExtraTurns,
           BombTicks, MarathonStage, TO, TRO, BF, Marathon)

struct ItemChangeReason {
    ItemChangeReason() = default;
    /// Converts, so that a bare type can be passed wherever a reason is asked for.
    ItemChangeReason(ItemChangeReasonType reason, std::optional<std::string> offerId = {},
                     std::optional<std::string> segmentation = {});

    static ItemChangeReason WithSource(ItemChangeReasonType reason, std::string source);

    ItemChangeReasonType Reason = ItemChangeReasonType::InternalLogic;
    std::optional<std::string> OfferId;
    std::optional<std::string> Segmentation;
    /// A random number that ties together the analytics events of one change.
    std::string Payload;
    /// The type's fixed source text, or else the offer id.
    std::optional<std::string> Source;
    std::optional<std::string> InAppId;
};

}  // namespace Kavro
