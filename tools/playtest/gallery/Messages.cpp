// The general messages and the blocker.
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "server/restore/PlayerProgressSaviourManager.h"
#include "session/GameSession.h"
#include "ui/messages/BlockerUI.h"
#include "ui/messages/MessageWindows.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Opens the general windows over the town without playing towards them. Some scenes create a
// window and fill it with its text, one asks the progress manager for its window, and those
// written in the table publish a global event or call the blocker's helper. The windows made here
// need the session from the driver, while the events and the helper do without it.
void ShowMessage(GameDriver& game) {
    UiManager::CreateUi<CommonMessageUI>(game.Session())
        .Initialize(UILocalizedTextData(TextId::BillingBuyRubiesItemLoading));
}

void ShowPrompt(GameDriver& game) {
    const auto question = UILocalizedTextData::CreateSimpleConstText("Leave the level and go back to the town?");
    UiManager::CreateUi<PromptUI>(game.Session()).Initialize(question, true, {}, {}, PromptButtonType::Red);
}

void ShowRestoredProgress(GameDriver& game) {
    // Only the main button's text is named; the other options keep their defaults.
    UiManager::CreateUi<ProgressSyncMessageUI>(game.Session())
        .Initialize(UILocalizedTextData(TextId::ProgressRestorePopupMessage),
                    {.MainButtonText = UILocalizedTextData(TextId::ProgressRestorePopupButton)});
}

// The window that the save service's copy of a newer client opens, as the exchange opens it.
void ShowObsoleteClient(GameDriver& game) {
    PlayerProgressSaviourManager::Plugged().ShowWindow(game.Session(), SaviourState::ObsoleteClient);
}

// The entries that publish an event leave the opening of the window to whoever listens for it, so
// they depend on that listener being subscribed by then.
const GalleryEntry entries[] = {
    {"CommonMessageUI", ShowMessage},
    {"PromptUI", ShowPrompt},
    {"ProgressSyncMessageUI", ShowRestoredProgress},
    {"ProgressSyncMessageUI-obsoleteClient", ShowObsoleteClient},
    {"NoConnectionUI", [](GameDriver&) { GlobalEventManager::Publish(NoInternetEvent{}); }},
    {"CommonMessageUI-progressNotSaved",
     [](GameDriver&) { GlobalEventManager::Publish(PlayerProgressNotSavedEvent{}); }},
    {"BlockerUI", [](GameDriver&) { BlockerUIHelper::ShowSpinner(); }},
};

}  // namespace
}  // namespace Kavro
