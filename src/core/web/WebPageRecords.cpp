/*
 * Turns the parsed JSON of the page into the game's records and keeps no state between calls.
 * Small readers give a default for a missing or null key and leave the conversion of other values
 * to JsonValue. A user is built in steps: names, picture, country, currency, price points, then
 * friends. Friends are read one by one, so a bad entry costs only itself, while a currency out of
 * range throws through the user or the rates map that holds it.
 */
#include "core/web/WebPageRecords.h"

#include <fmt/format.h>

#include "core/json/JsonValue.h"
#include "core/log/GameLogger.h"
#include "core/text/TextInputHelper.h"

namespace Kavro {
namespace {

// An explicit null counts as a missing key, so Text, Number, Whole and Flag return their default
// for both.
const JsonValue* Present(const JsonValue& json, std::string_view key) {
    const JsonValue* value = json.Find(key);
    return value && !value->IsNull() ? value : nullptr;
}

std::string Text(const JsonValue& json, std::string_view key) {
    const JsonValue* value = Present(json, key);
    return value ? value->AsString() : std::string();
}

double Number(const JsonValue& json, std::string_view key) {
    const JsonValue* value = Present(json, key);
    return value ? value->AsDouble() : 0;
}

int Whole(const JsonValue& json, std::string_view key) {
    const JsonValue* value = Present(json, key);
    return value ? value->AsInt() : 0;
}

bool Flag(const JsonValue& json, std::string_view key) {
    const JsonValue* value = Present(json, key);
    return value && value->AsBool();
}

// A value of another kind counts as missing here too: a "picture" that is a plain text gives no
// avatar instead of reaching a conversion.
const JsonValue* Object(const JsonValue& json, std::string_view key) {
    const JsonValue* value = json.Find(key);
    return value && value->IsObject() ? value : nullptr;
}

}  // namespace

std::optional<Avatar> Avatar::FromOwner(const JsonValue& owner) {
    const JsonValue* picture = Object(owner, "picture");
    const JsonValue* data = picture ? Object(*picture, "data") : nullptr;
    if (!data) return std::nullopt;

    return Avatar{Whole(*data, "width"), Whole(*data, "height"), Flag(*data, "is_silhouette"), Text(*data, "url")};
}

void BaseUserInfo::Read(const JsonValue& json) {
    Id = Text(json, "id");
    // Shown in the game's windows as a player's own name is.
    FirstName = TextInputHelper::BoundName(Text(json, "first_name"));
    LastName = TextInputHelper::BoundName(Text(json, "last_name"));
}

FriendInfo FriendInfo::From(const JsonValue& json) {
    FriendInfo info;
    info.Read(json);
    info.Installed = Flag(json, "installed");
    // Before "::" the language looks only for types and namespaces, so this names the struct
    // although the record has a field called Avatar.
    info.Avatar = Avatar::FromOwner(json);
    return info;
}

Currency Currency::From(const JsonValue& json) {
    // Every price shown and every dollar amount reported is multiplied by these: one below 0 would make prices
    // negative, one past the dearest currency's rate would carry a price beyond the numbers that hold it.
    const auto rate = [&json](std::string_view key) {
        const double value = Number(json, key);
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well. Both ends are allowed: 0 and 1000000 pass, -0.5 throws. A missing key arrives as 0
        // and passes.
        if (!(value >= 0 && value <= MaxRate))
            throw JsonException(fmt::format("a currency with the {} {}", key, json[key].ToJson()));
        return value;
    };
    // The order must match the fields of Currency: the first three are all doubles, so a swap
    // would still compile and mix up the rates.
    return {rate("currency_offset"), rate("usd_exchange"), rate("usd_exchange_inverse"), Text(json, "user_currency")};
}

CurrenciesMap CurrenciesMap::From(const JsonValue& json) {
    CurrenciesMap map{Flag(json, "isFreshRates"), std::nullopt};
    if (const JsonValue* rates = json.Find("rates"); rates && rates->IsArray()) {
        // Set before the loop, so an empty array gives an empty list, while a missing array leaves
        // none.
        map.Rates.emplace();
        for (const JsonValue& rate : rates->AsArray()) {
            // Elements that are no objects are skipped, but one rate out of range throws and no
            // map is returned.
            if (rate.IsObject()) map.Rates->push_back(Currency::From(rate));
        }
    }
    return map;
}

PricePoint PricePoint::From(const JsonValue& json) {
    return {Text(json, "pricepoint_id"), Text(json, "country"), Text(json, "currency"), Number(json, "payer_amount"),
            Number(json, "payout_base_amount")};
}

PaymentMobilePricePoints PaymentMobilePricePoints::From(const JsonValue& json) {
    PaymentMobilePricePoints points{Text(json, "user_currency"), {}};
    if (const JsonValue* list = json.Find("pricepoints"); list && list->IsArray()) {
        for (const JsonValue& point : list->AsArray()) {
            if (point.IsObject()) points.PricePoints.push_back(PricePoint::From(point));
        }
    }
    return points;
}

std::optional<std::vector<FriendInfo>> ReadFriends(const JsonValue& owner) {
    const JsonValue* friends = Object(owner, "friends");
    const JsonValue* data = friends ? friends->Find("data") : nullptr;
    if (!data || !data->IsArray()) return std::nullopt;

    // Each friend is read alone: one with a value the game can't read is left out, with an error line, and the
    // others stay.
    std::vector<FriendInfo> list;
    for (const JsonValue& element : data->AsArray()) {
        if (!element.IsObject()) continue;
        try {
            list.push_back(FriendInfo::From(element));
        } catch (const JsonException& error) {
            // The view points into the exception's own text, so it is used up inside this handler.
            // A text shorter than 200 is taken whole, since substr clamps the count.
            const std::string_view why = error.what();
            GameLogger::LogError("A friend of the page is left out: " + std::string(why.substr(0, 200)));
        }
    }
    return list;
}

UserInfo UserInfo::From(const JsonValue& json) {
    UserInfo info;
    info.Read(json);
    info.Avatar = Avatar::FromOwner(json);
    info.Country = Text(json, "country");
    if (const JsonValue* currency = Object(json, "currency")) info.Currency = Currency::From(*currency);
    if (const JsonValue* points = Object(json, "payment_mobile_pricepoints"))
        info.PaymentMobilePricePoints = PaymentMobilePricePoints::From(*points);
    // A missing friends list becomes an empty one here. Code that must tell the two apart calls
    // ReadFriends itself.
    info.Friends = ReadFriends(json).value_or(std::vector<FriendInfo>());
    return info;
}

// Copies the answer without judging it: the status and error code are not compared with the
// constants of Payment, and an answer without those keys gives an empty Status and ErrorCode 0.
Payment Payment::From(const JsonValue& json) {
    Payment payment;
    payment.PaymentId = Text(json, "payment_id");
    payment.Amount = Number(json, "amount");
    payment.Currency = Text(json, "currency");
    payment.Quantity = Whole(json, "quantity");
    payment.RequestId = Text(json, "request_id");
    payment.Status = Text(json, "status");
    payment.ErrorCode = Whole(json, "error_code");
    payment.ErrorMessage = Text(json, "error_message");
    payment.Receipt = Text(json, "signed_request");
    return payment;
}

}  // namespace Kavro
