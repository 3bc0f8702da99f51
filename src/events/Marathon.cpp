/*
 * Describes, checks and counts a marathon's configuration, and keeps its saved state. Describe
 * serves both reading and writing, and a read ends by dropping positions outside MaxPositions, a
 * bound that Sync and the legacy texts apply too. Sync merges comma-separated texts into the
 * state, and the two legacy methods write the state out in the same form, one position per stage
 * or reward. The optional containers stay absent until something is stored, and the getters read
 * an absent one as zero or as not taken.
 */
#include "events/Marathon.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <numeric>
#include <stdexcept>

#include "core/events/GlobalEventManager.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "gamedata/TextCells.h"
#include "progress/PlayerProgress.h"

namespace Kavro {

namespace {
// Used by nothing below: its construction at startup is what ties the name to the type.
const JsonSubclass<SEStateMarathon, SEStateBase, OfferStateBase> seMarathonType("SEStateMarathon");
}  // namespace

void MarathonStage::Describe(JsonFields& fields) {
    fields.Add("Stages", Stages);
    fields.Add("DurationSec", DurationSec);
}

// Takes the maximum and not the sum, because last levels are counted through the whole stage:
// parts that end at 5, 10 and 15 make 15 levels, in whatever order they are listed. No parts give
// 0.
int MarathonStage::GetLevelsCount() const {
    int count = 0;
    for (const SEStage& stage : Stages) count = std::max(count, stage.LastLevelIndex());
    return count;
}

void MarathonReward::Describe(JsonFields& fields) {
    fields.Add("_levelIndex", _levelIndex);
    fields.Add("_rewards", _rewards);
    fields.Add("_collectionRewards", _collectionRewards);
    fields.Add("_seasonalCollectionRewards", _seasonalCollectionRewards);
}

void SEMarathonConfig::Describe(JsonFields& fields) {
    SEBaseConfig::Describe(fields);
    fields.Add("MapEntranceEnabled", MapEntranceEnabled);
    fields.Add("MarathonStages", MarathonStages);
    fields.Add("MarathonRewards", MarathonRewards);
    fields.Add("SpecialReward", SpecialReward);
    fields.Add("AutoExitToTownOnStageComplete", AutoExitToTownOnStageComplete);
}

// Returns the first problem found, and an empty text when there is none. The stages come first,
// then the rewards, then the checks of the base class.
std::string SEMarathonConfig::Problem(const GameData& gameData) const {
    if (MarathonStages.empty()) return "the config has no MarathonStages";
    for (const MarathonStage& stage : MarathonStages) {
        if (stage.Stages.empty()) return "a marathon stage has no Stages";
        for (const SEStage& part : stage.Stages) {
            if (std::string problem = RewardCellsProblem(gameData, part.Rewards()); !problem.empty())
                return fmt::format("a marathon stage to level {}: {}", part.LastLevelIndex(), problem);
        }
    }
    // The progress rewards and the special one are handed out as they stand.
    std::vector<const MarathonReward*> rewards{&SpecialReward};
    for (const MarathonReward& reward : MarathonRewards) rewards.push_back(&reward);
    for (const MarathonReward* reward : rewards) {
        std::string problem = RewardCellsProblem(gameData, reward->Rewards());
        // The counts are looked at only when the cells passed, so the message keeps the first
        // problem of this reward.
        if (problem.empty())
            problem = CountsProblem(gameData, {{"_collectionRewards", reward->CollectionRewards()},
                                               {"_seasonalCollectionRewards", reward->SeasonalCollectionRewards()}});
        if (!problem.empty()) return fmt::format("the reward at level {}: {}", reward->LevelIndex(), problem);
    }
    return SEBaseConfig::Problem(gameData);
}

int SEMarathonConfig::GetTotalLevelsCount() const {
    return GetTotalLevelsCountForStages(static_cast<int>(MarathonStages.size()));
}

int SEMarathonConfig::GetTotalLevelsCount(int stageIndex) const {
    if (stageIndex < 0 || stageIndex >= static_cast<int>(MarathonStages.size())) return 0;
    return MarathonStages[static_cast<std::size_t>(stageIndex)].GetLevelsCount();
}

// With stages of 10, 15 and 20 levels, index 0 gives 0 and index 2 gives 25. An index at or past
// the end gives all 45, which is how GetTotalLevelsCount() uses it; a negative one gives 0.
int SEMarathonConfig::GetTotalLevelsCountForStages(int stageIndex) const {
    int total = 0;
    for (int stage = 0; stage < stageIndex && stage < static_cast<int>(MarathonStages.size()); ++stage)
        total += GetTotalLevelsCount(stage);
    return total;
}

std::vector<Reward> SEMarathonConfig::GetSpecialReward() const {
    return GameDataDeserializeHelper::DeserializeToListReward(SpecialReward.Rewards());
}

// The pointers lead into MarathonRewards, so they hold only while this config lives and that
// vector is not changed.
std::vector<const MarathonReward*> SEMarathonConfig::SortedRewards() const {
    std::vector<const MarathonReward*> sorted;
    for (const MarathonReward& reward : MarathonRewards) sorted.push_back(&reward);
    std::ranges::stable_sort(sorted, {}, &MarathonReward::LevelIndex);
    return sorted;
}

// For a distribution that is neither fixed nor float, StartedSec stays as it was. The event goes
// out last, so that its listeners find both start times set.
void SEStateMarathon::Start() {
    if (Manifest.DistributionType() == ManifestEntry::FIXED) {
        StartedSec = Manifest.From();
    } else if (Manifest.DistributionType() == ManifestEntry::FLOAT) {
        StartedSec = TimeHelper::NowTotalSeconds();
    }
    CurrentStageStartTime = StartedSec;
    GlobalEventManager::Publish(OfferStartedEvent{this});
}

void SEStateMarathon::Describe(JsonFields& fields) {
    SEStateBase::Describe(fields);
    fields.Add("LastSeenLevelsComplete", LastSeenLevelsComplete);
    // The stages' counts are an object keyed by the stage number. Saves of earlier builds hold them as Key/Value pairs
    // and the lists as arrays; every form still reads, and the next save writes this one.
    fields.Add("LevelsCompleteInStage", LevelsCompleteInStage, JsonForm::Object);
    fields.Add("StageWelcomeCutscenesSeen", StageWelcomeCutscenesSeen);
    fields.Add("RewardsTaken", RewardsTaken);
    fields.Add("CurrentStage", CurrentStage);
    fields.Add("LastSeenStage", LastSeenStage);
    fields.Add("IsSpecialRewardAvailable", IsSpecialRewardAvailable);
    fields.Add("CurrentStageStartTime", CurrentStageStartTime);
    fields.Add("PreCompleteReason", PreCompleteReason);
    fields.Add("IsOutroCutsceneSeen", IsOutroCutsceneSeen);
    fields.Add("IsStageInitialized", IsStageInitialized);
    fields.Add("StageCollections", StageCollections);
    fields.Add("LevelsCollections", LevelsCollections);
    // Has to follow the fields above, since it works on what they have just read. Writing leaves
    // the state untouched.
    if (fields.IsReading()) DropPositionsBeyondBounds();
}

void SEStateMarathon::DropPositionsBeyondBounds() {
    // Positions count from 0, so 0 to 999 stay and -1 or 1000 go.
    const auto beyond = [](int position) { return position < 0 || position >= MaxPositions; };
    const auto drop = [this](std::string_view what, int position) {
        GameLogger::LogWarning(fmt::format("{} drops its {} {} of the save: no marathon has it", Id, what, position));
    };
    if (LevelsCompleteInStage) {
        std::erase_if(*LevelsCompleteInStage, [&](const auto& entry) {
            // The comma expression logs the entry and then yields true, which tells erase_if to
            // remove it.
            return beyond(entry.first) ? (drop("stage", entry.first), true) : false;
        });
    }
    for (auto* list : {&RewardsTaken, &StageWelcomeCutscenesSeen}) {
        if (!*list) continue;
        std::erase_if(**list,
                      [&](int position) { return beyond(position) ? (drop("position", position), true) : false; });
    }
}

namespace {

// Reads up to the first part that is not wholly a number and returns what came before it: "3,x,5"
// gives only 3. The caller notices the stop by comparing the size with the number of positions.
std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    std::size_t start = 0;
    // The test includes the end of the text, so that a trailing comma counts as an empty part:
    // "3,5," gives two numbers for three positions.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string_view part(text.data() + start, end - start);
        int value = 0;
        const auto [rest, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || rest != part.data() + part.size()) break;
        numbers.push_back(value);
        start = end + 1;
    }
    return numbers;
}

}  // namespace

