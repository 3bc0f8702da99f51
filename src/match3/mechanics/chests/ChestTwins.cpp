// The tiles that tumble out of an opened chest.
#include "core/random/RandomUtils.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/chests/Chests.h"
#include "match3/mechanics/tiles/TileManager.h"

namespace Kavro::Match3 {
namespace {

using Match3Constants::CommonDestroyFxZ;
using Match3Constants::TunerTileZ;
using Match3Utils::GridToWorld;

// Flies the tiles from the middle of the chest to their cells. Entry creates their views and gives
// each a random tilt and delay, updates place them by progress, and exit puts them all in their
// final state. The two lists are references into the logic process, which must outlive this visual
// and have filled them before this entry runs.
class ChestSpreadTiles_VisualProcess final : public VisualProcessBase {
public:
    // The offset moves the start from the root cell to the middle of the 2 by 2 block.
    ChestSpreadTiles_VisualProcess(IPoint root, const std::vector<TunerTile*>& tiles,
                                   const std::vector<UndertileObjectData>& undertiles, int durationFrames)
        : VisualProcessBase(durationFrames),
          _center(GridToWorld(root, CommonDestroyFxZ) + Vec3(0.5f, -0.5f, 0)),
          _tiles(tiles),
          _undertiles(undertiles) {}

    // Delay and flight time are both shares of the step. With a delay of 0.2 and a flight of 0.5,
    // progress 0.45 puts the tile halfway. Before its turn the value is negative, and Show clamps
    // it to 0.
    void OnUpdate() override {
        for (const Flight& flight : _flights)
            Show(flight, (Progress() - flight.Delay) / Timings::ChestSpreadTilesFlyDuration);
    }

private:
    struct Flight {
        TunerTile* Tile;
        Handle<Node> Replaced;  // The view of a tile that lies in the cell already.
        float StartRotation;
        float Delay;  // As a share of the step.
    };

    void DoOnEnter() override {
        for (TunerTile* tile : _tiles) {
            Core().TileManager->CreateTileVisual(*tile, SetVisualLevelParams::InGame);

            const float distance = glm::distance(_center, GridToWorld(tile->Pos, CommonDestroyFxZ));
            const float maxRotation = Timings::ChestSpreadTilesRotateMaxByDistanceCurve.Evaluate(distance);
            float rotation = RandomUtils::RandomFromRange(GlobalRandom(), -maxRotation, maxRotation);
            if (!RandomUtils::GetBoolRandom(GlobalRandom(), 0.5f)) rotation = -rotation;
            const float lateness = RandomUtils::RandomFromRange(GlobalRandom(), 0.0f, Timings::ChestSpreadTilesSpread);
            // The flying tiles join the manager only when the logic step exits, so this lookup
            // still finds the tile that lay there before, or null.
            const TunerTile* present = Core().TileManager->GetTunerTileSafe(tile->Pos);

            _flights.push_back({tile, present ? present->SceneObject : nullptr, rotation,
                                Timings::ChestSpreadTilesSpreadByDistanceCurve.Evaluate(distance) + lateness});

            // Every tile starts stacked on the middle of the chest.
            Node& view = *tile->SceneObject;
            view.SetRotation(rotation);
            view.SetScale(Timings::ChestSpreadTilesScaleCurve.Evaluate(0));
            view.SetWorldPosition(_center);
        }
    }

    // Shows each flight at 1 first, so that a tile lands even if the last update fell short of its
    // end. The view it replaces goes only after that, which leaves no gap in the cell.
    void DoOnExit() override {
        for (const Flight& flight : _flights) {
            Show(flight, 1);
            if (flight.Replaced) flight.Replaced->Destroy();
        }
        for (const UndertileObjectData& data : _undertiles) Core().TileManager->CreateUndertileVisual({data.X, data.Y});
    }

    void Show(const Flight& flight, float progress) const {
        const float t = Clamp01(progress);
        // The exact comparison works because clamping turns anything above 1 into 1. A landed tile
        // moves from the effect depth to the tile depth and gets scale 1 and no rotation, whatever
        // the curves end on.
        const bool hasLanded = t == 1;
        const Vec3 end = GridToWorld(flight.Tile->Pos, hasLanded ? TunerTileZ : CommonDestroyFxZ);

        Node& view = *flight.Tile->SceneObject;
        view.SetWorldPosition(hasLanded ? end : Lerp(_center, end, Timings::ChestSpreadTilesMoveCurve.Evaluate(t)));
        view.SetScale(hasLanded ? 1 : Timings::ChestSpreadTilesScaleCurve.Evaluate(t));
        view.SetRotation(hasLanded ? 0
                                   : flight.StartRotation * (1 - Timings::ChestSpreadTilesRotationCurve.Evaluate(t)));
    }

    Vec3 _center;
    const std::vector<TunerTile*>& _tiles;
    const std::vector<UndertileObjectData>& _undertiles;
    std::vector<Flight> _flights;
};

}  // namespace

VisualProcessBase* ChestSpreadTiles_LogicProcess::GetVisualProcess() {
    return New<ChestSpreadTiles_VisualProcess>(_position, _tiles, _undertiles, DurationFrames());
}

}  // namespace Kavro::Match3
