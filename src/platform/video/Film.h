// A silent Ogg Theora film, decoded frame by frame.
#pragma once

#include <memory>
#include <string_view>

#include "platform/draw/Sprite.h"

namespace Kavro {

class Film {
public:
    // Throws when the bytes hold no film that can be played.
    explicit Film(std::string_view bytes);
    ~Film();

    Vec2 Size() const;
    int FrameCount() const;
    double FramesPerSecond() const;

    // Only forwards: an earlier frame gives the last one decoded. A damaged frame repeats the one before it.
    Bitmap Frame(int index);

private:
    struct Decoder;
    std::unique_ptr<Decoder> _decoder;
};

}  // namespace Kavro
