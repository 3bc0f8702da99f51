// The player's part in a level: the design data, the inventory that pays for tricks, the A/B groups, the prize
// piece's odds and the level's analytics counters, as the board asks for them.
#pragma once

#include "core/events/GlobalEventManager.h"
#include "match3/engine/level/LevelServices.h"
#include "progress/items/ItemEvents.h"

namespace Kavro {
class GameSession;
}

namespace Kavro::Match3 {

class PlayerLevelServices final : public LevelServices, public ISubscriber<ItemCountChangedEvent> {
public:
    explicit PlayerLevelServices(GameSession& session);

    const GameData* Data() const override;
    bool UsesOldRandom() const override;

    bool IsTrickUnlocked(TrickId trickId) const override;
    bool CanPayForTrick(TrickId trickId) const override;
    void PayForTrick(TrickId trickId) override;
    void OnTrickUsed(TrickId trickId) override;

    PrizePieceOdds GetPrizePieceOdds() const override;

    void OnLevelRunning(bool isRunning) override;
    void OnBoosterCreated(BoosterId boosterId) override;
    void OnBonusBoxBoosterCreated(BoosterId boosterId) override;
    void OnBlockerHit(std::string_view blockerId) override;

    void OnEvent(const ItemCountChangedEvent&) override;

    GameSession& Session;
};

// The player's session in the running level; null when a tool or a test plays a bare board.
GameSession* LevelSession();

}  // namespace Kavro::Match3
