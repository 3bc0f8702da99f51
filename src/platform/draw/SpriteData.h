// What a Sprite stands for; only the renderer looks inside.
#pragma once

#include <functional>
#include <future>

#include "platform/draw/Sprite.h"

namespace Kavro {

// A picture decoded ahead of the frame that draws it. Until it is taken, its pixels count against what the decoding
// threads may have waiting, and the claim gives them back when it goes.
struct DecodedPicture {
    Bitmap bitmap;
    std::shared_ptr<void> claim;
};

struct SpriteData : std::enable_shared_from_this<SpriteData> {
    // Decodes the file each time: textures, not bitmaps, are what is kept.
    Bitmap Pixels();
    // A band of rows at a time, so that a large picture is never held whole: `start` is told its size and says
    // whether to go on, and `take` gets each band from the top down. False when the file is not one that can be
    // read so, or is damaged; then Pixels() is the way.
    using BandStart = std::function<bool(int width, int height)>;
    using BandTake = std::function<void(int top, const Bitmap& band)>;
    bool ReadInBands(int bandRows, const BandStart& start, const BandTake& take);
    // On another thread, for the next call of Pixels(). Ahead of the screen that is to show it, it waits behind the
    // pictures that frames ask for.
    void BeginDecoding(bool isAhead = false);

    // A form of a picture is a texture of it at a level of detail, grey or not: the bit `level * 2 + grey` of a set.
    static constexpr int FormsOf(int level, bool grey) { return 1 << (level * 2 + grey); }
    // The pictures decoded ahead whose pixels are in, with forms to be made of them.
    static std::vector<std::shared_ptr<SpriteData>> DecodedAhead();
    // The pixels decoded ahead, not noted as read: a form made of them is noted when a frame first draws it.
    Bitmap TakeDecodedAhead();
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

}  // namespace Kavro
