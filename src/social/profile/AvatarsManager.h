// Knows which avatars the player may use, and presents a premium one when it is won.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/managers/ManagersHub.h"
#include "core/states/FSM.h"
#include "platform/draw/Sprite.h"
#include "progress/items/ItemEvents.h"

namespace Kavro {

class AvatarsManager : public IManager,
                       public ISubscriber<OnGameStateEnterEvent>,
                       public ISubscriber<PremiumAvatarUnlockedEvent> {
public:
    explicit AvatarsManager(GameSession& gameSession) : _gameSession(gameSession) { Subscribe(); }

    bool IsAvatarUnlocked(std::string_view avatarId) const;
    // Gives the default picture, and false, for an unknown id.
    bool TryGetAvatarSprite(std::string_view avatarId, Sprite& sprite) const;
    // Queues a popup for each pending avatar, if the player is in the town.
    void TryShowUnlockedAvatars();

    void OnEvent(const OnGameStateEnterEvent& e) override;
    void OnEvent(const PremiumAvatarUnlockedEvent& e) override;
    void Dispose() override { Unsubscribe(); }

    // Won and not yet presented, in the order of winning.
    std::vector<std::string> AvatarRewardsPendingToShow;

private:
    GameSession& _gameSession;
    bool _isTownStateNow = false;
};

}  // namespace Kavro
