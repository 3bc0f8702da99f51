/*
 * Answers questions about the account from what is loaded so far, falling back to the saved
 * progress or an empty value.
 */
#include "social/account/IFacebookManager.h"

#include "core/text/UILocalizedTextData.h"
#include "progress/PlayerProgress.h"
#include "progress/player/ProfileSettingsHelper.h"
#include "session/GameSession.h"
#include "ui/texts/TextId.h"

namespace Kavro {

std::string UncleUser::GetFullName() const {
    return Localization::GetText(TextId::Uncle);
}

const IUser* IFriendsCollection::GetFriend(std::string_view id) const {
    for (const IUser* user : All()) {
        if (user->Id() == id) return user;
    }
    return nullptr;
}

// Loaded friends with nobody among them give an empty string, not nullopt; ids 12 and 7 give
// "12,7".
std::optional<std::string> IFacebookManager::GetFriendsIdsAsString() const {
    if (!IsFriendsLoaded()) return std::nullopt;

    std::vector<std::string> ids;
    for (const IUser* user : Friends()->All()) ids.push_back(user->Id());
    return fmt::format("{}", fmt::join(ids, ","));
}

std::string GetSocialId(const IFacebookManager& account, const PlayerProgress& progress) {
    const IUser* user = account.User();
    // A user with an empty id counts as absent, so the remembered id is used.
    return user && !user->Id().empty() ? user->Id() : progress.FacebookID.value_or("");
}

std::string ProfileSettingsHelper::GetSavedNicknameOrGenerated(GameSession& gameSession) {
    std::string firstName;
    // Without a manager or a loaded profile, the first name goes to the other overload empty.
    if (const auto* account = gameSession.Managers.TryGet<IFacebookManager>(); account && account->IsProfileLoaded())
        firstName = account->User()->FirstName();
    return GetSavedNicknameOrGenerated(gameSession.PlayerProgress(), firstName);
}

}  // namespace Kavro
