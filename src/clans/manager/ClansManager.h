// The one manager of the clans feature: the player's clan profile on the clan server, the clan operations, the
// synchronisation of the player's own clan, the push channel and the clan chat. It owns the server client, the
// repositories and the connection observer; the windows and commands read what it holds. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "clans/ClansAnalytics.h"
#include "clans/events/ClanEvents.h"
#include "clans/models/ClanRepositories.h"
#include "clans/models/HistoryEntries.h"
#include "clans/network/ClansNetwork.h"
#include "core/managers/ManagersHub.h"
#include "core/states/FSM.h"
#include "progress/PlayerProgress.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class GameSession;
class IConnectionObserver;
class BaseCommand;
class Message;

class ClansManager final : public IManager,
                           public ISubscriber<UIShowEvent>,
                           public ISubscriber<UIClosedEvent>,
                           public ISubscriber<PlayerProgressChangedEvent>,
                           public ISubscriber<OnGameStateEnterEvent>,
                           public ISubscriber<ClanReportedChatMessagesChangedEvent> {
public:
    /// The clan id that the player's clan has while its creation waits for the server.
    static constexpr char CreatedClanTempId[] = "FakeIdFromClanCreate";
    static constexpr std::size_t ChatMessagesLimit = 100;
    static constexpr std::int64_t RefreshThrottleMs = 3000;
    static constexpr std::int64_t LoadingLockerTimeoutMs = 30'000;
    static constexpr std::int64_t TempJoinRequestLifetimeMs = 10'800'000;

    using ProfileResult =
        std::function<void(std::shared_ptr<ClanProfileModel>, std::shared_ptr<ClanModel>, const ClanErrorResponse*)>;

    /// Throws std::invalid_argument for a push-socket address that is not "host:port".
    explicit ClansManager(GameSession& gameSession);
    ~ClansManager() override;

    void Initialize();
    void Dispose() override;

    void OnEvent(const UIShowEvent& e) override;
    void OnEvent(const UIClosedEvent& e) override;
    void OnEvent(const PlayerProgressChangedEvent& e) override;
    void OnEvent(const OnGameStateEnterEvent& e) override;
    void OnEvent(const ClanReportedChatMessagesChangedEvent& e) override;
    void OnApplicationPause(bool isPause);

    // Profile
    const std::string& ProfileId() const { return _profileId; }
    bool IsProfileReceived() const { return _isProfileReceived; }
    bool IsWaitForProfile() const { return _isWaitForProfile; }
    int ClansUserLevel() const { return _clansUserLevel; }
    bool IsClansUnlocked() const { return _isClansUnlocked; }
    bool KickedFromClanNotice() const { return _kickedFromClanNotice; }
    int ClanRequestMaxLives() const { return _clanRequestMaxLives; }
    int ClanMembersCapacity() const { return _clanMembersCapacity; }
    int ClanCreateRubiesPrice() const { return _clanCreateRubiesPrice; }
    int ClansUnlockLevelRequirement() const { return _clansUnlockLevelRequirement; }
    std::int64_t CurrentServerTimestamp() const { return _network->CurrentServerTimestamp(); }
    std::optional<std::string> ProfileAvatar() const;
    // The name that the player goes by: the nickname, else the social network's first name, else the made-up one.
    std::string PlayerName() const;

    void LoadUserProfileFromRemote();
    void SaveUserProfileOnRemote();
    void GetOrCreateUserProfile(const std::string& name, int level, const std::optional<std::string>& avatar,
                                const std::string& locale, ProfileResult onResult);
    void EditUserProfile(const std::string& name, int level, const std::optional<std::string>& avatar,
                         const std::string& locale, ProfileResult onResult);
    void GetUserProfile(ProfileResult onResult);
    void RefreshUserProfile();
    void TrackClanPlayerProgress();
    void StartProfileTracking();
    void StopProfileTracking();
    bool ReloadProfileIfChangedByLegacySync();
    void ReloadUserProfile();

    // Operations
    void SearchClans(const std::string& query);
    void RefreshClansList();
    void RefreshClansRatings();
    void RefreshClansRating(ClanRatingType ratingType);
    void RefreshRatingsWithSelfClan();
    void GetClanMembers(const std::shared_ptr<ClanModel>& clanModel);
    void CreateClan(const std::shared_ptr<ClanModel>& localClanModel);
    void EditClan(const std::shared_ptr<ClanModel>& localClanModel);
    void JoinClan(const std::shared_ptr<ClanModel>& clanModel);
    void LeaveClan();
    void AcceptJoinRequest(const std::string& requestId);
    void DeclineJoinRequest(const std::string& requestId);
    void KickClanMember(const std::string& userId);
    void PromoteClanMember(const std::string& userId);
    void ShowLoadingLocker();
    void HideLoadingLocker();
    bool IsLoadingLocker();

    // Own clan
    void RefreshUserClan(bool activateBlocker);
    void RefreshOutcomeClanRequests();
    void UpdateClanStateWithRemoteState(const std::shared_ptr<ClanModel>& remoteClanModel);
    void RefreshHeavyClansData();
    void NoticeKickedFromClan();
    void KickedFromClanNoticeSeen();

    // Chat
    void RefreshClanHistory();
    void PostChatMessage(const std::string& message);
    void ReportChatMessage(const std::shared_ptr<ClanChatMessageModel>& messageModel);
    void RequestChatLife();
    void SendChatLife(const std::shared_ptr<ClanLifeRequestModel>& lifeRequestModel);
    bool ClanChatMessageNotice() const;
    void ClanChatMessageNoticeSeen();
    void CleanUpChatHistoryImmediately();
    void StartChatTracking();
    void StopChatTracking();
    void StartConnectionObserver();
    void StopConnectionObserver();
    void RestartConnectionObserver();
    void OnConnectionObserverPayload(const std::shared_ptr<Message>& message);
    void AddRemoteHistoryEntry(const std::shared_ptr<BaseHistoryEntryModel>& entryModel);
    void AddPendingHistoryEntry(const std::shared_ptr<BaseHistoryEntryModel>& entryModel);
    void RevertPendingHistoryEntry(const std::shared_ptr<BaseHistoryEntryModel>& entryModel);
    std::string GeneratePendingHistoryEntryId();
    void NoticeClanChatMessage(std::int64_t messageTimestamp);
    void TrackClanChatChanges();
    void ClanChatHistoryCleanup();
    void HandleChatInitialize() { HandleReportedChatMessages(); }
    void HandleReportedChatMessages();
    void HandleChatDispose();
    void HandleChatOnApplicationPause(bool isPause);
    void HandleChatTownState(bool isTown);
    void HandleChatLegacySyncCleanup();
    std::int64_t ClanChatLastSeenMessageTimestamp() const;
    void SetClanChatLastSeenMessageTimestamp(std::int64_t value);

    const ClansAnalytics Analytics{};
    ClansNetwork& Network() const { return *_network; }
    IConnectionObserver& ConnectionObserver() const { return *_connectionObserver; }

    Kavro::MembersRepository Members;
    Kavro::ClansRepository Clans{Members};
    Kavro::ProfilesRepository Profiles{Clans};
    Kavro::OutcomeJoinRequestsRepository OutcomeJoinRequests;

    // The clans offered to join, once each, in the server's order (the easiest to join first).
    std::vector<std::string> ClansList;
    std::map<ClanRatingType, ClansRatingModel> ClanRatings;
    std::set<std::string> LeftAndDisbandedClansCache;
    std::unordered_map<std::string, std::shared_ptr<ClanOutcomeRequestModel>> CurrentOutcomeJoinRequests;

    std::set<std::string> ChatReportedMessages;
    std::unordered_map<std::string, std::shared_ptr<BaseHistoryEntryModel>> ChatHistoryEntries;
    std::int64_t ClanChatLastReceivedMessageTimestamp = 0;

private:
    PlayerProgress& Progress() const;
    ClansState& State() const;
    bool IsInClan() const;
    bool Execute(const BaseCommand& command) const;
    bool TryExecute(const BaseCommand& command) const;
    bool CheckFast(const BaseCommand& command) const;
    std::string Locale() const;
    /// Whether a refresh stamped `timestamp` may go now; if so, stamps it with the server clock.
    bool PassThrottle(std::int64_t& timestamp) const;
    void HandleProfileReply(const ClanProfileResponse& reply, const ProfileResult& onResult);
    // The player's own member record in an answer may hold another name, level or picture than this game's: written
    // by another copy of the game on the same profile, or sent before a change that came while it was on its way.
    // The screens show this game's, and the next look at the profile reports it.
    void FollowOwnMemberRecord();
    void OnProfileLoaded(const std::string& locale, const std::shared_ptr<ClanProfileModel>& profile,
                         const std::shared_ptr<ClanModel>& remoteClan);
    void DoCreateClan(const std::shared_ptr<ClanModel>& localClanModel);
    /// Applies a remote clan that was asked for when `_ownClanChanges` read `askedAtOwnClanChange`.
    void UpdateClanStateWithRemoteState(const std::shared_ptr<ClanModel>& remoteClanModel,
                                        std::uint64_t askedAtOwnClanChange);
    void CleanUpClanData();
    void EmptyChatHistory();
    void AddEntry(const std::shared_ptr<BaseHistoryEntryModel>& entryModel);
    void RemoveEntry(const BaseHistoryEntryModel& entryModel);
    template <class T, class Match>
    void AddOrReplaceEntry(const std::shared_ptr<T>& entryModel, Match match);

    GameSession& _gameSession;
    std::unique_ptr<ClansNetwork> _network;
    std::unique_ptr<IConnectionObserver> _connectionObserver;

    int _clanRequestMaxLives = 0;
    int _clanMembersCapacity = 0;
    int _clanCreateRubiesPrice = 0;
    int _clansUnlockLevelRequirement = 0;
    std::string _profileId;
    bool _isProfileReceived = false;
    bool _isWaitForProfile = false;
    bool _playerProgressChanged = false;
    bool _pendingProfileChanges = false;
    bool _profileTrackingStarted = false;
    int _clansUserLevel = 0;
    bool _isClansUnlocked = false;
    bool _kickedFromClanNotice = false;
    bool _isTownState = false;
    bool _isAppPaused = false;
    bool _isClanUiOpened = false;
    bool _initialized = false;

    std::set<std::string> _awaitingMembersOfClans;
    std::int64_t _clanListToJoinUpdateTimestamp = 0;
    std::int64_t _clanRatingsUpdateTimestamp = 0;
    std::int64_t _clanRefreshOwnInfoTimestamp = 0;
    std::int64_t _clanOutcomeRequestsTimestamp = 0;
    std::int64_t _clanUpdatedTimestamp = 0;
    // Counts the player's own leaves and creations of a clan, and the leader's kicks and promotions, once when sent
    // and once when answered. A reply of the server asked for under another count may not know of that change yet.
    std::uint64_t _ownClanChanges = 0;
    int _loadingLockerCounter = 0;
    std::int64_t _loadingLockerLastShowTimestamp = 0;

    bool _chatTrackingStarted = false;
    bool _connectionObserverStarted = false;
    bool _pendingChatUpdate = false;
    std::int64_t _clanChatHistoryTimestamp = 0;
    std::int64_t _pendingHistoryEntryIdCounter = 0;
    std::vector<std::string> _pendingChatHistoryEntryIds;
    std::vector<std::string> _historyEntryCleanupCache;
    std::vector<std::string> _sortedHistoryEntryIdsCache;
};

}  // namespace Kavro
