/*
 * Turns won levels and town, item and offer events into battle-pass score, and picks where to send
 * a player who asks how to complete a task. Win handlers receive the level, its statistics and the
 * pet data, test their own condition and add score; the event handlers do the same between levels.
 * The material and building tasks draw a random target when created, store it as the task's
 * parameter and read it back in Initialize, so storing has to come first. Help methods read the
 * current player progress on each call, so they must cope with finding no target.
 */
#include "battlepass/tasks/LevelTasks.h"

#include <algorithm>
#include <limits>

#include "battlepass/BPCommands.h"
#include "battlepass/BPManager.h"
#include "core/Constants.h"
#include "core/utils/CommonUtils.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/LevelInfo.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "offers/AllOffersManager.h"
#include "progress/PlayerProgress.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "town/screen/TownLoaderStates.h"

namespace Kavro {

namespace {

// Serves both the win check and the search for a building, so the two agree on what is hard. A
// level whose structure is null, or whose lookup throws a standard exception, counts as not hard,
// so one bad level cannot break off a win handler or a scan of the buildings.
bool IsHard(const GameData& data, const LevelInfo& level) {
    try {
        const ILevelStructure* structure = Match3LevelsHelper::GetLevelStructureByLevelInfo(data, level, false);
        return structure && structure->IsHardLevel();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Scans the whole list and lets later matches overwrite earlier ones: if the first and third of
// three buildings are hard, the third is returned. Buildings without level info are skipped before
// the dereference. Null means there is none, and CanShowHowToCompleteTask relies on that.
const BuildingState* BPLevelHardTaskModel::HardBuilding() const {
    const BuildingState* found = nullptr;
    for (const BuildingState* building :
         BuildingsHelper::GetBuildingsOfState(_gameSession.PlayerProgress(), BuildingsEnchantState::Disenchanted)) {
        if (building->Match3LevelInfo() && IsHard(_gameSession.GameData, *building->Match3LevelInfo()))
            found = building;
    }
    return found;
}

void BPLevelHardTaskModel::ShowHowToCompleteTask() {
    // Searches again, since progress may have changed after the help was offered. With no hard
    // building left, the call does nothing.
    if (const BuildingState* building = HardBuilding()) GoToBuilding(building->Id);
}

void BPLevelHardTaskModel::OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*,
                                      const Match3::MateData*) {
    if (IsHard(_gameSession.GameData, levelInfo)) AddTaskScore(1);
}

void BPLevel3AttemptsTaskModel::OnLevelWin(const LevelInfo& levelInfo, const Match3::Match3GameStatistics*,
                                           const Match3::MateData*) {
    // The record can be null, and such a win adds nothing. The limit is inclusive: a record of 3
    // attempts scores, one of 4 does not.
    const BPLevelAttemptsInfo* record = _state->GetLevelInfo(levelInfo);
    if (record && record->Attempts <= 3) AddTaskScore(1);
}

void BPLevel3AttemptsTaskModel::ShowHowToCompleteTask() {
    std::vector<std::string> candidates;
    for (const BuildingState* building : BuildingsHelper::GetBuildingsOfStateInActiveTown(
             _gameSession.GameData, _gameSession.PlayerProgress(), BuildingsEnchantState::Disenchanted)) {
        if (!building->Match3LevelInfo()) continue;
        const BPLevelAttemptsInfo* record = _state->GetLevelInfo(*building->Match3LevelInfo());
        // A building with no record has not used up any attempts, so it qualifies along with
        // records below 3. One that already has 3 is left out.
        if (!record || record->Attempts < 3) candidates.push_back(building->Id);
    }
    // Must come before the draw, because indexing an empty vector is undefined.
    if (candidates.empty()) return GoToQuestBuilding();
    const std::string& target = candidates[static_cast<std::size_t>(RandomIndex(static_cast<int>(candidates.size())))];
    _gameSession.FSM.SetState(
        std::make_shared<ToTownLoaderState>(_gameSession, TownCoreInitialAction::OpenBriefing, target));
}

// Takes the streak out of the stored record when a level starts, and OnLevelWin puts it back one
// longer. A level that is not won therefore leaves the progress reset. With 2 stored, the start
// moves 2 into _score and a win adds 3. A completed task returns early, so its progress is not
// wiped.
void BPLevelStreakTaskModel::OnEvent(const Match3::Match3StartedEvent&) {
    if (_state->IsTaskCompleted(*this)) return;
    // UseNewTasksState decides which of the two stores is searched; the other pointer stays null.
    // If neither gives a record, the streak starts from 0.
    const BPTaskStateData* record = _state->UseNewTasksState ? _state->FindTaskRecord(Uid) : nullptr;
    const BPTaskState* old = _state->UseNewTasksState ? nullptr : _state->FindOldTaskRecord(Uid);
    _score = record ? record->Score : old ? old->Score : 0;
    // Has to follow the read above, or the streak would be lost before it was copied.
    _gameSession.CommandProcessor().Execute(BPResetTaskProgressCommand(_state->Id, Uid));
}

void BPLevelStreakTaskModel::OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics*,
                                        const Match3::MateData*) {
    // Adds the whole streak and not just 1, because the stored progress was reset at the start of
    // the level. Clearing _score afterwards keeps the same streak from being added twice.
    AddTaskScore(_score + 1);
    _score = 0;
}

// Starts with the last playable building as the target and replaces it only if the whole chain
// succeeds: a quest that needs materials, a first material, and a building that gives it. If any
// step fails, the earlier target stands, and it is an empty string when there is no playable
// building.
void BPLevelStreakTaskModel::ShowHowToCompleteTask() {
    const GameData& data = _gameSession.GameData;
    const PlayerProgress& progress = _gameSession.PlayerProgress();
    const BuildingState* last = BuildingsHelper::GetLastPlayableBuildingInActiveTown(data, progress);
    std::string target = last ? last->Id : std::string();
    if (const auto quest = BuildingsHelper::GetFirstQuestIdWithRequiredMaterials(data, progress)) {
        const auto materials = BuildingsHelper::GetRequiredMaterialsIdsForQuest(data, progress, *quest);
        if (!materials.empty()) {
            if (const auto building = BuildingsHelper::GetBuildingWithMaterialReward(data, progress, materials.front()))
                target = *building;
        }
    }
    _gameSession.FSM.SetState(
        std::make_shared<ToTownLoaderState>(_gameSession, TownCoreInitialAction::OpenBriefing, target));
}

void BPTurnsRemainsTaskModel::OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics* statistics,
                                         const Match3::MateData*) {
    // Scores the number of turns left, not the win itself: 7 turns left add 7, and 0 adds nothing.
    if (statistics && statistics->TurnsLeft > 0) AddTaskScore(statistics->TurnsLeft);
}

void BPPrizePieceModel::OnLevelWin(const LevelInfo&, const Match3::Match3GameStatistics* statistics,
                                   const Match3::MateData*) {
    if (statistics && statistics->PrizePieceCollected) AddTaskScore(1);
}

void BPPuzzlePieceTaskModel::OnEvent(const ItemCountChangedEvent& e) {
    // Counts pieces spent, so the negative change is turned round: a Delta of -3 adds 3. Gains are
    // ignored, and so are changes made by a state sync, which are not the player's doing.
    if (e.Id == "puzzlePiece" && e.Delta < 0 && e.Reason.Reason != ItemChangeReasonType::StateSync)
        AddTaskScoreByCommand(-e.Delta);
}

// Draws a building first and then one of its free materials, so a building with many materials is
// no likelier to be picked than one with a single material. Buildings and materials already used
// as the parameter of another task are left out.
std::string BPMaterialTaskModel::GenerateMaterialId() const {
    std::vector<std::string> materials;
    std::vector<const BuildingState*> buildings;
    for (const BuildingState* building : BuildingsHelper::GetBuildingsOfStateInActiveTown(
             _gameSession.GameData, _gameSession.PlayerProgress(), BuildingsEnchantState::Disenchanted)) {
        if (TaskWithDifferentParameter(building->Id)) buildings.push_back(building);
    }
    // A building whose materials are all taken by other tasks is passed over, and the draw ends when none is left.
    while (!buildings.empty()) {
        const std::size_t pick = static_cast<std::size_t>(RandomIndex(static_cast<int>(buildings.size())));
        const BuildingTemplate* building = _gameSession.GameData.Templates().GetBuildingTemplate(buildings[pick]->Id);
        materials.clear();
        if (building) {
            for (const std::string& material : building->GeneratesMaterials) {
                if (TaskWithDifferentParameter(material)) materials.push_back(material);
            }
        }
        if (!materials.empty())
            return materials[static_cast<std::size_t>(RandomIndex(static_cast<int>(materials.size())))];
        // Each pass either returns or removes one building, which is what makes the loop end.
        buildings.erase(buildings.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return "";
}

// The draw is stored before Initialize reads it back. The other way round, Initialize would find
// nothing, make its own draw, and could hold a different material from the stored one.
void BPMaterialTaskModel::OnCreated() {
    StoreParameter(GenerateMaterialId());
    Initialize();
}

void BPMaterialTaskModel::Initialize() {
    BPBaseTaskModel::Initialize();
    const auto stored = StoredParameter();
    // A stored parameter wins, so a reloaded task keeps its material. The draw is the fallback for
    // a task without one.
    _materialId = stored ? *stored : GenerateMaterialId();
}

UILocalizedTextData BPMaterialTaskModel::GetDescriptionText() const {
    std::string name = _materialId;
    // The item lookup returns an object and not a pointer to test, so an empty id must not reach
    // it. The name then stays empty.
    if (!_materialId.empty()) name = _gameSession.GameData.Templates().GetItemTemplate(_materialId).Name;
    return DescriptionWith(EnumName(Type), {ReplaceTextDataLocalized(Constants::SubstringToReplace_0, name)});
}

void BPMaterialTaskModel::ShowHowToCompleteTask() {
    // Looks in any town, although the draw used the active one, because the player may have moved
    // to another town since.
    if (const auto building = BuildingsHelper::GetBuildingWithMaterialRewardInAnyTown(
            _gameSession.GameData, _gameSession.PlayerProgress(), _materialId))
        GoToBuilding(*building);
}

void BPMaterialTaskModel::OnEvent(const ItemCountChangedEvent& e) {
    // Only gains count, and spending takes nothing back: +4 followed by -3 leaves 4 scored. The
    // empty check keeps a task without a material from matching an event with an empty id.
    if (!_materialId.empty() && e.Id == _materialId && e.Delta > 0) AddTaskScoreByCommand(e.Delta);
}

// Leaves out a building that is taken itself or that yields even one taken material: if one of its
// two materials belongs to another task, it is no candidate. This keeps two tasks from pointing at
// the same building. A building without a template has no materials to check and stays in.
std::string BPLevelHouseTaskModel::GenerateBuildingId() const {
    std::vector<std::string> candidates;
    for (const BuildingState* building : BuildingsHelper::GetBuildingsOfStateInActiveTown(
             _gameSession.GameData, _gameSession.PlayerProgress(), BuildingsEnchantState::Disenchanted)) {
        if (!TaskWithDifferentParameter(building->Id)) continue;
        const BuildingTemplate* info = _gameSession.GameData.Templates().GetBuildingTemplate(building->Id);
        const bool yieldsTaken = info && std::ranges::any_of(info->GeneratesMaterials, [&](const auto& m) {
                                     return !TaskWithDifferentParameter(m);
                                 });
        if (!yieldsTaken) candidates.push_back(building->Id);
    }
    // With every building taken, the task waits on none and counts nothing.
    if (candidates.empty()) return "";
    return candidates[static_cast<std::size_t>(RandomIndex(static_cast<int>(candidates.size())))];
}

void BPLevelHouseTaskModel::OnCreated() {
    // Stored first, so that Initialize reads this same building back instead of drawing again.
    StoreParameter(GenerateBuildingId());
    Initialize();
}

void BPLevelHouseTaskModel::Initialize() {
    BPBaseTaskModel::Initialize();
    const auto stored = StoredParameter();
    _buildingId = stored ? *stored : GenerateBuildingId();
}

UILocalizedTextData BPLevelHouseTaskModel::GetDescriptionText() const {
    const BuildingTemplate* building = _gameSession.GameData.Templates().GetBuildingTemplate(_buildingId);
    // The template pointer may be null, and the description then gets an empty name.
    return DescriptionWith(EnumName(Type),
                           {ReplaceTextDataLocalized(Constants::SubstringToReplace_0, building ? building->Name : "")});
}

void BPLevelHouseTaskModel::OnEvent(const BuildingLevelCompletedEvent& e) {
    // Each completed level of the chosen building adds 1, whichever level it was.
    if (!_buildingId.empty() && e.BuildingId == _buildingId) AddTaskScoreByCommand(1);
}

// The task is only read by the base constructor, through a const reference, so its parameter list
// can still be used here after the state and id have been moved away.
BPEventTaskModel::BPEventTaskModel(GameSession& session, std::shared_ptr<BPStateData> state, const BPTask& task,
                                   std::optional<std::string> id)
    : BPBaseTaskModel(session, std::move(state), task, std::move(id)), _targetEvents(task.ParameterList()) {}

// One event is enough, but it must be active and also pass LastsToDayEnd, so that the task is not
// handed out for an event about to close.
bool BPEventTaskModel::CheckCondition(const BPStateData&) const {
    const auto& offers = _gameSession.PlayerProgress().OffersState;
    for (const std::string& id : _targetEvents) {
        const auto offer = offers.FindActiveOffer(id);
        if (offer && offer->IsActive() && LastsToDayEnd(offer->GetExpireTime())) return true;
    }
    return false;
}

// The earliest expiry among the active events: 500 and 300 give 300. With none active the result
// is the largest 64-bit value, which sorts after any real time.
std::int64_t BPEventTaskModel::Priority(const PlayerProgress& playerProgress) const {
    std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
    for (const std::string& id : _targetEvents) {
        if (const auto offer = playerProgress.OffersState.FindActiveOffer(id))
            earliest = std::min(earliest, offer->GetExpireTime());
    }
    return earliest;
}

// Asks only that an event is active, not that it lasts out the day as CheckCondition does, so help
// stays available in an event's final hours.
bool BPEventTaskModel::CanShowHowToCompleteTask() const {
    const auto& offers = _gameSession.PlayerProgress().OffersState;
    return std::ranges::any_of(_targetEvents, [&](const std::string& id) {
        const auto offer = offers.FindOffer(id);
        return offer && offer->IsActive();
    });
}

// To the town, with an arrow at the first of the events that runs.
void BPEventTaskModel::ShowHowToCompleteTask() {
    for (const std::string& id : _targetEvents) {
        const auto offer = _gameSession.PlayerProgress().OffersState.FindOffer(id);
        if (offer && offer->IsActive()) return GoToOfferIcon(id);
    }
    _gameSession.FSM.SetState(std::make_shared<ToTownLoaderState>(_gameSession));
}

std::optional<UILocalizedTextData> BPEventTaskModel::GetScheduleLabel() const {
    // The first active state of the named ones in the order of the states. Each id is looked up by itself; only when
    // two of them are active does the order of the whole list decide.
    const OffersState& offers = _gameSession.PlayerProgress().OffersState;
    std::vector<OffersState::Offer> active;
    for (const std::string& id : _targetEvents) {
        for (const auto& offer : offers.WithId(id)) {
            // The Contains test keeps an offer from being listed twice when an id is repeated,
            // which would make one active offer look like several.
            if (offer->IsActive() && !CommonUtils::Contains(active, offer)) active.push_back(offer);
        }
    }
    if (active.size() > 1) {
        // Walks the full offer list and stops at the first one that is also active here. If the
        // task names x then y but the list holds y before x, y decides the label.
        for (const auto& offer : offers.From(0)) {
            if (CommonUtils::Contains(active, offer)) return ScheduleLabel(offer->IsStarted());
        }
    }
    // Reached with one active offer or none. None gives the label for an event that has not
    // started.
    return ScheduleLabel(!active.empty() && active.front()->IsStarted());
}

void BPEventTaskModel::OnEvent(const OfferFinishedEvent& e) {
    // Only a successful finish counts. The offer pointer is tested before its id is read, and the
    // order of the conditions matters for that.
    if (e.Reason == OfferFinishReason::Success && e.Offer && CommonUtils::Contains(_targetEvents, e.Offer->Id))
        AddTaskScoreByCommand(1);
}

// Gives an empty list when the manager or the pass model is not there. Each open task is asked
// whether it can show help, so the daily list must not contain a task of this type, which would
// call back into this method without end; CheckCondition accepts weekly tasks only.
std::vector<std::shared_ptr<BPBaseTaskModel>> BPCompleteAllDailyTaskModel::OpenDailyTasks() const {
    std::vector<std::shared_ptr<BPBaseTaskModel>> open;
    const auto* manager = _gameSession.Managers.TryGet<BPManager>();
    const auto model = manager ? manager->GetModel(_state->Id) : nullptr;
    if (!model) return open;
    for (const auto& task : model->DailyTasks()) {
        if (!_state->IsTaskCompleted(*task) && task->CanShowHowToCompleteTask()) open.push_back(task);
    }
    return open;
}

bool BPCompleteAllDailyTaskModel::CanShowHowToCompleteTask() const {
    return !OpenDailyTasks().empty();
}

void BPCompleteAllDailyTaskModel::ShowHowToCompleteTask() {
    const auto open = OpenDailyTasks();
    // The list is built anew here, so it can be empty even if help was offered a moment ago.
    if (!open.empty())
        open[static_cast<std::size_t>(RandomIndex(static_cast<int>(open.size())))]->ShowHowToCompleteTask();
}

// Scores 1 when the finished task is a daily one and no daily task is left open: with three, only
// the third completion counts. A weekly task finished later adds nothing, because isDaily is
// false. The state must already mark the task as completed when this event arrives, or the last
// one would be missed.
void BPCompleteAllDailyTaskModel::OnEvent(const BPTaskCompletedEvent& e) {
    const auto* manager = _gameSession.Managers.TryGet<BPManager>();
    const auto model = manager ? manager->GetModel(_state->Id) : nullptr;
    if (!model) return;
    const auto& daily = model->DailyTasks();
    const bool isDaily = std::ranges::any_of(daily, [&](const auto& task) { return task->Uid == e.TaskId; });
    const bool allDone = std::ranges::all_of(daily, [&](const auto& task) { return _state->IsTaskCompleted(*task); });
    if (isDaily && allDone) AddTaskScoreByCommand(1);
}

bool BPCollectionElementsTaskModel::CheckCondition(const BPStateData&) const {
    return CollectionHelper::IsUnlocked(_gameSession.GameData, _gameSession.PlayerProgress());
}

// With oneIsEnough the search stops at the first item that some offer gives, which is all a
// yes-or-no question needs; that early result may hold several offers or repeats. The full search
// removes repeats and keeps the order of discovery.
std::vector<std::shared_ptr<BaseOfferModel>> BPCollectionElementsTaskModel::GetOffersWithCollection(
    bool oneIsEnough) const {
    std::vector<std::shared_ptr<BaseOfferModel>> found;
    const auto* offers = _gameSession.Managers.TryGet<AllOffersManager>();
    if (!offers) return found;
    for (const CollectionTemplate* collection :
         CollectionHelper::GetUnlockedCollections(_gameSession.GameData, _gameSession.PlayerProgress())) {
        if (collection->Seasonal != _seasonal) continue;
        for (const Price& item : collection->RequiredItems) {
            const auto givers = offers->FindOfferWithReward(item.ItemId);
            if (givers.empty()) continue;
            found.insert(found.end(), givers.begin(), givers.end());
            if (oneIsEnough) return found;
        }
    }
    // An offer that gives several wanted items is found once per item. Without this step A, A, A,
    // B would give A three of the four places in the random draw in ShowHowToCompleteTask; after
    // it, A and B have one each.
    std::vector<std::shared_ptr<BaseOfferModel>> unique;
    for (const auto& model : found) {
        if (std::ranges::find(unique, model) == unique.end()) unique.push_back(model);
    }
    return unique;
}

void BPCollectionElementsTaskModel::ShowHowToCompleteTask() {
    const auto offers = GetOffersWithCollection(false);
    if (offers.empty()) return;
    GoToOfferIcon(offers[static_cast<std::size_t>(RandomIndex(static_cast<int>(offers.size())))]->State->Id);
}

void BPCollectionElementsTaskModel::OnEvent(const ItemCountChangedEvent& e) {
    const auto reason = e.Reason.Reason;
    // Losses and changes made by internal logic or a state sync are not elements the player has
    // earned.
    if (reason == ItemChangeReasonType::InternalLogic || reason == ItemChangeReasonType::StateSync || e.Delta <= 0)
        return;
    // The id prefix separates the two kinds, so one gain never counts for both tasks. The size of
    // the gain is added: Delta 2 on a matching id scores 2.
    if (e.Id.starts_with(_seasonal ? "element_" : "item_")) AddTaskScore(e.Delta);
}

}  // namespace Kavro
