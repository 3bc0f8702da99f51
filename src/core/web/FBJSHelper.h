// The bridge to the page that hosts the web build: the page's functions that the game calls, and the page's calls
// back into the game, by method name with one JSON text. On every other build the page is the empty one: it answers
// nothing and never calls back, while the bridge's own rules (argument checks, JSON, currencies) work the same.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/analytics/AnalyticEventData.h"
#include "core/web/CurrencyHelper.h"
#include "core/web/WebPageRecords.h"
#include "platform/base/Callback.h"

namespace Kavro {

class JsonValue;
class WebPage;

// Values by name, for the page's analytics and the billing service's maps. A missing value is written as "null".
using WebDictionary = OrderedMap<std::string, AnalyticValue>;

class FBJSHelper {
public:
    static constexpr char OnEndIntroHideCallback[] = "onEndIntroHide";

    // Main thread only. The web build gives its page once, at start; the empty page serves until then.
    static void SetPage(std::unique_ptr<WebPage> page);
    static WebPage& Page();
    // Whether a page other than the empty one is set.
    static bool HasPage();

    // None on other builds.
    static std::optional<std::string> GetFBUserId();
    // The prefix of the products' pictures; empty on other builds.
    static std::string GetServerContent();
    // Null on other builds, and when the page's text does not parse.
    static const UserInfo* GetUserInfo();
    // Empty on other builds. A friends text that does not parse throws.
    static const std::vector<FriendInfo>& GetFriends();
    // Null until a user has been read.
    static const CurrencyHelper* GetCurrencyHelper();

    // Throws std::invalid_argument naming "requestId", "productUrl" or "callback" when one is missing. A second payment
    // replaces the first, whose callback is never called.
    static void Pay(const std::string& requestId, const std::string& productUrl, Callback<const Payment&> callback);
    static void LogEvent(const std::string& name, float value, const WebDictionary& parameters);
    static void LogPurchase(float amount, const std::string& currency, const WebDictionary& parameters);
    // None for no dictionary.
    static std::optional<JsonValue> SerializeDictionary(const WebDictionary* dictionary);
    // The callback hears whether the page sent the request. A second request replaces the first.
    static void UserRequest(Callback<bool> callback, const std::string& message, const std::vector<std::string>& to);
    static void PlayIntroVideo(Callback<> callback);
    static void SyncFileSystem();
    static void ShowZendeskForm(int realSpent, const std::string& socialNetwork, const std::string& userId);
    static void JSEval(const std::string& code);

    // Null, after an error line, for a text that is empty or does not parse. With `fix`, escaped quotes are unescaped
    // and the quotes around the text dropped first.
    template <class T>
    static std::optional<T> Deserialize(const std::optional<std::string>& json, T (*parser)(const JsonValue&),
                                        bool fix);
    static UserInfo DeserializeSnInfo(const JsonValue& response);
    static CurrenciesMap DeserializeCurrenciesMap(const JsonValue& response);
    static std::optional<std::vector<FriendInfo>> DeserializeFriendsInfo(const JsonValue& response);

    // The bridge's own lines; other builds write none.
    static void Log(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    // Where the page's calls arrive. An unknown method is logged; a call whose arguments have the wrong kinds throws.
    static void Receive(std::string_view method, const std::string& argumentsJson);

    // The page's calls, each with {"Arguments": [...]}.
    static void paymentCallback(const std::string& argumentsJson);
    static void onSnInfoLoaded(const std::string& argumentsJson);
    static void onEndIntroHide(const std::string& argumentsJson);
    static void onUserRequestCompleted(const std::string& argumentsJson);
    static void onFriendsDataLoaded(const std::string& argumentsJson);
    static void onBusinessIdsLoaded(const std::string& argumentsJson);
    static void onInvitableFriendsLoaded(const std::string& argumentsJson);
    static void onLevelSet(const std::string& argumentsJson);
    static void redeemCallback(const std::string& argumentsJson);
    static void onGetPlayersInfo(const std::string& argumentsJson);
    static void checkJoinCallback(const std::string& argumentsJson);
    static void onOpenGraphFault(const std::string& argumentsJson);
    static void onOpenGraphSuccess(const std::string& argumentsJson);
    static void inviteFriendsWallCallback(const std::string& argumentsJson);
    static void forceMessageUpdate(const std::string&) {}
    static void specialOfferClosedCallback(const std::string&) {}
    static void onStartIntroHide(const std::string&) {}

private:
    static std::optional<JsonValue> ParseObject(const std::string& json);
};

}  // namespace Kavro
