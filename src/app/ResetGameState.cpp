#include "app/ResetGameState.h"

#include "app/GameHolder.h"
#include "core/files/ResourcesHelper.h"
#include "core/sound/SoundManager.h"
#include "platform/base/Reset.h"
#include "platform/scene/Stage.h"
#include "server/bundles/BundleLoaders.h"
#include "server/texts/LocaleManager.h"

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

    // A running level, the tutorials and the queues go first, while the session that they use is whole.
    ResetGame();
    Stage::Find<GameHolder>()->Dispose();
    BundleLoadersManager::Instance().Dispose();
    SoundManager::Instance().Dispose();
    LocaleManager::Instance().Dispose();

    // Once more, for what subscribed while it was being disposed.
    GlobalEventManager::UnsubscribeAll();

    ResourcesHelper::InstantiateUIPrefab("PREF_UI_GameResettingUI").KeepAcrossScenes();
    Stage::LoadSceneAsync("CleanerScene", Owner::Process(), [] {});
}

}  // namespace Kavro
