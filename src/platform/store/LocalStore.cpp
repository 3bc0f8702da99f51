#include "platform/store/LocalStore.h"

#include <algorithm>
#include <random>
#include <sstream>

#include "platform/scene/Routine.h"
#include "platform/storage/Files.h"

namespace Kavro {
namespace {

std::string PriceText(const StoreListing& listing) {
    return fmt::format("${:.2f}", listing.usdPrice);
}

StoreTransaction MakeTransaction(const std::string& id, const std::string& productId) {
    return {id, productId, "local receipt " + id};
}

// Not from the clock or a counter: either could give an id that an earlier purchase has had.
std::string NewTransactionId() {
    std::random_device device;
    const std::uint64_t high = device();
    return fmt::format("local-{:016x}", high << 32 | device());
}

std::vector<StoreTransaction> ReadLedger() {
    std::istringstream lines(Files::Read(Files::DataFolder() / LocalStore::LedgerFileName).value_or(""));

    std::vector<StoreTransaction> ledger;
    for (std::string line; std::getline(lines, line);) {
        const size_t blank = line.find(' ');
        if (blank != line.npos) ledger.push_back(MakeTransaction(line.substr(0, blank), line.substr(blank + 1)));
    }
    return ledger;
}

void WriteLedger(const std::vector<StoreTransaction>& ledger) {
    std::string text;
    for (const StoreTransaction& transaction : ledger) text += transaction.id + ' ' + transaction.productId + '\n';
    Files::WriteAtomic(Files::DataFolder() / LocalStore::LedgerFileName, text);
}

}  // namespace

void LocalStore::Initialize(IStoreListener& listener, std::vector<StoreListing> listings) {
    _listener = listener;
    _listings = std::move(listings);
    RunNextFrame(this, [this] { Connect(); });
}

void LocalStore::Connect() {
    if (_listings.empty()) return _listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);

    std::vector<StoreTransaction> unfinished;
    try {
        unfinished = ReadLedger();
    } catch (const std::exception&) {
        return _listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    }

    std::vector<StoreProduct> products;
    for (const StoreListing& listing : _listings)
        products.push_back({listing.id, listing.storeId, PriceText(listing), listing.usdPrice, "USD", true});
    _listener->OnInitialized(products);

    for (const StoreTransaction& transaction : unfinished) Guarded([&] { Deliver(transaction); });
}

void LocalStore::InitiatePurchase(const std::string& productId) {
    const auto listing = std::ranges::find(_listings, productId, &StoreListing::id);
    if (listing == _listings.end()) return Fail(productId, PurchaseFailureReason::ProductUnavailable);

    _sheet.Open("Platform/StoreSheet", {{"product", listing->title}, {"price", PriceText(*listing)}},
                [this, productId](const std::string& choice) { OnChoice(productId, choice); });
}

// The buttons that fail the purchase are named after their reasons.
void LocalStore::OnChoice(const std::string& productId, const std::string& choice) {
    if (choice == "payButton") {
        Charge(productId);
    } else if (choice == "pendingButton") {
        _listener->OnPurchaseDeferred(productId);
        RunAfter(this, PendingSeconds, [this, productId] { Charge(productId); });
    } else {
        Fail(productId, ParseEnum<PurchaseFailureReason>(choice).value_or(PurchaseFailureReason::UserCancelled));
    }
}

// The player counts as charged from the moment that the ledger has the line.
void LocalStore::Charge(const std::string& productId) {
    const StoreTransaction transaction = MakeTransaction(NewTransactionId(), productId);
    try {
        std::vector<StoreTransaction> ledger = ReadLedger();
        ledger.push_back(transaction);
        WriteLedger(ledger);
    } catch (const std::exception& failure) {
        return Fail(productId, PurchaseFailureReason::Unknown, failure.what());
    }

    constexpr float AnswerSeconds = 0.3f;
    RunAfter(this, AnswerSeconds, [this, transaction] { Deliver(transaction); });
}

void LocalStore::Deliver(const StoreTransaction& transaction) {
    if (_listener->ProcessPurchase(transaction) == PurchaseProcessingResult::Pending) return;

    std::vector<StoreTransaction> ledger = ReadLedger();
    std::erase_if(ledger, [&](const StoreTransaction& entry) { return entry.id == transaction.id; });
    WriteLedger(ledger);
}

void LocalStore::Fail(const std::string& productId, PurchaseFailureReason reason, std::string message) {
    RunNextFrame(this, [this, productId, failure = StoreFailure{reason, EnumName(reason), std::move(message)}] {
        _listener->OnPurchaseFailed(productId, failure);
    });
}

}  // namespace Kavro
