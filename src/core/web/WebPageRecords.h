// What the page of the web build tells about the player, the friends, the exchange rates and a payment. A key that
// the page leaves out leaves its field at the default: empty text, 0, false.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Kavro {

class JsonValue;

struct Avatar {
    // From the owner's "picture" object, from its inner "data" object; none when either is missing or no object.
    static std::optional<Avatar> FromOwner(const JsonValue& owner);

    int Width = 0;
    int Height = 0;
    bool IsSilhouette = false;
    std::string Url;
};

struct BaseUserInfo {
    virtual ~BaseUserInfo() = default;

    std::string GetFullName() const { return FirstName + " " + LastName; }
    std::string GetAvatarUri() const { return AvatarUri; }

    std::string Id;
    std::string FirstName;
    std::string LastName;
    // Not from the page: the social network's manager sets it.
    std::string AvatarUri;

protected:
    void Read(const JsonValue& json);
};

struct FriendInfo : BaseUserInfo {
    static FriendInfo From(const JsonValue& json);

    // Whether the friend plays the game.
    bool Installed = false;
    std::optional<Kavro::Avatar> Avatar;
};

struct Currency {
    // The most units of a currency to a dollar, or dollars to a unit, or steps of a unit that a page may give: far
    // past any currency's.
    static constexpr double MaxRate = 1'000'000;

    // Throws a JsonException when a rate or the offset is below 0 or past MaxRate.
    static Currency From(const JsonValue& json);

    double Offset = 0;
    double UsdExchange = 1;
    double UsdExchangeInverse = 1;
    std::string UserCurrency = "USD";
};

struct CurrenciesMap {
    static CurrenciesMap From(const JsonValue& json);

    bool IsFreshRates = false;
    // One per object of the "rates" array; none when there is no array.
    std::optional<std::vector<Currency>> Rates;
};

struct PricePoint {
    static PricePoint From(const JsonValue& json);

    std::string Id;
    std::string Country;
    std::string Currency;
    double PayerAmount = 0;
    double PayoutBaseAmount = 0;
};

struct PaymentMobilePricePoints {
    static PaymentMobilePricePoints From(const JsonValue& json);

    std::string UserCurrency;
    std::vector<PricePoint> PricePoints;
};

struct UserInfo : BaseUserInfo {
    // Without the choice of the currency, which the page bridge makes.
    static UserInfo From(const JsonValue& json);

    std::optional<Kavro::Avatar> Avatar;
    std::string Country;
    std::optional<Kavro::Currency> Currency;
    std::optional<Kavro::PaymentMobilePricePoints> PaymentMobilePricePoints;
    std::vector<FriendInfo> Friends;
};

// The pay dialog's answer.
struct Payment {
    static constexpr int UserCanceledErrorCode = 1383010;
    static constexpr char StatusCompleted[] = "completed";
    static constexpr char StatusInitiated[] = "initiated";

    static Payment From(const JsonValue& json);

    std::string PaymentId;
    double Amount = 0;
    std::string Currency;
    int Quantity = 0;
    std::string RequestId;
    std::string Status;
    int ErrorCode = 0;
    std::string ErrorMessage;
    // The page's "signed_request", handed on unchanged.
    std::string Receipt;
};

// The friends of a "friends" object with a "data" array, objects only; none without them.
std::optional<std::vector<FriendInfo>> ReadFriends(const JsonValue& owner);

}  // namespace Kavro
