/*
 * Runs the player's clan profile from start to shutdown: it sets up the network, timers and
 * events, loads the profile from the clan server and sends local changes back. Progress events
 * only raise _playerProgressChanged; a timer picks it up and loads the profile while
 * _isProfileReceived is false, or saves it afterwards. _isWaitForProfile keeps a second load or
 * save from starting meanwhile. The clan in a profile reply goes on to
 * UpdateClanStateWithRemoteState, for saves and periodic refreshes together with the value
 * _ownClanChanges had when asking, so that outdated replies are recognised. Initialize must come
 * before any of this, and Dispose takes it down.
 */
#include "clans/manager/ClansManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "clans/ClansHelper.h"
#include "clans/commands/ClanCommands.h"
#include "clans/manager/ClanMainWindow.h"
#include "clans/push/ConnectionObservers.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/text/TextInputHelper.h"
#include "core/utils/EnumUtils.h"
#include "core/utils/Parsing.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "progress/player/ProfileSettingsHelper.h"
#include "server/client/GameServer.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "town/screen/TownState.h"
#include "ui/windows/UiBase.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// These names are also the keys by which the timers are stopped, so adding and stopping must use
// the same one.
constexpr char TrackClanPlayerProgressTimer[] = "TrackClanPlayerProgress";
constexpr char RefreshUserProfileTimer[] = "RefreshUserProfile";

// Accepts exactly one colon with a host before it and a number after it: "host:9000" gives "host"
// and 9000, while "host", ":9000" and "a:b:9000" throw. An IPv6 address has more colons and is
// refused as well.
std::pair<std::string, int> ParseSocketAddress(const std::string& address) {
    const auto colon = address.find(':');
    const bool twoParts = colon != std::string::npos && address.find(':', colon + 1) == std::string::npos;
    const std::optional<int> port =
        twoParts ? Parsing::TryInt(std::string_view(address).substr(colon + 1)) : std::nullopt;
    if (!twoParts || colon == 0 || !port) throw std::invalid_argument("Bad clans socket address " + address);
    return {address.substr(0, colon), *port};
}

int IntSetting(const GameData& gameData, GameSettingId id) {
    return CommonUtils::GetInt(gameData.Templates().GetGameSetting(id));
}

}  // namespace

// Builds the parts but starts no timer and listens to no event; that waits for Initialize. A
// malformed socket address throws from here, so no manager comes into being.
ClansManager::ClansManager(GameSession& gameSession) : _gameSession(gameSession) {
    const auto [host, port] = ParseSocketAddress(GameServer::Config().ClansSocketAddress());

    _network = std::make_unique<ClansNetwork>();
    _connectionObserver = std::make_unique<AutoSelectObserver>(*this, host, port);
    ChatHistoryEntries.reserve(ChatMessagesLimit);

    for (const char* method : {"profile/get", "profile/edit", "community/rating", "community/list", "community/get",
                               "community/status", "chat/history"})
        _network->DisableRequestErrorEvent(method);
    // A join request may have been answered by another leader, or withdrawn, before this one's answer arrived; an ask
    // for lives may have expired or been filled before the player's life reached it; and right after a start, before
    // the chat's history has come, the player's own ask that is still open is not known here, so a second one is
    // refused. Each is taken back, and the chat history then shows what became of it.
    for (const char* method : {"community/accept", "community/decline", "chat/request", "chat/respond"})
        _network->TakeRefusalAsOutcome(method);
    // A join that the server refuses (the player was taken into a clan meanwhile, or the clan is full or gone) leads
    // to a fresh look at the player's clan.
    _network->TakeRefusalAsOutcome("community/join");
}

ClansManager::~ClansManager() {
    // The timers and listeners capture this, so they have to be gone before the object is. A
    // manager that was never initialized has none.
    if (_initialized) Dispose();
}

PlayerProgress& ClansManager::Progress() const {
    return _gameSession.PlayerProgress();
}

// Goes through the session on each call instead of keeping a reference. The code here reads the
// state and leaves changes to commands.
ClansState& ClansManager::State() const {
    return Progress().ClansState;
}

bool ClansManager::IsInClan() const {
    return State().IsInClan();
}

bool ClansManager::Execute(const BaseCommand& command) const {
    return _gameSession.CommandProcessor().Execute(command);
}

