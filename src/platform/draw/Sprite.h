// Pictures: bitmaps in memory, and the named sprites of the game's art.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"

namespace Kavro {

// Red, green, blue and alpha bytes with the alpha multiplied in; the top row first.
struct Bitmap {
    struct Pixel {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        friend bool operator==(const Pixel&, const Pixel&) = default;
    };

    Bitmap() = default;
    Bitmap(int width, int height) : width(width), height(height), pixels(static_cast<size_t>(width) * height) {}

    // From PNG or JPEG bytes; none when they are damaged or the picture is unreasonably large.
    static std::optional<Bitmap> Decode(std::string_view bytes);
    bool SavePng(const std::string& path) const;

    Pixel& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Pixel& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    int width = 0, height = 0;
    std::vector<Pixel> pixels;
};

struct SpriteData;

// Cheap to copy; its pixels are loaded when it is first drawn. Main thread only.
class Sprite {
public:
    Sprite() = default;

    // By "atlas/name". Empty when there is none.
    static Sprite Find(std::string_view name);
    // The same, but logs an error naming a missing sprite.
    static Sprite Load(std::string_view name);
    static bool AtlasExists(std::string_view atlas);
    static Sprite FromBitmap(Bitmap bitmap);

    // Sets the pictures of the notes decoding on other threads, for a screen that is still to come, while the game
    // waits for something else; the renderer makes them into textures, at the details the notes name, in the time
    // that the frames meanwhile leave over, so that the screen's first frame finds them ready. Notes that name no
    // picture are passed over. Their pixels wait within a budget of their own, apart from that of the pictures a frame
    // asks for.
    static void DecodeAhead(std::span<const std::string> notes);
    // Lets go of what was decoded ahead and no frame has taken, once the screen it was meant for is there.
    static void ForgetDecodedAhead();
    // A note for each picture read from its file, or drawn from a texture made ahead, from StartNotingReads() on, in
    // the order in which the frames took them: what a screen needed, to be decoded ahead the next time it comes. A
    // note is the picture's name, followed by the details that frames drew it at, each as the renderer's level of
    // detail and a "g" where it was drawn grey ("town/house 1 0g").
    static void StartNotingReads();
    static std::vector<std::string> StopNotingReads();

    explicit operator bool() const { return _data != nullptr; }
    friend bool operator==(const Sprite&, const Sprite&) = default;

    const std::string& Name() const;
    // In reference pixels.
    Vec2 Size() const;
    // The nine-slice borders; all zero for a plain sprite.
    Insets Borders() const;
    // From 0 to 1, at the given fractions of the width and height from the bottom left.
    float AlphaAt(Vec2 fraction) const;

    // Changes the picture of a sprite made with FromBitmap, as a video does.
    void Replace(Bitmap bitmap);

    SpriteData* Data() const { return _data.get(); }

private:
    std::shared_ptr<SpriteData> _data;
};

// A missing sprite is a bad attribute; an empty value is no sprite.
bool ParseAttribute(std::string_view text, Sprite& value);

}  // namespace Kavro
