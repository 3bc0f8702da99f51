/*
 * Turns changes in the player's economy, sessions, offers and save conversion into analytics
 * events. The public functions gather values from their arguments, the progress and the shared
 * analytics variables, and pass an event to Send, often through a private builder. Level and game
 * ids come from LevelBlock and GameIdBlock, which read variables written when a level starts, so
 * an event sent between levels carries the ids of the last one. The offer events share the
 * RubyAmount variable, which is written when an offer is shown.
 */
#include "progress/analytics/AnalyticsHelper.h"

#include <limits>

#include "core/Constants.h"
#include "core/random/Random.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "gamedata/Reward.h"
#include "gamedata/TemplatesData.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/items/Consumables.h"
#include "progress/items/ItemChangeReason.h"
#include "progress/payments/OrangeHelper.h"

namespace Kavro::AnalyticsHelper {
namespace {

// Dollar values travel as whole hundredths of a cent.
constexpr float UsdScale = 10000;

void Send(AnalyticEventData event) {
    Analytics().SendEvent(event, AnalyticsApiTypes::Standard);
}

const char* ScreenName(bool match3) {
    return match3 ? AnalyticsVar::Match3Source : AnalyticsVar::TownSource;
}

// What comes without an offer is filed under the saga group, so the mode is filled in either way.
std::string ModeOf(const std::optional<std::string>& offerId) {
    return offerId.value_or(Constants::SAGA_GROUP_ID);
}

// Cuts the fraction: a price of 2.75 rubies is reported as 2.
int WholeRubyPrice(const GameData& gameData, const std::string& itemId) {
    return static_cast<int>(OrangeHelper::GetItemPriceInRubies(gameData, itemId));
}

// Covers one use of a trick or booster, so the amount is fixed at 1. The level fields are picked
// singly from LevelBlock, and at() would throw if that block lost one of these keys. The payload
// is a random number drawn for this call, where OnRubySpent and SendReceived take theirs from the
// reason.
void SendUsedInLevel(const GameData& gameData, const PlayerProgress& progress, const std::string& itemId,
                     const char* reason) {
    const AnalyticParams level = LevelBlock();
    Send({"itemSpend",
          {{"amount", 1},
           {"game_id", Analytics().GetVarInt(AnalyticsVar::GameId)},
           {"group_id", level.at("group_id")},
           {"level_id", level.at("level_id")},
           {"payload", GlobalRandom().NextRange(0, std::numeric_limits<int>::max())},
           {"reason", reason},
           {"ruby_price", WholeRubyPrice(gameData, itemId)},
           {"type", itemId},
           {"usd_rating", progress.OrangesState.GetUsdPrice(itemId)},
           {"version", level.at("version")}}});
}

// What was received, in the field order that the brace lists below rely on. Prices that are left
// out stay 0.
struct Receipt {
    std::string Type;
    int Amount = 0;
    int RubyPrice = 0;
    float UsdRating = 0;
};

// Serves rubies and items, which differ in the event id and the receipt. Optional parts of the
// reason go out as empty strings, so the event has the same keys with or without an offer or a
// purchase.
void SendReceived(const std::string& eventId, const Receipt& receipt, const ItemChangeReason& reason) {
    AnalyticEventData event(eventId, {{"amount", receipt.Amount}});
    event.AddParams(GameIdBlock()).AddParams(LevelBlock());
    event.AddParams({{"payload", reason.Payload},
                     {"source", reason.Source.value_or("")},
                     {"offer_id", reason.OfferId.value_or("")},
                     {"offer_segment", reason.Segmentation.value_or("")},
                     {"ruby_price", receipt.RubyPrice},
                     {"type", receipt.Type},
                     {"usd_rating", receipt.UsdRating},
                     {"mode", ModeOf(reason.OfferId)},
                     {"screen", Analytics().GetVarString(AnalyticsVar::Screen)},
                     {"product_id", reason.InAppId.value_or("")}});
    Send(event);
}

void SendOfferEvent(const std::string& eventId, const std::string& offerId, const std::string& cohort,
                    bool lastChance) {
    Send({eventId,
          {{"offer_id", offerId},
           {"cohort", cohort},
           {"rubies", Analytics().GetVarInt(AnalyticsVar::RubyAmount)},
           {"last_chance", lastChance ? 1 : 0}}});
}

// Adds both client versions to the caller's details, which may be empty, as they are for the start
// of a migration.
void SendMigrationEvent(const std::string& eventId, const std::string& flashVersion, const AnalyticParams& details) {
    Send(AnalyticEventData(eventId,
                           {{"flashVersion", flashVersion}, {"velqorVersion", Constants::ClientVersion.ToString()}})
             .AddParams(details));
}

}  // namespace

void OnTrickUsed(const GameData& gameData, const PlayerProgress& progress, TrickId trickId) {
    SendUsedInLevel(gameData, progress, TrickHelper::GetTrickItemId(trickId), AnalyticsVar::OrangeSourceTrickUsed);
}

void OnBoosterUsed(const GameData& gameData, const PlayerProgress& progress, const std::string& itemId) {
    SendUsedInLevel(gameData, progress, itemId, AnalyticsVar::OrangeSourceBoosterUsed);
}

void OnRubySpent(int amount, const ItemChangeReason& reason) {
    Send({"rubySpend", {{"amount", amount}, {"payload", reason.Payload}, {"reason", reason.Source.value_or("")}}});
}

// The caller says which screen this is, while OnMaterialReceived asks IsLevelRunning. With match3
// and offerId left out, the event reports the town and the saga group.
void OnMaterialSpent(const std::string& materialId, int amount, const std::string& houseId, const std::string& reason,
                     bool match3, const std::optional<std::string>& offerId) {
    AnalyticEventData event("materialSpend", {{"type", materialId},
                                              {"amount", amount},
                                              {"mode", ModeOf(offerId)},
                                              {"screen", ScreenName(match3)},
                                              {"house_id", houseId},
                                              {"reason", reason}});
    Send(event.AddParams(LevelBlock()).AddParams(GameIdBlock()));
}

// The sign is turned: a change of -3 goes out as 3. OnSyncItemSpent sends its amount as given.
void OnCollectionItemSpent(const std::string& elementId, const std::string& collectionId, int amount) {
    Send({"itemSpend", {{"type", elementId}, {"amount", -amount}, {"reason", collectionId}}});
}

void OnPaidLifeSpent() {
    Send({"itemSpend", {{"type", Constants::PayLifeItemId}, {"reason", AnalyticsVar::OrangeSourceDefeat}}});
}

void OnSyncItemSpent(const std::string& itemId, int amount) {
    Send({"itemSpend", {{"type", itemId}, {"amount", amount}, {"reason", "state_sync"}}});
}

// Rubies have an event of their own. The split goes by the reward's id, not by its type.
void OnItemReceived(const GameData& gameData, const PlayerProgress& progress, const Reward& reward,
                    const ItemChangeReason& reason) {
    if (reward.Id == Constants::RubyItemId) {
        LogRubyReceived(progress, reward.Count, reason);
    } else {
        LogItemReceived(gameData, progress, reward, reason);
    }
}

// A ruby is worth one ruby, so the amount fills both Amount and RubyPrice: 50 rubies give 50 and
// 50.
void LogRubyReceived(const PlayerProgress& progress, int amount, const ItemChangeReason& reason) {
    SendReceived("rubyPurchase",
                 {Constants::RubyItemId, amount, amount, progress.OrangesState.GetUsdPrice(Constants::RubyItemId)},
                 reason);
}

void LogItemReceived(const GameData& gameData, const PlayerProgress& progress, const Reward& reward,
                     const ItemChangeReason& reason) {
    // An unlocked collection or avatar is not a quantity, so it reports an amount of 0 whatever
    // Count holds.
    const bool isUnlock = reward.Type == RewardType::UnlockCollection || reward.Type == RewardType::PremiumAvatar;
    Receipt receipt{reward.GetIdString(), isUnlock ? 0 : reward.Count};
    // Other reward types keep both prices at 0. The ruby price covers the whole count and is built
    // from the cut unit price, so three items at 2.75 rubies give 6. The dollar rating is not
    // multiplied by Count.
    if (reward.Type == RewardType::Item) {
        receipt.RubyPrice = reward.Count * WholeRubyPrice(gameData, reward.Id);
        receipt.UsdRating = progress.OrangesState.GetUsdPrice(reward.Id);
    }
    SendReceived("itemPurchase", receipt, reason);
}

void OnMaterialReceived(const std::string& materialId, int amount, const ItemChangeReason& reason) {
    AnalyticEventData event("materialPurchase", {{"type", materialId},
                                                 {"amount", amount},
                                                 {"mode", ModeOf(reason.OfferId)},
                                                 {"screen", ScreenName(IsLevelRunning())},
                                                 {"source", reason.Source.value_or("")}});
    event.AddParams(LevelBlock()).AddParams(GameIdBlock());
    // The house comes from a variable that OnPlayClicked sets and OnLevelFinished deletes.
    // Material won in a level has to be reported before the level is finished, or it loses its
    // house.
    Send(event.AddParam("house_id", Analytics().GetVarInt(AnalyticsVar::HouseNumber)));
}

// Sends the same snapshot under one of two names, which is the one thing init decides. It holds
// ten balances, nine unit prices and the sum of those prices.
void OnConsumablesChanged(const GameData& gameData, const PlayerProgress& progress, bool init) {
    using namespace Constants;
    constexpr std::pair<const char*, std::string_view> consumables[] = {
        {"bonus_blast", BoosterBlastItemId},         {"bonus_star", BoosterStarItemId},
        {"bonus_lightning", BoosterLightningItemId}, {"payLive", PayLifeItemId},
        {"puzzlePiece", PuzzlePieceItemId},          {"ruby", RubyItemId},
        {"trick_hummer", TrickHummerItemId},         {"trick_bomb", TrickBombItemId},
        {"trick_color", TrickColorItemId},           {"trick_glove", TrickGloveItemId}};

    AnalyticEventData event(init ? "init" : "onChange");
    for (const auto& [key, itemId] : consumables) {
        // Paid lives are counted in OrangesState and not among the items, so they need a branch of
        // their own.
        event.AddParam(key, itemId == PayLifeItemId ? progress.OrangesState.PayLivesCount
                                                    : progress.Items.GetFiniteItemCount(itemId));
    }

    // Prices of one unit, not the worth of what is held.
    int usdRating = 0;
    for (const auto& [key, itemId] : consumables) {
        // Puzzle pieces report a balance but no price, and so add nothing to usd_rating.
        if (itemId == PuzzlePieceItemId) continue;

        // A price of 0.25 dollars becomes 2500. The fraction is cut before adding, so usd_rating
        // equals the sum of the _usd values in the same event.
        const int usd = static_cast<int>(OrangeHelper::GetItemPriceInUsd(gameData, progress, itemId) * UsdScale);
        // The key is a plain char pointer and has to become a string before the suffix can be
        // joined on: "ruby" gives "ruby_usd".
        event.AddParam(std::string(key) + "_usd", usd);
        usdRating += usd;
    }
    Send(event.AddParam("usd_rating", usdRating));
}

void OnSessionStart(const GameData& gameData, const PlayerProgress& progress) {
    // Goes before the check, which ends the method for a player whose collections are still
    // locked.
    OnConsumablesChanged(gameData, progress, true);
    if (!CollectionHelper::IsUnlocked(gameData, progress)) return;

    for (const CollectionTemplate* collection : CollectionHelper::GetUnlockedCollections(gameData, progress)) {
        // One event goes out per required item: two collections that need five items each make ten
        // events. The held amount is sent as it is, even when it exceeds the need.
        for (const Price& required : collection->RequiredItems) {
            // The service's column really is named with a blank at its end.
            Send({"collectionConsumables",
                  {{"date", TimeHelper::NowTotalSeconds()},
                   {"element ", required.ItemId},
                   {"collection", collection->Id},
                   {"fact_amount", progress.Items.GetItemCount(required.ItemId)},
                   {"need_amount", required.Count}}});
        }
    }
}

// Test and variant travel as one value: fps_limit with thirty becomes "fps_limit_v_thirty".
void SendABTestEvent(const std::string& testId, const std::string& eventId, const std::string& selectedVariant) {
    Send({eventId, {{"ab_test", testId + "_v_" + selectedVariant}}});
}

void OnOfferShown(const PlayerProgress& progress, const std::string& offerId, const std::string& cohort,
                  bool lastChance, bool proposalOffer) {
    if (!proposalOffer) return;

    // Has to be set before SendOfferEvent, which reads this variable. The later steps of an offer
    // have no access to the progress and don't set it, so they report the balance that was stored
    // last.
    Analytics().SetVar(AnalyticsVar::RubyAmount, progress.Items.GetItemCount(Constants::RubyItemId));
    SendOfferEvent("offersShow", offerId, cohort, lastChance);
}

void OnOfferBuy(const std::string& offerId, const std::string& cohort, bool lastChance) {
    SendOfferEvent("offersClickPurchase", offerId, cohort, lastChance);
}

void OnOfferPurchased(const std::string& offerId, const std::string& cohort, bool lastChance) {
    SendOfferEvent("offersPurchase", offerId, cohort, lastChance);
}

void OnOfferPurchaseReward(const std::string& offerId, const std::string& cohort, bool lastChance) {
    SendOfferEvent("offersReward", offerId, cohort, lastChance);
}

void SendMigrationNotEqualUserIds(const std::string& flashVersion, const std::string& airUserId,
                                  const std::string& velqorUserId) {
    SendMigrationEvent("a2uMigrIvalidUserId", flashVersion, {{"airUserId", airUserId}, {"velqorUserId", velqorUserId}});
}

void SendAirToVelqorMigrationStarted(const std::string& flashVersion) {
    SendMigrationEvent("flashToVelqorMigrationStarted", flashVersion, {});
}

void SendAirToVelqorMigrationStepResult(const std::string& flashVersion, const std::string& stepName,
                                        const std::string& group, bool stepSucceed) {
    SendMigrationEvent("flashToVelqorMigrationStepResult", flashVersion,
                       {{"stepName", stepName}, {"group", group}, {"stepSucceed", stepSucceed}});
}

// The success flag is taken from the caller and not worked out from the two counts, so a failed
// migration can still show that, say, 5 of 7 steps went through.
void SendAirToVelqorMigrationFinished(const std::string& flashVersion, bool migrationSucceed, int allStepsCount,
                                      int succeedStepsCount) {
    SendMigrationEvent("flashToVelqorMigrationFinished", flashVersion,
                       {{"migrationSucceed", migrationSucceed},
                        {"allStepsCount", allStepsCount},
                        {"succeedStepsCount", succeedStepsCount}});
}

}  // namespace Kavro::AnalyticsHelper
