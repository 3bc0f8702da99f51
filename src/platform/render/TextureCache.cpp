#include "platform/render/TextureCache.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

#include "platform/base/Clock.h"
#include "platform/draw/SpriteData.h"

namespace Kavro {
namespace {

constexpr int PageSide = 1024;
constexpr int MaxSharedSide = 256;
constexpr int MaxPages = 8;
// From this many pages on, a share of their area in use below this has them packed afresh.
constexpr size_t SparsePages = 3;
constexpr float SparseShare = 0.4f;
// A picture of at least so many pixels that comes back at full detail is read into its texture a band at a time, so
// that it is never held whole beside its texture. The first time, it is decoded whole, with the others, to learn its
// size.
constexpr float BandedArea = 1 << 20;
constexpr int BandRows = 64;
// A texture goes when it has not been drawn for so many frames or so much of the frames' time, whichever comes first:
// the time holds when the frames are drawn far apart, and the count when they are drawn without time passing.
constexpr int FramesKept = 300;
constexpr double SecondsKept = 5;
constexpr int FramesBetweenSweeps = 30;
// How many frames a picture made in memory stays as it is before it shares a page.
constexpr int FramesToSettle = 10;
constexpr double SecondsBetweenSweeps = 0.5;
// Beyond so many bytes of textures, those that the last frame did not draw go at once, the longest undrawn first.
// Without a graphics card every texture lies in the game's own memory, and a player who opens one window after
// another would otherwise have all of them there for those seconds.
constexpr int64_t TextureBudget = 32 << 20;

void TurnGrey(Bitmap& bitmap) {
    for (Bitmap::Pixel& p : bitmap.pixels) p.r = p.g = p.b = (p.r * 77 + p.g * 150 + p.b * 29) >> 8;
}

// Repeats the outermost pixels once, so that filtering at the edge does not reach a neighbour on the page.
Bitmap WithRim(const Bitmap& source) {
    Bitmap rimmed(source.width + 2, source.height + 2);
    for (int y = 0; y < rimmed.height; ++y) {
        const Bitmap::Pixel* row = &source.At(0, std::clamp(y - 1, 0, source.height - 1));
        std::copy_n(row, source.width, &rimmed.At(1, y));
        rimmed.At(0, y) = row[0];
        rimmed.At(source.width + 1, y) = row[source.width - 1];
    }
    return rimmed;
}

bool IsOpaque(const Bitmap& bitmap) {
    return std::ranges::all_of(bitmap.pixels, [](Bitmap::Pixel p) { return p.a == 255; });
}

Rect ContentOf(const Bitmap& bitmap) {
    int left = bitmap.width, right = -1, top = bitmap.height, bottom = -1;
    for (int y = 0; y < bitmap.height; ++y) {
        const Bitmap::Pixel* row = &bitmap.At(0, y);
        int first = 0, last = bitmap.width - 1;
        while (first <= last && row[first].a == 0) ++first;
        if (first > last) continue;
        while (row[last].a == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return {};
    const Vec2 size(bitmap.width, bitmap.height);
    const Vec2 low = glm::max(Vec2(left - 1, bitmap.height - bottom - 2) / size, Vec2(0));
    const Vec2 high = glm::min(Vec2(right + 2, bitmap.height - top + 1) / size, Vec2(1));
    return {low, high};
}

// A picture of an atlas that a screen holds keeps its textures.
bool IsHeld(const std::weak_ptr<SpriteData>& sprite) {
    const std::shared_ptr<SpriteData> data = sprite.lock();
    return data && data->holds > 0;
}

}  // namespace

Coverage::Coverage(const Bitmap& bitmap) : _width(bitmap.width), _height(bitmap.height) {
    // Column x lies in cell x * Side / width: cell c starts at the first x with x * Side >= c * width. A cell's scan
    // ends at its first pixel that shows, and a cell already known is not scanned again, so that a picture that
    // fills its cells costs a few pixels a row and not all of them.
    std::array<int, Side + 1> firstColumn{};
    for (int cell = 0; cell <= Side; ++cell) firstColumn[cell] = (cell * _width + Side - 1) / Side;
    for (int y = 0; y < _height; ++y) {
        const Bitmap::Pixel* row = &bitmap.At(0, y);
        const int rowCells = y * Side / _height * Side;
        for (int cell = 0; cell < Side; ++cell) {
            if (_cells[rowCells + cell]) continue;
            if (std::any_of(row + firstColumn[cell], row + firstColumn[cell + 1], [](Bitmap::Pixel p) { return p.a; }))
                _cells.set(rowCells + cell);
        }
    }

    // The first and last pixel that shows in each row of pixels, and from them each row of the grid's, with the
    // pixel above and below it and one to either side, which filtering reads.
    _rows.fill({0, 1});
    if (_width == 0 || _height == 0) return;
    std::vector<std::pair<int, int>> shown(_height, {_width, -1});
    for (int y = 0; y < _height; ++y) {
        const Bitmap::Pixel* row = &bitmap.At(0, y);
        int first = 0, last = _width - 1;
        while (first <= last && row[first].a == 0) ++first;
        if (first > last) continue;
        while (row[last].a == 0) --last;
        shown[y] = {first, last};
    }
    for (int cellRow = 0; cellRow < Side; ++cellRow) {
        const int top = (cellRow * _height + Side - 1) / Side, bottom = ((cellRow + 1) * _height + Side - 1) / Side;
        int first = _width, last = -1;
        for (int y = std::max(top - 1, 0); y < std::min(bottom + 1, _height); ++y) {
            first = std::min(first, shown[y].first);
            last = std::max(last, shown[y].second);
        }
        _rows[cellRow] = first > last
                             ? Span{1, 0}
                             : Span{std::max(first - 1, 0) / float(_width), std::min(last + 2, _width) / float(_width)};
        _fillsEveryRow = _fillsEveryRow && _rows[cellRow].first == 0 && _rows[cellRow].last == 1;
    }
}

bool Coverage::Reaches(const Rect& part) const {
    if (_width == 0 || _height == 0) return false;
    // The pixels under the part, and one more on each side for filtering.
    const auto cells = [](float from, float to, int length) {
        const int first = std::clamp(static_cast<int>(std::floor(from * length)) - 1, 0, length - 1);
        const int last = std::clamp(static_cast<int>(std::ceil(to * length)), 0, length - 1);
        return std::pair(first * Side / length, last * Side / length);
    };
    const auto [left, right] = cells(part.min.x, part.max.x, _width);
    const auto [top, bottom] = cells(1 - part.max.y, 1 - part.min.y, _height);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (_cells[y * Side + x]) return true;
        }
    }
    return false;
}

TextureCache::Region TextureCache::Find(const Sprite& sprite, float pixelsPerUnit, bool grey) {
    SpriteData* data = sprite.Data();
    if (!data) {
        if (!_white.texture) {
            Bitmap white(1, 1);
            white.At(0, 0) = {255, 255, 255, 255};
            _white = PlaceOnPage(white, _page);
        }
        return _white.region;
    }

    if (ReadsInBands(sprite, pixelsPerUnit, grey)) {
        Entry& known = _entries[data];
        PlaceInBands(known, LevelOf(known.density, pixelsPerUnit));
    }

    Entry& entry = _entries[data];
    std::optional<DecodedPicture> pixels;
    // A picture made in memory keeps its pixels; a copy of them for each texture would lie beside them.
    const Bitmap* kept = data->bitmap ? &*data->bitmap : nullptr;
    if (entry.sprite.expired() || entry.version != data->version) {
        for (Placed& form : entry.forms) {
            if (form.texture) _replaced.push_back(std::move(form.texture));
        }
        if (!kept) pixels = data->Decoded();
        entry = {data->weak_from_this(), data->version, (kept ? kept->width : pixels->width) / data->size.x};
        entry.since = _frame;
    }

    const int level = LevelOf(entry.density, pixelsPerUnit);
    Placed& form = entry.forms[level * 2 + grey];
    // A picture made in memory, such as a text, has a texture of its own at first, and goes onto a page once it has
    // stayed as it is for a few frames, so that a panel of texts and pictures is drawn in a few batches. One that
    // changes in every frame, such as a counter that runs, would only fill the pages with holes.
    const bool hasSettled = _frame - entry.since >= FramesToSettle;
    if (form.texture && form.sharesLater && hasSettled) {
        _replaced.push_back(std::move(form.texture));
        form = {};
    }
    if (!form.texture) {
        // Decoded for a coarser detail than this one, it is read again whole.
        if (!kept && (!pixels || pixels->level > level)) pixels = data->Decoded();
        const Source source = kept ? Source{*kept, 0, kept->width, kept->height} : SourceOf(*pixels);
        form = MakeForm(source, level, grey, data->isFile, hasSettled, data->holds > 0);
        data->NoteDrawn(SpriteData::FormsOf(level, grey));
    } else if (std::exchange(form.isAhead, false)) {
        data->NoteDrawn(SpriteData::FormsOf(level, grey));
    }
    form.lastFrame = _frame;
    form.lastTime = Time.unscaledTime;
    return form.region;
}

void TextureCache::BeginDecoding(const Sprite& sprite, float pixelsPerUnit) {
    SpriteData* data = sprite.Data();
    if (!data) return;
    data->BeginDecoding(false, [size = data->size, pixelsPerUnit](int width, int) {
        return LevelOf(static_cast<float>(width) / size.x, pixelsPerUnit);
    });
}

TextureCache::Source TextureCache::SourceOf(const DecodedPicture& picture) {
    return {picture.bitmap, picture.level, picture.width, picture.height, picture.isOpaque};
}

TextureCache::Placed TextureCache::MakeForm(const Source& source, int level, bool grey, bool isFile, bool hasSettled,
                                            bool isHeld) {
    // An opaque picture too large for a page at full detail keeps a texture of its own at every detail, as the tiles
    // of a larger picture do: on a page it would be blended with what lies under it.
    const bool isLarge = source.width > MaxSharedSide || source.height > MaxSharedSide;
    const bool mayShare = !(isLarge && (source.level > 0 ? source.isOpaque : IsOpaque(source.bitmap)));
    // Only a smaller or a grey form needs pixels of its own.
    std::optional<Bitmap> made;
    for (int i = source.level; i < level; ++i) made = Halved(made ? *made : source.bitmap);
    if (grey) TurnGrey(made ? *made : made.emplace(source.bitmap));
    const Bitmap& pixels = made ? *made : source.bitmap;
    Placed form = Place(pixels, mayShare && (isFile || hasSettled), isHeld);
    form.sharesLater = mayShare && !form.shared && pixels.width <= MaxSharedSide && pixels.height <= MaxSharedSide;
    return form;
}

void TextureCache::MakeDecodedAhead(std::chrono::steady_clock::duration budget) {
    const auto until = std::chrono::steady_clock::now() + budget;
    for (const std::shared_ptr<SpriteData>& data : SpriteData::DecodedAhead()) {
        if (std::chrono::steady_clock::now() >= until) return;
        const DecodedPicture pixels = data->TakeDecodedAhead();
        Entry& entry = _entries[data.get()];
        if (entry.sprite.expired() || entry.version != data->version) {
            for (Placed& form : entry.forms) {
                if (form.texture) _replaced.push_back(std::move(form.texture));
            }
            entry = {data, data->version, pixels.width / data->size.x};
            entry.since = _frame;
        }
        for (int form = 0; form < Levels * 2; ++form) {
            Placed& placed = entry.forms[form];
            if (!(data->formsAhead >> form & 1) || placed.texture || form / 2 < pixels.level) continue;
            placed = MakeForm(SourceOf(pixels), form / 2, form % 2, true, false, data->holds > 0);
            placed.isAhead = true;
            placed.lastFrame = _frame;
            placed.lastTime = Time.unscaledTime;
        }
    }
}

bool TextureCache::IsKeptAhead(const Entry& entry, int form) {
    if (!entry.forms[form].isAhead) return false;
    const std::shared_ptr<SpriteData> data = entry.sprite.lock();
    return data && (data->formsAhead >> form & 1);
}

bool TextureCache::IsNew(const Sprite& sprite) const {
    if (!sprite || !sprite.Data()->isFile) return false;
    const auto entry = _entries.find(sprite.Data());
    return entry == _entries.end() ||
           std::ranges::none_of(entry->second.forms, [](auto& form) { return !!form.texture; });
}

bool TextureCache::NeedsPixels(const Sprite& sprite, float pixelsPerUnit, bool grey) const {
    const SpriteData* data = sprite.Data();
    if (!data || !data->isFile) return false;
    const auto found = _entries.find(data);
    if (found == _entries.end()) return true;
    const Entry& entry = found->second;
    if (entry.sprite.expired() || entry.version != data->version) return true;
    return !entry.forms[LevelOf(entry.density, pixelsPerUnit) * 2 + grey].texture &&
           !ReadsInBands(sprite, pixelsPerUnit, grey);
}

int TextureCache::LevelOf(float density, float pixelsPerUnit) {
    // Filtering copes with up to two texture pixels to a screen pixel; beyond that it needs a smaller picture.
    int level = 0;
    for (float ratio = density / pixelsPerUnit; ratio > 1.95f && level < Levels - 1; ratio /= 2) ++level;
    return level;
}

bool TextureCache::ReadsInBands(const Sprite& sprite, float pixelsPerUnit, bool grey) const {
    const SpriteData* data = sprite.Data();
    if (!data || !data->isFile || grey) return false;
    // Its size is known from an earlier texture.
    const auto found = _entries.find(data);
    if (found == _entries.end()) return false;
    const Entry& entry = found->second;
    if (entry.sprite.expired() || entry.version != data->version) return false;
    if (data->size.x * data->size.y * entry.density * entry.density < BandedArea) return false;
    const int level = LevelOf(entry.density, pixelsPerUnit);
    if (entry.forms[level * 2].texture) return false;
    // Small enough at that detail to share a page, it is decoded whole.
    int width = static_cast<int>(std::lround(data->size.x * entry.density));
    int height = static_cast<int>(std::lround(data->size.y * entry.density));
    for (int i = 0; i < level; ++i) width = (width + 1) / 2, height = (height + 1) / 2;
    return width > MaxSharedSide || height > MaxSharedSide;
}

void TextureCache::PlaceInBands(Entry& entry, int level) {
    static_assert(BandRows % (1 << (Levels - 1)) == 0, "a band halves into whole rows at every level");
    SpriteData& data = *entry.sprite.lock();
    Placed placed;
    const bool isPlaced = data.ReadInBands(
        BandRows,
        [&](int width, int height) {
            if (width / data.size.x != entry.density) return false;
            for (int i = 0; i < level; ++i) width = (width + 1) / 2, height = (height + 1) / 2;
            placed.texture = NewTexture(width, height);
            placed.region = {placed.texture.get(), Vec2(0), Vec2(1), true};
            return true;
        },
        // A band's rows are a whole number of the smaller picture's, each made of two of the band's.
        [&](int top, const Bitmap& band) {
            if (level == 0) {
                Write(*placed.texture, 0, top, band);
                placed.region.opaque = placed.region.opaque && IsOpaque(band);
                return;
            }
            Bitmap smaller = Halved(band);
            for (int i = 1; i < level; ++i) smaller = Halved(smaller);
            Write(*placed.texture, 0, top >> level, smaller);
            placed.region.opaque = placed.region.opaque && IsOpaque(smaller);
        });
    if (isPlaced) entry.forms[level * 2] = placed;
}

TextureCache::Placed TextureCache::Place(const Bitmap& bitmap, bool mayShare, bool isHeld) {
    if (mayShare && bitmap.width <= MaxSharedSide && bitmap.height <= MaxSharedSide)
        return PlaceOnPage(bitmap, isHeld ? _heldPage : _page);

    const std::shared_ptr<Texture> texture = NewTexture(bitmap.width, bitmap.height);
    Write(*texture, 0, 0, bitmap);
    return {texture,
            {texture.get(), Vec2(0), Vec2(1), IsOpaque(bitmap), ContentOf(bitmap),
             std::make_shared<const Coverage>(bitmap)}};
}

TextureCache::Placed TextureCache::PlaceOnPage(const Bitmap& bitmap, Page& page) {
    const Bitmap rimmed = WithRim(bitmap);
    if (page.x + rimmed.width > PageSide) page = {page.texture, 0, page.y + page.shelfHeight, 0};
    if (!page.texture || page.y + rimmed.height > PageSide) {
        if (_emptyPages.empty()) {
            page = {NewTexture(PageSide, PageSide)};
            _pages.push_back(page.texture);
        } else {
            page = {std::move(_emptyPages.back())};
            _emptyPages.pop_back();
        }
    }

    Write(*page.texture, page.x, page.y, rimmed);
    const Region region{page.texture.get(),
                        Vec2(page.x + 1, page.y + 1) / float(PageSide),
                        Vec2(bitmap.width, bitmap.height) / float(PageSide),
                        IsOpaque(bitmap),
                        ContentOf(bitmap),
                        std::make_shared<const Coverage>(bitmap)};
    page.x += rimmed.width;
    page.shelfHeight = std::max(page.shelfHeight, rimmed.height);
    return {page.texture, region, _frame, Time.unscaledTime, true};
}

std::shared_ptr<Texture> TextureCache::NewTexture(int width, int height) {
    const int64_t bytes = int64_t{width} * height * 4;
    *_bytes += bytes;
    return {_backend.CreateTexture(width, height).release(), [counter = _bytes, bytes](Texture* texture) {
                *counter -= bytes;
                delete texture;
            }};
}

int64_t TextureCache::ExpectedBytes(const Sprite& sprite, float pixelsPerUnit) {
    // At the detail Find() picks, a screen pixel has between one and two texture pixels along each side, unless the
    // file has fewer: reckoned as one, about as many as the sprite covers on the screen.
    const Vec2 pixels = glm::ceil(sprite.Size() * pixelsPerUnit);
    return static_cast<int64_t>(pixels.x) * static_cast<int64_t>(pixels.y) * 4;
}

bool TextureCache::HasRoomFor(int64_t bytes) const {
    return *_bytes + bytes <= TextureBudget;
}

void TextureCache::KeepWithinBudget(int64_t coming) {
    if (HasRoomFor(coming)) return;
    std::vector<Placed*> undrawn;
    for (auto& [sprite, entry] : _entries) {
        if (IsHeld(entry.sprite)) continue;
        for (int i = 0; i < Levels * 2; ++i) {
            Placed& form = entry.forms[i];
            if (form.texture && form.lastFrame != _frame && !IsKeptAhead(entry, i)) undrawn.push_back(&form);
        }
    }
    std::ranges::sort(undrawn, [](const Placed* a, const Placed* b) {
        return std::pair(a->lastTime, a->lastFrame) < std::pair(b->lastTime, b->lastFrame);
    });
    for (Placed* form : undrawn) {
        if (HasRoomFor(coming)) break;
        *form = {};
        // The page being filled goes too when nothing on it is left.
        if (_page.texture && _page.texture.use_count() == 1) _page = {};
    }
}

void TextureCache::Write(Texture& texture, int x, int y, const Bitmap& pixels) {
    texture.Write(x, y, pixels);
    texture.stamp = ++_writes;
}

void TextureCache::MarkDrawn(const Sprite& sprite) {
    const auto found = _entries.find(sprite.Data());
    if (found == _entries.end()) return;
    for (Placed& form : found->second.forms) {
        if (form.texture) form.lastFrame = _frame;
    }
}

void TextureCache::LetGoOfUndrawn() {
    for (auto& [sprite, entry] : _entries) {
        if (IsHeld(entry.sprite)) continue;
        for (int i = 0; i < Levels * 2; ++i) {
            Placed& form = entry.forms[i];
            if (form.texture && form.lastFrame != _frame && !IsKeptAhead(entry, i)) form = {};
        }
    }
    // The page being filled goes too when nothing on it is left.
    if (_page.texture && _page.texture.use_count() == 1) _page = {};
}

void TextureCache::StartNewPages() {
    std::vector<std::shared_ptr<Texture>> pages;
    for (const std::weak_ptr<Texture>& page : _pages) {
        if (std::shared_ptr<Texture> texture = page.lock()) pages.push_back(std::move(texture));
    }
    for (auto& [sprite, entry] : _entries) {
        if (IsHeld(entry.sprite)) continue;
        for (int i = 0; i < Levels * 2; ++i) {
            if (entry.forms[i].shared && !IsKeptAhead(entry, i)) entry.forms[i] = {};
        }
    }
    _page = {};
    _white = {};
    _arePagesSparse = false;
    // The pages left empty are filled afresh. The software driver keeps a texture that the last frame drew until this
    // frame has been sent to it: new pages would lie beside the old ones until then.
    for (std::shared_ptr<Texture>& page : pages) {
        if (page.use_count() == 1) _emptyPages.push_back(std::move(page));
    }
}

void TextureCache::EndFrame() {
    _replaced.clear();
    _emptyPages.clear();
    // A picture that nothing holds any more is never drawn again: its textures go now, not at the next sweep. A text
    // rasterised anew at each step of a window's tween, or a window's pictures made again, would otherwise lie beside
    // their successors for half a second, at the moment a screen opens and holds the most.
    std::erase_if(_entries, [](const auto& entry) { return entry.second.sprite.expired(); });
    KeepWithinBudget();
    ++_frame;
    if (_frame - _lastSweep.frame < FramesBetweenSweeps && Time.unscaledTime - _lastSweep.time < SecondsBetweenSweeps)
        return;
    _lastSweep = {_frame, Time.unscaledTime};

    // A picture not drawn for a while lets go of its place; a page goes with the last picture on it. The holes in a
    // page still in use are not filled again: when there are too many pages, all go, and what is still drawn comes
    // back. The pages that hold a picture of a held atlas stay, and count for neither.
    std::erase_if(_pages, [](const std::weak_ptr<Texture>& page) { return page.expired(); });
    std::unordered_set<const Texture*> heldPages;
    for (const auto& [sprite, entry] : _entries) {
        if (!IsHeld(entry.sprite)) continue;
        for (const Placed& form : entry.forms) {
            if (form.texture && form.shared) heldPages.insert(form.texture.get());
        }
    }
    const auto freePages = static_cast<size_t>(std::ranges::count_if(
        _pages, [&](const std::weak_ptr<Texture>& page) { return !heldPages.contains(page.lock().get()); }));
    const bool dropPages = freePages > MaxPages;
    if (dropPages) {
        _page = {};
        _white = {};
    }
    float pagesInUse = 0;
    for (auto& [sprite, entry] : _entries) {
        const bool isHeld = IsHeld(entry.sprite);
        for (int i = 0; i < Levels * 2; ++i) {
            Placed& form = entry.forms[i];
            const bool isUnused =
                _frame - form.lastFrame > FramesKept || Time.unscaledTime - form.lastTime > SecondsKept;
            if (!isHeld && !IsKeptAhead(entry, i) && (isUnused || (form.shared && dropPages))) form = {};
            if (form.texture && form.shared && !heldPages.contains(form.texture.get()))
                pagesInUse += form.region.size.x * form.region.size.y;
        }
    }
    _arePagesSparse = freePages >= SparsePages && pagesInUse < SparseShare * static_cast<float>(freePages);
    // The pages being filled go too once nothing on them is left.
    for (Page* page : {&_page, &_heldPage}) {
        if (page->texture && page->texture.use_count() == 1) *page = {};
    }
}

}  // namespace Kavro
