/*
 * Encodes square pictures as Theora video and writes them to disk in an Ogg stream. The
 * constructor writes the stream's headers, which must come before any picture; each Add then
 * converts one frame to luma and chroma planes and passes the resulting packets to Write. The last
 * frame has to be marked as such, since that is what ends the stream.
 */
#include "TheoraWriter.h"

#include <stdexcept>
#include <vector>

namespace Kavro {

TheoraWriter::TheoraWriter(const std::string& path, int side, int framesPerSecond, int quality)
    : _file(path, std::ios::binary) {
    th_info info;
    th_info_init(&info);
    info.frame_width = info.frame_height = info.pic_width = info.pic_height = side;
    info.pixel_fmt = TH_PF_420;
    info.fps_numerator = framesPerSecond;
    info.fps_denominator = 1;
    info.quality = quality;
    info.keyframe_granule_shift = 9;

    _encoder = th_encode_alloc(&info);
    if (!_file || !_encoder) throw std::runtime_error("Can't write " + path);
    ogg_stream_init(&_stream, 1);

    // The game never seeks, so it needs no key frames but those that the encoder wants.
    ogg_uint32_t keyFrameDistance = 1 << info.keyframe_granule_shift;
    // 1 << 9 allows 512 frames from one key frame to the next, the most that the granule shift can
    // count.
    th_encode_ctl(_encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyFrameDistance, sizeof keyFrameDistance);

    th_comment comment;
    th_comment_init(&comment);
    for (ogg_packet packet; th_encode_flushheader(_encoder, &comment, &packet) > 0;) Write(packet);
    th_comment_clear(&comment);
}

TheoraWriter::~TheoraWriter() {
    th_encode_free(_encoder);
    ogg_stream_clear(&_stream);
}

void TheoraWriter::Add(const Bitmap& frame, bool isLast) {
    // The frame must be square and of the side given to the constructor, since its height isn't
    // looked at.
    const int side = frame.width, half = side / 2;
    std::vector<unsigned char> luma(side * side), blue(half * half), red(half * half);

    // Studio-range BT.601, with a colour for each square of four pixels.
    for (int square = 0; square < half * half; ++square) {
        int r = 0, g = 0, b = 0;
        for (int corner = 0; corner < 4; ++corner) {
            // With a side of 864, square 433 is in the second row and column of squares, and its
            // corner 3 is pixel 3 * 864 + 3.
            const int index = (square / half * 2 + corner / 2) * side + square % half * 2 + corner % 2;
            const Bitmap::Pixel pixel = frame.pixels[index];
            luma[index] = 16 + ((66 * pixel.r + 129 * pixel.g + 25 * pixel.b + 128) >> 8);
            r += pixel.r, g += pixel.g, b += pixel.b;
        }
        // The sums cover four pixels, hence a shift of 10 where luma has 8. Greys cancel out to
        // 128, and full blue (b = 1020) gives 128 + 112 = 240.
        blue[square] = 128 + ((-38 * r - 74 * g + 112 * b + 512) >> 10);
        red[square] = 128 + ((112 * r - 94 * g - 18 * b + 512) >> 10);
    }

    th_ycbcr_buffer planes = {
        {side, side, side, luma.data()}, {half, half, half, blue.data()}, {half, half, half, red.data()}};
    th_encode_ycbcr_in(_encoder, planes);
    for (ogg_packet packet; th_encode_packetout(_encoder, isLast, &packet) > 0;) Write(packet);
}

void TheoraWriter::Write(ogg_packet& packet) {
    ogg_stream_packetin(&_stream, &packet);
    // Flushing after each packet gives the first header a page to itself, as Ogg Theora requires.
    // A large packet fills several pages, hence the loop.
    for (ogg_page page; ogg_stream_flush(&_stream, &page) > 0;) {
        _file.write(reinterpret_cast<const char*>(page.header), page.header_len);
        _file.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

}  // namespace Kavro
