/*
 * Splits a count's gains between event and saga levels by comparing snapshots. Look notices when
 * the level context changes, closes the old level against the current values and takes the same
 * values as the new level's start.
 */
#include "playtest/live/LevelShares.h"

#include <fmt/format.h>

#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelEnums.h"
#include "match3/engine/level/M3Core.h"

namespace Kavro {

void LevelShares::Look(const Values& now) {
    std::shared_ptr<const Match3::BaseM3Context> level;
    if (Match3::M3Core::IsMatch3()) level = Match3::Core().Context;
    // Neither owner ordered before the other means one shared context.
    const bool same = _inLevel && level && !_level.owner_before(level) && !level.owner_before(_level);
    if (same) return;
    if (_inLevel) Close(now);
    if (!level) return;
    _inLevel = true;
    _level = level;
    _atStart = now;
    switch (level->GameReason()) {
        case Match3::Match3GameReason::SE: _kind = Kind::Event; break;
        case Match3::Match3GameReason::Saga: _kind = Kind::Saga; break;
        default: _kind = Kind::Other;
    }
}

void LevelShares::Close(const Values& now) {
    _inLevel = false;
    _level.reset();
    int gained = 0;
    for (const auto& [key, value] : now) {
        const auto before = _atStart.find(key);
        // A count going from 5 to 8 adds 3, a new one at 2 adds 2, and one falling from 4 to 1
        // adds nothing.
        const int moved = value - (before == _atStart.end() ? 0 : before->second);
        if (moved > 0) gained += moved;
    }
    if (_kind == Kind::Event) _fromEvents += gained;
    if (_kind == Kind::Saga) _fromSaga += gained;
}

std::string LevelShares::ToJson() const {
    return fmt::format(R"({{"from_event_levels":{},"from_saga_levels":{}}})", _fromEvents, _fromSaga);
}

}  // namespace Kavro
