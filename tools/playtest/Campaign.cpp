#include "playtest/Campaign.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <sstream>

#include "app/GameHolder.h"
#include "core/Constants.h"
#include "core/files/FileStorageUtils.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "platform/storage/Files.h"
#include "platform/store/LocalStore.h"
#include "playtest/CampaignBot.h"
#include "playtest/GameDriver.h"
#include "playtest/Ledger.h"
#include "playtest/SaveCheck.h"
#include "playtest/live/LivePlay.h"
#include "progress/PlayerProgress.h"
#include "progress/items/ItemEvents.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

constexpr int WinsAfterTheTown = 3;
constexpr char NotesFileName[] = "playtest-campaign";
constexpr char HeldFileName[] = "playtest-held";

constexpr std::pair<const char*, int CampaignTotals::*> Counts[] = {
    {"wins", &CampaignTotals::LevelsWon},
    {"finished levels", &CampaignTotals::LevelsFinished},
    {"buildings", &CampaignTotals::BuildingsRestored},
    {"quests", &CampaignTotals::QuestsDone},
    {"purchases", &CampaignTotals::Purchases},
};

CampaignTotals TotalsOf(const PlayerProgress& progress) {
    return {.LevelsWon = Match3LevelsHelper::GetCompletedSagaLevelCount(progress),
            .LevelsFinished = progress.Match3Levels.FinishLevelsCount,
            .BuildingsRestored = BuildingsHelper::GetDisenchantedBuildingsCount(progress),
            .QuestsDone = progress.Quests.GetCompletedQuestsCount(),
            .Purchases = static_cast<int>(progress.PaymentsState.GetCompletedPayLogs().size())};
}

CampaignTotals ReadNotes() {
    std::istringstream notes(Files::Read(Files::DataFolder() / NotesFileName, Files::TextFileMaxBytes).value_or(""));
    CampaignTotals totals;
    for (const auto& [name, count] : Counts) notes >> totals.*count;
    return totals;
}

void WriteNotes(const CampaignTotals& totals) {
    std::string notes;
    for (const auto& [name, count] : Counts) notes += fmt::format("{}\n", totals.*count);
    Files::WriteAtomic(Files::DataFolder() / NotesFileName, notes);
}

// What the last sitting left on disk, none when there is no save; its values at the edges of their types are reported.
std::unique_ptr<PlayerProgress> ReadSave() {
    const auto text = Files::Read(Constants::GetPlayerProgressPath(), Files::TextFileMaxBytes);
    if (!text) return nullptr;
    ReportImpossibleValues("in the save on disk", FindEdgeNumbers(EncryptHelper::Decrypt(*text)));
    return PlayerProgress::Deserialize(EncryptHelper::Decrypt(*text));
}

// What the store held when the last sitting ended: purchases that it had charged and the game had not yet finished,
// and purchases waiting for their approval.
std::vector<LocalStore::LedgerLine> ReadUnfinishedTransactions() {
    try {
        return LocalStore::ReadLedger();
    } catch (const std::exception& failure) {
        GameLogger::LogError(fmt::format("The store's ledger could not be read: {}", failure.what()));
        return {};
    }
}

// What the store charged is granted once: no transaction on two finished purchases, and by the end of the sitting
// each one that the store held at its start among them, a pending one once its approval has come.
void CheckPurchases(const PlayerProgress& progress, const std::vector<LocalStore::LedgerLine>& charged, bool isOver) {
    std::map<std::string, int, std::less<>> granted;
    for (const PayLog& log : progress.PaymentsState.PayLogs) {
        if (log.IsCompleted() && log.TransactionId && !log.TransactionId->empty()) ++granted[*log.TransactionId];
    }
    for (const auto& [id, times] : granted) {
        if (times > 1) GameLogger::LogError(fmt::format("The purchase {} was granted {} times", id, times));
    }
    if (!isOver) return;
    for (const auto& [transaction, approvedAt] : charged) {
        if (approvedAt && *approvedAt > Clock::Current().Now()) continue;
        if (!granted.contains(transaction.id))
            GameLogger::LogError(fmt::format("The store charged {} and it was not granted", transaction.id));
    }
}

void ReportLoss(std::string_view what, int had, int has) {
    if (has < had) GameLogger::LogError(fmt::format("The restart lost {}: {} are left of {}", what, has, had));
}

// The items that the older client's sync has changed, which another device of the player may have spent.
struct SyncedItems : ISubscriber<RewardsAppliedEvent>, std::set<std::string, std::less<>> {
    SyncedItems() { Subscribe(); }
    void OnEvent(const RewardsAppliedEvent& e) override {
        if (e.Reason.Reason == ItemChangeReasonType::StateSync)
            insert(e.ChangedItemIds.begin(), e.ChangedItemIds.end());
    }
};

