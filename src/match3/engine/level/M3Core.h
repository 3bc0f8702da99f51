// The running level. It owns the board and every manager, and fixes the order in which they are made and updated.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/levels/LevelRefused.h"
#include "match3/engine/grid/IPoint.h"
#include "match3/engine/level/LevelArena.h"
#include "match3/engine/level/LevelEnums.h"
#include "match3/engine/processes/Match3ProcessManager.h"

namespace Kavro {
class ILevelStructure;
class IRandom;
class TemplatesData;
struct LevelInfo;
}  // namespace Kavro

namespace Kavro::Match3 {

class BaseM3Context;
class Cell;
class LevelExtension;
class LevelServices;
enum class LevelExtensionStage;

class M3Core {
public:
    // Builds the level and makes it the running one. Throws when one is running already, and when the level's data
    // is broken; nothing of the new level is left then. The level structure must outlive the core.
    // Tools and tests may pass no services: such a level has no player, design data, inventory or A/B tests.
    static M3Core& Create(std::shared_ptr<LevelServices> services, const ILevelStructure& level,
                          std::shared_ptr<BaseM3Context> context);

    static M3Core& Instance() { return _instance ? *_instance : ThrowNoInstance(); }
    static bool IsMatch3() { return _instance != nullptr; }

    ~M3Core();

    // Ends the level. Its objects stay readable until the end of the frame.
    void Dispose();

    // The frame loop's part; a tool that plays many levels without drawing a frame calls it itself.
    static void FreeDisposed();

    void FixedUpdate();  // One logic frame.
    void Update();       // One drawn frame: twins and input.

    void ShowUiOnStart();
    void StartGame();
    void ShowStartTask();

    // The last two actions of the start queue.
    void PlaceBoosters();
    void OnStartTasksCompleted();

    void DoSwap(Cell* cell1, Cell* cell2, SwapReason reason);
    void OnMoveMade(IPoint pos1, IPoint pos2);

    // Tells the extensions that the board has settled, before the end-of-move chain is built.
    void NotifyGridStable();

    void OnPreDefeat(DefeatReason reason);
    void GameFinishedPlayerWin();
    void GameFinishedPlayerLose();
    void GameFinishedPlayerExited();

    // The level's own row of the design data, or else the common setting.
    static float GetDifficiltyChance(const TemplatesData& templates, const LevelInfo& level);

    // The lines of the debug overlay.
    std::vector<std::string> OnGui() const;

    const std::vector<LevelExtension*>& Extensions() const { return _extensions; }

    // Set once the board has gone on moving by itself for longer than any playable level takes to settle a move, as
    // one with too few colours to rest would: such a level can't be played, and is left as one refused at its start
    // is. Nothing on the board moves from then on.
    std::optional<std::string> Refusal;

    LevelServices& Services;
    const ILevelStructure& LevelStructure;
    const std::shared_ptr<BaseM3Context> Context;
    float DifficultyChance = 0;  // How often spawners avoid the colours that they have just made.
    LevelArena Arena;

    // All of these live in the arena. They are listed in the order in which they are made.
    IRandom* Random = nullptr;
    class Match3GameStatistics* GameStatistics = nullptr;
    class ResourceManager* ResourceManager = nullptr;  // Null without views.
    class ChipGeneratorManager* ChipGeneratorManager = nullptr;
    class OnGridStableManagers* OnGridStableManagers = nullptr;
    class TimeBombManager* TimeBombManager = nullptr;

    class Grid* Grid = nullptr;
    class BornManager* BornManager = nullptr;
    class TeleportManager* TeleportManager = nullptr;
    class WallManager* WallManager = nullptr;
    class JamManager* JamManager = nullptr;
    class TileManager* TileManager = nullptr;
    class ChestManager* ChestManager = nullptr;
    class TornadoManager* TornadoManager = nullptr;
    class WaxManager* WaxManager = nullptr;
    class FlowerManager* FlowerManager = nullptr;
    class ShellManager* ShellManager = nullptr;
    class MechanicalClockManager* MechanicalClockManager = nullptr;
    class BonusBoxManager* BonusBoxManager = nullptr;
    class CoverManager* CoverManager = nullptr;
    class SimpleSpiderWebManager* SimpleSpiderWebManager = nullptr;
    class MetalSpiderWebManager* MetalSpiderWebManager = nullptr;
    class FishManager* FishManager = nullptr;
    class PetardManager* PetardManager = nullptr;

    // The chips are laid at this point, so their models find only the managers above.
    class HourglassManager* HourglassManager = nullptr;
    class MatesManager* MatesManager = nullptr;
    class FrameManager* FrameManager = nullptr;
    Match3ProcessManager* ProcessManager = nullptr;
    class FallManager* FallManager = nullptr;
    class InputManager* InputManager = nullptr;
    class MatchManager* MatchManager = nullptr;
    class HintManager* HintManager = nullptr;
    class TrickManager* TrickManager = nullptr;
    class TrickHintManager* TrickHintManager = nullptr;
    class BoostersManager* BoostersManager = nullptr;
    class RoadManager* RoadManager = nullptr;
    class ToadManager* ToadManager = nullptr;
    class RavenManager* RavenManager = nullptr;
    class PrizePieceManager* PrizePieceManager = nullptr;  // Null when the context allows no prize piece.
    class TurnsManager* TurnsManager = nullptr;
    class LevelTasksProgress* LevelTasksProgress = nullptr;
    class LevelScreen* Screen = nullptr;

private:
    M3Core(std::shared_ptr<LevelServices> services, const ILevelStructure& level,
           std::shared_ptr<BaseM3Context> context);

    static std::shared_ptr<LevelServices> DefaultServices();

    [[noreturn]] static M3Core& ThrowNoInstance();

    void Build();
    void CreateBoard();
    void CreatePlayManagers();
    void NotifyLevelLoaded();
    void CreateExtensions(LevelExtensionStage stage);
    void DisposeManagers();
    void WatchForRest();

    static inline M3Core* _instance = nullptr;
    int _restlessFrames = 0;

    std::shared_ptr<LevelServices> _services;
    std::vector<LevelExtension*> _extensions;
};

// The shorthand that board code is written in.

inline M3Core& Core() {
    return M3Core::Instance();
}

// Makes an object that lives as long as the level.
template <class T, class... Args>
T* New(Args&&... args) {
    return Core().Arena.New<T>(std::forward<Args>(args)...);
}

// Makes a logic step and enters it at once.
template <class Process, class... Args>
Process* Start(Args&&... args) {
    auto* process = New<Process>(std::forward<Args>(args)...);
    Core().ProcessManager->StartLogicProcess(process);
    return process;
}

// Makes a logic step now and enters it after a delay in seconds.
template <class Process, class... Args>
Process* StartWithDelay(float delay, Args&&... args) {
    auto* process = New<Process>(std::forward<Args>(args)...);
    Core().ProcessManager->StartLogicProcessWithDelay(process, delay);
    return process;
}

inline int CurrentFrame() {
    return Core().FrameManager->FrameCount;
}

void RequestFall();        // Has the board look for chips that can fall.
void RequestMatchCheck();  // Has the whole board searched for matches.
void RequestSettle();      // Both.

// Refuses the level that is being built, naming it and the cell at fault.
[[noreturn]] void RefuseLevel(IPoint cell, const std::string& fault);

}  // namespace Kavro::Match3