// For commands that may rightly be refused, such as a join while a leave still waits for the
// server: the refusal is quiet and comes back as false.
bool ClansManager::TryExecute(const BaseCommand& command) const {
    return _gameSession.CommandProcessor().TryExecute(command);
}

// Asks whether a command would be accepted without carrying it out, so that a request can be held
// back before anything changes.
bool ClansManager::CheckFast(const BaseCommand& command) const {
    return _gameSession.CommandProcessor().CheckFast(command);
}

void ClansManager::Initialize() {
    const GameData& gameData = _gameSession.GameData;
    // Read before Subscribe, because the handler of progress events compares against the unlock
    // level.
    _clanRequestMaxLives = IntSetting(gameData, GameSettingId::MaxLivesCount);
    _clanMembersCapacity = IntSetting(gameData, GameSettingId::ClansMaxUsers);
    _clanCreateRubiesPrice = IntSetting(gameData, GameSettingId::CreateClanRubyPrice);
    _clansUnlockLevelRequirement = IntSetting(gameData, GameSettingId::ClansUnlockLevelCondition);

    const ClansState& state = State();
    // The id saved with the clan state wins over the game's own user id. The network must have it
    // before the timer below can lead to a request.
    _profileId = state.UserId && !state.UserId->empty() ? *state.UserId : Progress().UserID;
    _network->SetProfileId(_profileId);

    MonoGameHelper::AddTimer(
        this, 1, [this] { TrackClanPlayerProgress(); }, TrackClanPlayerProgressTimer);
    HandleChatInitialize();
    Subscribe();
    MonoGameHelper::AddOnAppPauseListener(this, [this](bool isPause) { OnApplicationPause(isPause); });
    _initialized = true;
}

void ClansManager::Dispose() {
    if (!_initialized) return;
    // Cleared first, so a second call, or the destructor after an explicit Dispose, does nothing.
    _initialized = false;

    MonoGameHelper::StopTimer(TrackClanPlayerProgressTimer);
    StopProfileTracking();
    StopConnectionObserver();
    StopChatTracking();
    MonoGameHelper::RemoveAppPauseListener(this);
    Unsubscribe();
}

std::optional<std::string> ClansManager::ProfileAvatar() const {
    const PlayerProgress& progress = Progress();
    if (progress.ProfileState.GetUseFBProfilePicture() && progress.IsFacebookIdExist()) {
        // Without a Facebook manager the player's own avatar is used, as it is when the option is
        // off or the id is missing. The result may be empty.
        if (const auto* account = _gameSession.Managers.TryGet<IFacebookManager>())
            return account->ConstructAvatarUri(*progress.FacebookID);
    }
    return progress.ProfileState.GetAvatar();
}

std::string ClansManager::PlayerName() const {
    // The clan server keeps, and every member reads, a name of the game's own length: a nickname of an older save may
    // be longer.
    return TextInputHelper::BoundName(ProfileSettingsHelper::GetSavedNicknameOrGenerated(_gameSession));
}

std::string ClansManager::Locale() const {
    return EnumExtensions::ToLowerString(Progress().Language);
}

void ClansManager::TrackClanPlayerProgress() {
    if (!_playerProgressChanged) return;
    // Lowered before the work starts, so a change made during it is kept for the next tick. Many
    // progress events between two ticks end in one request.
    _playerProgressChanged = false;
    if (_isProfileReceived) {
        SaveUserProfileOnRemote();
    } else {
        LoadUserProfileFromRemote();
    }
}

void ClansManager::OnEvent(const PlayerProgressChangedEvent&) {
    const int completed = Match3LevelsHelper::GetTotalCompletedLevelCount(Progress());
    const int oldLevel = _clansUserLevel;
    _clansUserLevel = completed;

    if (!_isClansUnlocked) {
        // Below the unlock level nothing is flagged, so no profile is loaded. With a requirement
        // of 20, the event at 19 levels stops here; the one at 20 unlocks the clans, once, and
        // goes on to raise the flag.
        if (completed < _clansUnlockLevelRequirement) return;
        _isClansUnlocked = true;
        GlobalEventManager::Publish(ClansUnlockedEvent{true});
    }
    _playerProgressChanged = true;
    // The id check comes first: after a reload the clan data has been cleared, and the ratings are
    // left alone. Otherwise only a gained level puts the own clan into them again.
    if (!ReloadProfileIfChangedByLegacySync() && oldLevel < completed) RefreshRatingsWithSelfClan();
}

