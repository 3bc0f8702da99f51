// The builders of analytics events about the economy, the first session in the town, offers and old saves. Each gathers
// the values of one moment and sends an event with fixed keys. Those about levels are in LevelAnalytics.h.
#pragma once

#include <optional>
#include <string>

#include "core/analytics/IAnalyticsManager.h"
#include "gamedata/GameEnums.h"

namespace Kavro {

class GameData;
class ManagersHub;
class PlayerProgress;
struct ItemChangeReason;
struct Reward;

namespace AnalyticsHelper {

// Spending
void OnTrickUsed(const GameData& gameData, const PlayerProgress& progress, TrickId trickId);
void OnBoosterUsed(const GameData& gameData, const PlayerProgress& progress, const std::string& itemId);
void OnRubySpent(int amount, const ItemChangeReason& reason);
void OnMaterialSpent(const std::string& materialId, int amount, const std::string& houseId, const std::string& reason,
                     bool match3 = false, const std::optional<std::string>& offerId = std::nullopt);
void OnCollectionItemSpent(const std::string& elementId, const std::string& collectionId, int amount);
void OnPaidLifeSpent();
void OnSyncItemSpent(const std::string& itemId, int amount);

// Receiving
void OnItemReceived(const GameData& gameData, const PlayerProgress& progress, const Reward& reward,
                    const ItemChangeReason& reason);
void LogRubyReceived(const PlayerProgress& progress, int amount, const ItemChangeReason& reason);
void LogItemReceived(const GameData& gameData, const PlayerProgress& progress, const Reward& reward,
                     const ItemChangeReason& reason);
void OnMaterialReceived(const std::string& materialId, int amount, const ItemChangeReason& reason);

// Balances and sessions
void OnConsumablesChanged(const GameData& gameData, const PlayerProgress& progress, bool init);
void OnSessionStart(const GameData& gameData, const PlayerProgress& progress);
void SendABTestEvent(const std::string& testId, const std::string& eventId, const std::string& selectedVariant);

// The first session's path through the town. Most of these fall silent once the intro tutorial is completed.
void OnBuildingClicked(ManagersHub& managers, const PlayerProgress& progress, const std::string& buildingId);
void OnDisenchantPopup(const GameData& gameData, const PlayerProgress& progress, const std::string& buildingId);
void OnDisenchantMaterialClicked(const PlayerProgress& progress, const std::string& buildingId, int index);
void OnDisenchanted(const PlayerProgress& progress, const std::string& buildingId);
void OnDisenchantRewardTaken(const std::string& buildingId);
void OnCutsceneFinished(const std::string& cutsceneId);

// Offer windows. Only one that proposes a purchase reports being shown.
void OnOfferShown(const PlayerProgress& progress, const std::string& offerId, const std::string& cohort,
                  bool lastChance, bool proposalOffer);
void OnOfferBuy(const std::string& offerId, const std::string& cohort, bool lastChance);
void OnOfferPurchased(const std::string& offerId, const std::string& cohort, bool lastChance);
void OnOfferPurchaseReward(const std::string& offerId, const std::string& cohort, bool lastChance);

// The conversion of the older client's save
void SendMigrationNotEqualUserIds(const std::string& flashVersion, const std::string& airUserId,
                                  const std::string& velqorUserId);
void SendAirToVelqorMigrationStarted(const std::string& flashVersion);
void SendAirToVelqorMigrationStepResult(const std::string& flashVersion, const std::string& stepName,
                                        const std::string& group, bool stepSucceed);
void SendAirToVelqorMigrationFinished(const std::string& flashVersion, bool migrationSucceed, int allStepsCount,
                                      int succeedStepsCount);

}  // namespace AnalyticsHelper
}  // namespace Kavro
