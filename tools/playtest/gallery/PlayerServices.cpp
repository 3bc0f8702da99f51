// The rate prompt, the problem report's two messages, and the desktop's stand-ins of the store page and the game
// services' achievements.
#include "core/network/NetUtils.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "session/GameSession.h"
#include "town/achievements/Achievements.h"
#include "town/rateus/RateUs.h"
#include "ui/messages/MessageWindows.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Opens small service windows over a running game, mostly by creating the window directly with
// fixed texts instead of playing up to it. The store page and the achievements go through the same
// calls that open them for a player, so they depend on the platform's implementation.
void ShowReportPrompt(GameDriver& game) {
    UiManager::CreateUi<PromptUI>(game.Session())
        .Initialize(
            UILocalizedTextData::CreateConstReplace1SimpleIdText("popup.bugreport.sendrequest", "{version}", "50.24.0"),
            false, {}, {}, PromptButtonType::Blue);
}

void ShowReportThanks(GameDriver& game) {
    UiManager::CreateUi<CommonMessageUI>(game.Session())
        .Initialize(UILocalizedTextData("popup.bugreport.thanksforrequest"),
                    {.MainButtonText = UILocalizedTextData("button.ok")});
}

void ShowAchievements(GameDriver& game) {
    auto& services = game.Session().Managers.Get<IGameServices>();
    // The login may finish later than this call, so the achievements are asked for only once the
    // services report it done.
    services.Login();
    game.WaitUntil([&] { return services.IsLoggedIn(); }, "a login to the game services");
    services.ShowAchievements();
}

// No entry names a start, so each function relies on a game that is already running.
const GalleryEntry entries[] = {
    {"RateUI", [](GameDriver& game) { UiManager::CreateUi<RateUI>(game.Session()).Initialize(); }},
    {"BugReportPromptUI", ShowReportPrompt},
    {"BugReportThanksUI", ShowReportThanks},
    {"StorePageSheet", [](GameDriver&) { WebUtils::OpenURL(ApplicationStoreHelper::GetRateAppUri()); }},
    {"AchievementsSheet", ShowAchievements},
};

}  // namespace
}  // namespace Kavro
