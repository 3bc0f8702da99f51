// The desktop's stand-in for the page that hosts the web build: a made-up player with a few friends, paying in
// dollars, a pay dialog that takes no money, the intro film and a support form. Nothing leaves the machine.
#pragma once

#include <string>
#include <vector>

#include "platform/device/SystemSheet.h"
#include "platform/scene/Routine.h"
#include "platform/web/WebPage.h"

namespace Kavro {

class Node;

class LocalWebPage final : public WebPage, public Owner {
public:
    // The code of the pay dialog's answer when the player closes it.
    static constexpr int UserCanceledErrorCode = 1383010;
    // Where the made-up player's id is kept, so that each data folder is an account of its own.
    static constexpr char UserIdKey[] = "localWebPage.userId";

    std::optional<std::string> FBInteropGetFBUserId() override;
    std::optional<std::string> FBInteropGetSnInfo() override;
    std::optional<std::string> FBInteropGetCurrenciesMap() override;
    std::optional<std::string> FBInteropGetFriendsData() override;
    std::string FBInteropGetServerContent() override;

    void FBInteropPay(const std::string& requestJson) override;
    void FBInteropUserRequest(const std::string& message, const std::string& recipients) override;
    void FBInteropPlayIntroVideo() override;
    void FBInteropShowZendeskFormWithUserIdVelqor(int realSpent, const std::string& socialNetwork,
                                                  const std::string& userId) override;
    void FBInteropJSEval(const std::string& code) override;

    // What the game has asked the page to run, oldest first.
    const std::vector<std::string>& EvaluatedScripts() const { return _scripts; }

private:
    void AnswerPayment(const std::string& requestId, double usd, const std::string& choice);
    void EndFilm();
    Routine WatchFilm();

    SystemSheet _sheet;
    Handle<Node> _film;
    std::vector<std::string> _scripts;
};

}  // namespace Kavro
