/*
 * Carries calls between the game and the web page around it. Outgoing calls go to the WebPage held
 * in the one Bridge of this file; the page's calls arrive in Receive, which picks a handler by
 * name and passes on the JSON text with the arguments. The Bridge also keeps what was read from
 * the page and the callbacks that wait for an answer, so a callback is stored before the page is
 * called. Reading the user builds the CurrencyHelper as well, and its currency may come from the
 * rates, which therefore have to be loaded first.
 */
#include "core/web/FBJSHelper.h"

#include <fmt/format.h>

#include <stdexcept>
#include <typeinfo>

#include "core/Constants.h"
#include "core/json/JsonValue.h"
#include "core/log/GameLogger.h"
#include "platform/base/Reset.h"
#include "platform/web/WebPage.h"

namespace Kavro {
namespace {

// Everything that belongs to the current page. An empty optional means that the data has not been
// read yet or could not be read.
struct Bridge {
    // Starts as a plain WebPage and is never left null, so callers use it without a check.
    std::unique_ptr<WebPage> page = std::make_unique<WebPage>();
    std::optional<UserInfo> userInfo;
    std::optional<std::vector<FriendInfo>> friends;
    std::optional<CurrenciesMap> currenciesMap;
    std::optional<CurrencyHelper> currencyHelper;
    std::map<std::string, Callback<>, std::less<>> callbacks;
    Callback<const Payment&> paymentCallback;
    // The request that paymentCallback accepts an answer for. There is room for one payment at a
    // time.
    std::string paymentRequestId;
    Callback<bool> userRequestCallback;
};

Bridge bridge;

// Assigning a fresh Bridge clears every field at once, so a field added to the struct is reset
// without more code.
const ResetRegistration reset(ResetPhase::Services, [] { bridge = Bridge(); });

// Gives the JSON word null for a missing value, so that the page gets valid JSON either way.
std::string Compact(const std::optional<JsonValue>& json) {
    return json ? json->ToJson() : "null";
}

// The page's arguments, by position.
JsonValue::Array ArgumentsOf(const std::string& argumentsJson) {
    // The array is returned by value because `parsed` ends with this function.
    JsonValue parsed = JsonValue::Parse(argumentsJson);
    const JsonValue* arguments = parsed.Find("Arguments");
    if (!arguments || !arguments->IsArray()) throw JsonException("The page's call has no \"Arguments\" array");
    return arguments->AsArray();
}

// A position past the end gives a default JsonValue, so the page may leave out trailing arguments.
// The result refers into the caller's array or to the static value, so the array has to outlive
// it.
const JsonValue& Argument(const JsonValue::Array& arguments, std::size_t index) {
    static const JsonValue none;
    return index < arguments.size() ? arguments[index] : none;
}

// An argument that must be an object.
const JsonValue& ObjectArgument(const JsonValue::Array& arguments, std::size_t index) {
    const JsonValue& argument = Argument(arguments, index);
    if (!argument.IsObject()) argument.ThrowUnexpected();
    return argument;
}

// Shared by the handlers that do nothing with an answer but log it. The first argument still has
// to be an object.
void LogResponse(std::string_view method, const std::string& argumentsJson) {
    FBJSHelper::Log(
        fmt::format("{0}.{1}: {2}", method, "response", ObjectArgument(ArgumentsOf(argumentsJson), 0).ToJson()));
}

// Tests the value as a truth value; Pay passes in conditions, and `name` is the parameter that the
// message blames.
template <class Value>
void Require(const Value& value, const char* name) {
    if (!value) throw std::invalid_argument(fmt::format("Value cannot be null. (Parameter '{}')", name));
}

}  // namespace

// Another page may be another player's, so nothing of the last one is kept.
void FBJSHelper::SetPage(std::unique_ptr<WebPage> page) {
    // The clearing comes first, since it would otherwise drop the new page too. With a null `page`
    // the fresh plain WebPage stays and gets the receiver.
    bridge = Bridge();
    if (page) bridge.page = std::move(page);
    bridge.page->SetReceiver(
        [](std::string_view method, const std::string& json) { Guarded([&] { Receive(method, json); }); });
}

// Compares the dynamic type: a class derived from WebPage counts as a page, the plain one that
// Bridge starts with does not.
bool FBJSHelper::HasPage() {
    return typeid(*bridge.page) != typeid(WebPage);
}

// The reference holds until the next SetPage or reset, which destroys the page.
WebPage& FBJSHelper::Page() {
    return *bridge.page;
}

// Silent unless the current platform is Facebook. Callers build the message either way, so
// whatever they evaluate for it runs on every platform.
void FBJSHelper::Log(std::string_view message) {
    if (Constants::CurrentPlatformIsFacebook()) GameLogger::Log(message);
}

void FBJSHelper::Warning(std::string_view message) {
    if (Constants::CurrentPlatformIsFacebook()) GameLogger::LogWarning(message);
}

void FBJSHelper::Error(std::string_view message) {
    if (Constants::CurrentPlatformIsFacebook()) GameLogger::LogError(message);
}

// An absent id is logged as an empty text but returned as nullopt, so the log does not tell the
// two apart.
std::optional<std::string> FBJSHelper::GetFBUserId() {
    std::optional<std::string> id = bridge.page->FBInteropGetFBUserId();
    Log("FBJSHelper.GetFBUserId() returns " + id.value_or(""));
    return id;
}

std::string FBJSHelper::GetServerContent() {
    std::string content = bridge.page->FBInteropGetServerContent();
    Log("FBJSHelper.GetServerContent() returns " + content);
    return content;
}

// Never returns nullopt: text that is not an object is refused with an exception. Callers
// therefore dereference the result without a test.
std::optional<JsonValue> FBJSHelper::ParseObject(const std::string& json) {
    JsonValue value = JsonValue::Parse(json);
    if (!value.IsObject()) value.ThrowUnexpected();
    return value;
}

// Absent or empty text gives nullopt without a log entry, while text that fails to parse is logged
// with its content and then gives nullopt too. Callers have one failure result to check and no
// exception to catch from the parser.
template <class T>
std::optional<T> FBJSHelper::Deserialize(const std::optional<std::string>& json, T (*parser)(const JsonValue&),
                                         bool fix) {
    if (!parser || !json || json->empty()) return std::nullopt;

    std::string text = *json;
    // Unwraps JSON that arrives as a quoted string: "{\"a\":1}" with its outer quotes becomes
    // {"a":1}. The escaped quotes are restored first, then all quotes at both ends are cut off.
    // Text made of quotes alone becomes empty.
    if (fix) {
        for (std::size_t at = text.find("\\\""); at != std::string::npos; at = text.find("\\\"", at + 1))
            text.replace(at, 2, "\"");
        const std::size_t first = text.find_first_not_of('"');
        text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of('"') - first + 1);
    }

