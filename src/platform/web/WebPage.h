// The functions of the page that hosts the web build, and its calls back into the game. A port to a browser supplies
// the real page; the desktop has LocalWebPage. The base class is the page of every other build: each function does
// nothing, those that return text return nothing, and it never calls back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Kavro {

class WebPage {
public:
    // By the name of the game's method, with one JSON text: {"Arguments": [...]}.
    using Receiver = std::function<void(std::string_view method, const std::string& argumentsJson)>;

    virtual ~WebPage() = default;

    // The page calls back through this, in a later frame, never inside one of its functions.
    void SetReceiver(Receiver receiver) { _receiver = std::move(receiver); }

    virtual std::optional<std::string> FBInteropGetFBUserId() { return std::nullopt; }
    virtual std::optional<std::string> FBInteropGetSnInfo() { return std::nullopt; }
    // An escaped JSON text.
    virtual std::optional<std::string> FBInteropGetCurrenciesMap() { return std::nullopt; }
    virtual std::optional<std::string> FBInteropGetFriendsData() { return std::nullopt; }
    virtual std::string FBInteropGetServerContent() { return {}; }

    // {"request_id", "product"}; the page answers with "paymentCallback".
    virtual void FBInteropPay(const std::string&) {}
    virtual void FBInteropLogEvent(const std::string&, float, const std::string&) {}
    virtual void FBInteropLogPurchase(float, const std::string&, const std::string&) {}
    // The ids joined by ", "; the page answers with "onUserRequestCompleted".
    virtual void FBInteropUserRequest(const std::string&, const std::string&) {}
    // The page answers with "onEndIntroHide" when the film is over.
    virtual void FBInteropPlayIntroVideo() {}
    virtual void FBInteropSyncFileSystem() {}
    virtual void FBInteropShowZendeskFormWithUserIdVelqor(int, const std::string&, const std::string&) {}
    virtual void FBInteropJSEval(const std::string&) {}

    // The page has these too, though the game calls none of them.
    virtual void FBInteropLoadBusinessIds() {}
    virtual std::optional<std::string> FBInteropGetBusinessIds() { return std::nullopt; }
    virtual void FBInteropRedeemGiftCard(const std::string&) {}
    virtual void FBInteropLoadFriendsData(const std::string&) {}
    virtual std::optional<std::string> FBInteropGetInvitableFriendsInfo() { return std::nullopt; }
    virtual void FBInteropDeleteFriendsRequests() {}
    virtual void FBInteropInviteFriendsWall(const std::string&) {}
    virtual void FBInteropNotifyFriendsWall(const std::string&) {}
    virtual void FBInteropShowSpecialOffer(const std::string&) {}

protected:
    // Does nothing without a receiver.
    void Call(std::string_view method, const std::string& argumentsJson) const {
        if (_receiver) _receiver(method, argumentsJson);
    }

private:
    Receiver _receiver;
};

}  // namespace Kavro
