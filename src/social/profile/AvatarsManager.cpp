#include "social/profile/AvatarsManager.h"

#include <algorithm>

#include "progress/player/ProfileSettingsHelper.h"
#include "session/GameSession.h"
#include "social/profile/PremiumAvatarWindows.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

bool AvatarsManager::IsAvatarUnlocked(std::string_view avatarId) const {
    if (std::ranges::count(_gameSession.PlayerProgress().AvatarsState.PremiumAvatars, avatarId) > 0) return true;

    const AvatarTemplate* avatar = _gameSession.GameData.Templates().TryGetAvatarTemplate(avatarId);
    return avatar && !avatar->Premium;
}

bool AvatarsManager::TryGetAvatarSprite(std::string_view avatarId, Sprite& sprite) const {
    return AvatarsHelper::TryGetAvatarSprite(_gameSession.GameData, avatarId, sprite);
}

void AvatarsManager::TryShowUnlockedAvatars() {
    if (!_isTownStateNow) return;

    for (const std::string& avatarId : AvatarRewardsPendingToShow) {
        TownActionQueueManager::Instance().AddAction(
            std::make_shared<PremiumAvatarShowUnlockPopupAction>(_gameSession, avatarId));
    }
}

void AvatarsManager::OnEvent(const OnGameStateEnterEvent& e) {
    // Only the town itself presents a won avatar; the maps of events and races leave it for the way home. The town's
    // state lies above this library, so it is known by its name.
    _isTownStateNow = e.GameState && e.GameState->Name() == "TownState";
    TryShowUnlockedAvatars();
}

void AvatarsManager::OnEvent(const PremiumAvatarUnlockedEvent& e) {
    if (std::ranges::count(AvatarRewardsPendingToShow, e.AvatarId) > 0) return;

    AvatarRewardsPendingToShow.push_back(e.AvatarId);
    TryShowUnlockedAvatars();
}

}  // namespace Kavro
