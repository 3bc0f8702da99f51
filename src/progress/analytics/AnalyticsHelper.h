// Builds the analytics events that describe the player's progress.
#pragma once

#include <string_view>

namespace Kavro {

class GameData;
class PlayerProgress;
struct ItemChangeReason;
struct Reward;

namespace AnalyticsHelper {

void OnItemReceived(const GameData& gameData, const PlayerProgress& progress, const Reward& reward,
                    const ItemChangeReason& reason);
void OnMaterialReceived(std::string_view materialId, int amount, const ItemChangeReason& reason);
void OnConsumablesChanged(const GameData& gameData, const PlayerProgress& progress, bool init);
void OnRubySpent(int amount, const ItemChangeReason& reason);
void OnBoosterUsed(const GameData& gameData, const PlayerProgress& progress, std::string_view itemId);
void SendABTestEvent(std::string_view testId, std::string_view eventId, std::string_view selectedVariant);

}  // namespace AnalyticsHelper

}  // namespace Kavro