void ClansManager::LoadUserProfileFromRemote() {
    if (_isWaitForProfile) return;
    _isWaitForProfile = true;

    // Kept for the callback, so that the locale saved is the one that was sent, even if the
    // language changes while waiting.
    const std::string locale = Locale();
    GetOrCreateUserProfile(PlayerName(), _clansUserLevel, ProfileAvatar(), locale,
                           [this, locale](std::shared_ptr<ClanProfileModel> profile, std::shared_ptr<ClanModel> clan,
                                          const ClanErrorResponse* error) {
                               if (profile && !error) {
                                   OnProfileLoaded(locale, profile, clan);
                                   return;
                               }
                               if (error && error->IsServerError)
                                   GameLogger::LogError(
                                       fmt::format("load profile from remote failed: {}", error->ToString()),
                                       LogTag::ClansManager);
                               // With both flags down, the next progress event leads to a new
                               // load.
                               _isProfileReceived = false;
                               _isWaitForProfile = false;
                           });
}

void ClansManager::OnProfileLoaded(const std::string& locale, const std::shared_ptr<ClanProfileModel>& profile,
                                   const std::shared_ptr<ClanModel>& remoteClan) {
    TryExecute(SaveClanProfileCommand(profile->Id, profile->Name, profile->Avatar, profile->Level, locale,
                                      profile->Country, profile->MutedUntil, profile->LastClanActivity));

    const bool remotePresent = remoteClan && !remoteClan->Id.empty();
    const std::shared_ptr<ClanModel> remote = remotePresent ? remoteClan : nullptr;
    // Has to be looked at before the steps below, which take the save out of the clan and would
    // leave nothing to notice.
    if (!remotePresent && IsInClan()) NoticeKickedFromClan();

    // The answer to a creation or a leave may never have reached the save. The server's clan
    // settles it: a clan confirms a creation and fails a leave, no clan does the reverse. This
    // must precede UpdateClanStateWithRemoteState, which ignores a reply without a clan while a
    // creation is pending and cannot join while a leave is.
    if (State().AwaitCreateClan) {
        if (remote) {
            Execute(CreateClanConfirmCommand(remote));
        } else {
            Execute(CreateClanFailedCommand());
        }
    }
    if (State().AwaitLeaveClan) {
        if (remote) {
            Execute(LeaveClanFailedCommand(remote));
        } else {
            Execute(LeaveClanConfirmCommand());
        }
    }
    UpdateClanStateWithRemoteState(remote);

    // RefreshHeavyClansData and FollowOwnMemberRecord return at once until this is set, so they
    // come after it. For the same reason the FollowOwnMemberRecord call inside the state update
    // above had no effect yet, and it is repeated at the end.
    _isProfileReceived = true;
    _isWaitForProfile = false;
    StartChatTracking();
    StartProfileTracking();
    RefreshHeavyClansData();
    FollowOwnMemberRecord();
}

// Both models are stored before onResult hears of them. The clan may be null or have an empty id
// for a player without one, so callers test for both. On failure the callbacks below pass null
// models and a pointer to the error, which is meant for the duration of the call only.
void ClansManager::HandleProfileReply(const ClanProfileResponse& reply, const ProfileResult& onResult) {
    const auto profile = Profiles.Add(reply);
    const auto clan = Clans.Add(reply.Community.get());
    if (onResult) onResult(profile, clan, nullptr);
}

// Loading is an edit too: the current name, level, avatar and locale go out with it, and the
// answer brings the profile and the clan.
void ClansManager::GetOrCreateUserProfile(const std::string& name, int level, const std::optional<std::string>& avatar,
                                          const std::string& locale, ProfileResult onResult) {
    EditUserProfile(name, level, avatar, locale, std::move(onResult));
}

void ClansManager::EditUserProfile(const std::string& name, int level, const std::optional<std::string>& avatar,
                                   const std::string& locale, ProfileResult onResult) {
    ClanEditProfileRequest request;
    request.Name = name;
    request.Level = level;
    request.Avatar = avatar;
    request.Locale = locale;
    _network->SendRequest<ClanProfileResponse>(
        "profile/edit", request,
        [this, onResult](const ClanProfileResponse& reply) { HandleProfileReply(reply, onResult); },
        [onResult](const ClanErrorResponse& error) {
            if (onResult) onResult(nullptr, nullptr, &error);
        });
}

