// The result of one level and what happened in it, for rewards, competitions, the battle pass and analytics.
#pragma once

#include <array>

#include "core/events/GlobalEventManager.h"
#include "match3/engine/level/Match3Events.h"

namespace Kavro::Match3 {

// Counts elements as the board announces them. `afterPreDefeat` asks only for what came after moves or ticks were
// bought.
class GameElementStatistics : public ISubscriber<Match3ChipCreatedEvent>,
                              public ISubscriber<Match3ChipBonusCreatedEvent>,
                              public ISubscriber<Match3OnChipModelHittedEvent>,
                              public ISubscriber<Match3OnChipModelDestroyedEvent> {
public:
    // Runs while the owner is still being built, before its later fields are set, so it may keep
    // the reference but must not read through it.
    explicit GameElementStatistics(const class Match3GameStatistics& owner);

    void Dispose();

    int GetColorCreatedCount(ChipColor color) const;
    int GetColorDestroyedCount(ChipColor color, bool afterPreDefeat = false) const;
    int GetBonusCreatedCount(BonusType type, bool afterPreDefeat = false) const;
    int GetAllBonusCreatedCount(bool afterPreDefeat = false) const;
    int GetBonusDestroyedCount(BonusType type) const;
    int GetBlockersDestroyedCount() const { return _counts.BlockersDestroyed; }
    int GetDestroyedPropellersCount(bool afterPreDefeat = false) const {
        return _counts.Propellers.Get(afterPreDefeat);
    }
    int TicketDestroyed() const { return _counts.Tickets.Total; }
    int TicketDestroyedAfterPreDefeat() const { return _counts.Tickets.AfterPreDefeat; }

    void OnEvent(const Match3ChipCreatedEvent& event) override;
    void OnEvent(const Match3ChipBonusCreatedEvent& event) override;
    void OnEvent(const Match3OnChipModelHittedEvent& event) override;
    void OnEvent(const Match3OnChipModelDestroyedEvent& event) override;

private:
    // AfterPreDefeat is the part of Total that was counted once a continuation was bought, so it
    // never exceeds Total.
    struct Tally {
        int Get(bool afterPreDefeat) const { return afterPreDefeat ? AfterPreDefeat : Total; }

        int Total = 0;
        int AfterPreDefeat = 0;
    };

    using ByColor = std::array<Tally, static_cast<size_t>(ChipColor::PINK) + 1>;
    using ByBonus = std::array<Tally, static_cast<size_t>(BonusType::PETARD) + 1>;

    // One struct holds all the tallies, so that Dispose can reset them with a single assignment.
    struct Counts {
        ByColor ColorCreated;
        ByColor ColorDestroyed;
        ByBonus BonusCreated;
        ByBonus BonusDestroyed;
        Tally Tickets;
        Tally Propellers;
        int BlockersDestroyed = 0;
    };

    // Const although it raises a tally, since the tally comes in by reference and only the owner
    // is read.
    void Count(Tally& tally) const;

    // Asked on each count, so the owner must live as long as this object.
    const Match3GameStatistics& _owner;
    Counts _counts;
};

class Match3GameStatistics : public ISubscriber<TurnCountChangedEvent>, public ISubscriber<Match3MoveMadeEvent> {
public:
    Match3GameStatistics();

    void Dispose();

    // Stays true once either number is above zero, as long as nobody lowers it.
    bool TurnOrBombsPurchased() const { return TurnsContinued > 0 || BombTicksContinued > 0; }

    void OnEvent(const TurnCountChangedEvent& event) override;
    void OnEvent(const Match3MoveMadeEvent&) override { ++TurnsMade; }

    Match3GameResult GameResultState = Match3GameResult::GameOn;
    // The member hides the type of the same name inside this class, hence the qualified type.
    Match3::GameElementStatistics GameElementStatistics{*this};
    // Takes the matches that are neither automatic nor from a toad swap, so a trick counts here
    // too. Violet matches are in neither count.
    int ManualMatchCount = 0;
    int AutoMatchCount = 0;
    // Distinct chips over the automatic matches: one of 3 and one of 5 make 8 here and 2 in
    // AutoMatchCount.
    int ChipsInAutoMatchCount = 0;
    int TurnsMade = 0;
    // Follows TurnsManager::Turns, and is 0 until the first change is announced.
    int TurnsLeft = 0;
    int TurnsContinued = 0;
    int BombTicksContinued = 0;
    bool PrizePieceCollected = false;
};

}  // namespace Kavro::Match3