    // The parser runs inside the try as well, so valid JSON of the wrong shape is handled like
    // broken JSON.
    try {
        return parser(*ParseObject(text));
    } catch (const std::exception& failure) {
        Error(fmt::format("{0} - can't deserialize data: {1}\njson:{2}", "FBJSHelper", failure.what(), text));
        return std::nullopt;
    }
}

// The template's body is in this file, so a type that other files use it with needs its own
// instantiation here.
template std::optional<UserInfo> FBJSHelper::Deserialize(const std::optional<std::string>&,
                                                         UserInfo (*)(const JsonValue&), bool);
template std::optional<CurrenciesMap> FBJSHelper::Deserialize(const std::optional<std::string>&,
                                                              CurrenciesMap (*)(const JsonValue&), bool);

// Asks the page until both the rates and the user are there, then answers from memory. If either
// is missing both are read again, which also rebuilds the CurrencyHelper. Gives null if the user
// could not be read.
const UserInfo* FBJSHelper::GetUserInfo() {
    if (!bridge.userInfo || !bridge.currenciesMap) {
        // The user's currency is chosen from the rates, so they come first.
        bridge.currenciesMap = Deserialize(bridge.page->FBInteropGetCurrenciesMap(), DeserializeCurrenciesMap, true);
        bridge.userInfo = Deserialize(bridge.page->FBInteropGetSnInfo(), DeserializeSnInfo, false);
    }
    return bridge.userInfo ? &*bridge.userInfo : nullptr;
}

