/*
 * Free functions for the clan code: they clean typed text, turn logo ids and avatar addresses into
 * sprite names, fill avatar views and decide whether the player may join a clan. An avatar address
 * leads either to a download or, through its sprite key, to a sprite from the avatars manager, and
 * at most one of the two views ends up shown. The join checks compare requests with the clans
 * manager's server time, not the device clock.
 */
#include "clans/ClansHelper.h"

#include <fmt/format.h>

#include "clans/manager/ClansManager.h"
#include "clans/ui/ClanUiText.h"
#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/network/NetUtils.h"
#include "core/random/Random.h"
#include "core/text/TextInputHelper.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Parsing.h"
#include "platform/draw/Image.h"
#include "platform/scene/Node.h"
#include "session/GameSession.h"
#include "social/profile/AvatarLoader.h"
#include "social/profile/AvatarsManager.h"

namespace Kavro::ClansHelper {

bool AreValidChar(char32_t c) {
    return TextInputHelper::AreValidChar(c);
}

// Extra whitespace goes first, then invalid characters; allowSpacing reaches the second step
// alone.
std::string RemoveInvalidClanNameChars(std::string_view value, bool allowSpacing) {
    return TextInputHelper::RemoveInvalidChars(TextInputHelper::RemoveExtraWhitespace(value), allowSpacing);
}

// Unlike a name, a description skips the whitespace step and goes straight to the character
// filter, with spacing allowed.
std::string RemoveInvalidClanDescriptionChars(std::string_view value) {
    return TextInputHelper::RemoveInvalidChars(value, true);
}

std::string RemoveBadWords(std::string_view source) {
    return BadWordsHelper::RemoveBadWords(source);
}

// Both bounds are valid ids. An id outside them gives nullopt, so the caller must choose what to
// show instead.
std::optional<std::string> GetClanLogoName(int logoId) {
    if (logoId < ClanMinLogoId || logoId > ClanMaxLogoId) return std::nullopt;
    return fmt::format("clan_{}", logoId);
}

int GetRandomLogoId() {
    // The + 1 brings the last logo id into the draw, the upper bound being taken as exclusive.
    return GlobalRandom().NextRange(ClanMinLogoId, ClanMaxLogoId + 1);
}

std::string GetAvatarSpriteKey(std::string_view avatarUri) {
    constexpr std::string_view Images = "images://";
    if (!avatarUri.starts_with(Images)) return std::string(avatarUri);
    if (avatarUri.ends_with("/avatar.png")) return "avatar";

    const auto slash = avatarUri.rfind('/');
    const auto dot = avatarUri.rfind('.');
    if (slash == std::string_view::npos || dot == std::string_view::npos || slash > dot) return std::string(avatarUri);

    const std::string name(avatarUri.substr(slash + 1, dot - slash - 1));
    if (avatarUri.find("premium") != std::string_view::npos) {
        const auto all = Parsing::TryInt(name);
        const bool digits = !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
        if (digits && all && *all >= 1 && *all <= 999) return std::to_string(*all + 1000);
    }
    return name;
}

bool LoadClanMemberAvatar(const AvatarsManager& avatarsManager, const ClanMemberModel* clanMemberModel,
                          AvatarLoader* urlLoader, Image* avatar) {
    // A null member takes the empty-argument path on purpose, so the views are still hidden and
    // the result is false.
    return clanMemberModel
               ? LoadClanUserAvatar(avatarsManager, clanMemberModel->Id, clanMemberModel->Avatar, urlLoader, avatar)
               : LoadClanUserAvatar(avatarsManager, "", "", urlLoader, avatar);
}

bool LoadClanUserAvatar(const AvatarsManager& avatarsManager, const std::string& userId, const std::string& avatarUri,
                        AvatarLoader* urlLoader, Image* avatar) {
    if (!urlLoader || !avatar) {
        GameLogger::LogError("Invalid clan user avatar components", LogTag::ClansManager);
        return false;
    }
    // Both views are hidden before the arguments are checked, so a reused view doesn't keep the
    // previous player's picture when a later step fails.
    urlLoader->GetNode().SetActive(false);
    avatar->GetNode().SetActive(false);
    if (userId.empty() || avatarUri.empty()) {
        GameLogger::LogWarning("Invalid clan user avatar args uid " + userId + " avatar " + avatarUri,
                               LogTag::ClansManager);
        return false;
    }
    // The prefix covers https as well. True here means that loading was requested, not that the
    // picture has arrived.
    if (avatarUri.starts_with("http")) {
        urlLoader->GetNode().SetActive(true);
        urlLoader->LoadAvatarPicture(userId, avatarUri, true);
        return true;
    }

    const std::string key = GetAvatarSpriteKey(avatarUri);
    Sprite sprite;
    if (avatarsManager.TryGetAvatarSprite(key, sprite)) {
        avatar->GetNode().SetActive(true);
        avatar->SetSprite(sprite);
        return true;
    }
    GameLogger::LogWarning("Cannot load clan user avatar " + key + " extracted from " + avatarUri,
                           LogTag::ClansManager);
    return false;
}

// Expired also stands for "no request": a null clan, an unknown id and an empty entry all give it,
// so callers can't tell these apart from a request that ran out.
ClanRequestStatus GetOutcomeRequestStatus(const GameSession& gameSession, const ClanModel* clanModel) {
    if (!clanModel) return ClanRequestStatus::Expired;
    const auto& manager = gameSession.Managers.Get<ClansManager>();
    const auto found = manager.CurrentOutcomeJoinRequests.find(clanModel->Id);
    if (found == manager.CurrentOutcomeJoinRequests.end() || !found->second) return ClanRequestStatus::Expired;
    return found->second->GetActualStatus(manager.CurrentServerTimestamp());
}

// The checks run in order and the first that fails supplies the text: own clan, earlier request,
// level, then room.
bool CheckIfCanJoinClan(const GameSession& gameSession, const ClanModel& clanToJoin,
                        std::optional<UILocalizedTextData>& cannotJoinReasonText) {
    cannotJoinReasonText.reset();
    const auto& manager = gameSession.Managers.Get<ClansManager>();
    if (gameSession.PlayerProgress().ClansState.IsInClan()) {
        cannotJoinReasonText = UILocalizedTextData::CreateSimpleIdText(TextId::ClansLeaveBeforeJoinAlert);
        return false;
    }

    const auto found = manager.CurrentOutcomeJoinRequests.find(clanToJoin.Id);
    if (found != manager.CurrentOutcomeJoinRequests.end() && found->second) {
        const std::int64_t now = manager.CurrentServerTimestamp();
        const ClanOutcomeRequestModel& request = *found->second;
        switch (request.GetActualStatus(now)) {
            // An expired request no longer blocks; control leaves the switch and goes on to the
            // level and room checks.
            case ClanRequestStatus::Expired: break;
            case ClanRequestStatus::Pending:
            case ClanRequestStatus::Accepted:
                cannotJoinReasonText = UILocalizedTextData::CreateSimpleIdText(TextId::ClansJoinRequestRegisteredAlert);
                return false;
            case ClanRequestStatus::Declined:
            case ClanRequestStatus::Kicked:
                // The times are in milliseconds, so 90,999 left becomes 90 seconds, the remainder
                // being dropped. The status above was judged by the same now, which keeps the two
                // consistent.
                cannotJoinReasonText = UILocalizedTextData::CreateConstReplace1SimpleIdText(
                    TextId::ClanAlertYouKickedUntil, "{0}",
                    TimeHelper::SecondsToDurationTime((request.ExpiredAt - now) / 1000));
                return false;
            // Refuses without a text, so a caller must be ready for false with an empty reason.
            default: return false;
        }
    }

    // A level equal to the minimum is enough.
    if (manager.ClansUserLevel() < clanToJoin.MinLevel) {
        cannotJoinReasonText = UILocalizedTextData::SingleLocalizedText(TextId::ClansYourLevelLowerThanClanMinLevel);
        return false;
    }
    // Both the stated count and the member list must be below capacity; with a capacity of 50, a
    // count of 49 beside a list of 50 is refused.
    if (clanToJoin.MembersCount < manager.ClanMembersCapacity() &&
        static_cast<int>(clanToJoin.Members.size()) < manager.ClanMembersCapacity())
        return true;
    cannotJoinReasonText = UILocalizedTextData::SingleLocalizedText(TextId::ClansCannotJoinFullMembers);
    return false;
}

bool TryGetSelfClanMemberModel(const PlayerProgress& playerProgress, const ManagersHub& managers,
                               std::shared_ptr<ClanMemberModel>& clanMemberModel) {
    clanMemberModel = nullptr;
    const ClansState& state = playerProgress.ClansState;
    const auto* manager = managers.TryGet<ClansManager>();
    if (!manager || !state.IsInClan()) return false;
    // UserId is dereferenced only once IsInClan has passed, so that check must stay ahead of this
    // line.
    return manager->Members.TryGet(*state.UserId, clanMemberModel);
}

// True means there is no connection and the event has been published, so a caller should stop on
// true.
bool CheckForNoConnectionAndShowAlertIfNeeded() {
    if (NetUtils::CheckInternetAvailableNow()) return false;
    GlobalEventManager::Publish(NoInternetEvent{});
    return true;
}

}  // namespace Kavro::ClansHelper
