// Turns the scene's pictures into triangles for the back end, each at the detail it is drawn at and within its clip.
#include "platform/render/Renderer.h"

#include "platform/base/Clock.h"
#include "platform/draw/SpriteData.h"
#include "platform/scene/Stage.h"
#include "platform/text/TextLayout.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

// Textures are mapped without perspective, so a picture on the ground is drawn in pieces this many to a side.
constexpr int GroundDivisions = 6;
// While the game waits, a frame of the loading screen takes a few milliseconds of the sixteen it may: the time spent
// in a frame on the pictures decoded ahead of a screen to come, which still leaves it under that.
constexpr auto MakingAheadPerFrame = std::chrono::milliseconds(8);
// A frame that is long already makes none: the waits of the start count a frame's time only up to the longest step
// (0.03 s), and what a frame takes beyond that puts off the end of the wait.
constexpr auto MakingAheadFrameEnd = std::chrono::milliseconds(24);
// A draw this long after the latest step is not part of a frame.
constexpr auto OutsideAFrame = std::chrono::seconds(1);

// Keeps what lies to the left of the line from a to b.
void Cut(std::vector<Vertex>& polygon, Vec2 a, Vec2 b) {
    const auto outside = [&](const Vertex& vertex) { return SideOf(a, b, vertex.position) < 0; };
    if (std::ranges::none_of(polygon, outside)) return;

    std::vector<Vertex> kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vertex &from = polygon[i], &to = polygon[(i + 1) % polygon.size()];
        const float fromSide = SideOf(a, b, from.position), toSide = SideOf(a, b, to.position);
        if (fromSide >= 0) kept.push_back(from);
        if ((fromSide < 0) == (toSide < 0)) continue;
        const float t = fromSide / (fromSide - toSide);
        kept.push_back({Lerp(from.position, to.position, t), Lerp(from.uv, to.uv, t), Lerp(from.color, to.color, t)});
    }
    polygon = std::move(kept);
}

// Screen pixels to a reference pixel of the sprite, along the side where there are more.
float Magnification(const Sprite& sprite, std::span<const Vertex> vertices) {
    float most = 1e-3f;
    for (size_t i = 1; i < 3; ++i) {
        const float source = glm::length((vertices[i].uv - vertices[i - 1].uv) * sprite.Size());
        if (source > 0) most = std::max(most, glm::distance(vertices[i].position, vertices[i - 1].position) / source);
    }
    return most;
}

// What the frame leaves of its time once it has been drawn, which takes as long as the last one did.
std::chrono::steady_clock::duration MakingAheadBudget(std::chrono::steady_clock::duration drawing) {
    const auto spent = std::chrono::steady_clock::now() - Stage::StepBegan();
    if (spent >= OutsideAFrame) return MakingAheadPerFrame;
    return std::clamp<std::chrono::steady_clock::duration>(MakingAheadFrameEnd - spent - drawing, {},
                                                           MakingAheadPerFrame);
}

}  // namespace
bool Renderer::Draw(const Node& branch, bool withBackground) {
    const Camera* camera = Camera::Main();
    const Color background = !withBackground ? Color::Clear() : camera ? camera->Background() : Camera().Background();
    _screenHeight = Screen::Size().y;
    const DrawList list(branch, DrawList::Purpose::Drawing);
    _lens = list.Lens();

    // A new screen brings dozens of new pictures, and a camera that comes closer needs finer copies of known ones. A
    // first pass only meets them; if it met any, they are set decoding all at once, once the budget has room for
    // them, and the frame is drawn again.
    _metNewSprite = false;
    _sent = false;
    // The pictures of a scene that has gone are let go of before the new one's are made, not some seconds later; and
    // the small ones that are still drawn are packed afresh, since the old scene's leave their pages mostly empty, as
    // windows that have closed do.
    const bool isNewScene = std::exchange(_sceneLoads, Stage::SceneLoads()) != Stage::SceneLoads();
    _isNewScene = isNewScene;
    if (isNewScene || _textures.ArePagesSparse()) _textures.StartNewPages();
    // The pictures decoded ahead of a screen still to come are made before the frame is handed over: a software
    // driver draws a frame on threads of its own once it has it, and a texture written meanwhile waits until the whole
    // frame is drawn, some tens of milliseconds for even a small picture.
    _textures.MakeDecodedAhead(MakingAheadBudget(_drawing));
    const auto drawBegan = std::chrono::steady_clock::now();
    DrawPass(list, background, false);
    if (isNewScene) _textures.LetGoOfUndrawn();
    if (_metNewSprite) {
        // They are decoded only once the pictures that the frame no longer draws have made room for them: decoded
        // while those were still there, the town's pictures came in on top of the level's.
        _textures.KeepWithinBudget(_coming);
        for (const auto& [sprite, pixelsPerUnit] : _waitingForRoom) TextureCache::BeginDecoding(sprite, pixelsPerUnit);
        _waitingForRoom.clear();
        _newSpriteData.clear();
        _coming = 0;
        DrawPass(list, background, true);
        // Their pixels have passed through buffers that are free again by now.
        Stage::GiveBackFreedMemory();
    }
    _drawing = std::chrono::steady_clock::now() - drawBegan;
    // The texts of a window that opens have their pictures now, and their glyphs would stay until a new scene.
    TextLayout::LetGoOfGlyphs();
    _textures.EndFrame();
    if (_sent && !IsAmbientBeat()) _lastSentBetweenBeats = Time.unscaledTime;
    return _sent;
}

