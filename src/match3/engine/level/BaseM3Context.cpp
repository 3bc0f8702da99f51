/*
 * Holds the default behaviour of a level without windows, and the list of factories for level
 * extensions. The context's constructor fixes the level's settings, and LevelScreen's Enqueue
 * methods do their step within the call instead of queueing it. Factories added with
 * LevelExtensions::Add stay in one global list, from which Create makes new extensions for a
 * stage, until the game reset clears it.
 */
#include "match3/engine/level/BaseM3Context.h"

#include "core/time/TimeHelper.h"
#include "match3/engine/level/LevelExtension.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/prize/PrizePieceManager.h"
#include "platform/base/Reset.h"
#include "platform/draw/Sprite.h"

namespace Kavro::Match3 {
namespace {

std::uint32_t SeedFromClock() {
    const auto ticks = static_cast<std::uint64_t>(TimeHelper::Now().Ticks());
    // Folds the upper half into the lower so that both affect the seed: ticks of 0x500000003 give
    // 3 ^ 5 = 6.
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

std::vector<std::pair<LevelExtensionStage, LevelExtensions::Factory>> extensionFactories;
const ResetRegistration reset(ResetPhase::Game, [] { extensionFactories.clear(); });

}  // namespace

BaseM3Context::BaseM3Context(Kavro::LevelInfo levelInfo, std::vector<BoosterId> selectedBoosters,
                             std::shared_ptr<MateData> mate, std::uint32_t seed, float turnsModificator)
    : LevelInfo(std::move(levelInfo)),
      SelectedBoosters(std::move(selectedBoosters)),
      Mate(std::move(mate)),
      Seed(seed != 0 ? seed : SeedFromClock()),
      TurnsModificator(turnsModificator) {}

Sprite BaseM3Context::GetIcon(const std::string&) const {
    return {};
}

LevelScreen* BaseM3Context::CreateScreen() {
    return New<LevelScreen>();
}

void LevelScreen::EnqueuePlaceBoosters() {
    Core().PlaceBoosters();
}

void LevelScreen::EnqueueShowPrizePiece(Chip* targetChip) {
    Start<ActivatePrizePiece_LogicProcess>(targetChip);
}

void LevelScreen::EnqueueStartTasksCompleted() {
    Core().OnStartTasksCompleted();
}

void LevelExtensions::Add(LevelExtensionStage stage, Factory factory) {
    extensionFactories.emplace_back(stage, std::move(factory));
}

std::vector<LevelExtension*> LevelExtensions::Create(LevelExtensionStage stage) {
    std::vector<LevelExtension*> extensions;
    // Extensions come out in the order of registration. A factory must not call Add, since growing
    // the list would invalidate this loop.
    for (const auto& [factoryStage, create] : extensionFactories) {
        if (factoryStage != stage) continue;
        if (LevelExtension* extension = create()) extensions.push_back(extension);
    }
    return extensions;
}

}  // namespace Kavro::Match3
