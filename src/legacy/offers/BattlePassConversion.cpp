// The battle pass of the older client's save: its score, gold pass and taken levels, its welcome, and the progress of
// each drawn task, all in the custom block of the offer's record.
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "battlepass/BPStateData.h"
#include "core/json/JsonValue.h"
#include "core/utils/Parsing.h"
#include "core/xml/XmlUtils.h"
#include "legacy/MigrationReading.h"
#include "legacy/offers/OfferConversion.h"
#include "legacy/offers/OfferConversions.h"
#include "progress/PlayerProgress.h"

namespace Kavro::AirToVelqorMigrateHelper {
namespace {

// Rebuilds the battle pass state from one old offer record and hands it to the player's offers.
// ConvertBP fills the base state and manifest first, then reads the custom block: cohort, tasks,
// flags, scores, rewards and the day count. CreateTaskState turns each task's JSON text into an
// entry of the state, using Text to read values that may be strings or numbers. The cohort has to
// be read before the tasks, since each task copies it.
constexpr int OldDailyTasks = 50, OldWeeks = 4, OldWeeklySlots = 6;
constexpr std::int64_t DaySeconds = 86400, WeekSeconds = 604800;

// A value of the task's text, as the text it is written as.
std::optional<std::string> Text(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    // A JSON null counts as a missing key. Otherwise a string comes back without its quotes and
    // anything else as its JSON text, so "7" and 7 both give 7.
    if (found == json.end() || found->is_null()) return std::nullopt;
    return found->is_string() ? found->get<std::string>() : found->dump();
}

void CreateTaskState(BPStateData& pass, std::string_view text, int index, std::optional<int> week) {
    // An empty slot adds no entry, so a task's position in TasksState says nothing about its slot;
    // Index does.
    if (text.empty()) return;
    // A text that is not an object fails the conversion, as the older client's own reader would.
    JsonValue::CheckBounds(text);
    const nlohmann::json json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::runtime_error(fmt::format("The pass's task {} is not an object", index));
    BPTaskStateData task;
    task.Index = index;
    task.Cohort = pass.Cohort;
    // Daily and weekly indexes overlap, since both start at 0. This flag tells them apart, as a
    // daily task also gets Week 0.
    task.Weekly = week.has_value();
    task.Week = week.value_or(0);
    task.Score = CommonUtils::GetIntSafe(Text(json, "progress").value_or(""));
    task.SeenScore = CommonUtils::GetIntSafe(Text(json, "seenProgress").value_or(""));
    // Materials win when both keys are present. With neither, Parameter stays as it was
    // constructed.
    if (auto materials = Text(json, "materials"))
        task.Parameter = std::move(materials);
    else if (auto houses = Text(json, "targetHouseIDs"))
        task.Parameter = std::move(houses);
    pass.TasksState.push_back(std::move(task));
}

}  // namespace

void ConvertBP(const XmlElement& offer, PlayerProgress& progress, const GameData&) {
    const std::string id = XmlUtils::GetAttributeString(offer, "id");
    const AirOfferDistributionStruct distribution = GetDistributionStruct(offer, "fixed");
    if (!IsAccepted(offer, distribution)) return;

    auto state = std::make_shared<BPStateData>(id, ManifestEntry());
    FillBaseOfferState(*state, offer, distribution);
    GenerateManifestForOffer("battle_pass", *state, distribution, GetActiveFromData(offer));

    const XmlElement block = MigrationReading::Below(MigrationReading::Below(offer, "customData"), "fx:Object");
    if (!block) throw std::runtime_error(fmt::format("The pass {} has no custom data", id));
    const auto text = [&block](std::string_view key) { return XmlUtils::GetAttributeString(block, key); };

    state->Cohort = XmlUtils::GetAttributeInt(block, "cohort");
    for (int index = 0; index < OldDailyTasks; ++index)
        CreateTaskState(*state, text(fmt::format("daily_{}", index)), index, std::nullopt);
    for (int week = 0; week < OldWeeks; ++week) {
        // Weekly slots are numbered straight through the weeks: week 2, slot 3 gives 2 * 6 + 3 =
        // 15, and the last is 23.
        for (int slot = 0; slot < OldWeeklySlots; ++slot)
            CreateTaskState(*state, text(fmt::format("weekly_{}_{}", week, slot)), week * OldWeeklySlots + slot, week);
    }

    // These fields are touched only when the welcome was seen, so a false here never clears a
    // tutorial flag set elsewhere.
    if (XmlUtils::GetAttributeBool(block, "welcome_scene_seen")) {
        state->WindowWasOpened = true;
        state->StartedSec = distribution.From;
        state->BPWelcomeSceneSeen = true;
        progress.TutorialsState.BPTutorialCompleted = true;
    }
    state->Score = XmlUtils::GetAttributeInt(block, "score");
    state->SeenScore = XmlUtils::GetAttributeInt(block, "seen_score");
    state->GoldPassPurchased = XmlUtils::GetAttributeBool(block, "gold");
    state->GoldPassSceneSeen = XmlUtils::GetAttributeBool(block, "try_get_locked_golden_reward");
    state->GoldPassSaleOfferSeen = XmlUtils::GetAttributeBool(block, "discount_seen");

    // A plain split: the blanks and empty pieces of the old list are kept as they were written.
    const std::string taken = text("taken_rewards");
    // The loop runs at least once and also takes the piece after the last comma: "1,,2" gives
    // three calls, with "1", "" and "2".
    for (std::size_t from = 0;;) {
        const std::size_t comma = taken.find(',', from);
        state->SetRewardTaken(taken.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }

    state->NewTasksSeen = true;
    state->UseNewTasksState = true;
    const std::int64_t since = XmlUtils::GetAttributeLong(block, "last_daily_update") - distribution.From;
    // Whole days and weeks since the offer's start, counted from 0: 950400 seconds give day 11 and
    // week 1.
    state->Day = static_cast<int>(since / DaySeconds);
    state->Week = static_cast<int>(since / WeekSeconds);
    PopulateOffers(progress.OffersState, state);
}

}  // namespace Kavro::AirToVelqorMigrateHelper
