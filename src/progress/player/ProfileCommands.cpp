/*
 * Carries out the settings, profile, session and rating commands by writing their values into the
 * matching part of the progress. The sound switches also act on the sound manager at once, and an
 * avatar change also sends an analytics event. Values that may be refused go through preconditions
 * first, since Execute stores them as they are.
 */
#include "progress/player/ProfileCommands.h"

#include "core/sound/SoundManager.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/player/AvatarsAnalytics.h"

namespace Kavro {

void SetMusicOn::Execute(const CommandContext& context) const {
    // The command says "on" and the manager takes "mute", hence the negation: true unmutes the
    // music and is stored as true.
    SoundManager::Instance().SetMuteMusic(!_value);
    context.Progress.SettingsState.Music = _value;
}

void SetSoundOn::Execute(const CommandContext& context) const {
    SoundManager::Instance().SetMuteSfx(!_value);
    context.Progress.SettingsState.Sound = _value;
}

Preconditions SetPlayerProfileNickname::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::NicknameIsChanged, context.Progress, _value),
            Expect(RequirementChecks::NicknameContainsInvalidChars, _value),
            Expect(RequirementChecks::NicknameContainsBadWords, _value)};
}

void SetPlayerProfileNickname::Execute(const CommandContext& context) const {
    context.Progress.ProfileState.SetNickname(_value);
}

Preconditions SetPlayerProfileAvatar::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::AvatarIsChanged, context.Progress, _useFBProfilePicture, _avatar)};
}

void SetPlayerProfileAvatar::Execute(const CommandContext& context) const {
    ProfileState& profile = context.Progress.ProfileState;

    // Must be read before SetAvatar. Read afterwards, it would equal the new id and the event
    // would be skipped as unchanged.
    const std::string previousId = AvatarsAnalytics::GetCurrentAvatarId(profile);
    // An avatar passed together with the picture flag is dropped, so the two choices are not
    // stored side by side.
    profile.SetAvatar(_useFBProfilePicture, _useFBProfilePicture ? std::nullopt : _avatar);
    AvatarsAnalytics::TrackProfileAvatarChange(previousId, AvatarsAnalytics::GetCurrentAvatarId(profile));
}

void SetLastSessionsListCommand::Execute(const CommandContext& context) const {
    context.Progress.SessionsState.SetSessionDates(_lastSessions);
    context.Progress.SessionsState.SetCurrentSessionStart(_currentSessionStart);
}

void UpdateInGameTimeCommand::Execute(const CommandContext& context) const {
    // Adds to the total, so running the same command twice counts its seconds twice.
    context.Progress.SessionsState.InGameTime += _deltaSeconds;
}

void RateUsCompleteCommand::Execute(const CommandContext& context) const {
    context.Progress.RateUsState.AppRated = true;
}

// The parameters are unnamed because the answer doesn't depend on them.
RequirementCheckResult RateUsRequirementChecks::CheckShowRequestRequirement(const PlayerProgress&, const GameData&) {
    return RequirementCheckResult::Ok;
}

Preconditions SetShowRequestRateUsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RateUsRequirementChecks::CheckShowRequestRequirement, context.Progress, context.GameData)};
}

void SetShowRequestRateUsCommand::Execute(const CommandContext& context) const {
    // Only the latest showing's time is kept, while the count grows: three showings raise it by 3
    // and leave the third timestamp.
    context.Progress.RateUsState.AppRatePopupShownTimestamp = _showTimestamp;
    ++context.Progress.RateUsState.AppRatePopupShownCount;
}

}  // namespace Kavro
