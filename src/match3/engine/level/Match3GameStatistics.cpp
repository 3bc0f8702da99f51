/*
 * Keeps the running figures of a level, namely the turns that are left and the tallies of board
 * elements. The constructors subscribe to the event bus, the OnEvent handlers raise the tallies,
 * and Dispose unsubscribes. The element counter asks its owner whether a continuation was bought,
 * which splits a tally into a total and a later part. TurnsManager publishes an event without a
 * number, so the statistics read the new value back through Core().
 */
#include "match3/engine/level/Match3GameStatistics.h"

#include <cmath>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/TurnsManager.h"

namespace Kavro::Match3 {
namespace {

// The entry of a colour or a bonus; an empty one for no colour.
auto EntryOf(const auto& tallies, auto key) {
    // A negative key turns into a huge index here, so the one bounds check below covers both ends.
    const auto index = static_cast<size_t>(key);
    return index < tallies.size() ? tallies[index] : std::remove_cvref_t<decltype(tallies[0])>{};
}

}  // namespace

// Rounds down: 25 moves with a modificator of 1.5 give 37.5 and so 37 turns.
TurnsManager::TurnsManager(int levelMoves, float turnsModificator)
    : Turns(static_cast<int>(std::floor(static_cast<float>(levelMoves) * turnsModificator))) {}

void TurnsManager::OnBuyExtraTurns(int count) {
    // Raised before the publish, so that a listener finds this purchase already counted.
    ++ContinuedTimes;
    SetTurns(Turns + count);
}

void TurnsManager::SetTurns(int turns) {
    // Stored before the publish, because the listener reads Turns and not the event.
    Turns = turns;
    GlobalEventManager::Publish(TurnCountChangedEvent{});
}

Match3GameStatistics::Match3GameStatistics() {
    Subscribe();
}

void Match3GameStatistics::Dispose() {
    GameElementStatistics.Dispose();
    Unsubscribe();
}

void Match3GameStatistics::OnEvent(const TurnCountChangedEvent&) {
    TurnsLeft = Core().TurnsManager->Turns;
}

GameElementStatistics::GameElementStatistics(const Match3GameStatistics& owner) : _owner(owner) {
    Subscribe();
}

void GameElementStatistics::Dispose() {
    Unsubscribe();
    // The element tallies read as zero from here on, so results must be taken before Dispose.
    _counts = {};
}

int GameElementStatistics::GetColorCreatedCount(ChipColor color) const {
    return EntryOf(_counts.ColorCreated, color).Total;
}

int GameElementStatistics::GetColorDestroyedCount(ChipColor color, bool afterPreDefeat) const {
    return EntryOf(_counts.ColorDestroyed, color).Get(afterPreDefeat);
}

int GameElementStatistics::GetBonusCreatedCount(BonusType type, bool afterPreDefeat) const {
    return EntryOf(_counts.BonusCreated, type).Get(afterPreDefeat);
}

int GameElementStatistics::GetAllBonusCreatedCount(bool afterPreDefeat) const {
    int count = 0;
    for (const Tally& tally : _counts.BonusCreated) count += tally.Get(afterPreDefeat);
    return count;
}

int GameElementStatistics::GetBonusDestroyedCount(BonusType type) const {
    return EntryOf(_counts.BonusDestroyed, type).Total;
}

void GameElementStatistics::OnEvent(const Match3ChipCreatedEvent& event) {
    const ChipColor color = event.ChipModel->GetChipModelColorType();
    // NONE has no tally. Unlike the getters, which answer zero for a key beyond the table, at()
    // throws.
    if (color != ChipColor::NONE) Count(_counts.ColorCreated.at(static_cast<size_t>(color)));
}

void GameElementStatistics::OnEvent(const Match3ChipBonusCreatedEvent& event) {
    const BonusType bonus = event.ChipModel->GetChipModelBonusType();
    if (bonus != BonusType::NONE) Count(_counts.BonusCreated.at(static_cast<size_t>(bonus)));
}

void GameElementStatistics::OnEvent(const Match3OnChipModelHittedEvent& event) {
    if (event.ChipModel->IsBlocker()) ++_counts.BlockersDestroyed;
}

void GameElementStatistics::OnEvent(const Match3OnChipModelDestroyedEvent& event) {
    const ChipModelBase& model = *event.ChipModel;
    const ChipColor color = model.GetChipModelColorType();
    const BonusType bonus = model.GetChipModelBonusType();

    // These checks are independent: a model with both a colour and a bonus is counted in both
    // tables.
    if (color != ChipColor::NONE) Count(_counts.ColorDestroyed.at(static_cast<size_t>(color)));
    if (bonus != BonusType::NONE) Count(_counts.BonusDestroyed.at(static_cast<size_t>(bonus)));
    if (model.IsBlocker()) ++_counts.BlockersDestroyed;

    // The mark stays on its chip, so each model that goes from under it scores, as the collected-mark effect shows.
    const Chip& chip = *model.RootChip;
    if (chip.Properties.HasTicket) Count(_counts.Tickets);
    if (chip.Properties.HasPropeller) Count(_counts.Propellers);
}

void GameElementStatistics::Count(Tally& tally) const {
    // With 5 counted before a purchase and 2 after it, Total is 7 and AfterPreDefeat is 2. Earlier
    // counts are never moved over.
    ++tally.Total;
    if (_owner.TurnOrBombsPurchased()) ++tally.AfterPreDefeat;
}

}  // namespace Kavro::Match3
