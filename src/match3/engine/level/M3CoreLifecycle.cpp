// How a level comes into being and ends. The order here decides the order of random draws, so it must not change.
#include "match3/engine/level/M3Core.h"

#include "gamedata/GameData.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "core/utils/Parsing.h"
#include "gamedata/TemplatesData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/hints/HintManager.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelExtension.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/LevelServices.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/matching/MatchMode.h"
#include "match3/engine/setup/ChipGeneratorManager.h"
#include "match3/engine/setup/LevelInitializeHelper.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/arrows/MechanicalClockManager.h"
#include "match3/mechanics/bonusboxes/BonusBoxManager.h"
#include "match3/mechanics/boosters/BoostersManager.h"
#include "match3/mechanics/chests/Chests.h"
#include "match3/mechanics/covers/CoverManager.h"
#include "match3/mechanics/falling/BornManager.h"
#include "match3/mechanics/falling/FallManager.h"
#include "match3/mechanics/falling/TeleportManager.h"
#include "match3/mechanics/fish/FishManager.h"
#include "match3/mechanics/flowers/FlowerManager.h"
#include "match3/mechanics/hourglasses/HourglassManager.h"
#include "match3/mechanics/jam/JamManager.h"
#include "match3/mechanics/lizard/RoadManager.h"
#include "match3/mechanics/petards/PetardManager.h"
#include "match3/mechanics/pets/MatesManager.h"
#include "match3/mechanics/prize/PrizePieceManager.h"
#include "match3/mechanics/ravens/RavenManager.h"
#include "match3/mechanics/reshuffle/Reshuffle.h"
#include "match3/mechanics/settle/CountedGoals.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/mechanics/shells/ShellManager.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/mechanics/timebombs/TimeBombManager.h"
#include "match3/mechanics/toads/ToadManager.h"
#include "match3/mechanics/tornado/TornadoManager.h"
#include "match3/mechanics/tricks/TrickHintManager.h"
#include "match3/mechanics/tricks/TrickManager.h"
#include "match3/mechanics/wax/WaxManager.h"
#include "match3/mechanics/webs/SpiderWebManagers.h"
#include "platform/base/Reset.h"
#include "platform/scene/Stage.h"

