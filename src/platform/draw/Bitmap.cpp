// Pictures as pixels: decoding the files of the art build, whole or a band of rows at a time, halving, and saving.
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/base/Log.h"
#include "platform/base/SharedLibrary.h"
#include "platform/draw/SpriteData.h"

namespace Kavro {
namespace {

// Our own art is PNG, which libpng reads: this is loaded, with the decoders it brings, only for the other kinds.
const SharedLibrary imageLibrary("libSDL2_image-2.0.so.0");

constexpr int MaxSide = 8192;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The size that a PNG or JPEG claims, read before anything is allocated for it.
std::optional<std::pair<uint32_t, uint32_t>> ClaimedSize(std::string_view bytes) {
    const auto number = [bytes](size_t at, size_t length) {
        uint32_t value = 0;
        for (const char byte : bytes.substr(at, length)) value = value << 8 | static_cast<uint8_t>(byte);
        return value;
    };
    if (bytes.starts_with("\x89PNG") && bytes.size() >= 24) return std::pair(number(16, 4), number(20, 4));
    if (!bytes.starts_with("\xff\xd8")) return std::nullopt;
    for (size_t at = 2; at + 9 <= bytes.size(); at += 2 + number(at + 2, 2)) {
        const uint32_t marker = number(at, 2);
        if (marker >= 0xffc0 && marker <= 0xffc2) return std::pair(number(at + 7, 2), number(at + 5, 2));
    }
    return std::nullopt;
}

void Premultiply(Bitmap& bitmap) {
    for (Bitmap::Pixel& p : bitmap.pixels) {
        if (p.a == 255) continue;
        for (uint8_t* channel : {&p.r, &p.g, &p.b}) *channel = uint8_t((*channel * p.a + 127) / 255);
    }
}

// Straight into the bitmap, with no picture in between: the town's ground would otherwise pass through twice its size.
std::optional<Bitmap> DecodePng(std::string_view bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;

    image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, bitmap.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Premultiply(bitmap);
    return bitmap;
}

struct PngSource {
    std::string_view bytes;
    size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep into, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->bytes.size() - source->at < length) png_error(png, "truncated");
    std::memcpy(into, source->bytes.data() + source->at, length);
    source->at += length;
}

// Nothing in here may need a destructor: a damaged file jumps straight out of it.
bool ReadBands(png_structp png, png_infop info, int bandRows, Bitmap& band, const SpriteData::BandStart& start,
               const SpriteData::BandTake& take) {
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    // Only what comes out as it is stored; the rest is left to the decoder that corrects colours.
    if (depth != 8 || interlace != PNG_INTERLACE_NONE ||
        (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGB_ALPHA) ||
        png_get_valid(png, info, PNG_INFO_tRNS | PNG_INFO_gAMA | PNG_INFO_iCCP | PNG_INFO_cHRM | PNG_INFO_sBIT) ||
        width > MaxSide || height > MaxSide)
        return false;
    if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (!start(static_cast<int>(width), static_cast<int>(height))) return false;

    for (int top = 0; top < static_cast<int>(height); top += band.height) {
        const int rows = std::min(bandRows, static_cast<int>(height) - top);
        if (band.width != static_cast<int>(width) || band.height != rows) band = Bitmap(static_cast<int>(width), rows);
        for (int row = 0; row < rows; ++row) png_read_row(png, reinterpret_cast<png_bytep>(&band.At(0, row)), nullptr);
        Premultiply(band);
        take(top, band);
    }
    return true;
}

}  // namespace

bool DecodePngInBands(std::string_view bytes, int bandRows, const SpriteData::BandStart& start,
                      const SpriteData::BandTake& take) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    PngSource source{bytes};
    Bitmap band;
    bool isRead = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &source, ReadFromMemory);
        isRead = ReadBands(png, info, bandRows, band, start, take);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return isRead;
}

namespace {

// libpng leaves by a long jump on an error, which this frame catches.
bool WritePng(png_structp png, png_infop info, std::FILE* file, const std::vector<Bitmap::Pixel>& pixels, int width,
              int height) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    // What is saved here is looked at and thrown away: screenshots and the pictures that tests make. The quickest
    // compression writes a screen in a quarter of the time, into a file a quarter larger.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row)
        png_write_row(png, reinterpret_cast<png_const_bytep>(pixels.data() + static_cast<size_t>(row) * width));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<Bitmap> Bitmap::Decode(std::string_view bytes) {
    const auto size = ClaimedSize(bytes);
    if (!size || size->first > MaxSide || size->second > MaxSide) return std::nullopt;
    if (bytes.starts_with("\x89PNG")) return DecodePng(bytes);

    const auto load = KAVRO_LOADED(imageLibrary, IMG_Load_RW);
    Surface file(load(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1), SDL_FreeSurface);
    // Our own art comes in one of these two forms, and is spared a copy.
    if (file && file->format->format != SDL_PIXELFORMAT_RGBA32 && file->format->format != SDL_PIXELFORMAT_RGB24) {
        file.reset(SDL_ConvertSurfaceFormat(file.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    if (!file) return std::nullopt;

    Bitmap bitmap(file->w, file->h);
    Pixel* target = bitmap.pixels.data();
    const int stride = file->format->BytesPerPixel;
    for (int y = 0; y < file->h; ++y) {
        const auto* source = static_cast<const uint8_t*>(file->pixels) + y * file->pitch;
        for (int x = 0; x < file->w; ++x, source += stride) {
            const int alpha = stride == 4 ? source[3] : 255;
            const auto scaled = [alpha](int value) {
                return uint8_t(alpha == 255 ? value : (value * alpha + 127) / 255);
            };
            *target++ = {scaled(source[0]), scaled(source[1]), scaled(source[2]), uint8_t(alpha)};
        }
    }
    return bitmap;
}

Bitmap Halved(const Bitmap& source) {
    Bitmap half((source.width + 1) / 2, (source.height + 1) / 2);
    Bitmap::Pixel* target = half.pixels.data();
    for (int y = 0; y < half.height; ++y) {
        const Bitmap::Pixel* upper = &source.At(0, 2 * y);
        const Bitmap::Pixel* lower = &source.At(0, std::min(2 * y + 1, source.height - 1));
        for (int left = 0; left < source.width; left += 2) {
            const int right = left + 1 < source.width ? left + 1 : left;
            const Bitmap::Pixel a = upper[left], b = upper[right], c = lower[left], d = lower[right];
            *target++ = {uint8_t((a.r + b.r + c.r + d.r + 2) / 4), uint8_t((a.g + b.g + c.g + d.g + 2) / 4),
                         uint8_t((a.b + b.b + c.b + d.b + 2) / 4), uint8_t((a.a + b.a + c.a + d.a + 2) / 4)};
        }
    }
    return half;
}

bool Bitmap::SavePng(const std::string& path) const {
    std::vector<Pixel> straight = pixels;
    for (Pixel& p : straight) {
        if (p.a == 0 || p.a == 255) continue;
        for (uint8_t* channel : {&p.r, &p.g, &p.b}) *channel = std::min(*channel * 255 / p.a, 255);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool isWritten = info && WritePng(png, info, file, straight, width, height);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(file) == 0 && isWritten;
}

}  // namespace Kavro
