// The town, the level chain, puzzles, recent wins, mates, collections, the prize piece and the daily bonus, and the
// repairs that run once everything is converted.
#include <fmt/format.h>
#include <algorithm>
#include <iostream>

#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Parsing.h"
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "gamedata/levels/LevelInfo.h"
#include "gamedata/templates/TownTemplates.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/MigrationReading.h"
#include "legacy/OldSaveFiles.h"
#include "legacy/OldSaveFormat.h"
#include "legacy/PuzzleList.h"
#include "progress/PlayerProgress.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/items/ItemChangeReason.h"
#include "progress/town/BuildingsHelper.h"
#include "town/screen/TownHelper.h"

namespace Kavro::AirToVelqorMigrateHelper {
using namespace MigrationReading;

namespace {

constexpr std::string_view PuzzleStepSource = "[AirToVelqorMigrateHelper] ConvertAssembledPuzzles step";

// Without the error line that the design data's own look-up writes.
const BuildingTemplate* FindBuilding(const GameData& gameData, std::string_view id) {
    // A plain search through all templates. An unknown id gives null, which callers must check
    // before use.
    for (const BuildingTemplate& building : gameData.Templates().GetAllBuildingsTemplates()) {
        if (building.Id == id) return &building;
    }
    return nullptr;
}

// Marks the building as enchanted and makes the first quest on its list active. A building without
// quests gets only the new state.
void ActivateFirstQuest(const GameData& gameData, PlayerProgress& progress, const BuildingTemplate& building) {
    progress.Buildings.SetEnchantState(building.Id, building.Town, BuildingsEnchantState::Enchanted);
    if (!building.QuestsToDisenchant.empty())
        progress.Quests.SetCompleteState(building.QuestsToDisenchant.front(), QuestCompleteState::Active,
                                         QuestStateChangeReason::AirToVelqorMigration);
    (void)gameData;
}

ItemChangeReason PuzzleReason() {
    return ItemChangeReason::WithSource(ItemChangeReasonType::InternalLogic, std::string(PuzzleStepSource));
}

// The first puzzle not yet done becomes the active one; the pieces of unfinished ones after it become loose pieces.
void ConvertAssembledPuzzles(const XmlElement& root, PlayerProgress& progress) {
    // With a full granted puzzle, then ones with 4 and 3 pieces and another full one, the first is
    // recorded, the second becomes active with its 4 pieces, the third adds 3 loose pieces and the
    // last is recorded.
    PuzzlesState& puzzles = progress.PuzzlesState;
    constexpr int Full = PuzzlesState::GetMaxPuzzlePiecesCount();
    bool activeFound = false;
    int delta = 0;
    for (const XmlElement& element : Records(root, "puzzles")) {
        // The element is copied into a record of its own, so the clamp below changes the value
        // used here and not the save document.
        AirPuzzleData puzzle = AirPuzzleData::FromXml(element);
        // A puzzle holds no more pieces than it has, and none below 0.
        puzzle.assembledPieces = std::clamp(puzzle.assembledPieces, 0, Full);
        if (puzzle.name.empty()) {
            SkipRecord("ConvertAssembledPuzzles", "a puzzle", "no name");
            continue;
        }
        if (!activeFound) {
            // A full puzzle whose grant flag is not set still counts as not done, so it too can
            // become the active one.
            if (puzzle.assembledPieces < Full || !puzzle.grant) {
                activeFound = true;
                puzzles.ActivePuzzleId = puzzle.name;
                puzzles.ActivePuzzleAssembledPiecesCount = puzzle.assembledPieces;
            }
            // RecordPuzzle puts the active id and piece count back after its work, so the values
            // just set survive this call. The loop count starts at 0 and the offer count at 1,
            // hence the added 1.
            RecordPuzzle(puzzles, puzzle.name, puzzle.loop + 1, puzzle.timestamp);
        } else if (puzzle.assembledPieces < Full) {
            // An unfinished puzzle after the active one is not recorded in the list; only its
            // pieces are kept.
            delta += puzzle.assembledPieces;
        } else {
            RecordPuzzle(puzzles, puzzle.name, puzzle.loop + 1, puzzle.timestamp);
        }
    }
    progress.Items.SetDelta("puzzlePiece", delta, PuzzleReason());
}

// Old puzzle items were pieces too.
void ConvertOldPuzzlePieces(const XmlElement& root, PlayerProgress& progress) {
    if (const XmlElement consumables = Consumables(root)) {
        int sum = 0;
        for (const auto& [name, value] : consumables.Attributes()) {
            // Takes any consumable whose name starts with "puzzle", except "puzzlePiece" itself,
            // which is not one of the old items.
            if (!name.starts_with("puzzle") || name == "puzzlePiece") continue;
            // A negative count adds nothing, so it cannot eat into the pieces of the other items.
            sum += std::max(CommonUtils::GetIntSafe(value), 0);
        }
        progress.Items.SetDelta("puzzlePiece", sum, PuzzleReason());
    }
}

}  // namespace

// Builds the state of each known house and of all its quests. Both are appended to the lists in
// the progress, so running the step twice would double them. A save without houses is refused with
// an exception, while a single unknown house is only skipped.
void ConvertBuildingsParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    const XmlElement houses = Below(root, "houses");
    if (!houses) throw std::runtime_error("State missing important field: houses");

