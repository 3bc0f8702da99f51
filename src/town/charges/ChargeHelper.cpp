/*
 * Talks to the save service about charges and turns its replies into rewards. Both requests are
 * built by ChargerRequest and guarded by a flag of their own, which is set before sending and
 * cleared when the reply or the error comes. A reply goes through ReplyText and then a reader that
 * answers an empty list instead of throwing. The conversion to rewards sends nothing and needs
 * only the consumables and the design data, so it can run at any time.
 */
#include "town/charges/ChargeHelper.h"

#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "core/utils/Strings.h"
#include "gamedata/GameData.h"
#include "platform/base/Reset.h"
#include "server/client/GameServer.h"

namespace Kavro {
namespace {

constexpr LogTag Tag = LogTag::Charger;

// Shared by all callers in the process. A flag left true would make its request answer false from
// then on, so each path out of a request has to clear it.
bool _isGetChargesRequestInProgress = false;
bool _isDischargeChargesInProgress = false;

// A reset may come while a request is under way, and the next start must not find its flag still
// set.
const ResetRegistration reset(ResetPhase::Services, [] {
    _isGetChargesRequestInProgress = false;
    _isDischargeChargesInProgress = false;
});

// Absent and "null" are the same as nothing.
std::string ReplyText(const ServerResponce& reply, std::string_view nothing) {
    const std::string& text = reply.ToString();
    return text.empty() || text == "null" ? std::string(nothing) : text;
}

// One attempt only: a failure goes straight to the error callback, which frees the flag for a
// later call.
GameServer::URLRequest ChargerRequest(RequestParameters parameters) {
    GameServer::URLRequest request = GameServer::CreateUrlRequest(std::move(parameters));
    request.SetUri(GameServer::Config().StateSaviourCharger()).SetAttempts(1);
    return request;
}

}  // namespace

// The keys are the service's names, not the fields' own: ItemId travels as "id".
void ChargeResponceConsumableData::Describe(JsonFields& fields) {
    fields.Add("id", ItemId);
    fields.Add("value", Value);
    fields.Add("rewardType", RewardType);
}

// The dates stay as text. ChargeManager only asks whether DischargedDate is empty, so no format is
// relied on here.
void ChargeResponceData::Describe(JsonFields& fields) {
    fields.Add("id", ChargeId);
    fields.Add("userID", UserId);
    fields.Add("consumables", Consumables);
    fields.Add("charged", ChargedDate);
    fields.Add("discharged", DischargedDate);
}

namespace ChargeHelper {

// True means only that the request was sent; the outcome comes later through one of the callbacks.
// On false neither is called.
bool GetCharges(const std::string& userId, Callback<std::vector<ChargeResponceData>> onSuccess, Callback<> onFail) {
    if (_isGetChargesRequestInProgress) return false;
    _isGetChargesRequestInProgress = true;

    RequestParameters parameters;
    GameServerUtils::AddParam(parameters, "method", "get-all");
    GameServerUtils::AddParam(parameters, "stateID", userId);
    GameServerUtils::AddParam(parameters, "vendorID", userId);
    // The callbacks belong to the process, as the flags do, so the flag is cleared even if whoever
    // asked is gone by then.
    ChargerRequest(std::move(parameters))
        .SetSuccessCallback(Owner::Process(),
                            [onSuccess](const ServerResponce& reply) {
                                // Cleared before onSuccess, so that the handler may itself start
                                // another fetch.
                                _isGetChargesRequestInProgress = false;
                                // "[]" stands in for an empty reply, so onSuccess still runs, with
                                // no charges. ChargeManager needs that call: it reports the
                                // charges granted earlier even when nothing new has come.
                                const std::string text = ReplyText(reply, "[]");
                                GameLogger::Log("GetCharges responce:\n" + text, Tag);
                                if (text.empty()) return;
                                onSuccess(ReadCharges(text));
                            })
        .SetErrorCallback(Owner::Process(),
                          [onFail](const ServerErrorResponce& error) {
                              _isGetChargesRequestInProgress = false;
                              GameLogger::LogError("charge server exception: " + error.Error, Tag);
                              onFail();
                          })
        .SendGet("GetCharges");
    return true;
}

bool DischargeCharges(const std::vector<std::string>& ids, Callback<std::vector<std::string>> onSuccess,
                      Callback<> onFail) {
    if (_isDischargeChargesInProgress || ids.empty()) return false;
    _isDischargeChargesInProgress = true;

    RequestParameters parameters;
    GameServerUtils::AddParam(parameters, "method", "discharge");
    // The ids travel as one parameter: "a1" and "b2" are sent as "a1,b2", the same form that
    // ReadDischargedIds takes apart.
    GameServerUtils::AddParam(parameters, "charges", Strings::Join(ids, ","));
    ChargerRequest(std::move(parameters))
        .SetSuccessCallback(Owner::Process(),
                            [onSuccess](const ServerResponce& reply) {
                                _isDischargeChargesInProgress = false;
                                const std::string text = ReplyText(reply, "");
                                GameLogger::Log("DischargeCharges responce:\n" + text, Tag);
                                // An empty reply gives an empty list here. ChargeManager then
                                // marks nothing, and the charges stay DischargedLocally, to be
                                // reported again.
                                onSuccess(ReadDischargedIds(text));
                            })
        .SetErrorCallback(Owner::Process(),
                          [onFail](const ServerErrorResponce& error) {
                              _isDischargeChargesInProgress = false;
                              GameLogger::LogError("discharge server exception: " + error.Error, Tag);
                              onFail();
                          })
        .SendGet("DischargeCharges");
    return true;
}

// Checks for nothing and "null" itself, since it can be called without ReplyText before it. If
// reading throws, the whole reply counts as no charges.
std::vector<ChargeResponceData> ReadCharges(const std::string& reply) {
    if (reply.empty() || reply == "null") return {};
    try {
        return JsonHelper::Deserialize<std::vector<ChargeResponceData>>(reply);
    } catch (const std::exception& exception) {
        GameLogger::LogError(std::string("resronce deserialize exception: ") + exception.what(), Tag);
        return {};
    }
}

// Needs no check for an empty reply: splitting drops empty parts, so "" gives no ids and "a1,,b2"
// gives two.
std::vector<std::string> ReadDischargedIds(const std::string& reply) {
    if (reply == "null") return {};
    try {
        return Strings::SplitNonEmpty(reply, ",");
    } catch (const std::exception& exception) {
        GameLogger::LogError(std::string("server responded discharge exception: ") + exception.what(), Tag);
        return {};
    }
}

// Keeps the order of the consumables, but the result may be shorter, or empty. ChargeManager
// grants a charge without rewards directly, with no window.
std::vector<Reward> ConsumablesToRewards(std::span<const ChargeResponceConsumableData> consumables,
                                         const GameData& gameData) {
    std::vector<Reward> rewards;
    for (const ChargeResponceConsumableData& consumable : consumables) {
        if (std::optional<Reward> reward = ConsumableToReward(consumable, gameData)) rewards.push_back(*reward);
    }
    return rewards;
}

std::optional<Reward> ConsumableToReward(const ChargeResponceConsumableData& consumable, const GameData& gameData) {
    // Only these two types have their id looked up among the item templates; a reward of another
    // type passes with whatever id it has. The value is not checked here: ChargeManager puts the
    // finished rewards through ReplyBounds.
    const bool namesItem =
        consumable.RewardType == RewardType::Item || consumable.RewardType == RewardType::InfiniteItem;
    if (namesItem && !gameData.Templates().ItemExists(consumable.ItemId)) {
        GameLogger::LogWarning("charge names an unknown item, dropped: " + consumable.ItemId, Tag);
        return std::nullopt;
    }
    return Reward(consumable.RewardType, consumable.ItemId, consumable.Value);
}

}  // namespace ChargeHelper
}  // namespace Kavro
