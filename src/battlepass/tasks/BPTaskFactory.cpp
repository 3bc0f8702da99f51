/*
 * Turns a configured task into its model by looking up a maker for the task's type. Two tables
 * serve the lookup: a fixed one for the types built in here, and one that other features fill
 * through AddType. The added table is searched first and is emptied at a game reset. Create runs
 * the maker it finds with the factory's own session and season state, so the models of one factory
 * share that state.
 */
#include "battlepass/tasks/BPTaskFactory.h"

#include <map>
#include <stdexcept>

#include "battlepass/tasks/BoardTasks.h"
#include "battlepass/tasks/LevelTasks.h"
#include "platform/base/Reset.h"

namespace Kavro {

namespace {

using F = BPTaskFactory;

// The types whose features are built beside the pass.
const std::map<BPTaskType, F::Make>& BuiltIn() {
    using enum BPTaskType;
    // Arguments given to Row are copied into the maker and reach the model's constructor after the
    // common four. This lets one class serve several types: BPBoostersTaskModel with an empty
    // optional counts the three bonus kinds together, with a value just that one.
    static const std::map<BPTaskType, F::Make> rows = {
        {color_red, F::Row<BPColorChipTaskModel>(ChipColor::RED)},
        {color_green, F::Row<BPColorChipTaskModel>(ChipColor::GREEN)},
        {color_blue, F::Row<BPColorChipTaskModel>(ChipColor::BLUE)},
        {color_yellow, F::Row<BPColorChipTaskModel>(ChipColor::YELLOW)},
        {color_orange, F::Row<BPColorChipTaskModel>(ChipColor::ORANGE)},
        {color_emerald, F::Row<BPColorChipTaskModel>(ChipColor::EMERALD)},
        {color_pink, F::Row<BPColorChipTaskModel>(ChipColor::PINK)},
        {turn_remains, F::Row<BPTurnsRemainsTaskModel>()},
        {material, F::Row<BPMaterialTaskModel>()},
        {level, F::Row<BPLevelTaskModel>()},
        {level_house, F::Row<BPLevelHouseTaskModel>()},
        {level_hard, F::Row<BPLevelHardTaskModel>()},
        {event, F::Row<BPEventTaskModel>()},
        {prize_piece, F::Row<BPPrizePieceModel>()},
        {puzzle_piece, F::Row<BPPuzzlePieceTaskModel>()},
        {blockers, F::Row<BPBlockersTaskModel>()},
        {level_3_attempts, F::Row<BPLevel3AttemptsTaskModel>()},
        {boosters, F::Row<BPBoostersTaskModel>(std::optional<BonusType>())},
        {boosters_start, F::Row<BPBoostersStartTaskModel>()},
        {boosters_blast, F::Row<BPBoostersTaskModel>(std::optional(BonusType::BLAST))},
        {boosters_star, F::Row<BPBoostersTaskModel>(std::optional(BonusType::STAR))},
        {boosters_lightning, F::Row<BPBoostersTaskModel>(std::optional(BonusType::LIGHTNING))},
        {level_streak, F::Row<BPLevelStreakTaskModel>()},
        {all_daily, F::Row<BPCompleteAllDailyTaskModel>()},
        {destroy_by_lightning, F::Row<BPDestroyByLightningTaskModel>()},
        {complete_with_turns, F::Row<BPCompleteWithTurnsTaskModel>()},
        {complete_with_pet, F::Row<BPCompleteWithPetTaskModel>()},
        {bonuses_per_turn, F::Row<BPDestroyBonusesPerTurnTaskModel>()},
        {typed_collection_elements, F::Row<BPTypedCollectionElementsTaskModel>()},
        {season_collection_elements, F::Row<BPSeasonalCollectionElementsTaskModel>()},
    };
    return rows;
}

// The rows that other features add; a game reset takes them away with the features.
std::map<BPTaskType, F::Make>& Added() {
    // Built on the first call, so a row added from another file's static initialiser still finds a
    // ready table.
    static std::map<BPTaskType, F::Make> rows;
    return rows;
}

// Features have to add their rows again after this, while the built-in rows stay.
const ResetRegistration reset(ResetPhase::Game, [] { Added().clear(); });

const F::Make* Find(BPTaskType type) {
    // An added row hides a built-in one of the same type, which comes back into use once the reset
    // clears the added table. The pointer returned leads into the table, so it must not be kept
    // across a reset.
    if (const auto added = Added().find(type); added != Added().end()) return &added->second;
    if (const auto built = BuiltIn().find(type); built != BuiltIn().end()) return &built->second;
    return nullptr;
}

}  // namespace

std::shared_ptr<BPBaseTaskModel> BPTaskFactory::Create(const BPTask& taskData,
                                                       std::optional<std::string> taskId) const {
    const Make* make = Find(taskData.Type);
    // A type that no feature registered: the message names the type alone.
    if (!make) throw std::logic_error(std::string(EnumName(taskData.Type)));
    return (*make)(_gameSession, _state, taskData, std::move(taskId));
}

// Assigning through the index replaces an earlier row, where an insert would silently keep the old
// one.
void BPTaskFactory::AddType(BPTaskType type, Make make) {
    Added()[type] = std::move(make);
}

bool BPTaskFactory::HasType(BPTaskType type) {
    return Find(type) != nullptr;
}

}  // namespace Kavro
