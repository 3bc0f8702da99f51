// The screens of the start-up, and the curtain.
#include "app/ResetGameState.h"
#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "session/GameSession.h"
#include "ui/loading/CurtainUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using Hint = CurtainUI::Hint;
// Entries with this start hand over a driver on which nothing has run yet, so their functions
// launch the game themselves.
constexpr auto NotLaunched = GalleryEntry::Start::NotLaunched;

// Launching alone leaves the notice up, which is what the StartupNoticeUI entry shows; the tap
// here goes on past it.
void AcceptTerms(GameDriver& game) {
    game.Launch();
    game.Tap("okButton");
}

void OfferToSkipIntro(GameDriver& game) {
    AcceptTerms(game);
    game.WaitForWindow("InternalIntroVideoUI");
    game.Wait(7);
    game.Tap("veil");
}

// The web build's loading screen offers to play, and then the page shows the film over the game.
void PlayPageFilm(GameDriver& game) {
    // Set before the launch inside AcceptTerms, so that the game already starts up as the web
    // build.
    Constants::SetCurrentPlatformType(Constants::SN_Facebook);
    AcceptTerms(game);
    // The button is not there as soon as the terms are accepted, so the tap has to wait until the
    // control can be found.
    game.WaitUntil([&] { return game.FindControl("GameLoadingUI/playButton") != nullptr; }, "the play button", 30);
    game.Tap("GameLoadingUI/playButton");
    game.WaitForWindow("HtmlIntroVideoUI");
    game.Wait(3);
}

void Reset(GameDriver& game) {
    game.Session().FSM.SetState(std::make_shared<ResetGameState>(game.Session()));
}

// Serves both as an entry of its own and as the first step of ShowHint, which needs the returned
// reference to put a hint on the same curtain.
CurtainUI& CloseCurtain(GameDriver& game) {
    CurtainUI& curtain = UiManager::CreateUi<CurtainUI>(game.Session());
    curtain.Initialize(false, std::nullopt);
    curtain.FadeIn();
    return curtain;
}

// The hint is a template argument so that each instance is a plain function of the driver, which
// the table can name directly.
template <Hint hint>
void ShowHint(GameDriver& game) {
    CloseCurtain(game).Initialize(ResourcesHelper::InstantiatePrefab(CurtainUI::GetHintPath(hint)));
}

const GalleryEntry entries[] = {
    {"StartupNoticeUI", &GameDriver::Launch, NotLaunched},
    {"GameLoadingUI", AcceptTerms, NotLaunched, 0.1f},
    {"InternalIntroVideoUI", OfferToSkipIntro, NotLaunched},
    {"HtmlIntroVideoUI", PlayPageFilm, NotLaunched},
    {"GameResettingUI", Reset, GalleryEntry::Start::InTown, 0},
    {"CurtainUI", CloseCurtain},
    {"CurtainUI-Blast", ShowHint<Hint::Blast>},
    {"CurtainUI-Star", ShowHint<Hint::Star>},
    {"CurtainUI-Lightning", ShowHint<Hint::Lightning>},
    {"CurtainUI-Hummer", ShowHint<Hint::Hummer>},
    {"CurtainUI-Bomb", ShowHint<Hint::Bomb>},
    {"CurtainUI-Color", ShowHint<Hint::Color>},
    {"CurtainUI-Glove", ShowHint<Hint::Glove>},
};

}  // namespace
}  // namespace Kavro