    const std::int64_t now = TimeHelper::NowTotalSeconds();
    for (const XmlElement& house : RecordsOf(houses, "houses")) {
        const std::string id = XmlUtils::GetAttributeString(house, "index");
        const BuildingTemplate* building = FindBuilding(gameData, id);
        // One house that this client does not know costs that house alone.
        if (!building) {
            SkipRecord("ConvertBuildingsParams", fmt::format("house {}", id), "No BuildingTemplate with id");
            continue;
        }

        BuildingState state(id);
        const int charmed = XmlUtils::GetAttributeInt(house, "charmedLevel");
        // charmedLevel counts what is still to be done for the house, so 0 means that it is
        // finished.
        state.State = charmed == 0 ? BuildingsEnchantState::Disenchanted : BuildingsEnchantState::Enchanted;
        state.IntroCutsceneSeen = XmlUtils::GetAttributeBool(house, "introSceneSeen");
        // The old level counts from 0 and the new one from 1: 4 becomes 5, and a negative level
        // becomes 1.
        state.LevelNumber = std::max(XmlUtils::GetAttributeInt(house, "level"), 0) + 1;
        // The keys are tried in order, and the first that holds a readable level id wins. An id
        // that does not convert moves on to the next key; if none converts, the building has no
        // level info set.
        for (std::string_view key : gameIdKeys) {
            const std::string gameId = XmlUtils::GetAttributeString(house, key);
            if (gameId.empty()) continue;
            if (std::optional<LevelInfo> level = Match3LevelsHelper::ConvertFullIDToLevelInfo(gameId)) {
                state.SetMatch3LevelInfoSilently(std::make_shared<LevelInfo>(std::move(*level)));
                break;
            }
        }
        progress.Buildings.States.push_back(std::move(state));

        const int count = building->GetTotalQuests();
        for (int i = 0; i < count; ++i) {
            // The last quests of the list are the open ones. With 5 quests and charmedLevel 2,
            // quests 0 to 2 are complete, 3 is active and 4 is unavailable. With charmedLevel 0
            // all are complete.
            const QuestCompleteState questState = i < count - charmed    ? QuestCompleteState::Complete
                                                  : i == count - charmed ? QuestCompleteState::Active
                                                                         : QuestCompleteState::Unavailable;
            progress.Quests.States.push_back({building->QuestsToDisenchant[i], questState, now});
        }
    }
}

// Leaves at most one enchanted building. It works on the converted states and not on the save, so
// it has to run after ConvertBuildingsParams.
void FixMultipleEnchantedBuildings(const XmlElement&, PlayerProgress& progress, const GameData&) {
    std::vector<std::string> enchanted;
    for (const BuildingState& building : progress.Buildings.States) {
        if (building.State == BuildingsEnchantState::Enchanted) enchanted.push_back(building.Id);
    }
    if (enchanted.size() < 2) return;

    // Ids are compared as numbers, so "2" comes before "10". An id that is not a number sorts last
    // and is kept only if no enchanted building has a numeric id.
    const auto number = [](const std::string& id) { return Parsing::TryInt(id).value_or(2147483647); };
    std::ranges::stable_sort(enchanted, {}, number);
    // The ids were copied into their own list, so erasing states does not disturb the search. The
    // enchanted building with the lowest number stays, and buildings in other states are not
    // touched.
    std::erase_if(progress.Buildings.States, [&](const BuildingState& building) {
        return building.Id != enchanted.front() && std::ranges::find(enchanted, building.Id) != enchanted.end();
    });
}

void ConvertLevelsParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    Match3LevelsState& levels = progress.Match3Levels;
    // A number that does not read is 0, which would put the player before the first level.
    levels.NextLevelId = std::max(1, Int(root, "nextLevel") - 989);
    // The index moves on by one and wraps after five: 3 gives 4, and 4 gives 0.
    levels.NextEasyLevelId =
        (XmlUtils::GetAttributeInt(Below(Below(root, "storage"), "fx:Object"), "last_easy_index") + 1) % 5;
    levels.SagaLoopsLevelIndex = Int(root, "lastAssignedSagaLoopLevelID");
    levels.SagaLoopsFinished = Int(root, "sagaLoopsFinished");
}

void ConvertPuzzleParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    PuzzlesState& puzzles = progress.PuzzlesState;
    const XmlElement block = Below(Below(root, "puzzlesData"), "PuzzlesData");
    // Without the block puzzles are locked and the cycle starts at index 0.
    puzzles.SetIsUnlocked(block && XmlUtils::GetAttributeBool(block, "enabled"));
    puzzles.NextCycledPuzzleIndex = block ? XmlUtils::GetAttributeInt(block, "loopedIndex") : 0;

    // Both calls add loose pieces under the same item id: the first from unfinished puzzles, the
    // second from old items among the consumables.
    ConvertAssembledPuzzles(root, progress);
    ConvertOldPuzzlePieces(root, progress);
}

// Reads a list of entries such as "1700000000000;3", a time in milliseconds and a number of wins,
// and keeps the recent days.
void ConvertWinsParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    const std::string statistic = XmlUtils::GetAttributeString(Below(Below(root, "wins"), "Wins"), "statistic");
    const DateTime oldest = TimeHelper::Now().AddDays(-28);
    auto wins = std::make_shared<std::vector<M3WinsByDay>>();
    for (const std::string& entry : CommonUtils::Split(statistic, ",")) {
        const std::vector<std::string> pieces = CommonUtils::Split(entry, ";");
        const std::optional<std::int64_t> millis = pieces.size() > 0 ? Parsing::TryLong(pieces[0]) : std::nullopt;
        const std::optional<int> count = pieces.size() > 1 ? Parsing::TryInt(pieces[1]) : std::nullopt;
        // An entry with a missing or unreadable part is dropped alone; the warning carries the
        // whole statistic, not just that entry.
        if (!millis || !count) {
            GameLogger::LogWarning("No wins params " + statistic, LogTag::A2UMigrate);
            continue;
        }
        const DateTime day = DateTime(std::chrono::milliseconds(*millis), DateTimeKind::Utc).Date();
        // Both sides are cut to their dates, so a win on the oldest day is kept whatever its hour.
        if (day < oldest.Date()) continue;
        wins->push_back({DateTime(day.Year(), day.Month(), day.Day()), *count});
    }
    // The list is handed over even when it is empty, so the wins are set whatever the save held.
    progress.M3WinsState.SetWins(std::move(wins));
}

void ConvertMatesParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    progress.TutorialsState.UnlockMateTutorialCompleted =
        XmlUtils::GetAttributeBool(Below(Below(root, "tutorial"), "Tutorial"), "mateBriefShown");
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    for (const XmlElement& mate : Records(root, "mateData")) {
        const std::string name = XmlUtils::GetAttributeString(mate, "uid");
        // This check has to come first: the look-ups below throw std::out_of_range for an unknown
        // name, which would end the step for the remaining mates too.
        if (!MateMigrationHelper::HasMateId(name)) continue;
        const std::int64_t expiry = XmlUtils::GetAttributeLong(mate, "expireAfter");
        // Only the time still left is granted, in seconds: an expiry 600 seconds ahead gives 600.
        // An expired mate gives no item but can still count as seen.
        if (now < expiry) progress.Items.AddInfinite(MateMigrationHelper::GetMateItemId(name), expiry - now);
        if (XmlUtils::GetAttributeBool(mate, "seen")) {
            progress.TutorialsState.Match3MateTutorialCompleted.push_back(MateMigrationHelper::GetMateId(name));
            progress.MatesState.Seen.push_back(MateMigrationHelper::GetMateId(name));
        }
    }
}

// Takes each collection's flags from its own record but the number of times it was collected from
// the consumables, where the collection's id is the attribute name.
void ConvertCollectionsParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    const XmlElement consumables = Consumables(root);
    for (const XmlElement& collection : Records(root, "collectionData")) {
        const std::string id = XmlUtils::GetAttributeString(collection, "uid");
        if (id.empty()) {
            SkipRecord("ConvertCollectionsParams", "a collection", "no uid");
            continue;
        }
        if (!gameData.Templates().HasCollectionTemplate(id)) {
            SkipRecord("ConvertCollectionsParams", id, "no collection of the game");
            continue;
        }
        // The state is taken by reference, so the assignments below change the progress directly.
        CollectionState& state = progress.CollectionsState.GetCollectionState(id);
        state.GiftSeen = true;
        state.CollectedTimes = XmlUtils::GetAttributeInt(consumables, id);
        state.CollectionSeen = XmlUtils::GetAttributeBool(collection, "seenNew");
        // The save marks what is locked and the new state what is unlocked, hence the negation.
        state.Unlocked = !XmlUtils::GetAttributeBool(collection, "locked");
    }
    // Runs after the loop because it works from the progress, which must hold every converted
    // collection by then.
    CollectionHelper::HandleAlreadyUnlockedCollections(gameData, progress);
}

void ConvertPrizePieceParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    const XmlElement block = Below(Below(root, "prizePieceData"), "PrizePieceData");
    progress.PrizePieceState.LastDropTime = XmlUtils::GetAttributeLong(block, "lastDropTime");
    progress.PrizePieceState.Attempts = XmlUtils::GetAttributeInt(block, "attempts");
}

void ConvertDailyBonusParams(const XmlElement& root, PlayerProgress& progress, const GameData&) {
    DailyBonusState& bonus = progress.DailyBonusState;
    bonus.NextDailyBonusDay = Int(root, "nextDailyGiftDay");
    // A negative day index is raised to 0; the other two numbers are taken as they are.
    bonus.Day = std::max(Int(root, "dailyGiftDayIndex"), 0);
    bonus.DailyBonusTemplate = Int(root, "dailyGiftRouteIndex");
    bonus.AlternativeBonusTaken =
        XmlUtils::GetAttributeBool(Below(Below(root, "storage"), "fx:Object"), "alt_gift_taken");
}

// Makes sure that the player has a building to work on. The first part starts the next one when no
// town has a current building; the second handles a completed town. It reads building states, so
// the houses must have been converted.
void CheckBuildingForDisenchant(const XmlElement&, PlayerProgress& progress, const GameData& gameData) {
    if (!BuildingsHelper::GetCurrentBuildingInAnyTownToDisenchant(progress)) {
        const int restored = BuildingsHelper::GetDisenchantedBuildingsCount(progress);
        // The number of restored buildings is used as an id: with 3 restored, building "3" is
        // looked up and the one it names as next is started. If either is unknown, nothing is
        // started.
        const BuildingTemplate* last = FindBuilding(gameData, std::to_string(restored));
        const BuildingTemplate* next =
            last && last->NextBuildingId ? FindBuilding(gameData, *last->NextBuildingId) : nullptr;
        if (next) ActivateFirstQuest(gameData, progress, *next);
    }

    if (!TownHelper::IsTownCompleted(gameData, progress)) return;
    const auto& buildings = gameData.Templates().GetAllBuildingsTemplates();
    // Takes the first template with a town, in the order of the design data; templates without one
    // are passed over.
    const auto first = std::ranges::find_if(buildings, [](const BuildingTemplate& b) { return !b.Town.empty(); });
    if (first == buildings.end()) throw std::runtime_error("No building template has a town");
    progress.Buildings.SetEnchantState(first->Id, first->Town, BuildingsEnchantState::Disenchanted);
    const BuildingTemplate* next = first->NextBuildingId ? FindBuilding(gameData, *first->NextBuildingId) : nullptr;
    // Only a successor that is still unavailable is started. One that already has another state
    // keeps it, so progress made there is not reset.
    if (!next || progress.Buildings.GetEnchantState(next->Id) != BuildingsEnchantState::Unavailable) return;
    ActivateFirstQuest(gameData, progress, *next);
}

// Tops up the items needed for the current quest, for saves that went through the two-town
// migration without its compensation. It looks at the converted buildings and quests, so it
// belongs after those steps.
void MigrateFromEasySagaBalance(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    try {
        const XmlElement block = Below(Below(root, "twoTownsMigration"), "TwoTownsMigration");
        if (!XmlUtils::GetAttributeBool(block, "migrationComplete") ||
            XmlUtils::GetAttributeBool(block, "compensationGiven"))
            return;
        const BuildingState* current = BuildingsHelper::GetCurrentBuildingToDisenchant(gameData, progress);
        // Without a current building, or before its intro has been seen, nothing is given.
        if (!current || !current->IntroCutsceneSeen) return;
        const std::optional<std::string> questId = BuildingsHelper::GetCurrentQuestId(gameData, progress);
        const QuestTemplate* quest = questId ? gameData.Templates().GetQuestTemplate(*questId) : nullptr;
        if (!quest) return;
        for (const Price& required : quest->RequiredItems) {
            // The amount is raised to the requirement, not added to it: with 1 held and 3 needed
            // the player ends with 3, and a player with 5 keeps 5. Running it again therefore
            // gives nothing more.
            if (progress.Items.GetItemCount(required.ItemId) < required.Count)
                progress.Items.SetAmount(required.ItemId, required.Count,
                                         ItemChangeReason::WithSource(ItemChangeReasonType::InternalLogic,
                                                                      "two town migration compensation"));
        }
    } catch (const std::exception& error) {
        // The message is printed here, but the exception goes on to the caller, so the step still
        // counts as failed.
        std::cout << error.what() << '\n';
        throw;
    }
}

}  // namespace Kavro::AirToVelqorMigrateHelper