// Remembers the first list that could be read. Until then it returns a shared empty list, and each
// further call asks the page again.
const std::vector<FriendInfo>& FBJSHelper::GetFriends() {
    static const std::vector<FriendInfo> none;
    if (bridge.friends) return *bridge.friends;

    const std::optional<std::string> json = bridge.page->FBInteropGetFriendsData();
    if (json && !json->empty()) {
        // No try surrounds this, unlike in Deserialize, so malformed text throws to the caller.
        bridge.friends = DeserializeFriendsInfo(*ParseObject(*json));
        if (bridge.friends) return *bridge.friends;
    }
    return none;
}

// Null until DeserializeSnInfo has run for this page. A later run rebuilds the helper in place, so
// references to its members should not be kept.
const CurrencyHelper* FBJSHelper::GetCurrencyHelper() {
    return bridge.currencyHelper ? &*bridge.currencyHelper : nullptr;
}

CurrenciesMap FBJSHelper::DeserializeCurrenciesMap(const JsonValue& response) {
    CurrenciesMap map = CurrenciesMap::From(response);
    Log(fmt::format("{0}.{1} done: {2}", "FBJSHelper", "DeserializeCurrenciesMap", map.Rates ? map.Rates->size() : 0));
    return map;
}

// Gives nullopt when ReadFriends does, which GetFriends takes as not loaded; an empty list counts
// as loaded.
std::optional<std::vector<FriendInfo>> FBJSHelper::DeserializeFriendsInfo(const JsonValue& response) {
    std::optional<std::vector<FriendInfo>> friends = ReadFriends(response);
    if (friends) Log(fmt::format("{0}.{1} done: {2}", "FBJSHelper", "DeserializeFriendsInfo", friends->size()));
    return friends;
}

// Has a lasting effect besides its result: it replaces the CurrencyHelper in the Bridge. That is
// what remains after onSnInfoLoaded, which does not use the returned user.
UserInfo FBJSHelper::DeserializeSnInfo(const JsonValue& response) {
    UserInfo user = UserInfo::From(response);
    Log(fmt::format("{0}.{1} done: {2}, friends count: {3}", "FBJSHelper", "DeserializeSnInfo", user.Id,
                    user.Friends.size()));

    // The user's own currency wins if it names a code. Next comes the first rate whose code equals
    // that of the mobile price points, which needs the rates to be loaded. Failing both, a default
    // Currency is used.
    std::optional<Currency> chosen;
    if (user.Currency && !user.Currency->UserCurrency.empty()) {
        chosen = user.Currency;
    } else if (user.PaymentMobilePricePoints && !user.PaymentMobilePricePoints->UserCurrency.empty() &&
               bridge.currenciesMap && bridge.currenciesMap->Rates) {
        for (const Currency& rate : *bridge.currenciesMap->Rates) {
            if (rate.UserCurrency == user.PaymentMobilePricePoints->UserCurrency) {
                chosen = rate;
                break;
            }
        }
    }
    const Currency currency = chosen.value_or(Currency());

    Log(
        fmt::format("FBJSHelper.DeserializeSnInfo selected currency code: {} offset: {} usdExchange: {} "
                    "usdExchangeInverse: {}",
                    currency.UserCurrency, currency.Offset, currency.UsdExchange, currency.UsdExchangeInverse));
    user.Currency = currency;

    // CurrencyHelper looks countries up in lower case. The change is made on a copy, so
    // user.Country keeps its spelling. The cast to unsigned char is needed because std::tolower is
    // undefined for negative values.
    std::string country = user.Country;
    for (char& letter : country) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    bridge.currencyHelper.emplace(currency.UserCurrency, country, currency.UsdExchange, currency.UsdExchangeInverse,
                                  currency.Offset);

    Log("FBJSHelper.DeserializeSnInfo userInfo.Currency: " + user.Currency->UserCurrency);
    return user;
}

