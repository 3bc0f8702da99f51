// Opens the help book, as a level starts, on the board elements that the player has not met before.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "match3/engine/level/LevelExtension.h"

namespace Kavro {

class BaseQueueAction;
class GameSession;

class Match3MechanicTutorialManager final : public Match3::LevelExtension {
public:
    // The ids of the board elements, which also key their pages of the help book and the introductions in the save.
    struct M3MechanicId {
        static constexpr const char* COLOR_GEM = "colorGem";
        static constexpr const char* BLAST = "blast";
        static constexpr const char* STAR = "star";
        static constexpr const char* LIGHTNING = "lightning";
        static constexpr const char* TILE_GOLD = "tileGold";
        static constexpr const char* ARROW = "arrow";
        static constexpr const char* COGWHEEL = "cogwheel";
        static constexpr const char* STONE = "stone";
        static constexpr const char* BLOCK = "block";
        static constexpr const char* ICE = "ice";
        static constexpr const char* UNBREAKABLE = "unbreakable";
        static constexpr const char* SPIDERWEB = "spiderweb";
        static constexpr const char* TIMER_BOMB = "timerBomb";
        static constexpr const char* SPIDER = "spider";
        static constexpr const char* HOURGLASS = "hourglass";
        static constexpr const char* MAGICBOX = "magicbox";
        static constexpr const char* BLOCK2 = "block2";
        static constexpr const char* METAL_SPIDERWEB = "metalSpiderweb";
        static constexpr const char* TORNADO = "tornado";
        static constexpr const char* CANON = "canon";
        static constexpr const char* WAX = "wax";
        static constexpr const char* GIFT_BOX = "giftBox";
        static constexpr const char* GLASS = "glass";
        static constexpr const char* CLOCK = "clock";
        static constexpr const char* AMETHYST = "amethyst";
        static constexpr const char* JAM = "jam";
        static constexpr const char* GOLD_OBJECT = "goldObject";
        static constexpr const char* PETARD = "petard";
        static constexpr const char* COVER = "cover";
        static constexpr const char* OWL = "owl";
        static constexpr const char* TOAD = "toad";
        static constexpr const char* BLACK_STONE = "blackStone";
        static constexpr const char* COLOR_STONE = "colorStone";
        static constexpr const char* CHEST = "chest";
        static constexpr const char* LIZARD = "lizard";
        static constexpr const char* BOOK_SHELF = "bookShelf";
        static constexpr const char* PETARD_PACK = "petardPack";
        static constexpr const char* MECHANICAL_CLOCK = "mechanicalClock";
        static constexpr const char* DICE = "dice";
        static constexpr const char* RAVEN = "raven";
        static constexpr const char* FLOWER = "flower";
        static constexpr const char* LAMP = "lamp";
        static constexpr const char* FISH = "fish";
        static constexpr const char* SHELL = "shell";
        static constexpr const char* MECHANISM = "mechanism";
    };

    // The others wait for a later level.
    static constexpr size_t MaxTutorialsOnStart = 3;

    // Joins every level from now on.
    static void PlugIn();

    // The ids of the running level's mechanics, in the order in which they are introduced.
    static std::vector<std::string> GetMechanicsOnField();
    // A queue step for each of those that is new.
    static std::vector<std::shared_ptr<BaseQueueAction>> GetTutorialsOnStart(GameSession& gameSession);

    void EnqueueStartActions() override;
};

}  // namespace Kavro
