/*
 * Keeps an expected count for each item by adding up the deltas of the change events, and logs an
 * error when the player's progress shows another number. Check() starts the books on its first
 * call in a session and compares on later ones, while OnEvent() moves them in between. Beside them
 * runs a record of the highest counts, which outlives a session, passes through a file and limits
 * what a sync may give.
 */
#include "playtest/Ledger.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

#include "app/GameHolder.h"
#include "core/log/GameLogger.h"
#include "platform/storage/Files.h"
#include "playtest/GameDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {

Ledger::Ledger() {
    Subscribe();
}

void Ledger::Open(GameDriver& game) {
    // A game that began again within the sitting took a progress restored from the save service, whose server record
    // the sync then rightly brings.
    if (_session != -1) _hasOtherDevices = true;
    _session = GameHolder::SessionsBegun();
    // A reset of the game empties the bus.
    Unsubscribe();
    Subscribe();
    // Only the expected counts start afresh; the highest counts and the tallies by reason carry
    // over.
    _expected.clear();
    for (const ItemState& item : game.Session().PlayerProgress().Items.States) _expected[item.Id] = item.Count;
    KnowHeld(game.Session().PlayerProgress().Items.States);
}

void Ledger::KnowHeld(const std::deque<ItemState>& items) {
    for (const ItemState& item : items) _highest[item.Id] = std::max(_highest[item.Id], item.Count);
}

void Ledger::ReadHeld(const std::filesystem::path& file) {
    std::istringstream lines(Files::Read(file, Files::TextFileMaxBytes).value_or(""));
    std::string id;
    // Reading ends at the first pair that does not parse, and a file that can't be read adds
    // nothing. Merging by maximum means that a lower stored count never reduces a known one.
    for (int count = 0; lines >> id >> count;) _highest[id] = std::max(_highest[id], count);
}

void Ledger::WriteHeld(const std::filesystem::path& file) const {
    std::string lines;
    for (const auto& [id, count] : _highest) lines += fmt::format("{} {}\n", id, count);
    Files::WriteAtomic(file, lines);
}

void Ledger::Check(GameDriver& game) {
    if (!GameHolder::CurrentSession() || !game.Session().HasPlayerProgress()) return;
    if (_session != GameHolder::SessionsBegun()) return Open(game);

    for (const ItemState& item : game.Session().PlayerProgress().Items.States) {
        const auto expected = _expected.find(item.Id);
        const int should = expected == _expected.end() ? 0 : expected->second;
        if (item.Count == should) continue;

        GameLogger::LogError(fmt::format("The ledger can't explain {}: the changes add up to {}, the player has {}",
                                         item.Id, should, item.Count));
        // Taking over the actual count keeps one gap from being logged at each later check:
        // expected 3 and held 5 is reported once, then 5 is the new base.
        _expected[item.Id] = item.Count;
    }
}

void Ledger::OnEvent(const ItemCountChangedEvent& e) {
    GameSession* session = GameHolder::CurrentSession();
    if (!session || !session->HasPlayerProgress()) return;
    // The bus also carries the changes of a progress that is not the player's.
    if (e.Items != &session->PlayerProgress().Items) return;

    int& highest = _highest[e.Id];
    const int now = session->PlayerProgress().Items.GetFiniteItemCount(e.Id);
    const bool isSync = e.Reason.Reason == ItemChangeReasonType::StateSync && !_hasOtherDevices;
    if (isSync && e.Delta < 0) {
        // Widened before the negation, since the lowest int has no positive counterpart.
        GameLogger::LogError(fmt::format("The sync took {} of {}, which nothing spent", -std::int64_t{e.Delta}, e.Id));
    } else if (isSync && e.Delta > 0 && now > highest) {
        GameLogger::LogError(
            fmt::format("The sync gave {} {}, more than the player ever held ({})", now, e.Id, highest));
    }
    // Raised only after the test above, which needs the old peak: with a peak of 5, a sync gain
    // that ends at 5 passes and one that ends at 6 is logged.
    highest = std::max(highest, now);

    // Until Check() has opened this session's books, only the peak is kept, as Open() reads the
    // starting counts itself.
    if (_session != GameHolder::SessionsBegun()) return;
    int& expected = _expected[e.Id];
    ++_byReason[std::string(EnumName(e.Reason.Reason))];
    // The count stops at 0, whatever the change asked for.
    expected = std::max(0, expected + e.Delta);
}

}  // namespace Kavro
