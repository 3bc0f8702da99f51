/*
 * Checks that an avatar unlocked outside the town is kept as pending and becomes a popup action in
 * the town's queue when the town is entered. The test drives the manager through global events
 * alone, with two bare states as the places entered.
 */
#include <gmock/gmock.h>

#include "progress/SessionTest.h"
#include "social/profile/AvatarsManager.h"
#include "social/profile/PremiumAvatarWindows.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

// A map of an event, which runs the town's queue without being the town.
class EventMapState : public GameStateBase, public ITownQueueState {
public:
    using GameStateBase::GameStateBase;
};

class TownState : public GameStateBase, public ITownQueueState {
public:
    using GameStateBase::GameStateBase;
};

class AvatarsManagerTest : public SessionTest {
protected:
    // The queue is a singleton that outlives the test, so a popup left in it would be counted by
    // the next one.
    ~AvatarsManagerTest() override { TownActionQueueManager::Instance().ClearActions(); }

    static std::size_t Popups() {
        return TownActionQueueManager::Instance().GetAllActions<PremiumAvatarShowUnlockPopupAction>().size();
    }

    AvatarsManager avatars{session};
};

// The same id is published twice, yet one pending entry and one popup result.
TEST_F(AvatarsManagerTest, AnAvatarWonAwayFromTheTownWaitsForTheTownAndIsPresentedOnce) {
    EventMapState eventMap(session);
    GlobalEventManager::Publish(OnGameStateEnterEvent{&eventMap});
    GlobalEventManager::Publish(PremiumAvatarUnlockedEvent{"11"});
    GlobalEventManager::Publish(PremiumAvatarUnlockedEvent{"11"});
    EXPECT_EQ(Popups(), 0u);
    EXPECT_THAT(avatars.AvatarRewardsPendingToShow, testing::ElementsAre("11"));

    TownState town(session);
    GlobalEventManager::Publish(OnGameStateEnterEvent{&town});
    EXPECT_EQ(Popups(), 1u);
}

}  // namespace
}  // namespace Kavro
