// Lives, items, infinite boosters, payments, server grants, item prices and premium avatars.
#include <algorithm>

#include "core/Constants.h"
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Parsing.h"
#include "core/utils/Strings.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/MigrationReading.h"
#include "progress/PlayerProgress.h"
#include "progress/items/ItemChangeReason.h"

namespace Kavro::AirToVelqorMigrateHelper {
using namespace MigrationReading;

namespace {

ItemChangeReason Reason(std::string source) {
    return ItemChangeReason::WithSource(ItemChangeReasonType::InternalLogic, std::move(source));
}

// Items that other steps convert, or that this client does not keep as counts.
bool IsConvertedElsewhere(std::string_view name) {
    for (std::string_view skipped : {"maxLive", "live", "ulive", "ublast", "ustar", "ulightning"}) {
        if (name == skipped) return true;
    }
    // The loose piece puzzlePiece stays a plain count; other names that begin with puzzle are left
    // out here.
    if (name.starts_with("puzzle") && name != "puzzlePiece") return true;
    for (std::string_view prefix : {"premium_airship_", "collection_", "set_", "avatar_"}) {
        if (name.starts_with(prefix)) return true;
    }
    return false;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Derives the moment at which the lives are full again and stores that instead of a count. With a
// maximum of 5, a save of 3 lives gives extra 0 and a factor of 0 + 5 - 3 = 2, two refills after
// the last update; 7 lives give extra 2 and 2 + 5 - 7 = 0, full already.
void ConvertLivesParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    int lives = XmlUtils::GetAttributeInt(Consumables(root), "live");
    if (lives < 1) lives = 0;
    const std::int64_t updated = Int(root, "liveUpdatedTime");
    const std::int64_t infiniteEnd = Int(root, "infiniteEnergyTime");
    const int max = Constants::MaxLives;
    const int extra = std::max(lives - max, 0);
    // An update time ahead of the clock counts as now; otherwise it would push the refill further
    // into the future.
    const std::int64_t fullRefill =
        std::min(now, updated) + std::int64_t{Constants::SecondsForRefillOneLife} * (extra + max - lives);
    progress.LivesState.ForceAirToVelqorMigrationUpdate(static_cast<int>(fullRefill), extra,
                                                        static_cast<int>(infiniteEnd));
    // True for saves first made by major version 44 or later, so InitClientVersion has to be set
    // by this point.
    progress.HasMaxLivesLimit = InitClientVersion.Major > 43;
}

void ConvertItemsParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    const XmlElement consumables = Consumables(root);
    // A save without consumables ends the step here, before the infinite boosters as well.
    if (!consumables) return;
    for (const auto& [name, value] : consumables.Attributes()) {
        if (IsConvertedElsewhere(name)) continue;
        const int count = CommonUtils::GetIntSafe(value);
        // A count below 1 leaves the item as the new progress has it.
        if (count < 1) continue;
        progress.Items.SetAmount(name, count, Reason("[AirToVelqorMigrateHelper] ConvertAssembledPuzzles step"));
    }
    ConvertBoosterInfinite(root, progress, gameData);
}

// Brings the unlimited time up to the old save's and never adds the two together: 600 seconds left
// there and 200 here add 400. A time that has already run out counts as 0, and a booster with more
// time here keeps it.
void ConvertBoosterInfinite(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    for (const XmlElement& booster : Records(root, "boosters")) {
        const std::string id = XmlUtils::GetAttributeString(booster, "type");
        if (id.empty()) {
            SkipRecord("ConvertBoosterInfinite", "a booster", "no type");
            continue;
        }
        const std::int64_t old = std::max<std::int64_t>(XmlUtils::GetAttributeLong(booster, "infiniteEnding") - now, 0);
        const std::int64_t current = std::max<std::int64_t>(progress.Items.GetSecondsLeftToInfiniteEnds(id), 0);
        if (old > current) progress.Items.AddInfinite(id, old - current);
        // The unlock does not depend on the time left, so a gained booster is unlocked even when
        // its unlimited time is over.
        if (XmlUtils::GetAttributeBool(booster, "gained")) progress.BonusesState.ForceUnlock(id);
    }
}

namespace {

void ConvertPaymentLogs(const XmlElement& root, PlayerProgress& progress) {
    for (const XmlElement& log : Records(root, "paylog")) {
        PayLog& added = progress.PaymentsState.AddPayLog(
            PayLog(XmlUtils::GetAttributeString(log, "product"), XmlUtils::GetAttributeString(log, "storeID"),
                   XmlUtils::GetAttributeFloat(log, "usd"), XmlUtils::GetAttributeLong(log, "timestamp"),
                   PayLogStatus::Completed));
        added.LocalValidationStatus = PayLogValidationStatus::Migrated;
        added.ServerValidationStatus = PayLogValidationStatus::Migrated;
    }
}

void ConvertPaymentStats(const XmlElement& root, PlayerProgress& progress) {
    PaymentsState& payments = progress.PaymentsState;
    payments.RealSpentSum = static_cast<float>(Int(root, "realSpent"));
    payments.RealSpentLast = static_cast<float>(Int(root, "realSpentLast"));
    payments.RealSpentCount = Int(root, "realSpentTimes");
    payments.RealSpentDate = Int(root, "realSpentDate");
    payments.RealSpentInGameTime = Int(root, "realSpentGameTime");
    payments.RealSpentMax = static_cast<float>(Int(root, "realSpentMax"));
}

}  // namespace

void ConvertPaymentParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    ConvertPaymentLogs(root, progress);
    ConvertPaymentStats(root, progress);
}

