// The one-time conversion of the older client's save into a progress of this client: named steps in three ordered
// lists, each reported to analytics. A failed step costs what it was converting; only a failure of the first list
// costs the conversion.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/Version.h"

namespace Kavro {

class GameData;
class PlayerProgress;
class XmlElement;

namespace AirToVelqorMigrateHelper {

// The client version that first made the old save; the first step sets it.
extern Version InitClientVersion;
inline constexpr std::array<std::string_view, 2> gameIdKeys = {"gameID", "loopedGameFullID"};
// Kept when a conversion failed; nothing reads it.
inline constexpr std::string_view FailedMigrationVersionKey = "fAtUmV";

using StepFunc = void (*)(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);

struct Step {
    std::string_view name;
    StepFunc run;
};

// Whether the text is an old save, by how it begins.
bool IsAirFormat(std::string_view text);
std::optional<std::string> LoadAirStateFile(const GameData& gameData);

// The new save as JSON text; nothing without a root element or after a failed critical step. Throws an
// XmlException for a text that is not XML, or that carries a document type or entities.
std::optional<std::string> ConvertStateAirToVelqor(std::string text, const GameData& gameData);
std::optional<std::string> ConvertStateAirToVelqor(const XmlElement& root, const GameData& gameData);

// Old saves wrote special-event ids as attribute names that may begin with a digit.
void PreParseActions(std::string& text);
void CheckEqualityOfUserIds(const std::optional<std::string>& flashVersion, const std::optional<std::string>& airUserId,
                            const std::string& velqorUserId);

// The conversions that later features bring to a step, in their order, keyed by the step's name: the special events
// fill "ConvertSpecialEvents"; "MigrateSpecialBundleData" converts the starting pack before its rows. An empty list
// converts nothing.
std::vector<Step>& FeatureSteps(std::string_view stepName);

// The conversion of one old offer, keyed by the offer's "type", which the offer kinds register. ConvertOffers walks
// the old offers in document order and skips a type without a row.
using OfferConverter = void (*)(const XmlElement& offer, PlayerProgress& progress, const GameData& gameData);
void RegisterOfferConverter(std::string_view oldType, OfferConverter converter);

// The steps, by area.
void ConvertCommonParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertSessionParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertClansParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertSettingsParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertRateUsParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertProfileParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertRateDataParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertLegacySyncParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);

void ConvertLivesParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertItemsParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertBoosterInfinite(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertPaymentParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertChargesParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertOrangesParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertPremiumAvatars(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ChangePurgeToGlove(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);

void ConvertBuildingsParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void FixMultipleEnchantedBuildings(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertLevelsParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertPuzzleParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertWinsParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertMatesParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertCollectionsParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertPrizePieceParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertDailyBonusParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void CheckBuildingForDisenchant(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void MigrateFromEasySagaBalance(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);

void ConvertTutorialParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);

void ConvertOffersParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConverPremiumAirships(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConverSEsProgress(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertOffers(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void ConvertSpecialEvents(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);
void MigrateSpecialBundleData(const XmlElement& root, PlayerProgress& progress, const GameData& gameData);

}  // namespace AirToVelqorMigrateHelper
}  // namespace Kavro
