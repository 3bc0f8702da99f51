/*
 * Reports a match-3 level from the press of play to its end. OnPlayClicked writes the level's
 * identity and zeroes the counters in the shared analytics variables, the handlers during play
 * raise them, and later events read them back through small parameter blocks. OnLevelFinished then
 * deletes the counters, so whatever reports the level's results has to run before it. Other
 * modules take part through LevelHooks. The hooks and the running flag are this file's own state
 * and are cleared when services are reset.
 */
#include "progress/analytics/LevelAnalytics.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/Constants.h"
#include "core/json/JsonValue.h"
#include "core/random/Random.h"
#include "core/utils/EnumUtils.h"
#include "gamedata/levels/LevelInfo.h"
#include "platform/base/Reset.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/Funnel.h"
#include "progress/town/BuildingsHelper.h"

namespace Kavro::AnalyticsHelper {
namespace {

namespace Var = AnalyticsVar;
using Channels = AnalyticsApiTypes;

// The names for no mate and, below, for a free one. SendLevelStatsEvent compares against both to
// decide whether the player had help.
constexpr char NoMate[] = "-1";
constexpr char FreeMate[] = "mate_free";
// Winning one of these main-chain levels is told to the attribution tracker, which counts levels from 1.
constexpr std::array MilestoneLevelIds = {4, 9, 21, 30};

// Names the variables of one booster, so that the loops below can treat the boosters alike.
struct BoosterVars {
    const char* ItemId;
    const char* HelpName;
    const char* Used;
    const char* Infinite;
    const char* FromLantern;
    const char* Created;
    const char* CreatedByBonusBox;
};

// By BoosterId.
constexpr BoosterVars Boosters[] = {
    {Constants::BoosterBlastItemId, "Blast", Var::BlastUsed, Var::InfiniteBlast, Var::LOBlast, Var::BlastCreated,
     Var::BonusBoxBlastCreated},
    {Constants::BoosterStarItemId, "Star", Var::StarUsed, Var::InfiniteStar, Var::LOStar, Var::StarCreated,
     Var::BonusBoxStarCreated},
    {Constants::BoosterLightningItemId, "Lightning", Var::LightningUsed, Var::InfiniteLightning, Var::LOLightning,
     Var::LightningCreated, Var::BonusBoxLightningCreated},
};

// The first name is the key in the help text, the second is the variable that counts the uses.
constexpr std::pair<const char*, const char*> Tricks[] = {
    {"Hummer", Var::Trick1Used}, {"Bomb", Var::Trick2Used}, {"Color", Var::Trick3Used}, {"Glove", Var::Trick4Used}};

bool isLevelRunning = false;

// Drops the hooks together with the flag, so modules that extend the level events have to add
// their hooks again after a reset.
const ResetRegistration reset(ResetPhase::Services, [] {
    LevelHooks() = {};
    isLevelRunning = false;
});

int IntVar(std::string_view key) {
    return Analytics().GetVarInt(key);
}

// The enum value is the index, so the table needs a row for each BoosterId, in the enum's order.
// SetStartBoosterVars walks the whole enum and would read past the table if a row were missing.
const BoosterVars& VarsOf(BoosterId booster) {
    return Boosters[static_cast<int>(booster)];
}

std::string HitCounterOf(std::string_view blocker) {
    return fmt::format("{}{}", Var::BlockerHittedPrefix, blocker);
}

// The variables that start a level at 0.
std::vector<std::string> LevelCounters() {
    // The zeroing in OnPlayClicked and the deletion in OnLevelFinished both walk this list, so a
    // counter added here is covered at both ends. The Used and Infinite variables are left out
    // because they start with values of their own.
    std::vector<std::string> keys = {Var::M3RubySpent,     Var::LOExtraMoves,        Var::MateUsed,
                                     Var::LevelAdjustment, Var::ExtraTurnTicksCount, Var::ConfirmDefeatBubbleSeen};
    for (const auto& [name, used] : Tricks) keys.push_back(used);
    for (const BoosterVars& booster : Boosters)
        keys.insert(keys.end(), {booster.FromLantern, booster.Created, booster.CreatedByBonusBox});
    for (const char* blocker : Var::Blockers) keys.push_back(HitCounterOf(blocker));
    return keys;
}

AnalyticParams Adjustment() {
    return {{"adjustment", IntVar(Var::LevelAdjustment)}};
}

AnalyticParams RubySpend() {
    return {{"ruby_spend", IntVar(Var::M3RubySpent)}};
}

AnalyticParams InfinityBlock() {
    return {{"ulive", IntVar(Var::InfiniteLives)},
            {"ublast", IntVar(Var::InfiniteBlast)},
            {"ustar", IntVar(Var::InfiniteStar)},
            {"ulightning", IntVar(Var::InfiniteLightning)}};
}

AnalyticParams MateBlock() {
    return {{"mate_id", Analytics().GetVarString(Var::MateId)}, {"mate_used", IntVar(Var::MateUsed)}};
}

// No goal gives an empty text, a single goal gives its type, and several give "multiTask".
std::string GetLevelObjective(const LevelReport& level) {
    if (level.Goals.empty()) return "";
    return level.Goals.size() > 1 ? "multiTask" : level.Goals.front().Type;
}

AnalyticParams GoalBlock(const LevelReport& level) {
    int collected = 0;
    int left = 0;
    for (const LevelReport::Goal& goal : level.Goals) {
        // CurrentAmount is what remains: a goal of 20 with 5 to go adds 15 to collected and 5 to
        // left.
        collected += goal.InitialAmount - goal.CurrentAmount;
        left += goal.CurrentAmount;
    }
    return {{"objective", GetLevelObjective(level)}, {"objectives_full", collected}, {"objectives_left", left}};
}

// The help that the level received as one line of JSON without its zeros, or nothing when there was none.
std::string GetLevelHelpString(const LevelReport& level) {
    // A count of 0 sets nothing, so an object that got no help stays null and the checks further
    // down can drop it.
    const auto setCount = [](JsonValue& object, const char* key, int count) {
        if (count > 0) object.Set(key, count);
    };

    JsonValue help, boosters, tricks, lantern;
    // Bought turns are added to those in LOExtraMoves: 3 there and two purchases of 5 turns would
    // give 13.
    setCount(help, "ExtraTurn",
             IntVar(Var::LOExtraMoves) + Constants::ContinueMatch3TurnsCount * level.ExtraTurnPurchases);
    for (const BoosterVars& booster : Boosters) {
        // Used is -1 for an infinite booster, so both variables have to be tested. The result is 0
        // or 1, not a number of boosters.
        setCount(boosters, booster.HelpName, IntVar(booster.Infinite) == 1 || IntVar(booster.Used) == 1);
        setCount(lantern, booster.HelpName, IntVar(booster.FromLantern));
    }
    for (const auto& [name, used] : Tricks) setCount(tricks, name, IntVar(used));

    if (!boosters.IsNull()) help.Set("Boosters", boosters);
    if (!tricks.IsNull()) help.Set("Tricks", tricks);
    if (!lantern.IsNull()) help.Set("Lantern", lantern);
    // SendLevelStatsEvent takes an empty text to mean no help. The extra field is therefore added
    // after the null check, since adding it earlier would make a level without help look helped.
    return help.IsNull() ? "" : help.Set("_hasAnyField", true).ToJson();
}

AnalyticParams Help(const LevelReport& level) {
    return {{"help", GetLevelHelpString(level)}};
}

AnalyticEventData EventOf(const std::string& eventId, std::initializer_list<AnalyticParams> blocks) {
    AnalyticEventData event(eventId);
    for (const AnalyticParams& block : blocks) event.AddParams(block);
    return event;
}

// Takes the event by value, so that the hook can add to this copy before it is sent.
void SendExtended(const PlayerProgress& progress, const std::string& levelGroup, AnalyticEventData event) {
    LevelHooks().ExtendLevelEvent(progress, levelGroup, event);
    Analytics().SendEvent(event, Channels::AllButFirebase);
}

void SendLevelEndToFunnel(const PlayerProgress& progress, const LevelInfo& levelInfo, const std::string& eventId) {
    // The funnel covers saga levels played during the intro, so other levels and later players end
    // here.
    if (!Match3LevelsHelper::IsSagaGroup(levelInfo.LevelGroup) || !IsInIntro(progress)) return;

    // A level that no building holds is reported as house 0: a report must not be what keeps a level from ending.
    int house = 0;
    // A building is found by the level it still holds, so this has to run before the level is
    // taken off it. If several match, the last one is reported.
    for (const BuildingState* building : BuildingsHelper::GetBuildingsWithLevelAssigned(progress)) {
        if (building->Match3LevelInfo()->HasEqualDataWith(levelInfo)) house = CommonUtils::GetIntSafe(building->Id);
    }
    SendFunnelEvent(progress, eventId, house, levelInfo.LevelId);
}

void SendBlockerAnalytics() {
    // One event goes out for each blocker that was hit, and those with a count of 0 are skipped.
    for (const char* blocker : Var::Blockers) {
        const int amount = IntVar(HitCounterOf(blocker));
        if (amount < 1) continue;

        const AnalyticParams hits = {{"blocker_id", blocker}, {"amount", amount}};
        Analytics().SendEvent(EventOf("levelWinBlocker", {LevelBlock(), GameIdBlock(), hits}), Channels::Standard);
    }
}

// The member pointer chooses the counter to read, so one loop serves both the boosters made by
// matches and those from the bonus box.
void SendBoostersAnalytics(const char* BoosterVars::*counter, const char* type) {
    for (const BoosterVars& booster : Boosters) {
        const int amount = IntVar(booster.*counter);
        if (amount < 1) continue;

        const AnalyticParams made = {{"booster_id", booster.ItemId}, {"amount", amount}, {"type", type}};
        Analytics().SendEvent(EventOf("levelWinBooster", {LevelBlock(), GameIdBlock(), made}), Channels::Standard);
    }
}

void SetStartBoosterVars(const PlayerProgress& progress, const std::vector<BoosterId>& selectedBoosters) {
    for (const BoosterId id : EnumValues<BoosterId>()) {
        const bool isInfinite = progress.Items.IsInfinite(VarsOf(id).ItemId);
        const bool isSelected = std::ranges::count(selectedBoosters, id) > 0;
        // Infinite wins over selected: the value is -1 for an infinite booster, 1 for a selected
        // one and 0 for neither. The -1 keeps an infinite booster apart from one that the player
        // chose and had to own.
        Analytics().SetVar(VarsOf(id).Used, isInfinite ? -1 : isSelected ? 1 : 0);
        Analytics().SetVar(VarsOf(id).Infinite, isInfinite ? 1 : 0);
    }
}

std::string MateName(const std::optional<LevelMate>& mate) {
    if (!mate) return NoMate;
    // Ids count from 0 and names from 1, so id 2 becomes "mate_3". A free mate is reported without
    // its id.
    return mate->IsFree ? FreeMate : fmt::format("mate_{}", static_cast<int>(mate->Id) + 1);
}

AnalyticParams ColorShares(const LevelReport& level) {
    // At least 1, so a level that made no chips gives shares of 0 and does not divide by zero.
    const int total = std::max(std::reduce(level.ChipsCreated.begin(), level.ChipsCreated.end()), 1);

    AnalyticParams shares;
    for (std::size_t color = 0; color < level.ChipsCreated.size(); ++color) {
        // The cast comes before the division, because whole numbers would turn 1 of 3 into 0.
        // Rounding to five places then gives 0.33333. The position in ChipsCreated is taken as the
        // ChipColor, so the two orders have to agree.
        const float share = static_cast<float>(level.ChipsCreated[color]) / total;
        shares.emplace(EnumExtensions::ToLowerString(static_cast<ChipColor>(color)),
                       static_cast<float>(std::nearbyint(share * 1e5) / 1e5));
    }
    return shares;
}

}  // namespace

// Built on first use, so it can be reached even while static objects are still being set up. The
// reference lets other modules change the one shared set.
LevelAnalyticsHooks& LevelHooks() {
    static LevelAnalyticsHooks hooks;
    return hooks;
}

// The flag is up to whoever runs the level. OnPlayClicked and OnLevelFinished don't touch it.
void SetLevelRunning(bool isRunning) {
    isLevelRunning = isRunning;
}

bool IsLevelRunning() {
    return isLevelRunning;
}

// Reads what OnPlayClicked stored and not a LevelInfo, so the group keeps its loop suffix in later
// events.
AnalyticParams LevelBlock() {
    return {{"group_id", Analytics().GetVarString(Var::LevelGroup)},
            {"level_id", IntVar(Var::LevelNumber)},
            {"version", IntVar(Var::LevelVersion)}};
}

AnalyticParams GameIdBlock() {
    return {{"game_id", IntVar(Var::GameId)}};
}

void OnPlayClicked(const PlayerProgress& progress, int buildingId, const LevelInfo& levelInfo,
                   const std::vector<BoosterId>& selectedBoosters, const std::optional<LevelMate>& mate) {
    IAnalyticsManager& hub = Analytics();
    // Cycle 2 of a group "main" is reported as "main_loop2". The suffix is for the reports, and
    // the saga check below uses the plain group.
    const std::string group =
        levelInfo.Cycle ? fmt::format("{}_loop{}", levelInfo.LevelGroup, *levelInfo.Cycle) : levelInfo.LevelGroup;

    // These four come first because LevelBlock and GameIdBlock read them back when levelStart is
    // built below.
    hub.SetVar(Var::LevelNumber, levelInfo.LevelId, true);
    hub.SetVar(Var::LevelVersion, levelInfo.Version, true);
    hub.SetVar(Var::LevelGroup, group, true);
    // A new number for each start ties the events of one attempt together, even when the same
    // level is played again.
    hub.SetVar(Var::GameId, GlobalRandom().NextRange(0, std::numeric_limits<int>::max()), true);

    for (const std::string& counter : LevelCounters()) hub.SetVar(counter, 0);
    SetStartBoosterVars(progress, selectedBoosters);
    hub.SetVar(Var::HouseNumber, buildingId);
    hub.SetVar(Var::InfiniteLives, progress.LivesState.IsInfiniteLives() ? 1 : 0);
    hub.SetVar(Var::MateId, MateName(mate));
    hub.SetVar(Var::PurchasePayload, "");

    const AnalyticParams setting = {{"mate_id", MateName(mate)}, {"house_id", buildingId}};
    // The counters were zeroed above, so the adjustment goes out as 0 here. Later events carry
    // whatever it has become by then.
    SendExtended(progress, group,
                 EventOf("levelStart", {LevelBlock(), GameIdBlock(), setting, InfinityBlock(), Adjustment()}));
    if (Match3LevelsHelper::IsSagaGroup(levelInfo.LevelGroup)) LevelHooks().SagaLevelStarted(progress);
    if (IsInIntro(progress)) SendFunnelEvent(progress, "startSuccess", buildingId, levelInfo.LevelId);

    // IncrementVar gives back the new total, which is what the user property receives.
    hub.SetUserProperty("games", hub.IncrementVar(Var::GamesPlayed, true), Channels::AllUserProps);
    // Raised after levelStart, so a hook that reads it there sees the tries before this one. A win
    // deletes it, a loss does not.
    hub.IncrementVar(Var::LevelTry, true);
}

void OnPlayClickedNoLives(const PlayerProgress& progress, int buildingId, int levelId) {
    if (IsInIntro(progress)) SendFunnelEvent(progress, "startFailure", buildingId, levelId);
}

void OnLevelBoosterCreated(BoosterId boosterId) {
    Analytics().IncrementVar(VarsOf(boosterId).Created);
}

void OnLevelBonusBoxBoosterCreated(BoosterId boosterId) {
    Analytics().IncrementVar(VarsOf(boosterId).CreatedByBonusBox);
}

void OnLevelBlockerHitted(std::string_view blockerId) {
    Analytics().IncrementVar(HitCounterOf(blockerId));
}

void OnLevelPurchase(const PlayerProgress& progress, const LevelReport& level, bool preDefeat) {
    // OnPlayClicked empties this variable, so the purchase has to store its payload before this
    // call for the event to carry it.
    const AnalyticParams payload = {{"payload", Analytics().GetVarString(Var::PurchasePayload)}};
    const AnalyticParams turns = {{"turns_left", level.TurnsLeft}};
    Analytics().SendEvent(
        EventOf("levelPurchase", {LevelBlock(), Adjustment(), GameIdBlock(), Help(level), GoalBlock(level), payload,
                                  RubySpend(), turns, MateBlock(), InfinityBlock()}),
        Channels::Standard);

    // Raised after the event but before the hook, so PreDefeatPurchase already sees this purchase
    // in the count.
    Analytics().IncrementVar(Var::ExtraTurnTicksCount);
    if (preDefeat) LevelHooks().PreDefeatPurchase(progress, level);
}

void OnLevelWon(const PlayerProgress& progress, const LevelInfo& levelInfo, const LevelReport& level) {
    IAnalyticsManager& hub = Analytics();

    const AnalyticParams turns = {{"turns_left", level.TurnsLeft}};
    SendExtended(progress, levelInfo.LevelGroup,
                 EventOf("levelWin", {LevelBlock(), GameIdBlock(), MateBlock(), Adjustment(), turns, RubySpend(),
                                      Help(level), InfinityBlock()}));
    // Blockers and boosters are reported for a win. OnLevelLose sends neither.
    SendBlockerAnalytics();
    SendBoostersAnalytics(&BoosterVars::Created, "match");
    SendBoostersAnalytics(&BoosterVars::CreatedByBonusBox, "bonus_box");
    LevelHooks().LevelWon(progress, level);

    const int levelId = IntVar(Var::LevelNumber);
    // The id is the one stored at the start of the level. Id 4 goes out as "level_5" and id 30 as
    // "level_31", while a level outside the saga with the same id sends nothing.
    if (Match3LevelsHelper::IsSagaGroup(levelInfo.LevelGroup) && std::ranges::count(MilestoneLevelIds, levelId) > 0) {
        hub.SendEvent({fmt::format("level_{}", levelId + 1)}, Channels::AppsFlyer);
    }
    SendLevelEndToFunnel(progress, levelInfo, "winMatch3");

    hub.SetUserProperty("wins", hub.IncrementVar(Var::LevelsCompleted, true), Channels::AllUserProps);
    // Deleted at the very end, so that the level event and the hook could still read both. The
    // count of tries begins anew with the next start.
    hub.DeleteVar(Var::LevelTry);
    hub.DeleteVar(Var::PricePieceLoseStrike);
}

// LevelTry stays, so tries add up until a win. The exited flag changes nothing but the reason in
// levelLoss, and the funnel gets "lossMatch3" either way.
void OnLevelLose(const PlayerProgress& progress, const LevelInfo& levelInfo, const LevelReport& level, bool exited) {
    const AnalyticParams reason = {{"reason", exited ? "exit" : "lose"}};
    SendExtended(progress, levelInfo.LevelGroup,
                 EventOf("levelLoss", {LevelBlock(), Adjustment(), GameIdBlock(), reason, Help(level), GoalBlock(level),
                                       RubySpend(), MateBlock(), InfinityBlock()}));

    // Goes out in addition to levelLoss, with its payload left empty.
    if (level.PrizePieceDropped) {
        const AnalyticParams payload = {{"payload", ""}};
        Analytics().SendEvent(EventOf("prizepieceLevelLose", {payload, LevelBlock(), GameIdBlock()}),
                              Channels::Standard);
    }
    LevelHooks().LevelLost(progress, level);
    SendLevelEndToFunnel(progress, levelInfo, "lossMatch3");
}

// Tells the funnel alone. A levelLoss with the reason "exit" comes from OnLevelLose with exited
// set.
void OnLevelExited(const PlayerProgress& progress, const LevelInfo& levelInfo) {
    SendLevelEndToFunnel(progress, levelInfo, "leaveMatch3");
}

// Has to run before OnLevelFinished, which deletes the mate and the variables that the help text
// is built from. Run later, it would lose the help that was used.
void SendLevelStatsEvent(const LevelReport& level) {
    // Bound by position, so the order of the names has to match the fields of BonusesCreated.
    // Blasts go out under the key "bomb".
    const auto& [blasts, stars, lightnings] = level.BonusesCreated;
    // A win is asked for first, then a loss. A level that is neither was left early and reports
    // "exit".
    const AnalyticParams counts = {{"result", level.IsWon    ? "win"
                                              : level.IsLost ? "lose"
                                                             : "exit"},
                                   {"moves_made", level.TurnsMade},
                                   {"moves_left", level.TurnsLeft},
                                   {"bomb", blasts},
                                   {"star", stars},
                                   {"lightning", lightnings},
                                   {"match_manual", level.ManualMatchCount},
                                   {"match_auto", level.AutoMatchCount},
                                   {"match_auto_chips", level.ChipsInAutoMatchCount},
                                   {"blockers", level.BlockersDestroyed}};

    const std::string mate = Analytics().GetVarString(Var::MateId);
    // A mate that was not free counts as help even when the help text is empty: "mate_3" gives
    // false, while "-1" and "mate_free" give true.
    const AnalyticParams noHelp = {
        {"no_help", GetLevelHelpString(level).empty() && (mate == NoMate || mate == FreeMate)}};
    Analytics().SendEvent(EventOf("levelStats", {LevelBlock(), GameIdBlock(), counts, ColorShares(level), noHelp}),
                          Channels::Standard);
}

void OnLevelFinished() {
    // The level's identity stays, so that events between levels name the last one played.
    for (const std::string& counter : LevelCounters()) Analytics().DeleteVar(counter);
    // These are not counters and so not in LevelCounters, which is why they and the two booster
    // variables below are deleted separately.
    for (const char* key : {Var::HouseNumber, Var::LevelCycle, Var::MateId, Var::PurchasePayload})
        Analytics().DeleteVar(key);
    for (const BoosterVars& booster : Boosters) {
        Analytics().DeleteVar(booster.Used);
        Analytics().DeleteVar(booster.Infinite);
    }
}

}  // namespace Kavro::AnalyticsHelper