bool Renderer::HasTexture(const Sprite& sprite) const {
    return sprite && sprite.Data()->isFile && !_textures.IsNew(sprite);
}

void Renderer::DrawPass(const DrawList& list, Color background, bool waitsForSprites) {
    _waitsForSprites = waitsForSprites;
    _isOnGround = true;
    _groundBatches = 0;
    _isScratchUsed = false;
    for (size_t i = 0; i < list.Items().size(); ++i) {
        const DrawList::Item& item = list.Items()[i];
        _item = &item;
        const bool leavesGround = _isOnGround && item.state.space != DrawState::Space::Ground;
        const Node* group = GroupOf(list, i);
        if (_group && (group != _group || leavesGround)) EndGroup();
        if (leavesGround) {
            Flush();
            _isOnGround = false;
            _groundBatches = _batches.size();
        }
        if (group && group != _group) BeginGroup(group, item.state.groupAlpha);
        _tint = item.graphic->Tint();
        _tint.a *= group ? item.state.alphaInGroup : item.state.alpha;
        _toScreen = item.state.ToScreen(_lens);
        _groundPiece.reset();
        if (_tint.a > 0 && _toScreen.Determinant() != 0) Guarded([&] { item.graphic->Draw(*this); });
    }
    if (_group) EndGroup();
    Flush();
    if (_isOnGround) _groundBatches = _batches.size();

    // A pass that stopped at a new picture is thrown away.
    const bool isWhole = waitsForSprites || !_metNewSprite;
    if (isWhole) KeepScratch();
    if (isWhole && !ShowsNothingNew(background)) {
        _sent = true;
        DrawScratch();
        Send(background);
    }
    _vertices.clear();
    _batches.clear();
    _firstSeen = 0;
}

float Renderer::PixelsPerUnit() const {
    return std::max(glm::length(_toScreen.x), glm::length(_toScreen.y));
}

void Renderer::Quad(const Sprite& sprite, const Rect& rect, const Rect& uv, Color color) {
    const int divisions = _item->state.space == DrawState::Space::Ground ? GroundDivisions : 1;
    if (divisions > 1 && IsOffScreen(rect)) return;
    const auto corner = [&](int x, int y) {
        const Vec2 fraction = Vec2(x, y) / static_cast<float>(divisions);
        return Vertex{glm::mix(rect.min, rect.max, fraction), glm::mix(uv.min, uv.max, fraction), color};
    };
    for (int y = 0; y < divisions; ++y) {
        for (int x = 0; x < divisions; ++x) {
            const Vertex a = corner(x, y), b = corner(x + 1, y), c = corner(x + 1, y + 1), d = corner(x, y + 1);
            if (divisions > 1 && IsOffScreen({a.position, c.position})) continue;
            if (divisions > 1) _groundPiece = Rect{a.uv, c.uv};
            Triangles(sprite, std::array{a, b, c, c, d, a});
            _groundPiece.reset();
        }
    }
}

void Renderer::StretchedQuad(const Sprite& sprite, const Rect& rect, const Rect& uv, float pixelsPerUnit) {
    // Back to no bound even when the quad throws, which the item's draw is guarded against.
    struct Bound {
        float& mostDetail;
        ~Bound() { mostDetail = std::numeric_limits<float>::infinity(); }
    } bound{_mostDetail};
    _mostDetail = pixelsPerUnit;
    Quad(sprite, rect, uv, {});
}

