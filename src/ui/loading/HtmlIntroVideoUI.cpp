/*
 * Has the page play the intro film once the window is created, and reports its start and finish to
 * analytics. OnCreate requests the film, while Initialize separately stores the action that
 * OnVideoHidden runs.
 */
#include "ui/loading/HtmlIntroVideoUI.h"

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/web/FBJSHelper.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

void SendVideoEvent(const char* eventId) {
    Analytics().SendEvent({eventId, {{"video_name", Constants::IntroVideoName}}}, AnalyticsApiTypes::Standard);
}

}  // namespace

KAVRO_COMPONENT(HtmlIntroVideoUI);

void HtmlIntroVideoUI::OnCreate(GameSession* gameSession) {
    UiBase::OnCreate(gameSession);
    FBJSHelper::PlayIntroVideo({this, [this] { OnVideoHidden(); }});
}

void HtmlIntroVideoUI::Initialize(const Owner* owner, Action completeAction) {
    _completeAction = {owner, std::move(completeAction)};
    SendVideoEvent("videoStart");
}

void HtmlIntroVideoUI::OnVideoHidden() {
    // Guarded, so that an exception in the action does not keep the window open.
    Guarded(_completeAction);
    CloseUI();
    SendVideoEvent("videoFinish");
}

}  // namespace Kavro
