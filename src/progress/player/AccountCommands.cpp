/*
 * Applies account-level changes to the player's progress: the starting state, the game data
 * version, finished tutorials, linked accounts and the state of the legacy sync. Commands that can
 * be refused list their checks in GetPreconditionFuncs, while Execute writes to the progress
 * without repeating them. The values written come mostly from the command's own fields, set when
 * it was built. The two legacy sync commands work on the same state: one moves it forward after an
 * accepted report, the other starts it over.
 */
#include "progress/player/AccountCommands.h"

#include "core/Constants.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Parsing.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/checks/TownChecks.h"
#include "progress/checks/TutorialChecks.h"
#include "progress/items/RewardHelper.h"

namespace Kavro {

namespace {

// Pairs each start item with the setting that holds its count. Some names differ between the two
// sides: the blast booster takes its count from the bomb setting, and the star booster from the
// cross setting.
constexpr std::pair<const char*, GameSettingId> StartItems[] = {
    {Constants::RubyItemId, GameSettingId::RubyOnStartCount},
    {Constants::TrickHummerItemId, GameSettingId::TrickHummerOnStartCount},
    {Constants::TrickBombItemId, GameSettingId::TrickBombOnStartCount},
    {Constants::TrickColorItemId, GameSettingId::TrickColorOnStartCount},
    {Constants::TrickGloveItemId, GameSettingId::TrickGloveOnStartCount},
    {Constants::BoosterBlastItemId, GameSettingId::BoosterBombOnStartCount},
    {Constants::BoosterStarItemId, GameSettingId::BoosterCrossOnStartCount},
    {Constants::BoosterLightningItemId, GameSettingId::BoosterLightningOnStartCount},
};

}  // namespace

// Meant for a fresh progress: it sets the next level to 0 and both building states whatever they
// were before.
void InitialCommand::Execute(const CommandContext& context) const {
    PlayerProgress& progress = context.Progress;
    progress.Buildings.SetEnchantState("1", {}, BuildingsEnchantState::Disenchanted);
    progress.Buildings.SetEnchantState("2", {}, BuildingsEnchantState::Enchanted);
    progress.Match3Levels.NextLevelId = 0;

    // The items are gathered first and granted in one call, so they all carry the same change
    // reason.
    std::vector<Reward> items;
    for (const auto& [itemId, setting] : StartItems) {
        items.emplace_back(RewardType::Item, itemId,
                           CommonUtils::GetInt(context.GameData.Templates().GetGameSetting(setting)));
    }
    RewardHelper::ApplyRewards(progress, context.GameData, items, ItemChangeReasonType::InternalLogic);
}

Preconditions SetGameDataVersinCommand::GetPreconditionFuncs(const CommandContext&) const {
    // Compares the two versions given to the command, not the one in the progress, so the caller
    // must pass the old version correctly.
    return {Expect(RequirementChecks::NewTimestampIsNewerThanOld, _oldVersion, _newVersion)};
}

void SetGameDataVersinCommand::Execute(const CommandContext& context) const {
    context.Progress.CurrentGameDataVersion = _newVersion;
}

Preconditions CompleteMatch3MechanicTutorialCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Expect(RequirementChecks::Match3MechanicTutorialIdIsValid, context.GameData, _tutorialId),
            Expect(RequirementChecks::Match3MechanicTutorialIsNotAlreadyCompleted, context.Progress, _tutorialId)};
}

void CompleteMatch3MechanicTutorialCommand::Execute(const CommandContext& context) const {
    context.Progress.TutorialsState.SetMatch3MechanicTutorialComplete(_tutorialId);
}

Preconditions UpdateSaviourSaveIDCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::NewSaveIdIsValid, _saveId),
            Require(RequirementChecks::SaveIDChanged, context.Progress, _saveId)};
}

void UpdateSaviourSaveIDCommand::Execute(const CommandContext& context) const {
    context.Progress.SaveID = _saveId;
}

void LegacySyncRequestSuccessCommand::Execute(const CommandContext& context) const {
    LegacySyncState& sync = context.Progress.LegacySyncState;
    // Clearing has to come before AddDeltas, or it could take away the deltas that this answer has
    // just confirmed.
    if (_ignoreNewDelta) sync.ClearSentDeltasSincePrevSync(_syncFromNewSyncId);
    sync.AddDeltas(_lastSentDeltas, _syncFromNewSyncId);
    sync.PrevSentSyncGlobalID = _syncedGlobalId;
    // The report has been answered, so its number and its count of sends must not carry over to
    // the next one.
    sync.UnansweredRequestNumber.reset();
    sync.UnansweredRequestSends.reset();
}

void LegacySyncRecordLostCommand::Execute(const CommandContext& context) const {
    // Nothing sent or agreed counts any more, and no number of an unanswered report either. The count of numbered
    // reports stays: the server keeps the reports it was sent, and a new one must not take the number of an old one.
    LegacySyncState& sync = context.Progress.LegacySyncState;
    // A copy, not a reference: the assignment below overwrites the state in place, and a reference
    // would then read the reset value.
    const std::optional<std::int64_t> numbered = sync.NumberedReports;
    // Resets every field to its default, including any added later. Whatever must survive has to
    // be copied out before this line and put back after it: if 7 reports were numbered, the value
    // is 7 again afterwards.
    sync = LegacySyncState();
    sync.NumberedReports = numbered;
}

void FbAuthorizedCommand::Execute(const CommandContext& context) const {
    // Stored at every login, even when the profile below is left alone.
    context.Progress.FacebookID = _facebookId;

    ProfileState& profile = context.Progress.ProfileState;
    // Once the flag is set, a later login changes only the id, so a nickname or avatar the player
    // has picked since then is kept.
    if (profile.IsProfileChangedOnceAfterFBLogin) return;

    profile.SetNickname(_nickname);
    profile.SetAvatar(true, std::nullopt);
    profile.IsProfileChangedOnceAfterFBLogin = true;
}

Preconditions SocialAuthorizedCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::NewSocialIDIsValid, _socialID),
            Require(RequirementChecks::SocialIDChanged, context.Progress, _socialID)};
}

void SocialAuthorizedCommand::Execute(const CommandContext& context) const {
    context.Progress.SocialID = _socialID;
}

Preconditions ShowFacebookSlotCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::FacebookSlotRequirementsAreSatisfied, context.Progress),
            Require(RequirementChecks::FacebookSlotTimeIsExpired, context.GameData, context.Progress)};
}

void ShowFacebookSlotCommand::Execute(const CommandContext& context) const {
    std::optional<std::int64_t>& firstShown = context.Progress.FacebookSlotFirstShowTime;
    // Writes through the reference into the progress, and only when no time is stored. Later
    // showings keep the first time; a stored 0 would count as a time too.
    if (!firstShown) firstShown = TimeHelper::NowTotalSeconds();
}

}  // namespace Kavro