void Renderer::Triangles(const Sprite& sprite, std::span<const Vertex> vertices) {
    if (vertices.size() < 3) return;

    const DrawState& state = _item->state;
    Rect bounds{Vec2(1e9f), Vec2(-1e9f)};
    _projected.assign(vertices.begin(), vertices.end());
    for (Vertex& vertex : _projected) {
        const bool onGround = state.space == DrawState::Space::Ground;
        vertex.position = onGround ? state.Project(vertex.position, _lens) : _toScreen(vertex.position);
        bounds = bounds.Including(vertex.position);
    }
    if (!bounds.Overlaps(_item->clip ? _item->clip->bounds : Rect{Vec2(0), Screen::Size()})) return;

    const float pixelsPerUnit = std::min(Magnification(sprite, _projected), _mostDetail);
    if (!_waitsForSprites) {
        if (_textures.NeedsPixels(sprite, pixelsPerUnit, state.grey) && _newSpriteData.insert(sprite.Data()).second) {
            // Decoded only once the pass has met all of them, and what the frame no longer draws has made room for
            // them: one set decoding as it was met, while there was room for it, lay decoded beside the textures
            // that a picture met after it then had let go of, as the town's ground beside the level's pictures.
            _coming += TextureCache::ExpectedBytes(sprite, pixelsPerUnit);
            _waitingForRoom.emplace_back(sprite, pixelsPerUnit);
            _metNewSprite = true;
        }
        if (_metNewSprite) {
            _textures.MarkDrawn(sprite);
            return;
        }
    }

    _region = _textures.Find(sprite, pixelsPerUnit, state.grey);
    if (_groundPiece || state.space != DrawState::Space::Ground) TrimToContent();
    // What lies under it need not be drawn, though its pictures are made ready for when it goes.
    if (!_group && CoversScreen(_projected)) {
        Flush();
        _firstSeen = _batches.size();
    }
    if (_region.texture != _batchTexture) Flush();
    _batchTexture = _region.texture;
    for (size_t i = 0; i + 2 < _projected.size(); i += 3) AddClipped({&_projected[i], 3}, _item->clip);
}

// A rectangle upright on the screen and over all of it, through which nothing shows.
bool Renderer::CoversScreen(std::span<const Vertex> projected) const {
    if (projected.size() != 6 || !_region.opaque || _tint.a < 1 || _item->clip || _item->graphic->IsAdditive())
        return false;

    Rect bounds{Vec2(1e9f), Vec2(-1e9f)};
    for (const Vertex& vertex : projected) bounds = bounds.Including(vertex.position);
    if (bounds.min.x > 0 || bounds.min.y > 0 || bounds.max.x < Screen::Size().x || bounds.max.y < Screen::Size().y)
        return false;

    // Two triangles on the corners of the bounds, which meet along a diagonal: together they are the whole rectangle.
    std::array<int, 2> corners{};
    for (size_t i = 0; i < projected.size(); ++i) {
        const Vec2 at = projected[i].position;
        const bool atSide = at.x == bounds.min.x || at.x == bounds.max.x;
        const bool atEnd = at.y == bounds.min.y || at.y == bounds.max.y;
        if (!atSide || !atEnd || projected[i].color.a < 1) return false;
        corners[i / 3] |= 1 << ((at.x == bounds.max.x) * 2 + (at.y == bounds.max.y));
    }
    const int shared = corners[0] & corners[1];
    return std::popcount(unsigned(corners[0])) == 3 && std::popcount(unsigned(corners[1])) == 3 &&
           (shared == 0b1001 || shared == 0b0110);
}

void Renderer::AddClipped(std::span<const Vertex> polygon, const DrawList::Clip* clip) {
    if (!clip) {
        for (size_t i = 2; i < polygon.size(); ++i) {
            for (const size_t corner : {size_t{0}, i - 1, i}) Add(polygon[corner]);
        }
        return;
    }
    for (const Mask::Polygon& opening : clip->openings) {
        std::vector<Vertex> piece(polygon.begin(), polygon.end());
        for (size_t i = 0; i < opening.size() && !piece.empty(); ++i) {
            Cut(piece, opening[i], opening[(i + 1) % opening.size()]);
        }
        if (!piece.empty()) AddClipped(piece, clip->outer);
    }
}

void Renderer::Add(const Vertex& vertex) {
    Color color = vertex.color * _tint;
    if (_item->state.grey) color.r = color.g = color.b = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f;
    Bitmap::Pixel bytes = Premultiply(color);
    // With the alpha multiplied in, light that covers nothing is added: one blend mode serves both.
    if (_item->graphic->IsAdditive()) bytes.a = 0;

    _vertices.push_back({vertex.position.x, _screenHeight - vertex.position.y,
                         _region.origin.x + Clamp01(vertex.uv.x) * _region.size.x,
                         _region.origin.y + Clamp01(1 - vertex.uv.y) * _region.size.y, bytes});
}

void Renderer::Flush() {
    const size_t begin = _batches.empty() ? 0 : _batches.back().end;
    if (_vertices.size() > begin) _batches.push_back({_batchTexture, _vertices.size()});
    _batchTexture = nullptr;
}

}  // namespace Kavro