// Starts a purchase whose answer arrives through paymentCallback. Each of the three arguments is
// required, and a missing one throws before anything is stored or sent.
void FBJSHelper::Pay(const std::string& requestId, const std::string& productUrl, Callback<const Payment&> callback) {
    Require(!requestId.empty(), "requestId");
    Require(!productUrl.empty(), "productUrl");
    Require(static_cast<bool>(callback), "callback");

    // Callback and id are stored before the page is called, so that an answer given during that
    // call finds them. A further Pay overwrites both, and an answer to the earlier request no
    // longer matches.
    bridge.paymentCallback = std::move(callback);
    bridge.paymentRequestId = requestId;
    JsonValue request;
    request.Set("request_id", requestId);
    request.Set("product", productUrl);
    bridge.page->FBInteropPay(request.ToJson());
}

// A null dictionary gives nullopt, an empty one an empty object; Compact keeps that difference in
// the text.
std::optional<JsonValue> FBJSHelper::SerializeDictionary(const WebDictionary* dictionary) {
    if (!dictionary) return std::nullopt;

    JsonValue object = JsonValue::Object();
    for (const auto& [key, value] : *dictionary) {
        // The branch is chosen at compile time from the stored type, so each return has to compile
        // only for its own type. A float is widened to double explicitly; the other types rely on
        // the conversions of JsonValue.
        object.Set(key, std::visit(
                            [](const auto& stored) -> JsonValue {
                                if constexpr (std::is_same_v<std::decay_t<decltype(stored)>, std::monostate>) {
                                    return "null";
                                } else if constexpr (std::is_same_v<std::decay_t<decltype(stored)>, float>) {
                                    return static_cast<double>(stored);
                                } else {
                                    return stored;
                                }
                            },
                            value.Get()));
    }
    return object;
}

// The dictionary comes by reference, so an event without parameters sends an empty object and not
// null.
void FBJSHelper::LogEvent(const std::string& name, float value, const WebDictionary& parameters) {
    bridge.page->FBInteropLogEvent(name, value, Compact(SerializeDictionary(&parameters)));
}

void FBJSHelper::LogPurchase(float amount, const std::string& currency, const WebDictionary& parameters) {
    bridge.page->FBInteropLogPurchase(amount, currency, Compact(SerializeDictionary(&parameters)));
}

// The answer comes to onUserRequestCompleted. A new request replaces the callback of one that
// still waits.
void FBJSHelper::UserRequest(Callback<bool> callback, const std::string& message, const std::vector<std::string>& to) {
    bridge.userRequestCallback = std::move(callback);

    std::string recipients;
    // Joins the ids as the page gets them: "1" and "2" become "1, 2", and an empty list gives an
    // empty text.
    for (const std::string& id : to) recipients += (recipients.empty() ? "" : ", ") + id;
    bridge.page->FBInteropUserRequest(message, recipients);
}

// The callback waits under a fixed name until onEndIntroHide takes it out, so a second call before
// that replaces the first one.
void FBJSHelper::PlayIntroVideo(Callback<> callback) {
    bridge.callbacks[OnEndIntroHideCallback] = std::move(callback);
    bridge.page->FBInteropPlayIntroVideo();
}

void FBJSHelper::SyncFileSystem() {
    bridge.page->FBInteropSyncFileSystem();
}

void FBJSHelper::ShowZendeskForm(int realSpent, const std::string& socialNetwork, const std::string& userId) {
    Log(fmt::format("{0}.{1} params: {2}, '{3}', '{4}'", "FBJSHelper", "ShowZendeskForm", realSpent, socialNetwork,
                    userId));
    bridge.page->FBInteropShowZendeskFormWithUserIdVelqor(realSpent, socialNetwork, userId);
}

void FBJSHelper::JSEval(const std::string& code) {
    Log("FBJSHelper.JSEval params: '" + code + "'");
    bridge.page->FBInteropJSEval(code);
}

