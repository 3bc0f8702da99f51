// The desktop's stand-in for a store. It takes no money: a sheet asks how the purchase should turn out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/device/SystemSheet.h"
#include "platform/store/Store.h"

namespace Kavro {

// As a real store does, it keeps a charged transaction until the game has finished it, across restarts.
class LocalStore final : public IStore, public Owner {
public:
    // In the data folder: a line "transaction product" for each unfinished transaction, and "pending transaction
    // product time" for each purchase that waits for its approval until that time (milliseconds since the epoch).
    static constexpr char LedgerFileName[] = "store_transactions";
    // How long a purchase that is left pending waits for its approval.
    static constexpr float PendingSeconds = 45;
    // How many fixed steps of the clock the store takes to answer that it is ready.
    static constexpr int ConnectFixedSteps = 2;

    // A line of the ledger: a charged transaction that the game has not finished, or a purchase waiting for its
    // approval, which is charged, under the same id, once the time that it names has come.
    struct LedgerLine {
        StoreTransaction transaction;
        std::optional<WallTime> approvedAt;
    };
    // The ledger as it stands in the data folder; lines that cannot be read are passed over. Throws when the file
    // cannot be read.
    static std::vector<LedgerLine> ReadLedger();

    void Initialize(IStoreListener& listener, std::vector<StoreListing> listings) override;
    void InitiatePurchase(const std::string& productId) override;

private:
    void Connect();
    void OnChoice(const std::string& productId, const std::string& choice);
    void Charge(const std::string& productId);
    void Defer(const std::string& productId);
    void AwaitApproval(const std::string& transactionId, WallTime approvedAt);
    void Approve(const std::string& transactionId);
    void AnswerSoon(const StoreTransaction& transaction);
    void Deliver(const StoreTransaction& transaction);
    void Fail(const std::string& productId, PurchaseFailureReason reason, std::string message = {});

    Handle<IStoreListener> _listener;
    std::vector<StoreListing> _listings;
    SystemSheet _sheet;
    // Tells the player, as a store does, that a purchase waits for its approval.
    SystemSheet _pendingNote;
};

}  // namespace Kavro
