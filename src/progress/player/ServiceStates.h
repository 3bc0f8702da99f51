// The small sub-states behind the player's services: profile, settings, rating prompt, avatars and the legacy sync.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/OrderedMap.h"
#include "progress/items/ItemsState.h"

namespace Kavro {

class JsonFields;

struct ProfileNicknameChangedEvent {
    std::string Nickname;
};

struct ProfileAvatarChangedEvent {
    bool UseFBProfilePicture = false;
    std::optional<std::string> Avatar;
};

class ProfileState {
public:
    /// The avatar id that means none.
    static constexpr std::string_view FlashFacebookAvatarId = "0";

    const std::optional<std::string>& GetNickname() const { return _nickname; }
    void SetNickname(std::string value);

    bool GetUseFBProfilePicture() const { return _useFBProfilePicture; }
    std::optional<std::string> GetAvatar() const { return IsEmptyAvatarId() ? std::nullopt : _avatar; }
    void SetAvatar(bool useFBProfilePicture, std::optional<std::string> avatarId);

    bool IsEmptyAvatarId() const { return !_avatar || *_avatar == FlashFacebookAvatarId; }
    /// The name or the picture is still missing.
    bool IsEmpty() const { return !_nickname || (IsEmptyAvatarId() && !_useFBProfilePicture); }

    void Describe(JsonFields& fields);

    bool IsProfileChangedOnceAfterFBLogin = false;

private:
    std::optional<std::string> _nickname;
    bool _useFBProfilePicture = false;
    std::optional<std::string> _avatar;
};

struct SettingsState {
    void Describe(JsonFields& fields);

    bool Music = true;
    bool Sound = true;
};

struct RateUsState {
    void Describe(JsonFields& fields);

    bool AppRated = false;
    int AppRatePopupShownCount = 0;
    std::int64_t AppRatePopupShownTimestamp = 0;
};

struct AvatarsState {
    void Describe(JsonFields& fields);

    std::vector<std::string> PremiumAvatars;
};

/// What has been sent to the older client's server since the last completed sync. `newSyncIdDeltas` picks the list of
/// the syncs that started from a new sync id.
struct LegacySyncState {
    void AddDeltas(const OrderedMap<std::string, int>& deltas, bool newSyncIdDeltas);
    void ClearSentDeltasSincePrevSync(bool newSyncIdDeltas);
    int GetSentDeltaSincePrevSync(std::string_view id, bool newSyncIdDeltas) const;

    void Describe(JsonFields& fields);

    std::vector<ItemState> SentDeltaSincePrevSync;
    std::vector<ItemState> SentDeltaSincePrevSyncForNewSyncId;
    std::vector<ItemState> PrevSyncMaterials;
    std::optional<std::string> PrevSyncGlobalID;
    std::optional<std::string> PrevSentSyncGlobalID;
    // The number of the last report of item changes whose reply was not taken: the server may have counted them, so
    // they go again under this number until a reply comes.
    std::optional<std::string> UnansweredRequestNumber;
    // How many reports of item changes have been given a number. It goes into each new number, so that no two reports
    // share one even when the clock comes back to a moment it has shown before; absent until the first.
    std::optional<std::int64_t> NumberedReports;
    // How many times a report has gone under that number: a report sent earlier that arrives after a later one is
    // told apart by its smaller count, and counts for nothing.
    std::optional<int> UnansweredRequestSends;
};

}  // namespace Kavro
