/*
 * Writes a PlayerProgress out as JSON text in the layout of the older client's save, turning the
 * newer values back into the older form. The work is one pass that fills a single JSON object.
 * Lists and shared groups such as the consumables are gathered in local values first and copied
 * into the object once complete. GameData supplies what the progress doesn't hold, namely the
 * quests of each house and the names of the help previews.
 */
#include "legacy/OldStateFromSave.h"

#include <nlohmann/json.hpp>

#include "core/Constants.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "gamedata/levels/LevelInfo.h"
#include "gamedata/templates/ServiceTemplates.h"
#include "gamedata/templates/TownTemplates.h"
#include "legacy/OldSaveFiles.h"
#include "progress/PlayerProgress.h"
#include "progress/items/BoosterHelper.h"
#include "progress/town/BuildingsHelper.h"

namespace Kavro {
namespace {

using Json = nlohmann::ordered_json;

// Old mate name first, then the id of the item that holds the mate's time in the newer progress.
// The old names go into the output; the item ids serve for lookups and for keeping mates out of
// the consumables.
constexpr std::pair<std::string_view, std::string_view> Mates[] = {
    {"mate_1", "cat"}, {"mate_2", "dog"}, {"mate_3", "parrot"}, {"mate_4", "monkey"}};

bool IsMateItem(std::string_view id) {
    return std::ranges::any_of(Mates, [id](const auto& mate) { return mate.second == id; });
}

}  // namespace

std::string OldStateFromSave(const PlayerProgress& progress, const GameData& gameData) {
    // The ordered JSON type keeps keys in the order of assignment, so moving a line moves its key
    // in the output.
    Json state;
    state["_id"] = progress.UserID;
    state["saveID"] = progress.SaveID;
    state["initVersion"] = progress.CurrentClientVersion.ToString();
    state["currentVersion"] = progress.CurrentClientVersion.ToString();
    state["nickname"] = progress.ProfileState.GetNickname().value_or("");
    const std::optional<std::string> avatar = progress.ProfileState.GetAvatar();
    // With the Facebook picture in use, or no avatar chosen, the id is 0. Otherwise the avatar's
    // text must start with a number, because std::stoi throws on anything else.
    state["avatarID"] = progress.ProfileState.GetUseFBProfilePicture() || !avatar ? 0 : std::stoi(*avatar);
    state["changedProfileOnce"] = progress.ProfileState.IsProfileChangedOnceAfterFBLogin;
    state["regDate"] = progress.RegDate;

    // Lives: the old save keeps the count and when it last changed.
    const int lives = progress.LivesState.GetFiniteLivesCount();
    const std::int64_t refillEnd = TimeHelper::NowTotalSeconds() + progress.LivesState.GetSecondsToRefillAllLives();
    // Lives, items, collections, premium avatars and paid lives all add to this object. It is
    // copied into the state further down, so anything added after that copy would be lost.
    Json consumables = Json::object();
    consumables["live"] = lives;
    // Steps back from the moment when all lives are full by the time that the missing lives take.
    // Suppose a life takes 1800 seconds, two are missing and 3000 seconds remain: now + 3000 -
    // 3600 is 600 seconds ago, when the current life began to refill. The max keeps lives above
    // the maximum from pushing the time forward, and the 64-bit factor keeps the product from
    // overflowing an int.
    state["liveUpdatedTime"] =
        refillEnd - std::int64_t{Constants::SecondsForRefillOneLife} * std::max(Constants::MaxLives - lives, 0);
    state["infiniteEnergyTime"] = progress.LivesState.GetInfiniteTimeEnd();

    // Starting from an array makes an empty list come out as [] rather than null.
    Json boosters = Json::array();
    Json mateData = Json::array();
    for (const ItemState& item : progress.Items.States) {
        // A booster or trick is listed here whatever its count, since it can be unlocked or have
        // endless time with none in stock. Its count goes separately into the consumables below,
        // and only when above zero.
        if (BoosterHelper::IsBooster(item.Id) || TrickHelper::IsTrick(item.Id))
            boosters.push_back({{"type", item.Id},
                                {"infiniteEnding", item.InfiniteTimeEnd},
                                {"gained", progress.BonusesState.IsUnlocked(item.Id)}});
        if (item.Count > 0 && !IsMateItem(item.Id)) consumables[item.Id] = item.Count;
    }
    // Going through the table rather than the items also catches a mate that was seen but has no
    // item entry with time left.
    for (const auto& [oldName, itemId] : Mates) {
        const std::int64_t end = progress.Items.GetInfiniteTimeEnd(itemId);
        const MateId id = MateMigrationHelper::GetMateId(oldName);
        const bool seen = std::ranges::find(progress.MatesState.Seen, id) != progress.MatesState.Seen.end();
        // A mate that was seen but has no time is kept with expireAfter 0; one neither seen nor
        // timed is left out.
        if (end > 0 || seen) mateData.push_back({{"uid", oldName}, {"seen", seen}, {"expireAfter", end}});
    }
    // Collections share the consumables' keys with items, so a collection whose id equals an
    // item's would replace that item's count.
    for (const CollectionState& collection : progress.CollectionsState.States) {
        if (collection.CollectedTimes > 0) consumables[collection.Id] = collection.CollectedTimes;
    }
    for (const std::string& id : progress.AvatarsState.PremiumAvatars) consumables["avatar_" + id] = 1;
    if (progress.OrangesState.PayLivesCount > 0) consumables["payLive"] = progress.OrangesState.PayLivesCount;
    state["consumables"] = consumables;

    Json oranges = Json::array();
    for (const auto& [type, value] : progress.OrangesState.ItemPrices) {
        if (value > 0) oranges.push_back({{"type", type}, {"value", value}});
    }
    state["oranges"] = oranges;

    // Gives the index before the next easy level in a cycle of five: next 3 gives 2, and next 0
    // wraps to 4. Adding 4 instead of subtracting 1 keeps the remainder from going negative at 0.
    state["storage"] = {{"last_easy_index", (progress.Match3Levels.NextEasyLevelId + 4) % 5},
                        {"alt_gift_taken", progress.DailyBonusState.AlternativeBonusTaken},
                        {"gifts_change_showed", progress.TutorialsState.SendLivesTutorialCompleted}};

    Json charges = Json::array();
    for (const Charge& charge : progress.ChargesState.Charges) charges.push_back(charge.Id);
    state["charges"] = charges;

    Json baseline = Json::object();
    // Unlike the consumables, the baseline keeps counts of zero. If an id appears twice, the later
    // count stands.
    for (const ItemState& item : progress.LegacySyncState.PrevSyncMaterials) baseline[item.Id] = item.Count;
    state["prevSyncMaterials"] = baseline;
    if (progress.LegacySyncState.PrevSyncGlobalID)
        state["prevSyncGlobalID"] = *progress.LegacySyncState.PrevSyncGlobalID;

    const PaymentsState& payments = progress.PaymentsState;
    // The cast drops the fraction, so 4.99 is written as 4. The payment entries below keep the
    // full price.
    state["realSpent"] = static_cast<int>(payments.RealSpentSum);
    state["realSpentLast"] = static_cast<int>(payments.RealSpentLast);
    state["realSpentTimes"] = payments.RealSpentCount;
    state["realSpentDate"] = payments.RealSpentDate;
    state["realSpentGameTime"] = payments.RealSpentInGameTime;
    state["realSpentMax"] = static_cast<int>(payments.RealSpentMax);
    Json paylog = Json::array();
    for (const PayLog& log : payments.PayLogs) {
        // Payments that were not completed stay out of the log.
        if (!log.IsCompleted()) continue;
        paylog.push_back({{"product", log.ProductId.value_or("")},
                          {"storeID", log.StoreProductId.value_or("")},
                          {"usd", log.Usd},
                          {"timestamp", log.Timestamp}});
    }
    state["paylog"] = paylog;

    const Match3LevelsState& levels = progress.Match3Levels;
    // The old numbering runs 989 ahead: level 1 is written as 990. Code that reads this field back
    // has to subtract the same amount.
    state["nextLevel"] = levels.NextLevelId + 989;
    state["lastAssignedSagaLoopLevelID"] = levels.SagaLoopsLevelIndex;
    state["sagaLoopsFinished"] = levels.SagaLoopsFinished;

    const TutorialsState& tutorials = progress.TutorialsState;
    state["tutorialPassed"] = tutorials.IntroTutorialCompleted;
    state["tutorialBriefPassed"] = tutorials.IntroBriefingTutorialCompleted;
    state["tutorialPropellerPassed"] = tutorials.TOAMatch3TutorialCompleted;
    state["tutorialTicketsPassed"] = tutorials.TROMatch3TutorialCompleted;
    state["tutorialBriefBlockersPassed"] = tutorials.SEBlockersBriefingTutorialCompleted;
    state["tutorialCollectionsPassed"] = tutorials.CollectionsTutorialCompleted;
    state["medalsTutorialData"] = {{"cutSceneShown", progress.OffersState.TOMWelcomeSceneSeen},
                                   {"targetsShown", tutorials.TOMLeaderboardTutorialCompleted}};
    state["tutorial"] = {{"nextToDisenchantButtonDone", tutorials.IntroShowQuestTutorialCompleted},
                         {"boosterBlastShown", tutorials.UnlockBlastTutorialCompleted},
                         {"boosterStarShown", tutorials.UnlockStarTutorialCompleted},
                         {"boosterLightningShown", tutorials.UnlockLightningTutorialCompleted},
                         {"trickHummerDone", tutorials.TrickHummerTutorialCompleted},
                         {"trickBombDone", tutorials.TrickBombTutorialCompleted},
                         {"trickColorDone", tutorials.TrickColorTutorialCompleted},
                         {"trickGloveDone", tutorials.TrickGloveTutorialCompleted},
                         {"town2IntroSeen", std::ranges::find(progress.TownsState.Seen, "NTVoredezedav") !=
                                                progress.TownsState.Seen.end()},
                         {"battlePassIconHardTutorialDone", tutorials.BPTutorialCompleted},
                         {"mateBriefShown", tutorials.UnlockMateTutorialCompleted}};

    // Houses: the older client listed only the houses that were open, and counted the quests still to do.
    Json houses = Json::array();
    for (const BuildingState& building : progress.Buildings.States) {
        if (building.State == BuildingsEnchantState::Unavailable) continue;
        const std::span<const std::string> quests = BuildingsHelper::GetAllBuildingQuests(gameData, building.Id);
        const int done = progress.Quests.GetCompletedHouseQuestsCount(quests);
        // Zero is kept for a house that is fully disenchanted. Any other open house counts at
        // least 1, even with all its quests done: 5 quests with 2 done give 3, and with 5 done
        // give 1 rather than 0. The size is cast before the subtraction so that the sum is done in
        // signed numbers.
        const int charmed = building.State == BuildingsEnchantState::Disenchanted
                                ? 0
                                : std::max(static_cast<int>(quests.size()) - done, 1);
        const auto& level = building.Match3LevelInfo();
        // The level is written counting from zero, so LevelNumber 1 becomes 0. A house with no
        // current level gets an empty gameID.
        houses.push_back({{"index", building.Id},
                          {"charmedLevel", charmed},
                          {"level", building.LevelNumber - 1},
                          {"gameID", level ? Match3LevelsHelper::ConvertLevelInfoToFullID(*level) : ""},
                          {"introSceneSeen", building.IntroCutsceneSeen}});
    }
    state["houses"] = houses;
    state["settings"] = {{"music", progress.SettingsState.Music}, {"sound", progress.SettingsState.Sound}};
    state["boosters"] = boosters;

    std::string wins;
    // With no recorded days the text stays empty, and the "statistic" key is written all the same.
    if (const auto& days = progress.M3WinsState.GetWins()) {
        for (const M3WinsByDay& day : *days) {
            // Takes the calendar date alone and sets it at noon UTC. Half a day of room on either
            // side lets a reader less than twelve hours from UTC land on the same date.
            const DateTime utcDay(day.Date.Year(), day.Date.Month(), day.Date.Day(), 12, 0, 0, DateTimeKind::Utc);
            // Each day is "time;wins," and the last one keeps its comma too.
            wins += std::to_string(utcDay.SinceEpoch().count()) + ";" + std::to_string(day.WinsCount) + ",";
        }
    }
    state["wins"] = {{"statistic", wins}};

    state["nextDailyGiftDay"] = progress.DailyBonusState.NextDailyBonusDay;
    state["dailyGiftDayIndex"] = progress.DailyBonusState.Day;
    state["dailyGiftRouteIndex"] = progress.DailyBonusState.DailyBonusTemplate;
    state["timeInGame"] = progress.SessionsState.InGameTime;
    std::string sessions;
    for (const DateTime& date : progress.SessionsState.GetLastSessions())
        sessions += date.ToString(SessionsState::DateTimeFormat) + ",";
    state["lastSessions"] = sessions;
    state["league"] = progress.League;
    state["leagueAirships"] = progress.LeagueAirships;
    state["leagueMedals"] = progress.LeagueMedals;

    Json help = Json::object();
    // The progress knows previews by Id but the old save by FlashId, so the templates translate
    // between them. A preview not yet completed has no key at all, rather than a false one.
    for (const Match3MechanicPreviewTemplate& preview : gameData.Templates().GetMatch3MechanicPreviewTemplates()) {
        if (tutorials.IsMatch3MechanicTutorialComplete(preview.Id)) help[preview.FlashId] = true;
    }
    state["shownHelp"] = help;

    Json puzzles = Json::array();
    for (const PuzzleState& puzzle : progress.PuzzlesState.GetPuzzlesStates()) {
        const bool active = progress.PuzzlesState.ActivePuzzleId == puzzle.Id;
        // Only the active puzzle has a piece count of its own; the others are written as fully
        // assembled and granted. The loop counts from zero, so a puzzle offered once has loop 0.
        puzzles.push_back({{"name", puzzle.Id},
                           {"loop", puzzle.OfferedTimes - 1},
                           {"assembledPieces", active ? progress.PuzzlesState.ActivePuzzleAssembledPiecesCount
                                                      : PuzzlesState::GetMaxPuzzlePiecesCount()},
                           {"grant", !active},
                           {"timestamp", puzzle.OfferedTimestamp}});
    }
    state["puzzles"] = puzzles;
    state["puzzlesData"] = {{"enabled", progress.PuzzlesState.GetIsUnlocked()},
                            {"loopedIndex", progress.PuzzlesState.NextCycledPuzzleIndex}};
    state["prizePieceData"] = {{"lastDropTime", progress.PrizePieceState.LastDropTime},
                               {"attempts", progress.PrizePieceState.Attempts},
                               {"tutorialPassed", tutorials.PrizePieceTutorialCompleted}};
    state["mateData"] = mateData;

    // Lists every collection, including those never completed, which the consumables leave out.
    // "locked" is the reverse of the newer Unlocked flag.
    Json collections = Json::array();
    for (const CollectionState& collection : progress.CollectionsState.States)
        collections.push_back(
            {{"uid", collection.Id}, {"seenNew", collection.CollectionSeen}, {"locked", !collection.Unlocked}});
    state["collectionData"] = collections;
    // These two keys appear only when the progress has the id, so a reader sees a missing key
    // rather than an empty one.
    if (progress.FacebookID) state["facebookID"] = *progress.FacebookID;
    if (progress.SocialID) state["appleGCID"] = *progress.SocialID;
    // Indents by one space. With its default settings dump throws on text that isn't valid UTF-8,
    // so a broken nickname would stop the whole save from being written.
    return state.dump(1);
}

}  // namespace Kavro