void ClansManager::GetUserProfile(ProfileResult onResult) {
    _network->SendEmptyRequest<ClanProfileResponse>(
        "profile/get", [this, onResult](const ClanProfileResponse& reply) { HandleProfileReply(reply, onResult); },
        [onResult](const ClanErrorResponse& error) {
            if (onResult) onResult(nullptr, nullptr, &error);
        });
}

void ClansManager::SaveUserProfileOnRemote() {
    if (_isWaitForProfile) {
        // However many changes arrive while a request is on its way, they end in one more save,
        // which reads the values afresh.
        _pendingProfileChanges = true;
        return;
    }

    const std::string name = PlayerName();
    const int level = _clansUserLevel;
    const std::optional<std::string> avatar = ProfileAvatar();
    const std::string locale = Locale();
    const ClansState& state = State();
    // Compares with the profile in the save: when nothing differs the command is refused and no
    // request is sent.
    if (!CheckFast(SaveClanProfileCommand(_profileId, name, avatar.value_or(""), level, locale, state.UserCountry,
                                          state.MutedUntil, state.LastClanActivity)))
        return;

    _isWaitForProfile = true;
    const std::uint64_t askedAt = _ownClanChanges;
    EditUserProfile(
        name, level, avatar, locale,
        [this, name, level, avatar, locale, askedAt](std::shared_ptr<ClanProfileModel> profile,
                                                     std::shared_ptr<ClanModel> clan, const ClanErrorResponse* error) {
            // Must be lowered before the follow-up save below, which would otherwise only mark
            // itself as pending again.
            _isWaitForProfile = false;
            if (profile && !error) {
                // Saves the values that were sent, not the present ones, so a change made
                // meanwhile still shows as a difference in the next check.
                TryExecute(SaveClanProfileCommand(_profileId, name, avatar.value_or(""), level, locale,
                                                  profile->Country, profile->MutedUntil, profile->LastClanActivity));
                UpdateClanStateWithRemoteState(clan && !clan->Id.empty() ? clan : nullptr, askedAt);
                if (_pendingProfileChanges) {
                    _pendingProfileChanges = false;
                    SaveUserProfileOnRemote();
                }
            } else if (error && error->IsServerError) {
                GameLogger::LogError(fmt::format("profile edit failed: {}", error->ToString()), LogTag::ClansManager);
            }
        });
}

// Compares the player's record among the clan's members with the game's own values. If the record
// says level 41 and the game 43, 41 goes into the saved profile, the flag asks for a save, and the
// record is set to 43 for the windows to show. The next tick finds 41 against 43 and sends 43; a
// further call sees equal values and stops.
void ClansManager::FollowOwnMemberRecord() {
    if (!_isClansUnlocked || !_isProfileReceived) return;
    std::shared_ptr<ClanMemberModel> self;
    if (!ClansHelper::TryGetSelfClanMemberModel(Progress(), _gameSession.Managers, self)) return;

    const std::string name = PlayerName();
    // Without a picture of its own the game sends none, and the server keeps the one it had.
    const std::optional<std::string> avatar = ProfileAvatar();
    if (self->Name == name && (!avatar || self->Avatar == *avatar) && self->Level == _clansUserLevel) return;

    // The profile as last loaded is the server's copy, so that the check before a save sees the difference.
    const ClansState& state = State();
    // Takes the record's old values, so it must run before the record is overwritten below.
    TryExecute(SaveClanProfileCommand(_profileId, self->Name, self->Avatar, self->Level, state.UserLanguage,
                                      state.UserCountry, state.MutedUntil, state.LastClanActivity));
    _playerProgressChanged = true;
    self->Name = name;
    if (avatar) self->Avatar = *avatar;
    self->Level = _clansUserLevel;
}

void ClansManager::StartProfileTracking() {
    // Keeps a second load from adding a second timer; ReloadUserProfile stops the tracking, so the
    // load after it can start it again.
    if (_profileTrackingStarted) return;
    _profileTrackingStarted = true;
    MonoGameHelper::AddTimer(
        this, 60, [this] { RefreshUserProfile(); }, RefreshUserProfileTimer);
}

void ClansManager::StopProfileTracking() {
    if (!_profileTrackingStarted) return;
    _profileTrackingStarted = false;
    MonoGameHelper::StopTimer(RefreshUserProfileTimer);
}