// The names are matched exactly, letter case included. An unknown one is only a warning, while an
// exception from a handler leaves this method and reaches the Guarded call set up in SetPage.
void FBJSHelper::Receive(std::string_view method, const std::string& argumentsJson) {
    using Handler = void (*)(const std::string&);
    // Built once, on the first call. The string_view keys refer to literals, which last as long as
    // the program; a key made from a temporary string would dangle.
    static const std::map<std::string_view, Handler> handlers = {
        {"paymentCallback", paymentCallback},
        {"onSnInfoLoaded", onSnInfoLoaded},
        {"onEndIntroHide", onEndIntroHide},
        {"onUserRequestCompleted", onUserRequestCompleted},
        {"onFriendsDataLoaded", onFriendsDataLoaded},
        {"onBusinessIdsLoaded", onBusinessIdsLoaded},
        {"onInvitableFriendsLoaded", onInvitableFriendsLoaded},
        {"onLevelSet", onLevelSet},
        {"redeemCallback", redeemCallback},
        {"onGetPlayersInfo", onGetPlayersInfo},
        {"checkJoinCallback", checkJoinCallback},
        {"onOpenGraphFault", onOpenGraphFault},
        {"onOpenGraphSuccess", onOpenGraphSuccess},
        {"inviteFriendsWallCallback", inviteFriendsWallCallback},
        {"forceMessageUpdate", forceMessageUpdate},
        {"specialOfferClosedCallback", specialOfferClosedCallback},
        {"onStartIntroHide", onStartIntroHide},
    };

    const auto handler = handlers.find(method);
    if (handler == handlers.end()) return Warning(fmt::format("The page called the unknown method {}", method));
    handler->second(argumentsJson);
}

void FBJSHelper::paymentCallback(const std::string& argumentsJson) {
    // Kept in a local because `result` refers into it for the rest of the method.
    const JsonValue::Array arguments = ArgumentsOf(argumentsJson);
    const JsonValue& result = ObjectArgument(arguments, 0);
    Log(fmt::format("{0}.{1}.{2}: {3}", "FBJSHelper", "paymentCallback", "result", result.ToJson()));
    const Payment payment = Payment::From(result);

    // An answer about another request than the one that waits is not this purchase's, whatever it says. A refusal
    // that names no request, as the pay dialog's cancel is sent, ends the one that waits: it grants nothing.
    const bool paid = payment.Status == Payment::StatusCompleted || payment.Status == Payment::StatusInitiated;
    // While "r1" waits, an answer for "r2" is turned away, and so is a completed one without an
    // id. An answer without an id and with any status but completed or initiated is accepted.
    const bool ours = payment.RequestId == bridge.paymentRequestId || (payment.RequestId.empty() && !paid);
    if (!bridge.paymentCallback || !ours) return Log("Can't find payment callback for RequestId: " + payment.RequestId);

    // The callback is taken out before it runs. A repeated answer then finds none, and a callback
    // that starts another Pay does not lose the one it has just stored.
    const Callback<const Payment&> callback = std::exchange(bridge.paymentCallback, {});
    try {
        callback(payment);
    } catch (const std::exception& failure) {
        Error(fmt::format("{0} - paymentCallback exception: {1}", "FBJSHelper", failure.what()));
    }
}

void FBJSHelper::onSnInfoLoaded(const std::string& argumentsJson) {
    const JsonValue::Array arguments = ArgumentsOf(argumentsJson);
    const JsonValue& user = Argument(arguments, 0);
    Log(fmt::format("{0}.{1}: {2}", "onSnInfoLoaded", "response", user.ToJson()));
    // A null user ends here after being logged, and the user data and CurrencyHelper stay as they
    // are. Any other value that is not an object is refused.
    if (user.IsNull()) return;
    if (!user.IsObject()) user.ThrowUnexpected();
    DeserializeSnInfo(user);
}

// The page's arguments are not read.
void FBJSHelper::onEndIntroHide(const std::string&) {
    const auto entry = bridge.callbacks.find(OnEndIntroHideCallback);
    try {
        // The exception is caught just below, so a missing callback ends in the same log line as
        // one that fails.
        if (entry == bridge.callbacks.end() || !entry->second)
            throw std::logic_error("No callback waits for the end of the film");
        std::exchange(entry->second, {})();
    } catch (const std::exception& failure) {
        Log(fmt::format("{0} exception: {1}", "onEndIntroHide", failure.what()));
    }
    bridge.callbacks[OnEndIntroHideCallback] = {};
}

