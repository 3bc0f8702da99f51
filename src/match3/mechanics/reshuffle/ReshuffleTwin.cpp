/*
 * Draws a reshuffle that the logic has already carried out. The constructor takes each chip's old
 * cell from the saved record and its new one from Pos, so it must run after the shuffle. Each
 * update places the views from the progress alone, and the exit puts them exactly on their
 * targets.
 */
#include "match3/mechanics/reshuffle/ReshuffleTwin.h"

#include "core/random/RandomUtils.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"

namespace Kavro::Match3 {

using Match3Utils::GridToWorld;

Reshuffle_VisualProcess::Reshuffle_VisualProcess(const std::vector<ShuffledChip>& chips, int durationFrames)
    : VisualProcessBase(durationFrames),
      _centerPos(Vec2(Match3Utils::CameraPosition()), Match3Constants::ReshuffleChipZ) {
    for (const auto& [chip, from] : chips) {
        const float delay = RandomUtils::RandomFromRange(GlobalRandom(), 0.0f, Timings::ReshuffleMaxDelay);
        _flights.push_back({chip, GridToWorld(from), GridToWorld(chip->Pos), delay});
    }
}

// A later chip flies no faster, yet the latest one arrives just as the phase ends.
float Reshuffle_VisualProcess::Flight::Covered(float phase) const {
    // Were the maximum delay 0.5, a chip with delay 0 would fly from phase 0 to 0.5, and one with
    // delay 0.5 from phase 0.5 to 1. The clamp keeps a chip at its start before its flight and at
    // its end afterwards.
    return Clamp01(phase / (1 - Timings::ReshuffleMaxDelay) - (1 / (1 - Delay) - 1));
}

void Reshuffle_VisualProcess::DoOnEnter() {
    _fx = PlayFx(Match3Constants::ReshuffleFx, Vec3(Vec2(_centerPos), Match3Constants::ReshuffleFxZ));
}

// Three phases of equal length: to the centre, waiting there, and out again.
void Reshuffle_VisualProcess::OnUpdate() {
    const float phase = Progress() * 3;
    for (const Flight& flight : _flights) {
        // Between phases 1 and 2 Covered stays at 1, which makes the wait at the centre.
        PlaceView(*flight.Chip, phase < 2 ? Lerp(flight.From, _centerPos, flight.Covered(phase))
                                          : Lerp(_centerPos, flight.To, flight.Covered(phase - 2)));
    }
}

void Reshuffle_VisualProcess::DoOnExit() {
    for (const Flight& flight : _flights) PlaceView(*flight.Chip, flight.To);
    ReturnToCache(_fx);
}

}  // namespace Kavro::Match3
