// The whole game, with the steps of a purchase as a player takes them.
#pragma once

#include "app/GameTest.h"
#include "progress/SessionTest.h"
#include "shop/ShopEvents.h"

namespace Kavro {

class ShopTest : public GameTest {
protected:
    int Rubies() { return Progress().Items.GetItemCount(Constants::RubyItemId); }

    std::vector<PayLogStatus> PayLogs() {
        std::vector<PayLogStatus> statuses;
        for (const PayLog& log : Progress().PaymentsState.PayLogs) statuses.push_back(log.LogStatus);
        return statuses;
    }

    // Returns once the store has started, and has delivered whatever it had kept.
    void Start() {
        game.Boot();
        game.Wait(0.2f);
    }

    void OpenBank() {
        game.Tap("bankButton");
        game.WaitForWindow("BankUI");
        game.Wait(0.5f);
    }

    // Leaves the store's sheet open.
    void ClickBuy(const std::string& productId) {
        const std::string button = productId + "/buyButton";
        if (!game.FindControl(button) && game.FindControl("unfoldButton")) {
            game.Tap("unfoldButton");
            game.Wait(1);
        }
        for (int drags = 0; drags < 12 && !game.FindControl(button); ++drags) game.Drag({150, 250}, {150, 550}, 0.6f);

        game.Wait(2);
        game.Tap(button);
    }

    // The store holds the purchase pending while the player leaves the bank, which lets go of a purchase that waits
    // that long.
    void LeaveTheBankWhileItsPurchaseIsPending() {
        game.Tap("pendingButton");
        game.Tap("PendingSheet/okButton");
        game.Wait(31);
        game.PressKey(Key::Back);
        WaitUntilClosed("BankUI");
    }

    void WaitUntilClosed(std::string_view window) {
        game.WaitUntil([&] { return !game.IsOpen(window); }, "the window's closing", 5);
    }
};

}  // namespace Kavro
