/*
 * Plays cutscene requests strictly one at a time. PlayScene loads the model, opens the window and
 * starts the player; the player's end makes the window fade, and the window's closing leads to
 * CompleteInNextFrame, which calls the requester back and starts the next request. The current
 * request stays at the front of the deque all that time, which is what IsBusy relies on.
 */
#include "cutscenes/CutsceneManager.h"

#include <fmt/format.h>

#include "core/log/GameLogger.h"
#include "cutscenes/window/CutsceneUI.h"
#include "platform/scene/Routine.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/town/TownEvents.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// A script that cannot be read counts as missing.
std::shared_ptr<CutsceneModel> LoadModel(const StartCutsceneEvent& request) {
    try {
        const CutscenesProvider provider(
            request.Loader->LoadCutscene(request.CutsceneName, request.CutsceneGroupId, request.CutsceneSubgroupId));
        return provider.GetCutsceneModel();
    } catch (const std::exception& error) {
        GameLogger::LogWarning(fmt::format("Can't read cutscene {}: {}", request.CutsceneName, error.what()));
        return nullptr;
    }
}

}  // namespace

CutsceneManager::CutsceneManager(GameSession& gameSession) : _gameSession(gameSession) {
    _player.OnCutsceneFinished.Add(this, [this](const auto&) { OnCutsceneFinished(); });
    Subscribe();
}

void CutsceneManager::Dispose() {
    Unsubscribe();
    _player.Dispose();
    // Cleared before the window closes, because its Closed handler schedules a completion, which
    // then finds no request and does nothing.
    _requests.clear();
    if (_cutsceneUI) _cutsceneUI->CloseUI();
}

void CutsceneManager::OnEvent(const StartCutsceneEvent& e) {
    _requests.push_back(e);
    if (_requests.size() == 1) PlayScene();
}

void CutsceneManager::PlayScene() {
    // The reference stays valid while further requests are pushed, as a deque does not move its
    // elements when it grows at the end.
    const StartCutsceneEvent& request = _requests.front();
    const auto model = LoadModel(request);
    const auto openWindow = [&] {
        _cutsceneUI = UiManager::GetOrCreateUi<CutsceneUI>(_gameSession);
        _cutsceneUI->Initialize(model, _player, request.Loader);
    };

    // A failed start still goes through the completion, so the requester hears back and the line
    // moves on.
    if (!model || !Guarded(openWindow)) {
        if (_cutsceneUI) _cutsceneUI->CloseUI();
        return CompleteInNextFrame();
    }

    // However the window goes, by its fade or with the scene, the requester is not left waiting.
    _cutsceneUI->Closed.Add(this, [this] {
        _player.Dispose();
        CompleteInNextFrame();
    });
    _player.Play(model);
    GlobalEventManager::Publish(ShowBuildingArrowEvent{});
}

void CutsceneManager::OnCutsceneFinished() {
    const CutsceneFinishedEvent finished{_requests.front().CutsceneName, _requests.front().CutsceneGroupId};

    _cutsceneUI->Dispose();
    _cutsceneUI->TweenOutAndClose();
    GlobalEventManager::Publish(finished);
    AnalyticsHelper::OnCutsceneFinished(finished.CutsceneName);
}

void CutsceneManager::CompleteInNextFrame() {
    RunNextFrame(this, [this] {
        if (_requests.empty()) return;

        // The completion may ask for another cutscene, which then waits its turn, or end the whole session.
        const Lifetime lifetime = GetLifetime();
        // Calls a copy, since the completion may dispose of this manager and so destroy the stored
        // request.
        Guarded(Callback<>(_requests.front().Completed));
        if (!lifetime || _requests.empty()) return;

        // Removed only after the completion has run. If A's completion asks for B, OnEvent sees
        // two requests and does not start B; A is then popped and B plays from here.
        _requests.pop_front();
        if (!_requests.empty()) PlayScene();
    });
}

}  // namespace Kavro
