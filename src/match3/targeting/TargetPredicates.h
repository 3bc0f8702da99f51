// The words that the petards' rule tables are written in: questions about one chip, and orders of several.
#pragma once

#include <functional>
#include <vector>

#include "match3/engine/chips/Chip.h"

namespace Kavro::Match3::TargetPredicates {

// Property is a pointer to a member of ChipProperties, fixed at compile time. Each instantiation
// is therefore a plain function taking a chip and returning bool, which fits
// TargetSelector::Filter without a lambda.
template <auto Property>
bool Has(const Chip& chip) {
    // std::invoke reads a data member and calls a const member function in the same form, so the
    // list below does not depend on which of the two a property is.
    return std::invoke(Property, chip.Properties);
}

// The predicate is a template argument too, so the two nest, as in Not<Has<...>>, and the result
// is again a plain function usable as a filter.
template <auto Predicate>
bool Not(const Chip& chip) {
    return !Predicate(chip);
}

// What the chip is, anywhere in its stack.
inline constexpr auto isColorChip = Has<&ChipProperties::HasColor>;
inline constexpr auto isSimpleColorChip = Has<&ChipProperties::IsSimpleColorChip>;
inline constexpr auto isArrow = Has<&ChipProperties::HasArrow>;
inline constexpr auto isPetard = Has<&ChipProperties::HasPetard>;
inline constexpr auto isMagicBall = Has<&ChipProperties::HasMagicBall>;
inline constexpr auto isTimeBomb = Has<&ChipProperties::IsTimeBomb>;
inline constexpr auto isLizardMove = Has<&ChipProperties::IsLizardMove>;
inline constexpr auto isIce = Has<&ChipProperties::HasIce>;
// A block in the rule tables is a chip whose HasChain property is set.
inline constexpr auto isBlock = Has<&ChipProperties::HasChain>;
// Simple glass reads HasLens; multi-level glass has a property of its own.
inline constexpr auto isSimpleGlass = Has<&ChipProperties::HasLens>;
inline constexpr auto isMultiLevelGlass = Has<&ChipProperties::HasMultiLevelGlass>;
// Level 2 wax is a property of the chip itself, while isWax_level1 is declared below with the
// questions about the cell.
inline constexpr auto isWax_level2 = Has<&ChipProperties::HasWax>;
inline constexpr auto isSimpleSpiderWeb = Has<&ChipProperties::HasSimpleSpiderWeb>;
inline constexpr auto isMetalSpiderWeb = Has<&ChipProperties::HasMetalSpiderWeb>;
inline constexpr auto isStone = Has<&ChipProperties::IsStone>;
inline constexpr auto isBlackStone = Has<&ChipProperties::IsBlackStone>;
inline constexpr auto isColorStone = Has<&ChipProperties::IsColorStone>;
inline constexpr auto isBlack = Has<&ChipProperties::IsBlack>;
inline constexpr auto isCogwheel = Has<&ChipProperties::HasCogWheel>;
inline constexpr auto isAddMove = Has<&ChipProperties::HasAddMoves>;
inline constexpr auto IsOwl = Has<&ChipProperties::HasOwl>;
inline constexpr auto isHourglass = Has<&ChipProperties::HasHourglass>;
inline constexpr auto isBookShelf = Has<&ChipProperties::HasBookShelf>;
inline constexpr auto isMechanicalClock = Has<&ChipProperties::HasMechanicalClock>;
inline constexpr auto IsDice = Has<&ChipProperties::HasDice>;
inline constexpr auto IsFlower = Has<&ChipProperties::HasFlower>;
inline constexpr auto isShell = Has<&ChipProperties::HasShell>;
inline constexpr auto isFishBox = Has<&ChipProperties::HasFishBox>;
inline constexpr auto isFish = Has<&ChipProperties::HasFish>;
// An exclusion: it holds for every chip that is not a toad, so by itself it narrows the candidates
// very little.
inline constexpr auto isNotToad = Not<Has<&ChipProperties::IsToad>>;
bool isAny(const Chip& chip);
bool isBonus(const Chip& chip);
bool isAnySpiderWeb(const Chip& chip);
bool isNotActivatedRaven(const Chip& chip);
bool hasAnyBlocker(const Chip& chip);

// What lies in its cell.
bool hasTile(const Chip& chip);
bool hasTileAboveUndertile(const Chip& chip);
bool hasJam(const Chip& chip);
// hasJam has to be declared above this line, because its address is the template argument. Its
// body is not needed here.
inline constexpr auto hasNoJam = Not<hasJam>;
bool isWax_level1(const Chip& chip);
bool isWax(const Chip& chip);

// Where it stands.
bool locksDrop(const Chip& chip);
bool belowToad(const Chip& chip);
bool nearBookShelf(const Chip& chip);
bool nearMechanicalClock(const Chip& chip);
bool nearChest(const Chip& chip);
bool isUnderHourglass(const Chip& chip);

}  // namespace Kavro::Match3::TargetPredicates

// Chips of equal level keep their order, and a chip without the element comes last.
namespace Kavro::Match3::TargetSorters {

// Each sorter reorders the vector in place and fits TargetSelector::Sorter. GetTarget then takes
// the front, so the highest level wins: levels 1, 3, 3 give the first of the two 3s in the order
// the board listed them. The pointers are only rearranged.
void OrderByDescendingMetalSpiderWebLevel(std::vector<Chip*>& chips);
void OrderByDescendingMetalSpiderLevel(std::vector<Chip*>& chips);
void OrderByDescendingStoneLevel(std::vector<Chip*>& chips);
void OrderByDescendingGlassLevel(std::vector<Chip*>& chips);
void OrderByDescendingBlockLevel(std::vector<Chip*>& chips);
void OrderByDescendingIceLevel(std::vector<Chip*>& chips);
void OrderByDescendingCogwheelLevel(std::vector<Chip*>& chips);
void OrderByDescendingFishBoxLevel(std::vector<Chip*>& chips);
void OrderByDescendingAddmoveLevel(std::vector<Chip*>& chips);
// The bomb with the fewest moves left comes first.
void OrderByTimebombTimer(std::vector<Chip*>& chips);

}  // namespace Kavro::Match3::TargetSorters
