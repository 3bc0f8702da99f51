// Text keys of the rewards that are not items of the design data. They sit with the design data so that the saved
// progress can name a reward.
#pragma once

namespace Kavro::TextId {

inline constexpr auto DailyGiftLife = "daily_gift.live";
inline constexpr auto OfferPackUnlimitedLive = "offer.pack.unlimited_live";
inline constexpr auto PuzzlePiece = "reward.puzzle_piece";

}  // namespace Kavro::TextId
