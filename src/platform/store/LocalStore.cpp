#include "platform/store/LocalStore.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <random>
#include <sstream>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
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

using LedgerLine = LocalStore::LedgerLine;

constexpr std::string_view PendingMark = "pending ";

void WriteLedger(const std::vector<LedgerLine>& ledger) {
    std::string text;
    for (const auto& [transaction, approvedAt] : ledger) {
        if (approvedAt) text += PendingMark;
        text += transaction.id + ' ' + transaction.productId;
        if (approvedAt) text += ' ' + std::to_string(approvedAt->time_since_epoch().count());
        text += '\n';
    }
    Files::WriteAtomic(Files::DataFolder() / LocalStore::LedgerFileName, text);
}

}  // namespace

std::vector<LedgerLine> LocalStore::ReadLedger() {
    std::istringstream lines(
        Files::Read(Files::DataFolder() / LocalStore::LedgerFileName, Files::TextFileMaxBytes).value_or(""));

    std::vector<LedgerLine> ledger;
    for (std::string line; std::getline(lines, line);) {
        std::optional<WallTime> approvedAt;
        if (line.starts_with(PendingMark)) {
            // "pending <id> <product> <milliseconds since the epoch>"
            line.erase(0, PendingMark.size());
            const size_t last = line.rfind(' ');
            long long milliseconds = 0;
            const char* end = line.data() + line.size();
            if (last == line.npos || std::from_chars(line.data() + last + 1, end, milliseconds).ptr != end) continue;
            approvedAt = WallTime(std::chrono::milliseconds(milliseconds));
            line.resize(last);
        }
        const size_t blank = line.find(' ');
        if (blank != line.npos)
            ledger.push_back({MakeTransaction(line.substr(0, blank), line.substr(blank + 1)), approvedAt});
    }
    return ledger;
}

void LocalStore::Initialize(IStoreListener& listener, std::vector<StoreListing> listings) {
    _listener = listener;
    _listings = std::move(listings);
    // A store answers over the network, some while after it was asked: never before the fixed steps that follow the
    // question have run. What looks at the store in those steps then finds it still connecting however the frames
    // fall, and a frame more or less before the question leaves what the game shows after it as it was.
    const float answerSeconds = ConnectFixedSteps * Time.fixedDeltaTime;
    RunAfter(this, answerSeconds, [this] { Connect(); });
}

void LocalStore::Connect() {
    if (_listings.empty()) return _listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);

    // A ledger that can't be read as a file is kept aside, as the save is, and the store starts with a new one: the
    // purchases in it can't be had back, and the player can buy again.
    std::vector<LedgerLine> unfinished;
    try {
        unfinished = ReadLedger();
    } catch (const Files::FileError& unreadable) {
        try {
            const auto aside = Files::SetAside(Files::DataFolder() / LedgerFileName);
            Log::Warning(fmt::format("{}, and is kept as {}", unreadable.what(), aside.string()));
        } catch (const Files::FileError& kept) {
            Log::Error(fmt::format("{}, nor set aside: {}", unreadable.what(), kept.Reason()));
            return _listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        }
    }

    std::vector<StoreProduct> products;
    for (const StoreListing& listing : _listings)
        products.push_back({listing.id, listing.storeId, PriceText(listing), listing.usdPrice, "USD", true});
    _listener->OnInitialized(products);

    // As a real store does, a purchase approved while the game was closed is delivered now, and one still waiting is
    // delivered when it is approved.
    for (const LedgerLine& line : unfinished) {
        if (line.approvedAt) {
            AwaitApproval(line.transaction.id, *line.approvedAt);
        } else {
            Guarded([&] { Deliver(line.transaction); });
        }
    }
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
        Defer(productId);
    } else {
        Fail(productId, ParseEnum<PurchaseFailureReason>(choice).value_or(PurchaseFailureReason::UserCancelled));
    }
}

// The player counts as charged from the moment that the ledger has the line.
void LocalStore::Charge(const std::string& productId) {
    const StoreTransaction transaction = MakeTransaction(NewTransactionId(), productId);
    try {
        std::vector<LedgerLine> ledger = ReadLedger();
        ledger.push_back({transaction, std::nullopt});
        WriteLedger(ledger);
    } catch (const std::exception& failure) {
        return Fail(productId, PurchaseFailureReason::Unknown, failure.what());
    }
    AnswerSoon(transaction);
}

// A pending purchase is on the disk before the game hears of it, so that a game closed before the approval gets it at
// its next start.
void LocalStore::Defer(const std::string& productId) {
    const StoreTransaction transaction = MakeTransaction(NewTransactionId(), productId);
    const WallTime approvedAt = std::chrono::time_point_cast<std::chrono::milliseconds>(
        Clock::Current().Now() + std::chrono::milliseconds(static_cast<int>(PendingSeconds * 1000)));
    try {
        std::vector<LedgerLine> ledger = ReadLedger();
        ledger.push_back({transaction, approvedAt});
        WriteLedger(ledger);
    } catch (const std::exception& failure) {
        return Fail(productId, PurchaseFailureReason::Unknown, failure.what());
    }
    _listener->OnPurchaseDeferred(productId);
    _pendingNote.Open("Platform/PendingSheet", {}, [](const std::string&) {});
    AwaitApproval(transaction.id, approvedAt);
}

void LocalStore::AwaitApproval(const std::string& transactionId, WallTime approvedAt) {
    // A clock set back does not keep a purchase waiting longer than an approval takes.
    const float seconds =
        std::clamp(std::chrono::duration<float>(approvedAt - Clock::Current().Now()).count(), 0.0f, PendingSeconds);
    RunAfter(this, seconds, [this, transactionId] { Approve(transactionId); });
}

// The pending line becomes the charged one in one write of the ledger: the purchase is charged once, whenever the game
// is stopped.
void LocalStore::Approve(const std::string& transactionId) {
    std::optional<StoreTransaction> approved;
    try {
        std::vector<LedgerLine> ledger = ReadLedger();
        for (LedgerLine& line : ledger) {
            if (line.transaction.id != transactionId || !line.approvedAt) continue;
            line.approvedAt.reset();
            approved = line.transaction;
        }
        if (!approved) return;
        WriteLedger(ledger);
    } catch (const std::exception& failure) {
        // The line stays pending and is tried again at the next start.
        return Log::Warning(fmt::format("The store could not approve {}: {}", transactionId, failure.what()));
    }
    AnswerSoon(*approved);
}

void LocalStore::AnswerSoon(const StoreTransaction& transaction) {
    constexpr float AnswerSeconds = 0.3f;
    RunAfter(this, AnswerSeconds, [this, transaction] { Deliver(transaction); });
}

void LocalStore::Deliver(const StoreTransaction& transaction) {
    if (_listener->ProcessPurchase(transaction) == PurchaseProcessingResult::Pending) return;

    std::vector<LedgerLine> ledger = ReadLedger();
    std::erase_if(ledger, [&](const LedgerLine& line) { return line.transaction.id == transaction.id; });
    WriteLedger(ledger);
}

void LocalStore::Fail(const std::string& productId, PurchaseFailureReason reason, std::string message) {
    RunNextFrame(this, [this, productId, failure = StoreFailure{reason, EnumName(reason), std::move(message)}] {
        _listener->OnPurchaseFailed(productId, failure);
    });
}

}  // namespace Kavro