void SEStateMarathon::Sync(const SESyncData& syncData, std::int64_t inGameTime, OffersState& offersState) {
    const auto positions = [](const std::string& text) {
        // One more than the commas, so "3,5,0" has 3 positions, as many as Numbers returns when
        // each part is readable.
        return text.empty() ? std::size_t{0} : static_cast<std::size_t>(std::ranges::count(text, ',')) + 1;
    };
    const std::string marathonLevels = syncData.marathonLevels.value_or("");
    const std::string marathonRewards = syncData.marathonRewards.value_or("");
    // Both texts are measured before either is applied, so an overlong rewards text also leaves
    // the levels unchanged.
    for (const std::string* text : {&marathonLevels, &marathonRewards}) {
        if (positions(*text) > static_cast<std::size_t>(MaxPositions))
            throw std::invalid_argument(
                fmt::format("The marathon's sync has {} positions, more than a marathon can have", positions(*text)));
    }
    if (!marathonLevels.empty()) {
        const std::vector<int> levels = Numbers(marathonLevels);
        for (std::size_t stage = 0; stage < levels.size(); ++stage) {
            const int old = GetStageCompletedLevels(static_cast<int>(stage));
            // Only a higher count is taken: a state of "3,5" that meets "4,2" becomes "4,5".
            // Running the same sync again changes nothing here.
            if (levels[stage] <= old) continue;
            GameLogger::Log(fmt::format("{} LevelsCompleteInStage[{}] {} -> {}", Id, stage, old, levels[stage]),
                            LogTag::LegacySyncManager);
            SetStageCompletedLevels(static_cast<int>(stage), levels[stage]);
        }
        // Thrown after the readable positions are stored; the rewards and the finish check below
        // are then not reached.
        if (levels.size() < positions(marathonLevels))
            throw std::invalid_argument("The marathon's levels of the sync are not numbers: " + marathonLevels);
        SetSELevelsComplete(offersState, *this, GetLevelsComplete());
    }
    if (!marathonRewards.empty()) {
        const std::vector<int> flags = Numbers(marathonRewards);
        for (std::size_t index = 0; index < flags.size(); ++index) {
            // A flag other than 1 takes nothing back, and an index already in the list is not
            // added twice. With reward 0 taken, "1,0,1" adds only 2.
            if (flags[index] != 1 || IsProgressRewardTaken(static_cast<int>(index))) continue;
            GameLogger::Log(fmt::format("{} RewardsTaken[{}] false -> true", Id, index), LogTag::LegacySyncManager);
            if (!RewardsTaken) RewardsTaken.emplace();
            RewardsTaken->push_back(static_cast<int>(index));
        }
        if (flags.size() < positions(marathonRewards))
            throw std::invalid_argument("The marathon's rewards of the sync are not numbers: " + marathonRewards);
    }
    // Comes last, once both texts have been merged without an error.
    TryFinishOnSync(syncData, inGameTime);
}

