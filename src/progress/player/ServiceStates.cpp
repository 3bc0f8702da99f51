/*
 * Changes the small service states and lists their fields for the save. A profile setter stores
 * its value first and then publishes a global event about it. Each Describe names the fields under
 * their save keys. The legacy sync state keeps two separate lists of sent deltas, and the caller's
 * flag picks the one that is added to, read or cleared, so one sync has to pass the same flag
 * throughout.
 */
#include "progress/player/ServiceStates.h"

#include "core/events/GlobalEventManager.h"
#include "core/json/JsonFields.h"
#include "core/text/TextInputHelper.h"
#include "progress/FindById.h"

namespace Kavro {

namespace {

// The state's type is deduced, so the const getter receives a const list and the other methods one
// they can change.
auto& SentDeltas(auto& state, bool newSyncIdDeltas) {
    return newSyncIdDeltas ? state.SentDeltaSincePrevSyncForNewSyncId : state.SentDeltaSincePrevSync;
}

}  // namespace

void ProfileState::SetNickname(std::string value) {
    _nickname = TextInputHelper::BoundName(value);
    // Published after the field is set, so a listener that reads the profile already sees the new
    // name. The event carries the bounded name, not the raw argument, and setting the same name
    // again publishes again.
    GlobalEventManager::Publish(ProfileNicknameChangedEvent{*_nickname});
}

void ProfileState::SetAvatar(bool useFBProfilePicture, std::optional<std::string> avatarId) {
    _useFBProfilePicture = useFBProfilePicture;
    _avatar = std::move(avatarId);
    // The id goes out just as it was stored: "0" reaches listeners as "0", while GetAvatar gives
    // nothing for it.
    GlobalEventManager::Publish(ProfileAvatarChangedEvent{useFBProfilePicture, _avatar});
}

void ProfileState::Describe(JsonFields& fields) {
    fields.Add("_nickname", _nickname);
    // A save may come from outside, and a name goes into requests and windows.
    if (fields.IsReading() && _nickname) _nickname = TextInputHelper::BoundName(*_nickname);
    fields.Add("_useFBProfilePicture", _useFBProfilePicture);
    fields.Add("_avatar", _avatar);
    // The key starts with an underscore although the member does not. The key is what ties the
    // value to a save, so the two may differ.
    fields.Add("_isProfileChangedOnceAfterFBLogin", IsProfileChangedOnceAfterFBLogin);
}

void SettingsState::Describe(JsonFields& fields) {
    fields.Add("Music", Music);
    fields.Add("Sound", Sound);
}

void RateUsState::Describe(JsonFields& fields) {
    fields.Add("AppRated", AppRated);
    fields.Add("AppRatePopupShownCount", AppRatePopupShownCount);
    fields.Add("AppRatePopupShownTimestamp", AppRatePopupShownTimestamp);
}

void AvatarsState::Describe(JsonFields& fields) {
    fields.Add("PremiumAvatars", PremiumAvatars);
}

// Adds up by id: with 3 already sent for an id, a delta of -1 leaves 2. An id not yet in the list
// gets its own entry, and an entry that comes down to 0 stays until the list is cleared.
void LegacySyncState::AddDeltas(const OrderedMap<std::string, int>& deltas, bool newSyncIdDeltas) {
    std::vector<ItemState>& sent = SentDeltas(*this, newSyncIdDeltas);
    for (const auto& [id, delta] : deltas) {
        if (ItemState* entry = FindById(sent, id)) {
            entry->Count += delta;
        } else {
            sent.push_back({id, delta});
        }
    }
}

void LegacySyncState::ClearSentDeltasSincePrevSync(bool newSyncIdDeltas) {
    SentDeltas(*this, newSyncIdDeltas).clear();
}

int LegacySyncState::GetSentDeltaSincePrevSync(std::string_view id, bool newSyncIdDeltas) const {
    const ItemState* entry = FindById(SentDeltas(*this, newSyncIdDeltas), id);
    // An id that was never sent and one whose deltas cancelled out both give 0.
    return entry ? entry->Count : 0;
}

void LegacySyncState::Describe(JsonFields& fields) {
    fields.Add("SentDeltaSincePrevSync", SentDeltaSincePrevSync);
    fields.Add("SentDeltaSincePrevSyncForNewSyncId", SentDeltaSincePrevSyncForNewSyncId);
    fields.Add("PrevSyncMaterials", PrevSyncMaterials);
    fields.Add("PrevSyncGlobalID", PrevSyncGlobalID);
    fields.Add("PrevSentSyncGlobalID", PrevSentSyncGlobalID);
    fields.Add("UnansweredRequestNumber", UnansweredRequestNumber);
    fields.Add("NumberedReports", NumberedReports);
    fields.Add("UnansweredRequestSends", UnansweredRequestSends);
}

}  // namespace Kavro
