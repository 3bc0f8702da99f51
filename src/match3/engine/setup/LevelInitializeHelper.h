// Turns a level's layers into a board, in the steps that the core takes while it is built.
#pragma once

namespace Kavro {
class ILevelStructure;
}

namespace Kavro::Match3 {

class Grid;

namespace LevelInitializeHelper {

// Lays the chips that the level names, then the random ones; registers wax and fish; links the big elements.
void InitializeChips(const Grid& grid, const ILevelStructure& level);

// The views of the wax and the fish that came with the chips.
void InitializeWax(const Grid& grid);
void InitializeFish(const Grid& grid, const ILevelStructure& level);

// Links the parts of clocks, chests, bookshelves and lamps, and refuses the level if any is incomplete.
void OnAllChipsCreated(const Grid& grid);

}  // namespace LevelInitializeHelper

}  // namespace Kavro::Match3
