/*
 * Leads the player behind curtains onto an event's map and tears the map down again afterwards.
 * The loader state creates the SECore, its steps load the scene and initialize the core, and
 * CreatePlayState passes the same core on to the state that runs while the map is shown. Ownership
 * is shared, but disposal follows the route: the loader disposes the core only if it is left for
 * something other than the map. The town theme is faded by the same pair of states, so a move
 * between town and event map leaves it playing.
 */
#include "events/map/SELoader.h"

#include "core/Constants.h"
#include "core/sound/Themes.h"
#include "events/SEManager.h"
#include "events/SEModel.h"
#include "match3/screens/hud/Match3MainUI.h"
#include "match3/screens/win/WinUI.h"
#include "offers/OfferResources.h"
#include "session/GameSession.h"
#include "ui/loading/CurtainUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

constexpr float ThemeFadeOutSpeed = 2;

// The curtains with the event's own picture, where its bundle has one.
class LoadWithCurtainsShowCurtainsSEState : public LoadWithCurtainsShowCurtainsState {
public:
    LoadWithCurtainsShowCurtainsSEState(GameSession& gameSession, std::string seId)
        : LoadWithCurtainsShowCurtainsState(gameSession), _gameSession(gameSession), _seId(std::move(seId)) {}

private:
    void Start() override {
        CurtainUI& curtain = UiManager::GetOrCreateUi<CurtainUI>(_gameSession);
        auto* manager = _gameSession.Managers.TryGet<SEManager>();
        const auto model = manager ? manager->GetModel(_seId) : nullptr;
        // A missing manager, model or picture all lead to the same plain curtain, so an event
        // without its own art still loads.
        if (Node* picture = model ? model->GetLoadingImage() : nullptr) {
            curtain.Initialize(*picture);
        } else {
            curtain.Initialize(false, std::nullopt);
        }
        curtain.FadeIn();
    }

    GameSession& _gameSession;
    std::string _seId;
};

}  // namespace

void SEGameState::OnExitTo(GameStateBase* to) {
    _core->Dispose();
    if (!dynamic_cast<ToTownLoaderState*>(to) && !dynamic_cast<ITrainMapScreen*>(to))
        Themes::FadeOut(SoundIds::TownTheme, ThemeFadeOutSpeed);
    TownActionQueueManager::Instance().ClearActions();
}

ToSELoaderState::ToSELoaderState(GameSession& gameSession, const std::string& seId, int justCompletedLevelId,
                                 int justFailedLevelId, SECoreInitialAction initialAction)
    : CurtainLoaderState(gameSession),
      _core(std::make_shared<SECore>(gameSession, seId, justCompletedLevelId, justFailedLevelId, initialAction)) {
    // The lambda holds its own share of the core, so the core exists for as long as the
    // initializing step does.
    Begin({std::make_shared<LoadWithCurtainsShowCurtainsSEState>(gameSession, seId),
           std::make_shared<LoadWithCurtainsLoadingSceneState>(Constants::OfferSceneName),
           std::make_shared<LoadWithCurtainsLegacySyncState>(gameSession),
           std::make_shared<LoadWithCurtainsInitializeCore>([core = _core] { core->Initialize(); },
                                                            LoadWithCurtainsInitializeCore::MapLoadingTimeSeconds),
           std::make_shared<LoadWithCurtainsHideCurtainsState>()});
}

void ToSELoaderState::OnEnterFrom(GameStateBase* from) {
    // The context becomes SE whatever it was before. Only the old value is compared, so the
    // level's UI is closed just when coming from the Town context.
    if (std::exchange(UiManager::CurrentContext, UIContext::SE) == UIContext::Town) {
        if (auto* level = UiManager::GetUI<Match3MainUI>()) level->CloseUI();
    }
    // Another event's map, or the same one again, faded the music out as it was left.
    if (!dynamic_cast<TownState*>(from) && !dynamic_cast<ITrainMapScreen*>(from)) Themes::FadeIn(SoundIds::TownTheme);
}

void ToSELoaderState::OnExitTo(GameStateBase* to) {
    // Left before its map came (the event ended as the curtain opened): the map it built goes with it.
    if (!dynamic_cast<SEGameState*>(to)) _core->Dispose();
}

std::shared_ptr<GameStateBase> ToSELoaderState::CreatePlayState() {
    return std::make_shared<SEGameState>(_gameSession, _core);
}

}  // namespace Kavro
