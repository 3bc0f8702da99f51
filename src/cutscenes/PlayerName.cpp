/*
 * Asks for the player's name through the session's IPlayerNamePrompt, or carries on at once
 * without one. AskPlayerName reports through its callback, the queue action by completing its
 * step.
 */
#include "cutscenes/PlayerName.h"

#include "cutscenes/CutsceneEvents.h"
#include "session/GameSession.h"

namespace Kavro {

void AskPlayerName(GameSession& session, Callback<> done) {
    if (auto* prompt = session.Managers.TryGet<IPlayerNamePrompt>()) {
        prompt->Open(std::move(done));
    } else {
        done();
    }
}

void InputPlayerNameAction::DoExecute() {
    if (auto* prompt = _gameSession.Managers.TryGet<IPlayerNamePrompt>()) return prompt->Open();
    Finish();
}

void InputPlayerNameAction::OnEvent(const UIClosedEvent& e) {
    const auto* prompt = _gameSession.Managers.TryGet<IPlayerNamePrompt>();
    // Other windows closing must not end the step.
    if (prompt && e.Ui && prompt->IsPromptWindow(*e.Ui)) Finish();
}

void InputPlayerNameAction::Finish() {
    Unsubscribe();
    Complete();
    GlobalEventManager::Publish(CutsceneShowUIEvent{NamePromptFadeTime});
}

}  // namespace Kavro
