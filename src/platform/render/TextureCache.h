// Puts sprites into textures at the detail they are drawn with, and lets go of those that are no longer drawn, unless
// their atlas is held.
#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <unordered_map>

#include "platform/render/RenderBackend.h"

namespace Kavro {

struct DecodedPicture;

// Which cells of a coarse grid over a picture hold a pixel that is not clear.
class Coverage {
public:
    explicit Coverage(const Bitmap& bitmap);

    // Whether filtering could read a pixel that is not clear anywhere in the part, given in fractions from the bottom
    // left.
    bool Reaches(const Rect& part) const;

    static constexpr int Side = 16;

    // Of a row of the grid, the top row first, the part from `first` to `last`, as fractions of the width from the
    // left, none when first > last: beyond it filtering reads only clear pixels anywhere in the row.
    struct Span {
        float first, last;
    };
    const std::array<Span, Side>& Rows() const { return _rows; }
    // Whether every row spans every column, so that no row can be drawn narrower.
    bool FillsEveryRow() const { return _fillsEveryRow; }

private:
    int _width, _height;
    std::bitset<Side * Side> _cells;  // the top row first
    std::array<Span, Side> _rows{};
    bool _fillsEveryRow = true;
};

class TextureCache {
public:
    // Where a sprite lies in a texture, as fractions from the top left.
    struct Region {
        Texture* texture = nullptr;
        Vec2 origin{0}, size{0};
        // Whether every pixel of it is opaque.
        bool opaque = false;
        // The part of the sprite beyond which every pixel is clear, in fractions from the bottom left, with a pixel to
        // spare on each side so that filtering at its edge reads only clear pixels. Empty when the whole is clear.
        Rect content{Vec2(0), Vec2(1)};
        // None when every pixel may show.
        std::shared_ptr<const Coverage> coverage;
    };

    explicit TextureCache(RenderBackend& backend) : _backend(backend) {}

    // An empty sprite is plain white. `pixelsPerUnit` is how many screen pixels one reference pixel covers.
    Region Find(const Sprite& sprite, float pixelsPerUnit, bool grey);

    // Whether Find() has no texture of the sprite yet, and would have to read its file.
    bool IsNew(const Sprite& sprite) const;

    // Whether Find() would have to decode the sprite's file for a texture at that detail, which a known picture needs
    // as it comes closer or goes farther off.
    bool NeedsPixels(const Sprite& sprite, float pixelsPerUnit, bool grey) const;
    // Sets the sprite's file decoding for Find() at that detail: a picture drawn smaller is halved as it is read,
    // without its whole pixels.
    static void BeginDecoding(const Sprite& sprite, float pixelsPerUnit);

    // Whether Find() would read the sprite's file into its texture itself, a band at a time, with no need for it to be
    // decoded beforehand.
    bool ReadsInBands(const Sprite& sprite, float pixelsPerUnit, bool grey) const;

    // Makes the forms of the pictures decoded ahead of a screen still to come, as far as the time given allows, so
    // that the screen's first frame finds them ready. They stay, drawn or not, until that screen is there.
    void MakeDecodedAhead(std::chrono::steady_clock::duration budget);

    // Roughly the bytes of the texture that Find() would make of the sprite at that detail, before its file is read.
    static int64_t ExpectedBytes(const Sprite& sprite, float pixelsPerUnit);
    // Lets go of textures that this frame has not drawn so far, the longest undrawn first, until so many bytes more
    // fit the budget: the end of each frame keeps it, and a frame about to make new pictures makes room for them, so
    // that the ones it no longer draws go before those come in, not after.
    void KeepWithinBudget(int64_t coming = 0);
    // Whether so many bytes more fit the budget.
    bool HasRoomFor(int64_t bytes) const;

    // Counts the sprite's textures as drawn in this frame, without making one.
    void MarkDrawn(const Sprite& sprite);
    // Lets go at once of every texture not drawn in this frame so far: for when a new scene has taken the old one's
    // place, so that its pictures need not come in on top of the old ones.
    void LetGoOfUndrawn();
    // Lets go of every page of small pictures, so that those still drawn are packed again without the holes that the
    // others left. The frame packs them onto the pages it emptied, written over, before it makes new ones.
    void StartNewPages();
    // Whether the pages have come to hold more holes than pictures.
    bool ArePagesSparse() const { return _arePagesSparse; }

    // Regions stay valid until this is called.
    void EndFrame();
    // For a texture written elsewhere: a stamp that no texture of the cache has had or will have.
    int64_t NewStamp() { return ++_writes; }

    // The bytes of the textures that are alive, the ones still drawn with after the cache let go of them too.
    int64_t Bytes() const { return *_bytes; }

private:
    static constexpr int Levels = 4;

    // Small sprites share pages, so that a board or a window is drawn in a few batches.
    struct Page {
        std::shared_ptr<Texture> texture;
        int x = 0, y = 0, shelfHeight = 0;
    };

    struct Placed {
        std::shared_ptr<Texture> texture;
        Region region;
        int64_t lastFrame = 0;
        double lastTime = 0;
        bool shared = false;
        // Of its own until it has settled.
        bool sharesLater = false;
        // Made ahead of the screen that is to draw it, and not drawn yet.
        bool isAhead = false;
    };

    struct Entry {
        std::weak_ptr<SpriteData> sprite;
        int version = 0;
        float density = 0;  // pixels of the full picture to a reference pixel
        std::array<Placed, Levels * 2> forms;
        int64_t since = 0;  // the frame that its pixels were first read in
    };

    std::shared_ptr<Texture> NewTexture(int width, int height);
    Placed Place(const Bitmap& bitmap, bool mayShare, bool isHeld);
    // What a form is made of: a file's pixels decoded at some detail, or the pixels that a picture made in memory
    // keeps, which are read where they lie rather than copied.
    struct Source {
        const Bitmap& bitmap;
        int level = 0;
        // Of the full picture.
        int width = 0, height = 0;
        bool isOpaque = false;  // told only where the bitmap is smaller
    };
    static Source SourceOf(const DecodedPicture& picture);
    // The form at that level of a picture's full pixels.
    Placed MakeForm(const Source& source, int level, bool grey, bool isFile, bool hasSettled, bool isHeld);
    // Whether it is a form made ahead that its picture still waits to be drawn in.
    static bool IsKeptAhead(const Entry& entry, int form);
    Placed PlaceOnPage(const Bitmap& bitmap, Page& page);
    // The form of that level, unless the file cannot be read so.
    void PlaceInBands(Entry& entry, int level);
    static int LevelOf(float density, float pixelsPerUnit);
    void Write(Texture& texture, int x, int y, const Bitmap& pixels);

    RenderBackend& _backend;
    std::unordered_map<const SpriteData*, Entry> _entries;
    std::vector<std::shared_ptr<Texture>> _replaced;
    Page _page;
    // The pictures of held atlases are packed on pages of their own: they stay while the others come and go, and one
    // of them on a page of others would keep that page for as long as its atlas is held.
    Page _heldPage;
    Placed _white;
    std::vector<std::weak_ptr<Texture>> _pages;
    // Pages that StartNewPages() left empty, for the new pages of the same frame.
    std::vector<std::shared_ptr<Texture>> _emptyPages;
    bool _arePagesSparse = false;
    int64_t _frame = 0;
    // The stamp of the latest write.
    int64_t _writes = 0;
    std::shared_ptr<int64_t> _bytes = std::make_shared<int64_t>(0);
    struct {
        int64_t frame = 0;
        double time = 0;
    } _lastSweep;
};

}  // namespace Kavro
