// The economy's books, kept beside a running game: every change of an item's count must come through the bus with its
// reason, so that what the player holds is always what the changes add up to. A count that moved by other means is an
// error line. So is a change that the older client's sync brought beyond what an honest reply could: with no other
// device to spend or gain, its server agrees with what this one reported, so a sync never takes anything, and never
// gives more than the player has held.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include "core/events/GlobalEventManager.h"
#include "progress/items/ItemEvents.h"
#include "progress/items/ItemsState.h"

namespace Kavro {

class GameDriver;

class Ledger final : public ISubscriber<ItemCountChangedEvent> {
public:
    Ledger();

    // Compares the books with the counts; a new game (a restore, a reset) opens new books.
    void Check(GameDriver& game);
    void OnEvent(const ItemCountChangedEvent& e) override;

    // The counts that the player held before this sitting, the largest that a sync may bring back: the server's record
    // may rightly be of an earlier sitting.
    void KnowHeld(const std::deque<ItemState>& items);
    // With other devices of the player, or a save older than the server's record, a sync may rightly take or give
    // anything.
    void AllowOtherDevices() { _hasOtherDevices = true; }
    // The most held of each item, kept in a file of the data folder from sitting to sitting.
    void ReadHeld(const std::filesystem::path& file);
    void WriteHeld(const std::filesystem::path& file) const;

    // How many changes came, by the name of their reason.
    const std::map<std::string, int>& ChangesByReason() const { return _byReason; }

private:
    void Open(GameDriver& game);

    // The game whose books these are, by its number in the process.
    int _session = -1;
    // What each finite count should be, from the last look and the changes since.
    std::map<std::string, int> _expected;
    std::map<std::string, int> _byReason;
    // The most that the player has held of each item.
    std::map<std::string, int, std::less<>> _highest;
    bool _hasOtherDevices = false;
};

}  // namespace Kavro
