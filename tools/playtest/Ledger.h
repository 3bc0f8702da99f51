// The economy's books, kept beside a running game: every change of an item's count must come through the bus with its
// reason, so that what the player holds is always what the changes add up to. A count that moved by other means is an
// error line.
#pragma once

#include <map>
#include <string>

#include "core/events/GlobalEventManager.h"
#include "progress/items/ItemEvents.h"

namespace Kavro {

class GameDriver;

class Ledger final : public ISubscriber<ItemCountChangedEvent> {
public:
    Ledger();

    // Compares the books with the counts; a new game (a restore, a reset) opens new books.
    void Check(GameDriver& game);
    void OnEvent(const ItemCountChangedEvent& e) override;

    // How many changes came, by the name of their reason.
    const std::map<std::string, int>& ChangesByReason() const { return _byReason; }

private:
    void Open(GameDriver& game);

    // The game whose books these are, by its number in the process.
    int _session = -1;
    // What each finite count should be, from the last look and the changes since.
    std::map<std::string, int> _expected;
    std::map<std::string, int> _byReason;
};

}  // namespace Kavro
