/*
 * Splits an Ogg file into packets once, then turns them into RGBA pictures on request. The
 * constructor feeds the three header packets to the decoder, and each packet after them counts as
 * one frame. Frame() carries on from the shared position `next`, so each call depends on how far
 * earlier ones have decoded.
 */
#include "platform/video/Film.h"

#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Kavro {
namespace {

using Packet = std::vector<unsigned char>;

constexpr size_t HeaderCount = 3;

// The packets of the file's first stream.
std::vector<Packet> ReadPackets(std::string_view bytes) {
    std::vector<Packet> packets;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    if (char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size())); buffer && !bytes.empty()) {
        std::memcpy(buffer, bytes.data(), bytes.size());
        ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    }

    ogg_page page;
    if (ogg_sync_pageout(&sync, &page) > 0) {
        ogg_stream_state stream;
        ogg_stream_init(&stream, ogg_page_serialno(&page));
        // Pages of other streams carry another serial number, so ogg_stream_pagein refuses them. A
        // packet may span pages and comes out only once its last page is in.
        do {
            ogg_stream_pagein(&stream, &page);
            for (ogg_packet packet; ogg_stream_packetout(&stream, &packet) > 0;) {
                // Copied, because the bytes belong to the stream state, which is cleared below.
                packets.emplace_back(packet.packet, packet.packet + packet.bytes);
            }
        } while (ogg_sync_pageout(&sync, &page) > 0);
        ogg_stream_clear(&stream);
    }

    ogg_sync_clear(&sync);
    return packets;
}

uint8_t ToByte(int fixedPoint) {
    return static_cast<uint8_t>(std::clamp((fixedPoint + 128) >> 8, 0, 255));
}

// Studio-range BT.601.
Bitmap::Pixel ToPixel(int y, int cb, int cr) {
    // The factors are scaled by 256: white, with y at 235, gives 298 * 219 = 65262, which ToByte
    // rounds to 255, while y at 255 comes to 278 and is clamped.
    const int luma = 298 * (y - 16), blue = cb - 128, red = cr - 128;
    return {ToByte(luma + 409 * red), ToByte(luma - 100 * blue - 208 * red), ToByte(luma + 516 * blue), 255};
}

}  // namespace

struct Film::Decoder {
    Decoder() {
        th_info_init(&info);
        th_comment_init(&comment);
    }

    ~Decoder() {
        th_decode_free(context);
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }

    ogg_packet NextPacket() {
        ogg_packet packet{};
        // The first header is accepted only when marked as the beginning of its stream.
        packet.b_o_s = next == 0;
        packet.granulepos = -1;
        packet.packet = packets[next].data();
        packet.bytes = static_cast<long>(packets[next++].size());
        return packet;
    }

    std::vector<Packet> packets;
    size_t next = 0;
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* context = nullptr;
};

Film::Film(std::string_view bytes) : _decoder(std::make_unique<Decoder>()) {
    Decoder& decoder = *_decoder;
    decoder.packets = ReadPackets(bytes);
    // From here on there are at least four packets, so the header loop cannot run out of them and
    // the clamp in Frame() has a valid range.
    if (FrameCount() <= 0) throw std::runtime_error("The film has no frames");

    while (decoder.next < HeaderCount) {
        ogg_packet header = decoder.NextPacket();
        if (th_decode_headerin(&decoder.info, &decoder.comment, &decoder.setup, &header) <= 0) {
            throw std::runtime_error("The film is not Theora");
        }
    }

    // Frame() halves chroma coordinates both ways, which fits 4:2:0 alone; for other formats the
    // context stays null and the check below throws.
    if (decoder.info.pixel_fmt == TH_PF_420) decoder.context = th_decode_alloc(&decoder.info, decoder.setup);
    if (!decoder.context) throw std::runtime_error("The film's format is not supported");
}

Film::~Film() = default;

Vec2 Film::Size() const {
    return {_decoder->info.pic_width, _decoder->info.pic_height};
}

int Film::FrameCount() const {
    return static_cast<int>(_decoder->packets.size()) - static_cast<int>(HeaderCount);
}

double Film::FramesPerSecond() const {
    return static_cast<double>(_decoder->info.fps_numerator) / _decoder->info.fps_denominator;
}

Bitmap Film::Frame(int index) {
    Decoder& decoder = *_decoder;
    const size_t last = HeaderCount + std::clamp(index, 0, FrameCount() - 1);
    // Frames are predicted from earlier ones, so skipped ones are decoded too. With ten frames,
    // index 99 stops at packet 12, the last.
    while (decoder.next <= last) {
        const ogg_packet packet = decoder.NextPacket();
        th_decode_packetin(decoder.context, &packet, nullptr);
    }

    th_ycbcr_buffer planes;
    th_decode_ycbcr_out(decoder.context, planes);

    const int left = static_cast<int>(decoder.info.pic_x), top = static_cast<int>(decoder.info.pic_y);
    Bitmap bitmap(static_cast<int>(decoder.info.pic_width), static_cast<int>(decoder.info.pic_height));
    for (int y = 0; y < bitmap.height; ++y) {
        const unsigned char* luma = planes[0].data + (top + y) * planes[0].stride;
        // Rows 4 and 5 of the coded frame share chroma row 2; the offset is added before halving,
        // so odd offsets pair correctly.
        const unsigned char* blue = planes[1].data + (top + y) / 2 * planes[1].stride;
        const unsigned char* red = planes[2].data + (top + y) / 2 * planes[2].stride;
        Bitmap::Pixel* pixel = &bitmap.At(0, y);
        for (int x = left; x < left + bitmap.width; ++x) *pixel++ = ToPixel(luma[x], blue[x / 2], red[x / 2]);
    }
    return bitmap;
}

}  // namespace Kavro
