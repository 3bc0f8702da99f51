/*
 * Reports how a new player moves through the town and into the first levels. Most handlers check a
 * tutorial flag, then send a funnel event that joins a house and a level with the player's overall
 * progress. A few story milestones go out as bare names to a different set of channels.
 * SendFunnelEvent and IsInIntro also serve the level events, so a change to the shared fields
 * reaches those too.
 */
#include "progress/analytics/Funnel.h"

#include "core/utils/Parsing.h"
#include "core/utils/Strings.h"
#include "gamedata/levels/LevelInfo.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/levels/LevelsManager.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/QuestsHelper.h"

namespace Kavro::AnalyticsHelper {
namespace {

// Sent as the level when an event concerns a house alone or the clicked building has no level to
// offer.
constexpr int NoLevel = -1;

void SendForHouse(const PlayerProgress& progress, const std::string& eventId, const std::string& buildingId) {
    SendFunnelEvent(progress, eventId, CommonUtils::GetIntSafe(buildingId), NoLevel);
}

// The name carries the whole message, so the event has no parameters.
void SendMilestone(const std::string& eventId) {
    Analytics().SendEvent({eventId}, AnalyticsApiTypes::AllButFirebase);
}

}  // namespace

bool IsInIntro(const PlayerProgress& progress) {
    return !progress.TutorialsState.IntroTutorialCompleted;
}

void SendFunnelEvent(const PlayerProgress& progress, const std::string& eventId, const AnalyticValue& house, int level,
                     std::optional<int> assigned) {
    AnalyticEventData event(eventId);
    // An empty route is left out of the event instead of being sent blank.
    if (const std::string route = Analytics().GetVarString(AnalyticsVar::Route); !route.empty())
        event.AddParam("route", route);
    event.AddParams({{"house", house},
                     {"level", level},
                     {"assigned", assigned.value_or(progress.Match3Levels.NextLevelId - 1)},
                     {"completed", Match3LevelsHelper::GetTotalCompletedLevelCount(progress)}});

    for (const char* key : {AnalyticsVar::KVTGlobalSeed, AnalyticsVar::KVTSessionId, AnalyticsVar::KVTSessionSeed,
                            AnalyticsVar::KVTActionId}) {
        event.AddParam(key, Analytics().GetVarInt(key));
    }
    Analytics().SendEvent(event, AnalyticsApiTypes::Standard);
}

void OnBuildingClicked(ManagersHub& managers, const PlayerProgress& progress, const std::string& buildingId) {
    if (!IsInIntro(progress)) return;

    const BuildingsEnchantState state = progress.Buildings.GetEnchantState(buildingId);
    int level = NoLevel;
    int assigned = progress.Match3Levels.NextLevelId - 1;
    if (state == BuildingsEnchantState::Disenchanted) {
        // With NextLevelId at 8, a building that holds level 6 reports level 6 and assigned 7. One
        // that holds none and is next in line for level 8 reports level 8 and assigned 8.
        if (const auto held = progress.Buildings.GetMatch3Level(buildingId)) {
            level = held->LevelId;
        } else if (const auto next =
                       Match3LevelsHelper::GetNextLevelInfo(managers.Get<LevelsManager>(), progress, true)) {
            // The building is about to get this level, so the event counts it as assigned.
            level = next->LevelId;
            // A level with a Cycle is a repeat, so it does not raise the number of levels handed
            // out.
            if (!next->Cycle) ++assigned;
        }
    }

    const int house = CommonUtils::GetIntSafe(buildingId);
    // Goes out for any building clicked during the intro. At most one of the two events below
    // follows, as they need different states.
    SendFunnelEvent(progress, "clickHouse", house, level, assigned);
    if (state == BuildingsEnchantState::Unavailable)
        SendFunnelEvent(progress, "denyDisenchant", house, level, assigned);
    if (state == BuildingsEnchantState::Disenchanted)
        SendFunnelEvent(progress, "showBriefOpenHouse", house, level, assigned);
}

void OnDisenchantPopup(const GameData& gameData, const PlayerProgress& progress, const std::string& buildingId) {
    if (IsInIntro(progress)) {
        const auto quest = BuildingsHelper::GetCurrentBuildingQuest(gameData, progress, buildingId);
        // A building without a current quest counts as not having everything, so it reports
        // showDisenchantPart.
        const bool hasAll = quest && QuestsHelper::IsQuestCanBeCompleted(gameData, progress, *quest);
        SendFunnelEvent(progress, "showDisenchant", buildingId, NoLevel);
        SendForHouse(progress, hasAll ? "showDisenchantFull" : "showDisenchantPart", buildingId);
    }

    // These hints don't depend on the intro flag, and a popup reports at most one: the tutorial
    // until it is completed, then the arrow until the collecting tutorial is completed too.
    if (!progress.TutorialsState.IntroTutorialDisenchantCompleted) {
        SendForHouse(progress, "showTutorialDisenchant", buildingId);
    } else if (!progress.TutorialsState.IntroCollectMaterialTutorialCompleted) {
        SendForHouse(progress, "ShowArrowDisenchant", buildingId);
    }
}

void OnDisenchantMaterialClicked(const PlayerProgress& progress, const std::string& buildingId, int index) {
    // Index 2 gives "13_fishermans_house_item_2_searched". This check and the one below use
    // different flags, so a click can send both events, one or none.
    if (!progress.TutorialsState.IntroCollectMaterialTutorialCompleted) {
        SendMilestone(Strings::Replace("13_fishermans_house_item_%N%_searched", "%N%", std::to_string(index)));
    }
    if (IsInIntro(progress)) SendForHouse(progress, "clockDisenchantFind", buildingId);
}

void OnDisenchanted(const PlayerProgress& progress, const std::string& buildingId) {
    if (IsInIntro(progress)) SendForHouse(progress, "disenchantHouse", buildingId);
}

void OnDisenchantRewardTaken(const std::string& buildingId) {
    // Rewards of other buildings are no milestone and send nothing.
    if (buildingId == "2") SendMilestone("8_bridge_reward_taken");
}

void OnCutsceneFinished(const std::string& cutsceneId) {
    if (cutsceneId == "house_intro_3") SendMilestone("12_fishermans_house_intro_watched");
}

}  // namespace Kavro::AnalyticsHelper