// Whatever the page sends, the waiting callback is run: an answer that cannot be read is logged
// and then counts as one without a request.
void FBJSHelper::onUserRequestCompleted(const std::string& argumentsJson) {
    std::optional<std::string> request;
    try {
        const JsonValue::Array arguments = ArgumentsOf(argumentsJson);
        // A "request" that is null counts as absent, but an empty text counts as present, since
        // only has_value is passed on.
        if (const JsonValue* value = Argument(arguments, 0).Find("request"); value && !value->IsNull())
            request = value->AsString();
    } catch (const std::exception& failure) {
        Error(fmt::format("Response parse exception: {0}", failure.what()));
    }
    Log("onUserRequestCompleted: " + request.value_or(""));

    // Taken out before the call, so that a callback can make a new UserRequest without having it
    // cleared afterwards.
    const Callback<bool> callback = std::exchange(bridge.userRequestCallback, {});
    try {
        callback(request.has_value());
    } catch (const std::exception& failure) {
        Error(fmt::format("{0} exception: {1}", "onUserRequestCompleted", failure.what()));
    }
}

void FBJSHelper::onFriendsDataLoaded(const std::string& argumentsJson) {
    const JsonValue::Array arguments = ArgumentsOf(argumentsJson);
    const JsonValue& response = ObjectArgument(arguments, 0);
    Log(fmt::format("{0}.{1}: {2}", "onFriendsDataLoaded", "response", response.ToJson()));
    DeserializeFriendsInfo(response);
}

void FBJSHelper::onBusinessIdsLoaded(const std::string& argumentsJson) {
    LogResponse("onBusinessIdsLoaded", argumentsJson);
}

void FBJSHelper::onInvitableFriendsLoaded(const std::string& argumentsJson) {
    LogResponse("onInvitableFriendsLoaded", argumentsJson);
}

void FBJSHelper::onLevelSet(const std::string& argumentsJson) {
    LogResponse("onLevelSet", argumentsJson);
}

// The arguments are read by position: the quantity as a number, then the product as text.
void FBJSHelper::redeemCallback(const std::string& argumentsJson) {
    const JsonValue::Array arguments = ArgumentsOf(argumentsJson);
    Log(fmt::format("{0}.{1}: {2}; {3}: {4}", "redeemCallback", "quantity", Argument(arguments, 0).AsInt(),
                    "product_url", Argument(arguments, 1).AsString()));
}

void FBJSHelper::onGetPlayersInfo(const std::string& argumentsJson) {
    const JsonValue::Array arguments = ArgumentsOf(argumentsJson);
    Log(fmt::format("{0}.{1}: {2}; {3}: {4}", "onGetPlayersInfo", "result", ObjectArgument(arguments, 0).ToJson(),
                    "responderID", Argument(arguments, 1).AsString()));
}

void FBJSHelper::checkJoinCallback(const std::string& argumentsJson) {
    // The temporary array lives to the end of the full expression, long enough for the reference
    // that Argument returns. Splitting the line would need a local array, as in the other
    // handlers.
    Log(fmt::format("{0}.{1}: {2}", "checkJoinCallback", "check", Argument(ArgumentsOf(argumentsJson), 0).AsBool()));
}

void FBJSHelper::onOpenGraphFault(const std::string& argumentsJson) {
    Log("onOpenGraphFault.responderID: " + Argument(ArgumentsOf(argumentsJson), 0).AsString());
}

void FBJSHelper::onOpenGraphSuccess(const std::string& argumentsJson) {
    Log("onOpenGraphSuccess.responderID: " + Argument(ArgumentsOf(argumentsJson), 0).AsString());
}

// Both arguments have to be objects, the request's target first and the response second.
void FBJSHelper::inviteFriendsWallCallback(const std::string& argumentsJson) {
    const JsonValue::Array arguments = ArgumentsOf(argumentsJson);
    Log(fmt::format("{0}.{1}: {2}; {3}: {4}", "inviteFriendsWallCallback", "responceTo",
                    ObjectArgument(arguments, 0).ToJson(), "response", ObjectArgument(arguments, 1).ToJson()));
}

}  // namespace Kavro
