// Links the cells of elements that a level lays one by one.
#include <fmt/format.h>

#include "match3/engine/chips/LeveledModels.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/setup/LevelInitializeHelper.h"
#include "match3/mechanics/lamps/Lamp.h"

namespace Kavro::Match3 {
namespace {

// An element of 2 by 2 cells, with its root at the top left.
struct SquareKind {
    const char* Name;
    bool ChipProperties::*IsRoot;
    bool ChipProperties::*IsPart;
};

constexpr SquareKind SquareKinds[] = {
    {"clock", &ChipProperties::IsClockRoot, &ChipProperties::IsClockChild},
    {"chest", &ChipProperties::IsChestRoot, &ChipProperties::IsChestChild},
    {"bookshelf", &ChipProperties::HasBookShelfRoot, &ChipProperties::HasBookShelfChild},
};

// Ties the chip's part to `root`, and refuses the level when another root has claimed that part
// before. The chip must carry a part model; the callers go by its flags before they call.
ChipModelBigChildBase* ClaimPart(const Chip& chip, ChipModelBigRootBase* root) {
    auto* part = chip.FindModel<ChipModelBigChildBase>();
    if (part->IsLinked()) RefuseLevel(chip.Pos, "two big elements share this cell");

    part->Initialize(root);
    return part;
}

void LinkSquare(const Grid& grid, const Chip& rootChip, const SquareKind& kind) {
    auto* root = rootChip.FindModel<ChipModelBigRootBase>();
    std::vector<ChipModelBase*> models{root};

    // This order fixes the indices used below: 0 is the root, 1 RIGHT, 2 DOWN and 3 DOWNRIGHT, so
    // models[2] and models[3] are the lower row.
    for (const Direction side : {Direction::RIGHT, Direction::DOWN, Direction::DOWNRIGHT}) {
        const IPoint pos = rootChip.Pos + OffsetOf(side);
        const Chip* chip = grid.GetChip(pos);
        // The flag comes from the same row of the table as the root's, so a chest's part cannot
        // complete a clock.
        if (!chip || !(chip->Properties.*kind.IsPart))
            RefuseLevel(pos, fmt::format("a part of a {} is missing", kind.Name));

        models.push_back(ClaimPart(*chip, root));
    }
    root->Initialize(models, {models[2], models[3]});
}

void LinkLamp(const Grid& grid, const Chip& rootChip) {
    auto* root = rootChip.FindModel<ChipModelLampRoot>();
    std::vector<ChipModelBase*> models{root};

    const auto lampAt = [&](IPoint pos) {
        const Chip* chip = grid.GetChip(pos);
        return chip && chip->Properties.HasLamp ? chip : nullptr;
    };

    for (const IPoint step : {IPoint::RIGHT, IPoint::Down}) {
        // Walks away from the root up to the first cell without a lamp. With two lamp cells to the
        // right, the first gets IsLampEdge false and the second true; with nothing below, the
        // downward walk ends at once.
        for (IPoint pos = rootChip.Pos + step; const Chip* chip = lampAt(pos); pos = pos + step) {
            auto* part = static_cast<ChipModelLampChild*>(ClaimPart(*chip, root));
            part->IsRotated = step == IPoint::Down;
            part->IsLampEdge = !lampAt(pos + step);
            models.push_back(part);
        }
    }

    // A lamp of one cell skips both walks: it is initialized with the root alone and is not
    // rotated.
    root->IsRotated = lampAt(rootChip.Pos + IPoint::Down) != nullptr;
    root->Initialize(std::move(models));
}

}  // namespace

void LevelInitializeHelper::OnAllChipsCreated(const Grid& grid) {
    // Linking waits until the chips are all there, since a root looks for parts that may be laid
    // after it.
    const std::vector<Chip*> chips = grid.GetAllExistingChips();

    // One pass for each kind, in the order of the table, and the lamps last.
    for (const SquareKind& kind : SquareKinds) {
        for (const Chip* chip : chips) {
            if (chip->Properties.*kind.IsRoot) LinkSquare(grid, *chip, kind);
        }
    }
    for (const Chip* chip : chips) {
        if (chip->Properties.HasLampRoot) LinkLamp(grid, *chip);
    }

    // Only after both linking passes does an unlinked part prove to be an orphan.
    for (const Chip* chip : chips) {
        const auto* part = chip->FindModel<ChipModelBigChildBase>();
        if (part && !part->IsLinked()) RefuseLevel(chip->Pos, "this part belongs to no big element");
    }
}

}  // namespace Kavro::Match3