// Adds up each stored entry, without asking the configuration which stages exist.
int SEStateMarathon::GetLevelsComplete() const {
    if (!LevelsCompleteInStage) return 0;
    int total = 0;
    for (const auto& [stage, levels] : *LevelsCompleteInStage) total += levels;
    return total;
}

int SEStateMarathon::GetStageCompletedLevels(int stage) const {
    if (!LevelsCompleteInStage) return 0;
    const auto found = LevelsCompleteInStage->find(stage);
    return found == LevelsCompleteInStage->end() ? 0 : found->second;
}

// Overwrites the stored count, even with a lower one. That counts only grow in a sync is ensured
// by the comparison in Sync, not here.
void SEStateMarathon::SetStageCompletedLevels(int stage, int levels) {
    if (!LevelsCompleteInStage) LevelsCompleteInStage.emplace();
    (*LevelsCompleteInStage)[stage] = levels;
}

bool SEStateMarathon::IsStageWelcomeCutsceneSeen(int stage) const {
    return StageWelcomeCutscenesSeen && std::ranges::count(*StageWelcomeCutscenesSeen, stage) > 0;
}

bool SEStateMarathon::IsProgressRewardTaken(int rewardIndex) const {
    return RewardsTaken && std::ranges::count(*RewardsTaken, rewardIndex) > 0;
}

std::string SEStateMarathon::GetCompletedLevelsForLegacySync() const {
    int last = 0;
    if (LevelsCompleteInStage) {
        for (const auto& [stage, levels] : *LevelsCompleteInStage) last = std::max(last, stage);
    }
    // Caps the length of the text: a single huge stage number would otherwise add a position for
    // each number below it.
    last = std::min(last, MaxPositions - 1);
    std::string text = std::to_string(GetStageCompletedLevels(0));
    // Stages without an entry are written as 0 to keep the later ones in place: counts of 3 for
    // stage 0 and 4 for stage 2 give "3,0,4". With nothing stored the text is "0".
    for (int stage = 1; stage <= last; ++stage) text += "," + std::to_string(GetStageCompletedLevels(stage));
    return text;
}

// The list need not be sorted, as the largest index sets the length: rewards 2 and 0 give "1,0,1".
// An absent or empty list gives "0".
std::string SEStateMarathon::GetRewardsTakenForLegacySync() const {
    const int last =
        RewardsTaken && !RewardsTaken->empty() ? std::min(std::ranges::max(*RewardsTaken), MaxPositions - 1) : 0;
    std::string text = IsRewardTakenForSync(0) ? "1" : "0";
    for (int index = 1; index <= last; ++index) text += IsRewardTakenForSync(index) ? ",1" : ",0";
    return text;
}

}  // namespace Kavro