// A charge already known keeps its status. New ones are entered as discharged on the server, and
// an id listed twice is added once, since the lookup finds the first.
void ConvertChargesParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    for (const std::string& id : CommonUtils::Split(Text(root, "charges").value_or(""), ",")) {
        if (!progress.ChargesState.GetCharge(id))
            progress.ChargesState.AddCharge(Charge(id, {}, ChargeStatus::DischargedOnServer));
    }
}

void ConvertOrangesParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    for (const XmlElement& orange : Records(root, "oranges")) {
        const float value = XmlUtils::GetAttributeFloat(orange, "value");
        // A price of 0 or below leaves the current one in place, and the last record of a type
        // wins.
        if (value > 0) progress.OrangesState.ItemPrices[XmlUtils::GetAttributeString(orange, "type")] = value;
    }
    const int payLives = XmlUtils::GetAttributeInt(Consumables(root), "payLive");
    if (payLives > 0) progress.OrangesState.PayLivesCount = payLives;
}

// Owning is told by the attribute's name alone; its value is not looked at. The name avatar_12
// gives 12, a bare avatar_ gives nothing, and an id already in the list is not added again.
void ConvertPremiumAvatars(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    const XmlElement consumables = Consumables(root);
    if (!consumables) return;
    std::vector<std::string>& avatars = progress.AvatarsState.PremiumAvatars;
    for (const auto& [name, value] : consumables.Attributes()) {
        if (!name.starts_with("avatar_")) continue;
        const std::string id = ReplaceAll(std::string(name), "avatar_", "");
        if (!id.empty() && std::ranges::find(avatars, id) == avatars.end()) avatars.push_back(id);
    }
}

// Works on the converted counts and not on the old save, so it has to run after
// ConvertItemsParams. With 4 purges and 1 glove the player ends with 0 and 5.
void ChangePurgeToGlove(const XmlElement&, PlayerProgress& progress, const GameData&) {
    const int purges = progress.Items.GetItemCount("purge");
    if (purges < 1) return;
    const ItemChangeReason reason = Reason("[AirToVelqorMigrateHelper] ChangePurgeToGlove step");
    progress.Items.SetDelta("purge", -purges, reason);
    progress.Items.SetDelta("glove", purges, reason);
}

}  // namespace Kavro::AirToVelqorMigrateHelper