// What the player holds, against the design data and the clock.
void CheckValues(GameDriver& game, std::string_view where) {
    if (!GameHolder::CurrentSession() || !game.Session().HasPlayerProgress()) return;
    ReportImpossibleValues(where, FindImpossibleValues(game.Session().GameData, game.Session().PlayerProgress(),
                                                       TimeHelper::NowTotalSeconds()));
}

bool IsInPlay(const GameDriver& game) {
    return game.StateName() == "TownState" || game.StateName() == "Match3State";
}

}  // namespace

void PlayCampaign(const std::filesystem::path& dataFolder, const CampaignOptions& options, CampaignTotals& totals) {
    GameDriver game(dataFolder);
    // The live features are played in every sitting; one that counts across sittings brings its own.
    std::vector<std::unique_ptr<LivePlay>> ownPlays;
    if (!options.Plays) ownPlays = MakeLivePlays();
    CampaignBot bot(game, options.Seed, options.Plays ? options.Plays : &ownPlays);
    if (options.DefersPurchases) bot.DeferPurchases();
    if (options.KeepsTheCalendar) bot.KeepTheCalendar();
    const CampaignTotals noted = ReadNotes();
    const std::unique_ptr<PlayerProgress> saved = ReadSave();
    const std::deque<ItemState> savedItems = saved ? saved->Items.States : std::deque<ItemState>();
    // A save that went back behind what the player had (its wins are fewer than the notes say) is older than the
    // server's record, which the sync then rightly brings back, both ways.
    bool isSaveBehind = false;
    if (saved) {
        const CampaignTotals kept = TotalsOf(*saved);
        for (const auto& [name, count] : Counts) isSaveBehind = isSaveBehind || kept.*count < noted.*count;
    }
    const std::vector<LocalStore::LedgerLine> charged = ReadUnfinishedTransactions();

    const auto tell = [&](std::string_view where) {
        if (options.Tell) options.Tell(where);
    };
    tell("start");

    SyncedItems synced;
    Ledger ledger;
    if (options.HasOtherDevices || isSaveBehind) ledger.AllowOtherDevices();
    ledger.KnowHeld(savedItems);
    ledger.ReadHeld(Files::DataFolder() / HeldFileName);
    const auto watch = [&] {
        ledger.Check(game);
        if (options.Watch) options.Watch(game);
    };
    bot.Launch();
    bot.PlayUntil([&] {
        watch();
        return IsInPlay(game);
    });

    const PlayerProgress& progress = game.Session().PlayerProgress();
    totals = TotalsOf(progress);
    for (const auto& [name, count] : Counts) ReportLoss(name, noted.*count, totals.*count);
    // Nothing that the start brings, the older client's sync included, takes what the player held, unless another
    // device of the player spent it.
    for (const ItemState& item : savedItems) {
        if (!(options.HasOtherDevices || isSaveBehind) || !synced.contains(item.Id))
            ReportLoss(item.Id, item.Count, progress.Items.GetFiniteItemCount(item.Id));
    }
    CheckPurchases(progress, charged, false);
    CheckValues(game, "at the start");
    tell("checked");

    std::optional<int> lastWin;
    if (options.Levels) lastWin = totals.LevelsWon + *options.Levels;

    bot.PlayUntil([&] {
        // A restore from the save service restarts the game with a progress of its own.
        if (!GameHolder::CurrentSession()) return false;
        if (const CampaignTotals now = TotalsOf(game.Session().PlayerProgress()); now != totals) {
            // The game saves in the frame after a change at the latest.
            game.Wait(0.05f);
            game.KeepClock();
            WriteNotes(totals = now);
            ledger.WriteHeld(Files::DataFolder() / HeldFileName);
        }
        watch();

        if (!lastWin && bot.IsEveryTownRestored()) lastWin = totals.LevelsWon + WinsAfterTheTown;
        if (!lastWin || totals.LevelsWon < *lastWin) return false;

        bot.StopStartingLevels();
        return bot.IsTownAtRest();
    });
    if (GameHolder::CurrentSession()) CheckPurchases(game.Session().PlayerProgress(), charged, true);
    CheckValues(game, "at the end of the sitting");
    ledger.WriteHeld(Files::DataFolder() / HeldFileName);
    tell("leave");
    if (options.Leave) options.Leave(game);
}

}  // namespace Kavro
