/*
 * Keeps the list of fish and a map of the tubs they can sit in, and drives a fish on when its tub
 * is struck or removed. A hit process looks for free tubs next to the fish and starts either a
 * leap to one of the strongest or, if so ordered, the fish's destruction. The fish's position is
 * the key by which it is found, and the HasFish flag on the chip below mirrors it, so the two have
 * to change together.
 */
#include "match3/mechanics/fish/FishManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/random/RandomUtils.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/processes/StateSteps.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/fish/ChipModelFishBox.h"

namespace Kavro::Match3 {

namespace {

void MarkFish(IPoint pos, bool hasFish) {
    // A cell may have lost its chip by now, and then there is nothing to mark.
    if (Chip* chip = Core().Grid->GetChip(pos)) chip->Properties.HasFish = hasFish;
}

// Null for a leap that is not to a neighbour.
const char* SwimTrigger(IPoint direction) {
    if (direction == IPoint::LEFT) return "left";
    if (direction == IPoint::RIGHT) return "right";
    if (direction == IPoint::UP) return "up";
    if (direction == IPoint::Down) return "down";
    return nullptr;
}

// The fish counts as being in the new tub from the start, so that no other fish picks it.
class MoveFishProcess_LogicProcess final : public LogicProcessTimedBase {
public:
    MoveFishProcess_LogicProcess(TunerFish& fish, IPoint to)
        : LogicProcessTimedBase(Timings::FishMoveDuration), _fish(fish), _from(fish.Pos), _to(to) {}

private:
    // The leap is dropped if the target cell holds no chip when the process is due to start.
    bool CheckPreconditions() override { return Core().Grid->GetChip(_to) != nullptr; }

    void DoOnEnter() override {
        const Grid& grid = *Core().Grid;
        Start<SetChipStateProcess>(grid.GetChip(_from), ChipState::PROTECTED_FROM_HIT,
                                   Timings::FishMoveCellOutDuration);
        Start<SetChipStateProcess>(grid.GetChip(_to), ChipState::PROTECTED_FROM_HIT, Timings::FishMoveCellInDuration);

        // From here on GetFish finds the fish at the new cell. The old position survives only in
        // _from, which the constructor saved for the view.
        _fish.Pos = _to;
        MarkFish(_from, false);
        MarkFish(_to, true);
    }

    void DoOnExit() override { RequestSettle(); }

    // The leap itself is a clip, which ends one cell away from the view's node.
    VisualProcessBase* GetVisualProcess() override {
        return Cue([this] { Show(_from, SwimTrigger(_to - _from)); },
                   [this] {
                       // By the end of the clip the fish may have lost its view or begun another
                       // leap. Placing it at _to would then pull it back from where it really is.
                       const bool isShown = _fish.SceneObject && _fish.SceneObject->IsActiveInHierarchy();
                       if (isShown && _fish.Pos == _to) Show(_to, "stop");
                   });
    }

    void Show(IPoint pos, const char* trigger) const {
        PlaceView(_fish, Match3Utils::GridToWorld(pos, Match3Constants::FishZ));
        if (trigger) TriggerAnimation(_fish, trigger);
    }

    TunerFish& _fish;
    IPoint _from;
    IPoint _to;
};

class DestroyFish_LogicProcess final : public ImmediateProcessBase {
public:
    explicit DestroyFish_LogicProcess(const TunerFish& fish) : _fish(fish) {}

private:
    // This only takes the pointer off the manager's list, so _fish can still be used below to
    // remove the view.
    void DoOnEnter() override { Core().FishManager->DestroyTunerFish(_fish.Pos); }

    VisualProcessBase* GetVisualProcess() override {
        return Cue([this] { DestroyView(_fish); });
    }

    const TunerFish& _fish;
};

class HitFish_LogicProcess final : public ImmediateProcessBase {
public:
    // The position is saved because the fish may move before this process runs. If two hits strike
    // a fish at (2, 2) and the first sends it to (3, 2), the second finds no fish at (2, 2) and is
    // dropped.
    HitFish_LogicProcess(TunerFish& fish, bool destroyIfCantMove)
        : _fish(fish), _hitPos(fish.Pos), _destroyIfCantMove(destroyIfCantMove) {}

private:
    // Another hit of the same frame may have driven it out or caught it.
    bool CheckPreconditions() override { return Core().FishManager->GetFish(_hitPos) == &_fish; }

