/*
 * Turns the game's momentary state into one line of text. Events that arrive between two looks
 * only set flags, which the next look reads and clears; the rest is read afresh from the pending
 * requests, the open windows, the session's managers, the bundle loaders and, if asked for, the
 * store's ledger. Looking therefore changes state: a second look straight after the first can lack
 * a "purchase" or "reward" that the first one told.
 */
#include "playtest/Doings.h"

#include <algorithm>
#include <utility>

#include "app/GameHolder.h"
#include "legacy/LegacySyncManager.h"
#include "platform/base/Clock.h"
#include "platform/network/Http.h"
#include "platform/store/LocalStore.h"
#include "playtest/GameDriver.h"
#include "server/bundles/BundleLoaders.h"
#include "session/GameSession.h"
#include "shop/purchases/InAppPurchaseGameManager.h"

namespace Kavro {
namespace {

bool IsRewardWindow(const std::string& window) {
    return window.find("Reward") != std::string::npos && !window.starts_with("Tooltip");
}

// A purchase left pending whose approval comes within the next second, or has come and waits for the game.
bool IsApprovalDue() {
    std::vector<LocalStore::LedgerLine> ledger;
    try {
        ledger = LocalStore::ReadLedger();
    } catch (const std::exception&) {
        // A ledger that can't be read counts as no approval due, so the look still gives its other
        // words.
        return false;
    }
    // The limit is taken once, so all lines are held against the same moment. There is no lower
    // bound: an approval 0.8 s ahead or an hour past counts, one 1.5 s ahead does not.
    return std::ranges::any_of(ledger, [soon = Clock::Current().Now() + std::chrono::seconds(1)](const auto& line) {
        return line.approvedAt && *line.approvedAt <= soon;
    });
}

}  // namespace

void Doings::OnEvent(const RewardsAppliedEvent& e) {
    switch (e.Reason.Reason) {
        case ItemChangeReasonType::Purchase: _wasPaid = true; break;
        // The older client's sync and the game's own upkeep grant nothing that the player claimed.
        case ItemChangeReasonType::StateSync:
        case ItemChangeReasonType::InternalLogic: break;
        default: _wasRewarded = true; break;
    }
}

std::string Doings::Look(GameDriver& game) {
    const std::vector<std::string> urls = Http::PendingUrls();
    const auto isAsking = [&](std::string_view path) {
        return std::ranges::any_of(urls, [&](const std::string& url) { return url.find(path) != std::string::npos; });
    };
    const std::vector<std::string> windows = game.Windows();
    const auto isOpen = [&](std::string_view window) { return std::ranges::count(windows, window) > 0; };
    GameSession* session = GameHolder::CurrentSession();
    const std::string state = session ? game.StateName() : "none";

    // The exchange stands first because || stops at the first true: after an open window the flag
    // would stay set and be told again at the next look.
    bool isBuying = std::exchange(_wasPaid, false) || isOpen("PurchaseCompleteUI");
    bool isSyncing = isAsking("/sync");
    if (session) {
        if (const auto* purchases = session->Managers.TryGet<InAppPurchaseGameManager>())
            isBuying = isBuying || purchases->IsPurchaseInProgress();
        // A reply held for a later point of the game is not counted: it waits for whole minutes.
        if (const auto* sync = session->Managers.TryGet<LegacySyncManager>())
            isSyncing = isSyncing || sync->State() == LegacySyncManager::LegacySyncState::SendingRequest ||
                        sync->State() == LegacySyncManager::LegacySyncState::Applying;
    }
    const bool isDownloading = isAsking("/offers/") || isAsking("/content/") ||
                               std::ranges::any_of(BundleLoadersManager::Instance().Loaders(), [](const auto& loader) {
                                   // A loader that is still waiting its turn is no download.
                                   return loader->LoadingState() == BundleLoaderState::Loading;
                               });

    std::string doing;
    const auto add = [&](bool is, std::string_view word) {
        if (is) doing.append(word).append(" ");
    };
    add(isBuying, "purchase");
    add(std::exchange(_wasRewarded, false) || std::ranges::any_of(windows, IsRewardWindow), "reward");
    add(isDownloading, "download");
    add(state == "ToNewTownLoaderState" || isOpen("LoadTownCurtains"), "travel");
    add(isAsking("/clans/"), "clan");
    add(isSyncing, "sync");
    add(_watchesApprovals && IsApprovalDue(), "approval");
    // Each word brings its own trailing space, so the state follows directly: "download sync
    // TownState", or just "TownState" when nothing goes on.
    return doing + state;
}

}  // namespace Kavro
