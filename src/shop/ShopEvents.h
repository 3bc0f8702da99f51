// What the bus says about purchases for money and about the bank.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/Reward.h"
#include "platform/base/Callback.h"

namespace Kavro {

class IInAppData;

// Asks for the bank. Set the analytics variable BankPopupSource first.
struct OpenBankClickedEvent {
    // True after a purchase; false when the player leaves, or the store is out of reach. May be empty.
    Callback<bool> Completed = {};
};

struct BankUIShownEvent {};

// How every buy button starts a purchase. InAppPurchaseFinishedEvent or InAppPurchaseRefusedEvent follows.
struct BuyInAppClickedEvent {
    std::string InappId;
    // The id of the offer that sells the product; empty for the bank.
    std::string Referrer = {};
    std::string ReferrerType = {};
    // Given in place of the product's own rewards.
    std::optional<std::vector<Reward>> RewardsToOverride = {};
    std::string Segmentation = {};
    std::optional<int> Position = {};
    bool LastChance = false;
};

// The click never reached the store, so the window that sent it can take input again.
struct InAppPurchaseRefusedEvent {
    std::string ProductId;
};

struct InAppManagerInitializedEvent {
    bool IsSuccess = false;
};

struct PurchaseResult {
    bool IsSuccess = false;
    bool IsUserCancelled = false;
    const IInAppData* Product = nullptr;
};

// What an event made without an answer carries.
inline const PurchaseResult NoPurchaseResult{};

// The store has answered. The purchase service keeps one result for every purchase, and both events carry that one:
// read it while the event is delivered, since the next answer overwrites it.
struct InAppPurchaseFinishedEvent {
    const PurchaseResult& Result = NoPurchaseResult;
};

// The rewards are given, and the offer that sold them knows.
struct InAppPurchaseCompletedEvent {
    const PurchaseResult& Result = NoPurchaseResult;
};

// Announces rewards that a purchase has just given, so there is always at least one.
struct InAppPurchaseRewardAddedEvent {
    InAppPurchaseRewardAddedEvent(std::string productId, std::vector<Reward> rewards)
        : ProductId(std::move(productId)), Rewards(std::move(rewards)) {
        if (Rewards.empty()) throw std::invalid_argument("Can't add 0 in app rewards!");
    }

    std::string ProductId;
    std::vector<Reward> Rewards;
};

struct PurchaseCompletePopupClosedEvent {
    std::string ProductId;
};

}  // namespace Kavro
