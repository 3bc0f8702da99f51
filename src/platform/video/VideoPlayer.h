// An image that shows a film.
#pragma once

#include <memory>
#include <string>

#include "platform/base/Callback.h"
#include "platform/draw/Image.h"

namespace Kavro {

class Film;

// Attribute: clip, the film's resource path. Frames are decoded only when they are drawn.
class VideoPlayer : public Image {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // From the beginning. A film that is missing or damaged is reported through ErrorReceived instead.
    void Play();
    // The picture stays as it is, as it does when the film ends.
    void Stop() { _isPlaying = false; }
    bool IsPlaying() const { return _isPlaying; }

    Signal<const std::string&> ErrorReceived;

    void Draw(Painter& painter) override;

private:
    void Configure(const TemplateElement& element) override;
    void Update() override;
    int CurrentFrame() const;

    std::string _clip;
    std::unique_ptr<Film> _film;
    Sprite _picture;
    double _seconds = 0;
    int _shownFrame = 0;
    bool _isPlaying = false;
};

}  // namespace Kavro
