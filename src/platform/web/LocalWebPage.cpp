#include "platform/web/LocalWebPage.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <random>

#include "platform/base/Log.h"
#include "platform/controls/Button.h"
#include "platform/device/Device.h"
#include "platform/scene/Routine.h"
#include "platform/storage/Digest.h"
#include "platform/storage/JsonDepth.h"
#include "platform/templates/Template.h"
#include "platform/video/VideoPlayer.h"

namespace Kavro {
namespace {

using Json = nlohmann::ordered_json;

// The same people as the local social network's, so that their pictures are the game's own.
constexpr char UserId[] = "local-player";

Json Friends() {
    Json data = Json::array();
    for (const auto& [id, first, last] :
         {std::tuple{"local-friend-1", "Hazel", "Thorn"}, std::tuple{"local-friend-2", "Otto", "Wick"},
          std::tuple{"local-friend-3", "Marigold", "Fenn"}}) {
        data.push_back({{"id", id}, {"first_name", first}, {"last_name", last}, {"installed", true}});
    }
    return {{"data", data}};
}

// Payments of the stand-in are in dollars, at par.
Json Dollars() {
    return {{"user_currency", "USD"}, {"currency_offset", 1}, {"usd_exchange", 1}, {"usd_exchange_inverse", 1}};
}

std::string NewPaymentId() {
    std::random_device device;
    const std::uint64_t high = device();
    return fmt::format("local-payment-{:016x}", high << 32 | device());
}

std::string UnescapeUri(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        if (text[i] == '%' && i + 2 < text.size() &&
            std::sscanf(std::string(text.substr(i + 1, 2)).c_str(), "%2x", &value) == 1) {
            plain += static_cast<char>(value);
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// The product that the pay dialog is about, from its open-graph address: "...?og=" and the escaped Base64 of its JSON.
Json ReadProduct(const std::string& productUrl) {
    const std::size_t og = productUrl.find("og=");
    if (og == std::string::npos) return Json::object();
    const std::optional<std::string> json =
        Digest::FromBase64(UnescapeUri(std::string_view(productUrl).substr(og + 3)));
    Json product = json && JsonNestsWithin(*json) ? Json::parse(*json, nullptr, false) : Json();
    return product.is_object() ? product : Json::object();
}

std::string Arguments(const Json& arguments) {
    return Json{{"Arguments", arguments}}.dump();
}

}  // namespace

std::optional<std::string> LocalWebPage::FBInteropGetFBUserId() {
    return UserId;
}

std::optional<std::string> LocalWebPage::FBInteropGetSnInfo() {
    return Json{{"id", UserId},    {"first_name", "Robin"}, {"last_name", "Marsh"},
                {"country", "us"}, {"currency", Dollars()}, {"friends", Friends()}}
        .dump();
}

// Delivered escaped, as the page hands over its table of rates.
std::optional<std::string> LocalWebPage::FBInteropGetCurrenciesMap() {
    const Json rates = {{"isFreshRates", true}, {"rates", Json::array({Dollars()})}};
    return Json(rates.dump()).dump();
}

std::optional<std::string> LocalWebPage::FBInteropGetFriendsData() {
    return Json{{"friends", Friends()}}.dump();
}

// The prefix of the products' pictures: the game's own pictures need none.
std::string LocalWebPage::FBInteropGetServerContent() {
    return {};
}

void LocalWebPage::FBInteropPay(const std::string& requestJson) {
    const Json request = JsonNestsWithin(requestJson) ? Json::parse(requestJson, nullptr, false) : Json();
    const std::string requestId = request.is_object() ? request.value("request_id", "") : "";
    const Json product = ReadProduct(request.is_object() ? request.value("product", "") : "");
    const double usd = product.value("priceAmount", 0.0);

    _sheet.Open("Platform/PayDialogSheet",
                {{"product", product.value("title", "")}, {"price", fmt::format("${:.2f}", usd)}},
                [this, requestId, usd](const std::string& choice) { AnswerPayment(requestId, usd, choice); });
}

void LocalWebPage::AnswerPayment(const std::string& requestId, double usd, const std::string& choice) {
    Json payment = {{"request_id", requestId}};
    if (choice == "payButton") {
        payment.update({{"payment_id", NewPaymentId()},
                        {"amount", usd},
                        {"currency", "USD"},
                        {"quantity", 1},
                        {"status", "completed"},
                        {"signed_request", "local." + Digest::ToBase64(requestId)}});
    } else if (choice == "declinedButton") {
        constexpr int DeclinedErrorCode = 1383003;
        payment.update(
            {{"status", "failed"}, {"error_code", DeclinedErrorCode}, {"error_message", "The payment was declined."}});
    } else {
        payment.update({{"error_code", UserCanceledErrorCode}, {"error_message", "User canceled the order."}});
    }
    RunNextFrame(this, [this, arguments = Arguments(Json::array({payment}))] { Call("paymentCallback", arguments); });
}

// App requests of the stand-in reach nobody, and succeed.
void LocalWebPage::FBInteropUserRequest(const std::string&, const std::string& recipients) {
    const Json answer = {{"request", "local-request"}, {"to", recipients}};
    RunNextFrame(this,
                 [this, arguments = Arguments(Json::array({answer}))] { Call("onUserRequestCompleted", arguments); });
}

void LocalWebPage::FBInteropPlayIntroVideo() {
    EndFilm();
    _film = Template::Load("Platform/PageFilm").Instantiate();
    _film->KeepAcrossScenes();

    auto& player = _film->ById("film").Require<VideoPlayer>();
    player.ErrorReceived.Add(this, [](const std::string& error) { Log::Warning("The page's film failed: " + error); });
    _film->ById("skipButton").Require<Button>().Clicked.Add(this, [this] { EndFilm(); });
    player.Play();
    StartRoutine(this, WatchFilm());
}

// The test reads the film through the page, not through a handle copied into the routine: with such a copy, the film's
// liveness token was freed while the page still held it (the address sanitizer caught it at the page's end).
Routine LocalWebPage::WatchFilm() {
    co_await WaitUntil([this] { return !_film || !_film->ById("film").Require<VideoPlayer>().IsPlaying(); });
    EndFilm();
}

void LocalWebPage::EndFilm() {
    if (!_film) return;
    _film->Destroy();
    RunNextFrame(this, [this] { Call("onEndIntroHide", Arguments(Json::array())); });
}

void LocalWebPage::FBInteropShowZendeskFormWithUserIdVelqor(int realSpent, const std::string& socialNetwork,
                                                            const std::string& userId) {
    _sheet.Open("Platform/SupportSheet", {{"details", fmt::format("{} · {} · {}", userId, socialNetwork, realSpent)}},
                [](const std::string&) {});
}

// A link is opened as the page would open it; other scripts of the page have no stand-in.
void LocalWebPage::FBInteropJSEval(const std::string& code) {
    _scripts.push_back(code);

    constexpr std::string_view Open = "window.open('";
    if (!code.starts_with(Open)) return;
    const std::size_t end = code.find('\'', Open.size());
    if (end != std::string::npos) Device::OpenLink(code.substr(Open.size(), end - Open.size()));
}

}  // namespace Kavro