void ClansManager::RefreshUserProfile() {
    if (!_isProfileReceived || _isAppPaused || !IsInClan()) return;
    // Taken before asking: a leave, creation, kick or promotion made while the request is on its
    // way then marks the reply as outdated.
    const std::uint64_t askedAt = _ownClanChanges;
    GetUserProfile([this, askedAt](std::shared_ptr<ClanProfileModel> profile, std::shared_ptr<ClanModel> clan,
                                   const ClanErrorResponse* error) {
        // A failure is dropped, and the next tick of the timer asks again.
        if (!profile || error) return;
        TryExecute(UpdateClanActivityCommand(profile->LastClanActivity, profile->MutedUntil));
        UpdateClanStateWithRemoteState(clan && !clan->Id.empty() ? clan : nullptr, askedAt);
    });
}

bool ClansManager::ReloadProfileIfChangedByLegacySync() {
    const auto& userId = State().UserId;
    if (!userId || userId->empty() || *userId == _profileId) return false;

    // Both ids change before the reload, so its request goes out for the new profile and the next
    // progress event finds them equal.
    _profileId = *userId;
    _network->SetProfileId(_profileId);
    ReloadUserProfile();
    return true;
}

void ClansManager::ReloadUserProfile() {
    Members.Clear();
    Clans.Clear();
    Profiles.Clear();
    OutcomeJoinRequests.Clear();

    _kickedFromClanNotice = false;
    // Both flags must be down before TrackClanPlayerProgress below: the first makes it load
    // instead of save, the second lets that load start.
    _isProfileReceived = false;
    _isWaitForProfile = false;
    _pendingProfileChanges = false;
    StopProfileTracking();

    CleanUpClanData();
    HandleChatLegacySyncCleanup();

    // Raised only to get past the check in the next call, which loads at once instead of waiting
    // for the timer.
    _playerProgressChanged = true;
    TrackClanPlayerProgress();
    GlobalEventManager::Publish(ClanProfileIdChangedEvent{});
}

void ClansManager::CleanUpClanData() {
    // A stamp of 0 counts as long past, so each refresh may go out at once for the new profile,
    // and IsLoadingLocker reports no locker.
    _clanListToJoinUpdateTimestamp = 0;
    _clanRatingsUpdateTimestamp = 0;
    _clanRefreshOwnInfoTimestamp = 0;
    _clanOutcomeRequestsTimestamp = 0;
    _clanUpdatedTimestamp = 0;
    _loadingLockerCounter = 0;
    _loadingLockerLastShowTimestamp = 0;
    CurrentOutcomeJoinRequests.clear();
    _awaitingMembersOfClans.clear();
}

void ClansManager::OnEvent(const UIShowEvent& e) {
    const auto* window = e.As<IClanMainWindow>();
    if (!window) return;

    _isClanUiOpened = true;
    RefreshHeavyClansData();
    StartConnectionObserver();
    // A clan still under its temporary id is skipped, since the server's own id comes with the
    // confirmed creation.
    if (window->IsClanJoinedMainUI() && IsInClan() && State().ClanId != CreatedClanTempId) RefreshClanHistory();
}

void ClansManager::OnEvent(const UIClosedEvent& e) {
    if (!e.As<IClanMainWindow>()) return;
    // When one clan window takes the other's place, the new one may be shown before the old one is gone.
    for (UiBase* open : UiManager::OpenedUIs())
        if (open != e.Ui && !open->IsClosed() && dynamic_cast<IClanMainWindow*>(open)) return;
    // Reached only when no other clan window remains; otherwise closing the old window would stop
    // the observer that the new one relies on.
    _isClanUiOpened = false;
    StopConnectionObserver();
}

void ClansManager::OnEvent(const OnGameStateEnterEvent& e) {
    // Remembered for OnApplicationPause, which refreshes on resume only in the town.
    _isTownState = dynamic_cast<TownState*>(e.GameState) != nullptr;
    HandleChatTownState(_isTownState);
}

void ClansManager::OnEvent(const ClanReportedChatMessagesChangedEvent&) {
    HandleReportedChatMessages();
}

void ClansManager::OnApplicationPause(bool isPause) {
    // Set before the refresh below, because RefreshHeavyClansData does nothing while the app
    // counts as paused.
    _isAppPaused = isPause;
    HandleChatOnApplicationPause(isPause);
    if (!isPause && _isProfileReceived && _isTownState) RefreshHeavyClansData();
}

}  // namespace Kavro
