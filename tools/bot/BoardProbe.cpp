/*
 * Runs the current level frame by frame and reads its state back through Core(), keeping nothing
 * of its own between calls. Settle repeats Step until IsAtRest agrees, and FindLeftovers and
 * FindContradictions make sense only after that, since a chip in flight breaks their rules as a
 * matter of course. Both report the first fault they meet as text. Views are checked only while
 * WithVisual() holds. Picture and Hash boil the board down to text for a person and to a number
 * for comparing runs.
 */
#include "bot/BoardProbe.h"

#include <fmt/format.h>

#include <cctype>

#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/fish/FishManager.h"
#include "match3/mechanics/lizard/RoadManager.h"
#include "match3/mechanics/settle/CountedGoals.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/mechanics/toads/ToadManager.h"
#include "match3/mechanics/tornado/TornadoManager.h"
#include "platform/scene/Stage.h"

namespace Kavro::Match3::BoardProbe {
namespace {

// Bounds the loop in Settle, so that a board which never rests ends in false and not in a hang.
constexpr int MaxSettleFrames = 10'000;

// The order of the tests settles which letter wins when a chip has several features. Color is an
// index into the seven letters, so the type check must come before it: colour 0 gives 'R', or 'r'
// when the chip is a bonus.
char LetterOf(const Cell* cell) {
    if (!cell) return '#';
    if (!cell->Chip) return '_';

    const ChipProperties& chip = cell->Chip->Properties;
    if (Common::IsColorChipType(chip.Color)) {
        const char letter = "RGBYOEP"[chip.Color];
        return chip.BonusType == BonusType::NONE ? letter : static_cast<char>(std::tolower(letter));
    }

    // One digit, so level 2 gives '2', and only levels 0 to 9 stay readable. A chip flagged
    // IsStone must have an IMultiLevelChip model.
    if (chip.IsStone) return static_cast<char>('0' + cell->Chip->FindModel<IMultiLevelChip>()->Level);
    if (Common::IsVioletType(chip.Color)) return 'V';
    if (chip.IsBlack) return 'K';
    if (chip.HasCogWheel) return 'c';
    if (chip.HasSimpleSpiderWeb) return 'w';
    if (chip.HasMetalSpiderWeb) return 'm';
    if (chip.HasSpider) return 'S';
    return chip.HasHourglass ? 'H' : '*';
}

// Its chip stays in the last cell of the road, while its view has gone into the house.
bool IsLizardAtHome(const Chip& chip) {
    return chip.Properties.IsLizard && !Core().RoadManager->GetLizard();
}

// The exemptions come first, because each is a hold that the later checks would report. An empty
// cell must be free of states too, but has nothing more to check.
std::string FindLeftoverOf(const Cell& cell) {
    // A closed cover holds its cells on purpose.
    if (cell.Chip && cell.Chip->Properties.CoverColor != ChipColor::NONE) return {};

    // So do a lizard that has come home, and a mechanical clock that is switched off or waits to shoot.
    if (cell.Chip && IsLizardAtHome(*cell.Chip)) return {};
    if (cell.Chip && cell.Chip->Properties.HasMechanicalClock && cell.Chip->States.ProtectedFromHit.Exists()) return {};

    if (!cell.HasNoStates()) return "the cell is still locked";

    Chip* chip = cell.Chip;
    if (!chip) return {};
    if (!chip->TopModel()) return "the chip has no model";
    if (chip->Pos != cell.Pos) return "the chip believes that it is at" + chip->Pos.ToString();

    // Walks the states by number, so PETARD_TARGET has to stay the last value of ChipState; a
    // state added after it would go unnoticed. A negative count is a fault for every chip, the
    // clock included.
    for (int state = 0; state <= static_cast<int>(ChipState::PETARD_TARGET); ++state) {
        const int count = chip->States.GetStateObjectByType(static_cast<ChipState>(state)).Count();

        // A mechanical clock that is switched off rests frozen.
        const bool isRight = chip->Properties.HasMechanicalClock ? count >= 0 : count == 0;
        if (!isRight) return fmt::format("{} has chip state {} at {}", chip->TopModel()->GetTypeName(), state, count);
    }
    return {};
}

std::string FindViewFaultOf(const Chip& chip) {
    if (!chip.SceneObject) return "the chip has no view";

    const Vec2 shownAt = chip.SceneObject->WorldPosition();
    if (!IsLizardAtHome(chip) && glm::distance(shownAt, Vec2(Match3Utils::GridToWorld(chip.Pos))) > 0.001f) {
        return fmt::format("the chip is shown at ({}, {})", shownAt.x, -shownAt.y);
    }

    for (const ChipModelBase* model : chip.Models()) {
        if (!model->SceneObject) return model->GetTypeName() + " has no view";
    }
    return {};
}

// What the player sees must be the board that the rules see.
std::string FindViewFaults() {
    // Starts from all children of the board root and strikes off the view of each chip on the
    // grid. Whatever is left under the name "Chip" belongs to no chip; leftovers with other names
    // are ignored.
    std::vector<Node*> strays = Core().ResourceManager->BoardRoot().Children();

    for (const Chip* chip : Core().Grid->GetAllExistingChips()) {
        if (const std::string fault = FindViewFaultOf(*chip); !fault.empty())
            return "at" + chip->Pos.ToString() + fault;
        std::erase(strays, chip->SceneObject.Get());
    }

    const auto ghost = std::ranges::find(strays, "Chip", &Node::Name);
    if (ghost == strays.end()) return {};
    return "at" + Match3Utils::WorldToGrid((*ghost)->WorldPosition()).ToString() +
           "a chip that has gone is still shown";
}

int CountChips(bool ChipProperties::*flag) {
    return Core().Grid->CountChipsByFunc([flag](const Chip& chip) { return chip.Properties.*flag; });
}

std::string FindContradictionOf(const Cell& cell) {
    const Chip* chip = cell.Chip;
    // An empty cell gets default properties, so a fish or tornado that its manager still keeps
    // there shows up as a disagreement.
    const ChipProperties properties = chip ? chip->Properties : ChipProperties{};

    // There may be no cell below, hence the null test. A chip hangs only if the lower cell would
    // take it now, this one would let it go, and no wall lies between them.
    const Cell* below = Core().Grid->GetCellSafe(cell.Pos + IPoint::Down);
    if (below && below->CanFallInMeNow() && cell.CanFallFromMeNow() &&
        !Core().WallManager->HasWallBetweenCells(cell.Pos, below->Pos)) {
        return "the chip hangs in the air";
    }
    if (Core().FishManager->FishExists(cell.Pos) != properties.HasFish) return "the fish and its tub disagree";
    if (properties.HasFish && !properties.HasFishBox) return "the fish has no tub";
    if ((Core().TornadoManager->GetTornadoSafe(cell.Pos) != nullptr) != properties.HasTornado)
        return "the tornado and its chip disagree";
    return {};
}

}  // namespace

void Step() {
    // The logic goes first, so that the stage and the visual update then work from the new state.
    Core().FixedUpdate();
    if (!WithVisual()) return;

    Stage::Step(FrameManager::FrameDuration);
    Core().Update();
}

bool IsAtRest() {
    if (Core().OnGridStableManagers->IsWaitingForStable) return false;
    return !Core().ProcessManager->ProcessExists() && Core().ProcessManager->FieldIsStable();
}

bool Settle() {
    // Rest is tested before each step, so a board already at rest uses no frame. A refusal also
    // ends the loop and yields true, so the caller must look at Core().Refusal to tell the two
    // apart.
    for (int frame = 0; frame < MaxSettleFrames && !IsAtRest() && !Core().Refusal; ++frame) Step();
    return IsAtRest() || Core().Refusal;
}

Match3GameResult Result() {
    const Match3GameResult result = Core().GameStatistics->GameResultState;
    return result == Match3GameResult::GameOn && Core().Screen->IsPreDefeatShown() ? Match3GameResult::PlayerLose
                                                                                   : result;
}

std::string FindLeftovers() {
    for (const Cell* cell : Core().Grid->GetAllExistingCells()) {
        if (const std::string fault = FindLeftoverOf(*cell); !fault.empty()) return "at" + cell->Pos.ToString() + fault;
    }
    return WithVisual() ? FindViewFaults() : "";
}

std::string FindContradictions() {
    const M3Core& core = Core();

    for (const Cell* cell : core.Grid->GetAllExistingCells()) {
        if (const std::string fault = FindContradictionOf(*cell); !fault.empty())
            return "at" + cell->Pos.ToString() + fault;
    }

    if (const auto matches = core.MatchManager->GetAllMatchesOnGrid(); !matches.empty())
        return "at" + matches.front().Points.front().ToString() + "a line is left standing";
    if (core.ToadManager->ToadMoves.Count() != CountChips(&ChipProperties::IsToad)) return "the toads are miscounted";

    return FindMiscountedGoal(core);
}

std::string Picture() {
    const Grid& grid = *Core().Grid;

    std::string picture;
    // Rows are written from MinY on, which puts the top of the board first. A place inside the
    // bounds without a cell becomes '#', which keeps the columns aligned.
    for (int y = grid.Bounds.MinY; y <= grid.Bounds.MaxY; ++y) {
        for (int x = grid.Bounds.MinX; x <= grid.Bounds.MaxX; ++x) picture += LetterOf(grid.GetCell({x, y}));
        picture += '\n';
    }
    return picture;
}

std::uint64_t Hash() {
    std::uint64_t hash = 14695981039346656037u;
    // The xor-then-multiply step of FNV-1a, but fed 32 bits at a time, so the result differs from
    // that of a bytewise FNV-1a.
    const auto add = [&hash](int value) { hash = (hash ^ static_cast<std::uint32_t>(value)) * 1099511628211u; };

    for (const Cell* cell : Core().Grid->GetAllExistingCells()) {
        // Positions enter the hash only through the order of the cells, which is why an empty cell
        // must add a value as well: without it, a chip and a gap could trade places unnoticed.
        add(cell->Chip ? cell->Chip->Properties.Color : -2);
        if (!cell->Chip) continue;

        for (const ChipModelBase* model : cell->Chip->Models()) {
            for (const char letter : model->GetTypeName()) add(letter);
            if (const auto* leveled = dynamic_cast<const IMultiLevelChip*>(model)) add(leveled->Level);
        }
    }

    for (const auto& goal : Core().LevelTasksProgress->Tasks()) add(goal->CurrentAmount);
    add(Core().TurnsManager->Turns);
    return hash;
}

}  // namespace Kavro::Match3::BoardProbe