    void DoOnEnter() override {
        // With no free tub and no order to destroy, the fish stays where it is.
        const std::vector<IPoint> refuges = FindStrongestFreeBoxes();
        if (!refuges.empty()) {
            Start<MoveFishProcess_LogicProcess>(_fish, RandomUtils::GetRandomElementFromList(*Core().Random, refuges));
        } else if (_destroyIfCantMove) {
            Start<DestroyFish_LogicProcess>(_fish);
        }
    }

    // The free tubs of the highest level, from 3 down to 1; none when no tub beside the fish is free.
    std::vector<IPoint> FindStrongestFreeBoxes() const {
        std::vector<const ChipModelFishBox*> free;
        for (const Chip* chip : Core().Grid->GetAvailableNeigboursWithChip(_fish.Pos)) {
            const ChipModelFishBox* box = Core().FishManager->GetFishBox(chip->Pos);
            if (box && !chip->Properties.HasFish && !chip->Properties.HasTornado) free.push_back(box);
        }
        if (free.empty()) return {};

        // Free tubs of levels 1, 2 and 2 give the two of level 2, and the caller picks one at
        // random. The throw below is reached only if no free tub has a level from 1 to 3.
        for (int level = 3; level >= 1; --level) {
            std::vector<IPoint> strongest;
            for (const ChipModelFishBox* box : free) {
                if (box->Level == level) strongest.push_back(box->RootChip->Pos);
            }
            if (!strongest.empty()) return strongest;
        }
        throw std::logic_error("no fishbox to move into");
    }

    TunerFish& _fish;
    IPoint _hitPos;
    bool _destroyIfCantMove;
};

}  // namespace

FishManager::FishManager(const Grid& grid) : _grid(grid), _fishBoxes(grid.Width, grid.Height) {}

TunerFish* FishManager::CreateFish(IPoint pos) {
    // One fish a cell at most, since GetFish returns the first match and would hide a second.
    if (FishExists(pos)) throw std::logic_error("CreateFish error - already exists");

    // The chip may not be there yet; OnFishBoxCreated sets the flag when a tub is added under an
    // existing fish.
    if (Chip* chip = _grid.GetChip(pos)) chip->Properties.HasFish = true;
    return _fishes.emplace_back(New<TunerFish>(pos));
}

TunerFish* FishManager::DestroyTunerFish(IPoint pos) {
    TunerFish* fish = GetFish(pos);
    // A second call for the same fish throws here, before its removal could be reported to the
    // level's tasks twice.
    if (!fish) throw std::logic_error("Trying to destroy tunerFish being destroyed " + pos.ToString());

    Core().LevelTasksProgress->OnFishRemoved(*fish);
    MarkFish(pos, false);
    std::erase(_fishes, fish);
    return fish;
}

TunerFish* FishManager::GetFish(IPoint pos) const {
    // Searching by the current position means that a leap has no index to update.
    const auto found = std::ranges::find(_fishes, pos, &TunerFish::Pos);
    return found != _fishes.end() ? *found : nullptr;
}

void FishManager::OnFishBoxCreated(ChipModelFishBox* box) {
    Chip& chip = *box->RootChip;
    _fishBoxes[chip.Pos] = box;
    if (FishExists(chip.Pos)) chip.Properties.HasFish = true;
}

void FishManager::OnFishBoxDestroyed(const ChipModelFishBox* box) {
    // The map is keyed by the chip's cell, so the tub must be removed in the cell where it was
    // added. The entry goes first, so that no fish can choose this tub as a refuge.
    _fishBoxes[box->RootChip->Pos] = nullptr;
    // A fish that loses its tub and has no free one beside it is destroyed.
    MoveFish(box, true);
}

void FishManager::MoveFish(const ChipModelFishBox* box, bool destroyIfCantMove) const {
    // An empty tub starts no process at all.
    if (TunerFish* fish = GetFish(box->RootChip->Pos)) {
        Start<EmptyProcess>()->AddChildProcess(New<HitFish_LogicProcess>(*fish, destroyIfCantMove));
    }
}

}  // namespace Kavro::Match3
