// A page of the web build whose answers a test sets, and which notes what the game asked of it.
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/web/WebPage.h"

namespace Kavro {

// Stands between a test and code that talks to the web page, in both directions. Questions are
// answered from fields that the test fills beforehand, while each request is turned into one line
// of text and appended to a list, in the order of the calls. The test can also play the page's
// part by sending a method name with JSON arguments through Answer, which hands them to the
// inherited Call.
class FakeWebPage : public WebPage {
public:
    std::optional<std::string> FBInteropGetFBUserId() override { return UserId; }
    std::optional<std::string> FBInteropGetSnInfo() override { return SnInfo; }
    std::optional<std::string> FBInteropGetCurrenciesMap() override { return CurrenciesMap; }
    std::optional<std::string> FBInteropGetFriendsData() override { return FriendsData; }
    std::string FBInteropGetServerContent() override { return ServerContent; }

    void FBInteropPay(const std::string& json) override { Calls.push_back("pay " + json); }
    void FBInteropLogEvent(const std::string& name, float value, const std::string& json) override {
        // A value of 1.5 gives "event name 1.5 json", so a test compares whole lines.
        Calls.push_back(fmt::format("event {} {} {}", name, value, json));
    }
    void FBInteropLogPurchase(float amount, const std::string& currency, const std::string& json) override {
        Calls.push_back(fmt::format("purchase {} {} {}", amount, currency, json));
    }
    void FBInteropUserRequest(const std::string& message, const std::string& to) override {
        Calls.push_back(fmt::format("request {} to {}", message, to));
    }
    void FBInteropPlayIntroVideo() override { Calls.push_back("film"); }
    void FBInteropJSEval(const std::string& code) override { Calls.push_back("eval " + code); }
    void FBInteropShowZendeskFormWithUserIdVelqor(int spent, const std::string& network,
                                                  const std::string& id) override {
        Calls.push_back(fmt::format("support {} {} {}", spent, network, id));
    }

    // As the page would call back.
    void Answer(std::string_view method, const std::string& argumentsJson) { Call(method, argumentsJson); }

    // These start as nullopt, so a question the test has not prepared gets no value rather than an
    // empty text.
    std::optional<std::string> UserId, SnInfo, CurrenciesMap, FriendsData;
    std::string ServerContent;
    // Nothing here empties the list; a test that wants only later calls has to clear it.
    std::vector<std::string> Calls;
};

}  // namespace Kavro
