// Writes pictures to an Ogg Theora file.
#pragma once

#include <theora/theoraenc.h>

#include <fstream>
#include <string>

#include "platform/draw/Sprite.h"

namespace Kavro {

class TheoraWriter {
public:
    // The side must be a multiple of 16, and the quality from 0 to 63.
    TheoraWriter(const std::string& path, int side, int framesPerSecond, int quality);
    ~TheoraWriter();
    TheoraWriter(const TheoraWriter&) = delete;
    TheoraWriter& operator=(const TheoraWriter&) = delete;

    void Add(const Bitmap& frame, bool isLast);

private:
    void Write(ogg_packet& packet);

    std::ofstream _file;
    ogg_stream_state _stream;
    th_enc_ctx* _encoder;
};

}  // namespace Kavro
