/*
 * Plays a film by the clock: Update() only adds up time, and Draw() decodes when the frame due
 * differs from the one shown. Nothing is drawn until Play() has succeeded once.
 */
#include "platform/video/VideoPlayer.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/storage/Resources.h"
#include "platform/templates/Template.h"
#include "platform/video/Film.h"

namespace Kavro {

KAVRO_COMPONENT(VideoPlayer);

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Configure(const TemplateElement& element) {
    Image::Configure(element);
    element.Read("clip", _clip);
}

void VideoPlayer::Play() {
    try {
        // A missing resource becomes empty bytes, on which Film throws; `_film` is replaced only
        // when the new film opens.
        _film = std::make_unique<Film>(Resources::Read(_clip).value_or(""));
    } catch (const std::exception& error) {
        return ErrorReceived(_clip + ": " + error.what());
    }

    _seconds = 0;
    _shownFrame = 0;
    _isPlaying = true;
    _picture = Sprite::FromBitmap(_film->Frame(0));
    SetSprite(_picture);
}

void VideoPlayer::Update() {
    if (!_isPlaying) return;

    _seconds += Time.unscaledDeltaTime;
    _isPlaying = CurrentFrame() < _film->FrameCount();
}

int VideoPlayer::CurrentFrame() const {
    // Rounds down: 0.1 seconds at 25 frames a second is frame 2. Past the end the number keeps its
    // excess, and Film::Frame() clamps it.
    return static_cast<int>(_seconds * _film->FramesPerSecond());
}

void VideoPlayer::Draw(Painter& painter) {
    if (!_film) return;

    if (CurrentFrame() != _shownFrame) {
        _shownFrame = CurrentFrame();
        _picture.Replace(_film->Frame(_shownFrame));
    }
    Image::Draw(painter);
}

}  // namespace Kavro
