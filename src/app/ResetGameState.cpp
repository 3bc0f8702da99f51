#include "app/ResetGameState.h"

#include "app/GameHolder.h"
#include "core/files/ResourcesHelper.h"
#include "core/sound/SoundManager.h"
#include "platform/base/Reset.h"
#include "platform/scene/Stage.h"
#include "server/bundles/BundleLoaders.h"
#include "server/texts/LocaleManager.h"
#include "tutorials/TutorialManager.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

// The only thing in the clean-up scene. By the time it starts, the old session and its scene have been freed.
class GameCleaner : public Component {
    void Start() override {
        Stage::LoadSceneAsync(GameHolder::StartSceneName, this, [] {});
    }
};

}  // namespace

KAVRO_COMPONENT(GameCleaner);

void ResetGameState::OnEnter() {
    GlobalEventManager::UnsubscribeAll();

    Stage::Find<GameHolder>()->Dispose();
    BundleLoadersManager::Instance().Dispose();
    SoundManager::Instance().Dispose();
    LocaleManager::Instance().Dispose();
    if (TutorialManager* tutorials = TutorialManager::TryGetInstance()) tutorials->Dispose();
    if (TownActionQueueManager* town = TownActionQueueManager::TryGetInstance()) town->Dispose();
    // Then the rest of what the game keeps for the process. The level's and the pass's queues go too: what waits in
    // them belongs to the session that has just gone.
    ResetGame();

    // Once more, for what subscribed while it was being disposed.
    GlobalEventManager::UnsubscribeAll();

    ResourcesHelper::InstantiateUIPrefab("PREF_UI_GameResettingUI").KeepAcrossScenes();
    Stage::LoadSceneAsync("CleanerScene", Owner::Process(), [] {});
}

}  // namespace Kavro
