// What the numbers in a level's layers mean. Each layer has a code space of its own.
#pragma once

namespace Kavro::Match3 {
class Chip;
}

namespace Kavro::Match3::Common {

// "fieldPattern": whether a place is a cell, and which walls it has.
constexpr bool IsCellField(int code) {
    return code > 0 && (code < 6 || code > 8);
}
constexpr bool HasWallBelow(int code) {
    return code == 2 || code == 5 || code == 6 || code == 8;
}
constexpr bool HasWallOnRight(int code) {
    return code == 3 || code == 5 || code == 7 || code == 8;
}

// "colorPattern": the element in a cell. 0 to 6 are the chip colours; a negative code is a random chip.
enum : int {
    UNBREAKABLE_TYPE = 7,
    COGWHEEL_TYPE_1 = 8,
    STONE_1_TYPE = 9,
    STONE_2_TYPE = 12,
    STONE_3_TYPE = 13,
    INGREDIENT = 14,
    SPIDERWEB_SIMPLE_TYPE = 15,
    STONE_4_TYPE = 17,
    STONE_5_TYPE = 18,
    SPIDER_TYPE = 19,
    SPIDERWEB_METAL_1_TYPE = 20,
    SPIDERWEB_METAL_2_TYPE = 21,
    CANNON_TYPE = 23,
    BONUS_BOX = 24,
    VIOLET_GEM = 25,
    CLOCK_HOST = 26,
    CLOCK_PART = 27,
    EXTRA_MOVES_1 = 28,
    EXTRA_MOVES_2 = 29,
    EXTRA_MOVES_3 = 30,
    EXTRA_MOVES_4 = 31,
    EXTRA_MOVES_5 = 32,
    COLOR_PREDEFINED_TYPE = 33,
    OWL = 34,
    BLACK_STONE_1_TYPE = 35,
    BLACK_STONE_2_TYPE = 36,
    STONE_RED = 37,
    STONE_GREEN = 38,
    STONE_BLUE = 39,
    STONE_YELLOW = 40,
    STONE_ORANGE = 41,
    STONE_EMERALD = 42,
    STONE_PINK = 43,
    CHEST_ROOT = 44,
    CHEST_CHILD = 45,
    COGWHEEL_TYPE_2 = 46,
    LIZARD = 47,
    LIZARD_TARGET = 48,
    BOOK_SHELF_ROOT = 49,
    BOOK_SHELF_CHILD = 50,
    MECHANICAL_CLOCK = 51,
    RAVEN = 52,
    RAVEN_ACTIVE = 53,
    FLOWER_CLOSED = 54,
    FLOWER_OPENED = 55,
    STONE_RED_2 = 56,
    STONE_GREEN_2 = 57,
    STONE_BLUE_2 = 58,
    STONE_YELLOW_2 = 59,
    STONE_ORANGE_2 = 60,
    STONE_EMERALD_2 = 61,
    STONE_PINK_2 = 62,
    LAMP = 63,
    FISH_BOX_1 = 64,
    FISH_BOX_2 = 65,
    FISH_BOX_3 = 66,
    SHELL_OPEN = 67,
    SHELL_CLOSED = 68,
    // No element has it: a new element takes it, and moves it on by one. The codes skipped below it stay unused.
    NEXT_FREE_CODE,
};

// "modifiersPattern": what a colour chip is turned into, or what a bonus box holds.
enum : int {
    MODIFIER_BONUS_BLAST = 1,
    MODIFIER_BONUS_STAR = 2,
    MODIFIER_BONUS_LIGHTNING = 3,
    MODIFIER_ARROW = 4,
    MODIFIER_BOMB = 5,
    MODIFIER_MAGIC_BALL = 6,
    MODIFIER_TORNADO = 8,
    BONUS_BOX_BLAST = 9,
    BONUS_BOX_STAR = 10,
    BONUS_BOX_LIGHTNING = 11,
    MODIFIER_PETARD = 12,
    MODIFIER_LIZARD_MOVE = 14,
    MODIFIED_DICE_1 = 15,
    MODIFIED_DICE_2 = 16,
    MODIFIED_DICE_3 = 17,
    MODIFIED_DICE_4 = 18,
    MODIFIED_DICE_5 = 19,
    MODIFIED_DICE_6 = 20,
    MODIFIER_FISH = 21,
};

// "specialsPattern": a layer on top of the chip.
enum : int {
    SPECIAL_ICE = 1,
    SPECIAL_BLOCK = 2,
    SPECIAL_ARROW = 3,
    SPECIAL_BLOCK2 = 4,
    SPECIAL_GLASS = 5,
    SPECIAL_GLASS_2 = 6,
    SPECIAL_GLASS_3 = 7,
    SPECIAL_GLASS_4 = 8,
    SPECIAL_GLASS_5 = 9,
    SPECIAL_ICE_2 = 10,
};

constexpr bool IsColorChipType(int type) {
    return type >= 0 && type < UNBREAKABLE_TYPE;
}
constexpr bool IsCogwheel(int type) {
    return type == COGWHEEL_TYPE_1 || type == COGWHEEL_TYPE_2;
}
constexpr bool IsSpiderWebMetal(int type) {
    return type == SPIDERWEB_METAL_1_TYPE || type == SPIDERWEB_METAL_2_TYPE;
}
constexpr bool IsBlackStoneType(int type) {
    return type == BLACK_STONE_1_TYPE || type == BLACK_STONE_2_TYPE;
}
constexpr bool IsExtraMoves(int type) {
    return type >= EXTRA_MOVES_1 && type <= EXTRA_MOVES_5;
}
bool IsStoneType(int type);
bool IsColorStoneType(int type);

constexpr bool IsUnbreakableType(int type) {
    return type == UNBREAKABLE_TYPE;
}
constexpr bool IsVioletType(int type) {
    return type == VIOLET_GEM;
}
constexpr bool IsOwl(int type) {
    return type == OWL;
}
constexpr bool IsCannonType(int type) {
    return type == CANNON_TYPE;
}
constexpr bool IsHourGlass(int type) {
    return type == INGREDIENT;
}
constexpr bool IsSpiderWebSimple(int type) {
    return type == SPIDERWEB_SIMPLE_TYPE;
}
constexpr bool IsSpider(int type) {
    return type == SPIDER_TYPE;
}
constexpr bool IsBonusBox(int type) {
    return type == BONUS_BOX;
}
constexpr bool IsClockHost(int type) {
    return type == CLOCK_HOST;
}
constexpr bool IsLizard(int type) {
    return type == LIZARD;
}
constexpr bool IsRoadTarget(int type) {
    return type == LIZARD_TARGET;
}
constexpr bool IsChestRoot(int type) {
    return type == CHEST_ROOT;
}
constexpr bool IsChestChild(int type) {
    return type == CHEST_CHILD;
}
constexpr bool IsBookShelfRoot(int type) {
    return type == BOOK_SHELF_ROOT;
}
constexpr bool IsBookShelfChild(int type) {
    return type == BOOK_SHELF_CHILD;
}
constexpr bool IsRaven(int type) {
    return type == RAVEN;
}
constexpr bool IsActiveRaven(int type) {
    return type == RAVEN_ACTIVE;
}
constexpr bool IsMechanicalClock(int type) {
    return type == MECHANICAL_CLOCK;
}
constexpr bool IsClosedFlower(int type) {
    return type == FLOWER_CLOSED;
}
constexpr bool IsOpenedFlower(int type) {
    return type == FLOWER_OPENED;
}
constexpr bool IsLamp(int type) {
    return type == LAMP;
}
constexpr bool IsFishBox1(int type) {
    return type == FISH_BOX_1;
}
constexpr bool IsFishBox2(int type) {
    return type == FISH_BOX_2;
}
constexpr bool IsFishBox3(int type) {
    return type == FISH_BOX_3;
}
constexpr bool IsShellOpened(int type) {
    return type == SHELL_OPEN;
}
constexpr bool IsShellClosed(int type) {
    return type == SHELL_CLOSED;
}

// These throw for a code of another kind.
int GetStoneLevel(int type);
int GetBlackStoneLevel(int type);
int GetSpiderWebMetalLevel(int type);
int GetCogwheelLevel(int type);
int GetExtraMovesLevel(int type);

constexpr int GetStoneColor(int type) {
    return type - (type < STONE_RED_2 ? STONE_RED : STONE_RED_2);
}
constexpr int GetColorStoneLevel(int type) {
    return type < STONE_RED_2 ? 1 : 2;
}

// Whether the chip holds an hourglass, whatever lies on top of it.
bool ChipIsHourglass(const Chip& chip);

}  // namespace Kavro::Match3::Common