namespace Kavro::Match3 {
namespace {

// Owns the level from Create to Dispose; _instance points to the same object, and the two must be
// set and given up together.
std::unique_ptr<M3Core> runningCore;
// Ended levels wait here with their arenas, because the code that ended one may still be running
// inside it.
std::vector<std::unique_ptr<M3Core>> disposedCores;

// Waiting for the end of the frame means that a level which ends during its own FixedUpdate is not
// deleted under that call.
const FrameSystem freeing(FramePhase::End, M3Core::FreeDisposed);

// Dispose only moves the level to disposedCores; the registration below frees it in a later phase.
const ResetRegistration reset(ResetPhase::Game, [] {
    if (runningCore) runningCore->Dispose();
});

// Later than the rest, since windows may still point into the level while they are destroyed.
const ResetRegistration resetMemory(ResetPhase::Services, M3Core::FreeDisposed);

// The same seed gives different draws under the two generators, so the choice must stay the same
// for a level to be repeated. New reaches the arena through the running instance, so _instance
// must be set before this is called.
IRandom* CreateRandom(const LevelServices& services, std::uint32_t seed) {
    if (services.UsesOldRandom()) return New<HashRandom>(seed);
    return New<XoroshiroRandom>(seed);
}

}  // namespace

// Services refers either to the object that _services keeps alive or to the shared default, so it
// stays valid as long as the core. Members are initialised in the order of their declaration, and
// Services must stay ahead of _services, which empties the pointer.
M3Core::M3Core(std::shared_ptr<LevelServices> services, const ILevelStructure& level,
               std::shared_ptr<BaseM3Context> context)
    : Services(services ? *services : *DefaultServices()),
      LevelStructure(level),
      Context(std::move(context)),
      _services(std::move(services)) {}

// One object serves every level made without services. It is static because the core holds only a
// reference to it.
std::shared_ptr<LevelServices> M3Core::DefaultServices() {
    static const auto bare = std::make_shared<LevelServices>();
    return bare;
}

M3Core::~M3Core() = default;

M3Core& M3Core::Create(std::shared_ptr<LevelServices> services, const ILevelStructure& level,
                       std::shared_ptr<BaseM3Context> context) {
    GameLogger::Log(fmt::format(">>> {} seed: {}", level.LevelId(), context->Seed));
    // Checked before runningCore is touched, since resetting that pointer would delete the level
    // in play.
    if (_instance) throw std::logic_error("Match3 core double creation");

    // Registered before it is built, because models reach their managers through the instance.
    runningCore.reset(new M3Core(std::move(services), level, std::move(context)));
    _instance = runningCore.get();
    // Paired with the call in Dispose, which a failed build also goes through, so the services
    // hear false after this true.
    _instance->Services.OnLevelRunning(true);

    try {
        _instance->Build();
    } catch (const LevelRefused& refusal) {
        // The half-built level is ended like any other, which clears _instance so that another can
        // be created. A refusal keeps its type, so a caller can tell it from other faults, which
        // become a runtime_error.
        _instance->Dispose();
        throw LevelRefused(fmt::format("Level {} can't be played: {}", level.LevelId(), refusal.what()));
    } catch (const std::exception& fault) {
        _instance->Dispose();
        throw std::runtime_error(fmt::format("Level {} can't be played: {}", level.LevelId(), fault.what()));
    }
    return *_instance;
}

M3Core& M3Core::ThrowNoInstance() {
    throw std::logic_error("Using Match3Core instance not from Match3 State");
}

// Gives only the cell and the fault, as Create puts the level in front. A fault "no wall" at X 2,
// Y 5 of level 40 ends up as "Level 40 can't be played: cell (2, 5): no wall".
void RefuseLevel(IPoint cell, const std::string& fault) {
    throw LevelRefused(fmt::format("cell ({}, {}): {}", cell.X, cell.Y, fault));
}

void M3Core::Build() {
    // Without design data the chance keeps its default of 0.
    if (const GameData* gameData = Services.Data())
        DifficultyChance = GetDifficiltyChance(gameData->Templates(), Context->LevelInfo);
    Random = CreateRandom(Services, Context->Seed);
    GameStatistics = New<Match3GameStatistics>();

    CreateBoard();
    CreatePlayManagers();
    NotifyLevelLoaded();
    LevelInitializeHelper::InitReshuffleAndSingleMoveCreate(*Grid);
    // An empty string means that no miscount was found. The check follows the laying of the chips
    // and the loaded calls, and comes before a screen exists, so a refused level never shows one.
    if (const std::string miscounted = FindMiscountedGoal(*this); !miscounted.empty()) throw LevelRefused(miscounted);

    Screen = Context->CreateScreen();
    Screen->EnableInput(false);
    if (WithVisual()) VisualFactory::InitializeCameraPosition();

    // These extensions find Screen set, but they are made after NotifyLevelLoaded and so get no
    // OnLevelLoaded call.
    CreateExtensions(LevelExtensionStage::AfterScreen);
}

void M3Core::CreateBoard() {
    const ILevelStructure& level = LevelStructure;
    const int width = level.GetWidth();
    const int height = level.GetHeight();

    if (WithVisual()) ResourceManager = New<class ResourceManager>();

    // The word class is needed in these lines: inside M3Core the plain name means the member
    // pointer, not the type. A constructor can use only the managers made above it, as the later
    // pointers are still null.
    ChipGeneratorManager = New<class ChipGeneratorManager>(level);

    OnGridStableManagers = New<class OnGridStableManagers>();

    TimeBombManager = New<class TimeBombManager>();

    Grid = New<class Grid>(level);

    BornManager = New<class BornManager>(*Grid, level);

    TeleportManager = New<class TeleportManager>(*Grid, level);

    WallManager = New<class WallManager>(width, height, level);

    JamManager = New<class JamManager>(*Grid, level);

    TileManager = New<class TileManager>(level, width, height);

    ChestManager = New<class ChestManager>(level, width, height);

    TornadoManager = New<class TornadoManager>();

    WaxManager = New<class WaxManager>(width, height);

    FlowerManager = New<class FlowerManager>();

    ShellManager = New<class ShellManager>();

    MechanicalClockManager = New<class MechanicalClockManager>();

    BonusBoxManager = New<class BonusBoxManager>();

    CoverManager = New<class CoverManager>(level);

    SimpleSpiderWebManager = New<class SimpleSpiderWebManager>();

    MetalSpiderWebManager = New<class MetalSpiderWebManager>();

    FishManager = New<class FishManager>(*Grid);

    PetardManager = New<class PetardManager>();

    // The board is filled only when all the managers above exist. Anything run from here that
    // reaches for a manager of CreatePlayManagers finds null.
    LevelInitializeHelper::InitializeChips(*Grid, level);
    LevelInitializeHelper::InitializeWax(*Grid);
    BornManager->InitializeCanonAsSpawners(*Grid, level);
    LevelInitializeHelper::InitializeFish(*Grid, level);
}

void M3Core::CreatePlayManagers() {
    const ILevelStructure& level = LevelStructure;

    HourglassManager = New<class HourglassManager>(*Grid, level);

    MatesManager = New<class MatesManager>(Services.Data(), Context->Mate.get());

    FrameManager = New<class FrameManager>();
    ProcessManager = New<Match3ProcessManager>();

    FallManager = New<class FallManager>(level.IsDiagonalFallAllowed());

    InputManager = New<class InputManager>();
    MatchManager = New<class MatchManager>(*Grid, ABTestHelper::MatchMode());
    HintManager = New<class HintManager>();

    TrickManager = New<class TrickManager>();

    TrickHintManager = New<class TrickHintManager>();

    BoostersManager = New<class BoostersManager>(Context->SelectedBoosters);

    // Extensions of this stage are made before the road, toad, raven, turn and goal managers, so
    // their constructors must not use those. They do get OnLevelLoaded later.
    CreateExtensions(LevelExtensionStage::BeforeGoals);

    RoadManager = New<class RoadManager>(level);

    ToadManager = New<class ToadManager>(level);

    RavenManager = New<class RavenManager>(Context->Seed);

    // The odds are asked for only when the context allows a prize piece. Otherwise the pointer
    // stays null, and its users must check it, as ShowUiOnStart does.
    if (Context->IsValidForPrizePiece()) PrizePieceManager = New<class PrizePieceManager>(Services.GetPrizePieceOdds());

    TurnsManager = New<class TurnsManager>(level.GetMovesCount(), Context->TurnsModificator);
    LevelTasksProgress = New<class LevelTasksProgress>(level);
}

// A second pass for work that needs managers made later than the one doing it. Extensions come
// last, when the managers have had their calls; Screen is still null here.
void M3Core::NotifyLevelLoaded() {
    CoverManager->OnLevelLoaded();

    SimpleSpiderWebManager->OnLevelLoaded();

    RoadManager->OnLevelLoaded();

    ToadManager->OnLevelLoaded();

    RavenManager->OnLevelLoaded();

    MechanicalClockManager->OnLevelLoaded();

    if (PrizePieceManager) PrizePieceManager->OnLevelLoaded();

    for (LevelExtension* extension : _extensions) extension->OnLevelLoaded();
}

// Appends, so extensions of the earlier stage stay in front. The order matters: start actions
// follow it, while grid-stable and pre-defeat calls run through it backwards.
void M3Core::CreateExtensions(LevelExtensionStage stage) {
    for (LevelExtension* extension : LevelExtensions::Create(stage)) _extensions.push_back(extension);
}

float M3Core::GetDifficiltyChance(const TemplatesData& templates, const LevelInfo& level) {
    // A level's own value counts from 0 up, so a 0 there is a real setting and not a gap; only a
    // negative one falls through to the common setting.
    if (const float own = templates.GetDifficultyForLevel(level); own >= 0) return own;

    const std::string* percent = templates.FindGameSetting(GameSettingId::M3DifficultyCommon);
    // The common setting is text in percent: "35" gives 0.35. If it is missing, the chance is 0.
    return percent ? static_cast<float>(CommonUtils::GetIntSafe(*percent)) / 100 : 0;
}

void M3Core::Dispose() {
    // Makes a second call, or one on a level that has already ended, do nothing.
    if (_instance != this) return;

    // Whatever goes wrong in there, the next level must be able to start.
    Guarded([this] { DisposeManagers(); });

    // Cleared only after the managers are disposed, since they may reach one another through
    // Core(), which throws from here on.
    _instance = nullptr;
    Services.OnLevelRunning(false);
    // Moving the pointer deletes nothing, so this object and its Services stay readable until
    // FreeDisposed.
    disposedCores.push_back(std::move(runningCore));
}

// A level that was refused has only some of its managers.
void M3Core::DisposeManagers() {
    // The screen closes first, before the managers behind it are disposed. Managers not named in
    // this method get no call here; their memory goes with the arena when the core is freed.
    if (Screen) Screen->Close();

    if (ResourceManager) ResourceManager->Dispose();

    if (TrickManager) TrickManager->Dispose();

    if (TrickHintManager) TrickHintManager->Dispose();

    for (LevelExtension* extension : _extensions) extension->Dispose();
    if (GameStatistics) GameStatistics->Dispose();

    if (RoadManager) RoadManager->Dispose();

    if (CoverManager) CoverManager->Dispose();
}

// Deletes the ended levels with their arenas, so pointers to their cells, chips or managers must
// not be used afterwards. The running level is never in this list and is not affected.
void M3Core::FreeDisposed() {
    disposedCores.clear();
}

}  // namespace Kavro::Match3
