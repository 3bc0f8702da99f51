// The entry types of the content manifest, and where the bundles of each live on the server.
#pragma once

#include <string>
#include <string_view>

namespace Kavro {

namespace ManifestConstants {

inline constexpr char NONE[] = "none";
inline constexpr char SE[] = "special_event_staged_default";
inline constexpr char MARATHON[] = "special_event_marathon";
inline constexpr char UP[] = "unique_pack_offer";
inline constexpr char SO[] = "segmented_offer";
inline constexpr char RO[] = "regular_offer";
inline constexpr char TO_COLORS[] = "tournament_offer_colors";
inline constexpr char TO_BONUSES[] = "tournament_offer_bonuses";
inline constexpr char TRO[] = "train_offer";
inline constexpr char CO[] = "cryptex_offer";
inline constexpr char MCO[] = "casket_offer";
inline constexpr char SBO[] = "strongbox_offer";
inline constexpr char LO[] = "lantern_offer";
inline constexpr char BF[] = "black_friday";
inline constexpr char NM[] = "news_message";
inline constexpr char NT[] = "new_town";
inline constexpr char TOM[] = "tournament_offer_medals";
inline constexpr char TOA[] = "tournament_offer_airships";
inline constexpr char OP[] = "offer_pack";
inline constexpr char BP[] = "battle_pass";
inline constexpr char PO[] = "pioneer_offer";
inline constexpr char FO[] = "following_offer";

}  // namespace ManifestConstants

namespace ManifestConfig {

// Under the data folder: the manifest as last received.
inline constexpr char SE_DIRECTORY[] = "special_events_data";
inline constexpr char ManifestFileName[] = "manifest.xml";

bool IsTypeSingleBundle(std::string_view type);
// The bundle's folder on the server, with a "/" at its end.
std::string GetRemoteDir(std::string_view type, std::string_view id);

}  // namespace ManifestConfig
}  // namespace Kavro
