/*
 * Plays the intro film inside the game and drives it from Update through three states: waiting for
 * the player to start, playing, and completed. The natural end, a skip and an error all meet in
 * VideoCompleted, which sets the flags and sends the reports. Update then fades the film out,
 * stops it, runs the completion action and closes the window.
 */
#include "ui/loading/InternalIntroVideoUI.h"

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "platform/base/Clock.h"
#include "platform/templates/Template.h"
#include "platform/video/VideoPlayer.h"
#include "ui/texts/TextId.h"

namespace Kavro {
namespace {

void SendVideoEvent(const char* eventId) {
    Analytics().SendEvent({eventId, {{"video_name", Constants::IntroVideoName}}}, AnalyticsApiTypes::Standard);
}

}  // namespace

KAVRO_COMPONENT(InternalIntroVideoUI);

void InternalIntroVideoUI::Initialize(const Owner* owner, Action completeAction) {
    SendVideoEvent("videoInit");

    _completeAction = {owner, std::move(completeAction)};
    _playingText->GetNode().SetActive(false);
    _playingText->SetTextId(TextId::SkipVideo);
    _blackVeil->SetCallback(this, [this] { CloseClick(); });

    _videoPlayer->ErrorReceived.Add(this, [this](const std::string& message) {
        GameLogger::LogError("VideoPlayer error: " + message);
        VideoCompleted(CompleteReason::Error);
    });
    // Starts out transparent; Update fades the film in once the player is really playing.
    _videoPlayer->GetNode().SetAlpha(0);
    _videoPlayer->Play();
}

void InternalIntroVideoUI::Update() {
    // The flag tells a film that has ended from one that has not started yet, as the player is not
    // playing in either case.
    if (_isVideoPlaying && !_videoPlayer->IsPlaying()) VideoCompleted(CompleteReason::Watched);

    // A skipped film goes on playing while it fades out. Without the test for completion it would
    // be taken for a new start.
    if (!_isVideoPlaying && !_isVideoCompleted && _videoPlayer->IsPlaying()) {
        _isVideoPlaying = true;
        SendVideoEvent("videoStart");
    }

    if (Time.time > _textTimeEnd) _playingText->GetNode().SetActive(false);
    // A step of 0.03 takes 34 frames from 0 to 1, so the length of the fade depends on the frame
    // rate.
    if (_isVideoPlaying) Fade(FadePerFrame);
    if (!_isVideoCompleted) return;

    Fade(-FadePerFrame);
    // After an error before the start, alpha is already 0, and the window closes in this same
    // update.
    if (_videoPlayer->GetNode().Alpha() > 0) return;

    _videoPlayer->Stop();
    Guarded(_completeAction);
    CloseUI();
}

void InternalIntroVideoUI::Fade(float step) {
    Node& film = _videoPlayer->GetNode();
    film.SetAlpha(Clamp01(film.Alpha() + step));
}

void InternalIntroVideoUI::CloseClick() {
    // Ignores taps before the film starts and during the fade-out, so completion can't be reported
    // twice by tapping.
    if (!_isVideoPlaying) return;
    // The visible text is itself the memory of the first tap. Once its 3 seconds are over, the
    // next tap only offers the skip again.
    if (_playingText->GetNode().IsActiveSelf()) return VideoCompleted(CompleteReason::Skipped);

    _playingText->GetNode().SetActive(true);
    _textTimeEnd = Time.time + TextShowTimeout;
}

void InternalIntroVideoUI::VideoCompleted(CompleteReason reason) {
    // In the order of CompleteReason.
    static constexpr struct {
        const char *videoEvent, *funnelEvent;
        AnalyticsApiTypes channels;
    } reports[] = {
        {"videoFinish", "1_intro_loading_watched", AnalyticsApiTypes::Standard},
        {"videoSkip", "1_intro_loading_skipped", AnalyticsApiTypes::Standard},
        {"videoError", "1_intro_loading_error", AnalyticsApiTypes::AllButFirebase},
    };

    _isVideoPlaying = false;
    _isVideoCompleted = true;

    const auto& report = reports[static_cast<int>(reason)];
    SendVideoEvent(report.videoEvent);
    Analytics().SendEvent({report.funnelEvent}, report.channels);
}

}  // namespace Kavro
