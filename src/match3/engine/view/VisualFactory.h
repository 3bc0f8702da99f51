// Turns the parts of the board into scene objects, each at its depth. Call it only while the board has views.
#pragma once

#include <string>
#include <string_view>

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/grid/VisualHolder.h"
#include "platform/base/Math.h"

namespace Kavro::Match3 {

class Chip;
class ChipModelBase;
class Wall;
struct CellBorderImgInfo;

namespace VisualFactory {

// What the element families make their floor layers and other views with.
// The name is that of a template in "Prefabs/Match3Elements/", or a whole path.
Node& CreateVisual(std::string_view name, IPoint pos, float z);
Node& CreateVisualFor(VisualHolder& holder, std::string_view name, IPoint pos, float z);

Node& CreateVisualCell(IPoint pos);
Node& CreateVisualCellBorder(IPoint pos, const CellBorderImgInfo& info);
void CreateVisualWall(Wall& wall);
void CreateVisualBorn(VisualHolder& born, IPoint pos);
void CreateVisualHourglassExit(IPoint pos);
Node& CreateVisualTutorialCellMask(IPoint pos);

// Marks the entry and the exit, and returns the hidden mask over the gap between them.
Node& CreateVisualTeleportEmptyHoles(IPoint in, IPoint out);

Node& CreateVisualChip(Chip& chip, SetVisualLevelParams params);
void CreateVisualForChipModel(Chip& chip, ChipModelBase& model, SetVisualLevelParams params);
void CreateVisualPrizePiece(Chip& chip);

void InitializeCameraPosition();

}  // namespace VisualFactory

}  // namespace Kavro::Match3
