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
    AskPlayerName(_gameSession, {this, [this] {
                                     Complete();
                                     GlobalEventManager::Publish(CutsceneShowUIEvent{NamePromptFadeTime});
                                 }});
}

}  // namespace Kavro
