/*
 * Turns three global events into windows: the block event shows or releases the shared blocker,
 * and the other two open popups for the session. Block events must come in pairs, because the
 * blocker counts its shows.
 */
#include "ui/messages/CommonStateHandlers.h"

#include "session/GameSession.h"
#include "ui/messages/BlockerUI.h"
#include "ui/messages/MessageWindows.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

void CommonStateHandlers::OnEvent(const ShowBlockUIEvent& e) {
    e.Show ? BlockerUIHelper::ShowTextOrSpinner(e.Text) : BlockerUIHelper::Hide();
}

void CommonStateHandlers::OnEvent(const NoInternetEvent& e) {
    UiManager::GetOrCreateUi<NoConnectionUI>(_gameSession).Initialize({&_gameSession, e.Completed});
}

void CommonStateHandlers::OnEvent(const PlayerProgressNotSavedEvent&) {
    UiManager::GetOrCreateUi<CommonMessageUI>(_gameSession)
        .Initialize(UILocalizedTextData(TextId::ProgressNotSavedMessage));
}

}  // namespace Kavro
