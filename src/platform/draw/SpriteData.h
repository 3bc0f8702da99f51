// What a Sprite stands for; only the renderer looks inside.
#pragma once

#include <functional>
#include <future>

#include "platform/draw/Sprite.h"

namespace Kavro {

// A picture decoded ahead of the frame that draws it. Until it is taken, its pixels count against what the decoding
// threads may have waiting, and the claim gives them back when it goes.
struct DecodedPicture {
    // The file's pixels halved `level` times: a picture drawn smaller is halved as it is read, and never held whole.
    Bitmap bitmap;
    int level = 0;
    // Of the file's pixels.
    int width = 0, height = 0;
    // Whether every pixel of the file is opaque; told only where the bitmap is smaller.
    bool isOpaque = false;
    std::shared_ptr<void> claim;
};

// Half as wide and as high, each pixel the mean of the four it stands for; an odd last row or column stands for itself
// twice.
Bitmap Halved(const Bitmap& source);

struct SpriteData : std::enable_shared_from_this<SpriteData> {
    // Decodes the file each time: textures, not bitmaps, are what is kept. The whole picture, at full detail.
    Bitmap Pixels();
    // The same, or what is decoding, at the detail it was set decoding at.
    DecodedPicture Decoded();
    // A band of rows at a time, so that a large picture is never held whole: `start` is told its size and says
    // whether to go on, and `take` gets each band from the top down. False when the file is not one that can be
    // read so, or is damaged; then Pixels() is the way.
    using BandStart = std::function<bool(int width, int height)>;
    using BandTake = std::function<void(int top, const Bitmap& band)>;
    bool ReadInBands(int bandRows, const BandStart& start, const BandTake& take);
    // How many times to halve a picture, told the size of its file.
    using LevelFor = std::function<int(int width, int height)>;
    // On another thread, for the next call of Decoded(), halved as it is read as many times as `levelFor` says where
    // the file can be read a band at a time. Ahead of the screen that is to show it, it waits behind the pictures that
    // frames ask for.
    void BeginDecoding(bool isAhead = false, LevelFor levelFor = {});

    // A form of a picture is a texture of it at a level of detail, grey or not: the bit `level * 2 + grey` of a set.
    static constexpr int FormsOf(int level, bool grey) { return 1 << (level * 2 + grey); }
    // The pictures decoded ahead whose pixels are in, with forms to be made of them.
    static std::vector<std::shared_ptr<SpriteData>> DecodedAhead();
    // The pixels decoded ahead, at the finest detail of its forms, not noted as read: a form made of them is noted when
    // a frame first draws it.
    DecodedPicture TakeDecodedAhead();
    // While reads are noted, that a frame drew it in those forms.
    void NoteDrawn(uint8_t forms);
    // The convex outline of the opaque part, in fractions of the sprite.
    const std::vector<Vec2>& Outline();

    std::string name;
    Vec2 size{0};
    Insets borders;

    bool isFile = false;
    std::optional<Bitmap> bitmap;  // of a sprite made in memory
    std::future<DecodedPicture> decoding;
    bool isDecodingAhead = false;
    // The forms that the screen to come drew it in the last time, to be made as soon as it is decoded ahead; until
    // the screen is there, those forms stay.
    uint8_t formsAhead = 0;
    // How many atlases hold it; while any does, its textures stay.
    int holds = 0;
    int version = 0;
    std::vector<Vec2> outline;
    std::vector<uint8_t> coarseAlpha;  // the bottom row first
};

// Reads a PNG file a band of rows at a time, as SpriteData::ReadInBands tells: false when the file is damaged or
// `start` says not to go on.
bool DecodePngInBands(std::string_view bytes, int bandRows, const SpriteData::BandStart& start,
                      const SpriteData::BandTake& take);

}  // namespace Kavro
