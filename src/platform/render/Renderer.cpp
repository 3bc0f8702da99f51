#include "platform/render/Renderer.h"

#include <bit>
#include <cstring>
#include <limits>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/draw/SpriteData.h"
#include "platform/input/Input.h"
#include "platform/scene/Stage.h"
#include "platform/text/TextLayout.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

// Textures are mapped without perspective, so a picture on the ground is drawn in pieces this many to a side.
constexpr int GroundDivisions = 6;
// What a software driver spends on a piece of a picture, in the pixels it could have filled meanwhile.
constexpr float PiecePixels = 2000;
// Under this many pixels, finding the cheapest cut of a picture into rows costs more than it can save.
constexpr float TriedCutPixels = 16 * PiecePixels;
// Nearer to the eye than this, the camera no longer projects a point on the ground as it lies.
constexpr float NearestGroundDepth = 0.1f;
// While the game waits, a frame of the loading screen takes a few milliseconds of the sixteen it may: the time spent
// in a frame on the pictures decoded ahead of a screen to come, which still leaves it under that.
constexpr auto MakingAheadPerFrame = std::chrono::milliseconds(8);
// A frame that is long already makes none: the waits of the start count a frame's time only up to the longest step
// (0.03 s), and what a frame takes beyond that puts off the end of the wait.
constexpr auto MakingAheadFrameEnd = std::chrono::milliseconds(24);
// A draw this long after the latest step is not part of a frame.
constexpr auto OutsideAFrame = std::chrono::seconds(1);
// Changes between beats that come closer together than this are an animation that goes on, not a clock.
constexpr double LoneChangeSeconds = 0.25;
// The share of the screen's pixels that what stays alike must have grown by before the layer is made again, since
// making it costs a copy of the screen.
constexpr double LayerWorthScreens = 0.25;
// How long what is drawn over the ground must stay alike before it joins the ground in the layer: a few ambient beats.
constexpr double AlikeForSeconds = 0.25;
// How long the screen must have changed only on the beat before the frames between beats are left out.
constexpr double RestsAfterSeconds = 0.5;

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
    // first pass only sets them decoding, all at once; if it met any, the frame is drawn again.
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
    if (isNewScene) {
        _textures.LetGoOfUndrawn();
        TextLayout::LetGoOfGlyphs();
    }
    if (_metNewSprite) {
        DrawPass(list, background, true);
        // Their pixels have passed through buffers that are free again by now.
        Stage::GiveBackFreedMemory();
    }
    _drawing = std::chrono::steady_clock::now() - drawBegan;
    _textures.EndFrame();
    if (_sent && !IsAmbientBeat()) _lastSentBetweenBeats = Time.unscaledTime;
    return _sent;
}

bool Renderer::ChangesOnlyOnBeat() const {
    // Pictures decoded ahead of a screen to come are made into textures in the time that frames leave.
    return _repeats == Repeats::Skipped && Input::IsIdle() && _sceneLoads == Stage::SceneLoads() &&
           Time.unscaledTime - _lastSentBetweenBeats >= RestsAfterSeconds && SpriteData::DecodedAhead().empty();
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

const Node* Renderer::GroupOf(const DrawList& list, size_t item) {
    const std::vector<DrawList::Item>& items = list.Items();
    const Node* group = items[item].state.group;
    // A single picture fades as one by itself.
    const bool isShared = (item > 0 && items[item - 1].state.group == group) ||
                          (item + 1 < items.size() && items[item + 1].state.group == group);
    return group && isShared ? group : nullptr;
}

void Renderer::BeginGroup(const Node* group, float alpha) {
    Flush();
    _group = group;
    _groupAlpha = alpha;
    _groupVertices = _vertices.size();
    _groupBatches = _batches.size();
}

// The group's triangles move into its scratch, in the scratch's pixels, and a quad of the scratch takes their place.
void Renderer::EndGroup() {
    Flush();
    _group = nullptr;
    const size_t begin = _groupVertices;
    if (begin == _vertices.size()) return;

    Rect bounds{Vec2(1e9f), Vec2(-1e9f)};
    for (size_t i = begin; i < _vertices.size(); ++i) bounds = bounds.Including({_vertices[i].x, _vertices[i].y});
    const Vec2 low = glm::max(glm::floor(bounds.min), Vec2(0));
    const Vec2 high = glm::min(glm::ceil(bounds.max), Vec2(Screen::Width(), Screen::Height()));
    if (!(low.x < high.x && low.y < high.y)) {
        _vertices.resize(begin);
        _batches.resize(_groupBatches);
        return;
    }

    SentFrame content{high - low, {}, {_vertices.begin() + ptrdiff_t(begin), _vertices.end()}, {}, {}};
    for (ScreenVertex& vertex : content.vertices) {
        vertex.x -= low.x;
        vertex.y -= low.y;
    }
    for (size_t i = _groupBatches; i < _batches.size(); ++i) {
        content.batches.push_back({_batches[i].texture, _batches[i].end - begin});
        content.stamps.push_back(_batches[i].texture->stamp);
    }
    // One group at a time fades as one picture, and the others of the frame picture by picture: the scratch then
    // costs at most the screen's pixels once, and only while a window fades.
    if (_isScratchUsed || !TakeScratch(content.size)) {
        for (size_t i = begin; i < _vertices.size(); ++i) {
            Bitmap::Pixel& color = _vertices[i].color;
            for (uint8_t* channel : {&color.r, &color.g, &color.b, &color.a})
                *channel = static_cast<uint8_t>(*channel * Clamp01(_groupAlpha) + 0.5f);
        }
        return;
    }
    _isScratchUsed = true;
    if (!(_scratch.content == content)) {
        _scratch.texture->stamp = _textures.NewStamp();
        _scratch.content = std::move(content);
        _scratch.isDrawn = false;
    }

    _vertices.resize(begin);
    _batches.resize(_groupBatches);
    const uint8_t byte = static_cast<uint8_t>(Clamp01(_groupAlpha) * 255 + 0.5f);
    const Bitmap::Pixel faded{byte, byte, byte, byte};
    const Vec2 corner = _scratch.content.size / _scratch.capacity;
    const ScreenVertex a{low.x, low.y, 0, 0, faded}, b{high.x, low.y, corner.x, 0, faded};
    const ScreenVertex c{high.x, high.y, corner.x, corner.y, faded}, d{low.x, high.y, 0, corner.y, faded};
    _vertices.insert(_vertices.end(), {a, b, c, c, d, a});
    _batchTexture = _scratch.texture.get();
    Flush();
}

// The scratch only grows while it is used, so that a window whose bounds change as it moves draws into the one
// texture; it is no larger than the screen, and the old one is let go of before the new one is made.
bool Renderer::TakeScratch(Vec2 size) {
    if (_scratch.texture && !glm::any(glm::greaterThan(size, _scratch.capacity))) return true;
    const Vec2 screen(Screen::Width(), Screen::Height());
    const Vec2 capacity = glm::min(glm::ceil(glm::max(size, _scratch.capacity) / ScratchStep) * ScratchStep, screen);
    _scratch = {};
    _scratch.texture = _backend.CreateTarget(int(capacity.x), int(capacity.y));
    // Where the back end has no scratch to give, each picture fades on its own.
    if (!_scratch.texture) return false;
    _scratch.capacity = capacity;
    return true;
}

// The scratch that this pass used is kept for the next; once no group has used it for a while it is let go of.
void Renderer::KeepScratch() {
    const double now = Time.unscaledTime;
    if (_isScratchUsed) {
        _scratch.lastUsed = now;
    } else if (_scratch.texture && now - _scratch.lastUsed >= ScratchKeptSeconds) {
        _scratch = {};
    }
}

void Renderer::DrawScratch() {
    if (!_isScratchUsed || _scratch.isDrawn) return;
    _backend.BeginTarget(*_scratch.texture);
    size_t begin = 0;
    for (const Batch& batch : _scratch.content.batches) {
        const auto vertices = std::span(_scratch.content.vertices).subspan(begin, batch.end - begin);
        _backend.DrawTriangles(*batch.texture, vertices);
        begin = batch.end;
    }
    _backend.EndTarget();
    _scratch.isDrawn = true;
}

// Without a graphics card the ground costs a frame the screen's pixels once for each picture on it, and what stands on
// it costs as much again. While the camera rests most of that is the same from frame to frame: drawn once into the back
// end's layer, it costs the screen once. The ground goes into the layer as soon as it is as it was in the last frame,
// so that a camera on the move costs nothing more. What is drawn over it, up to the first thing that moved, joins it
// once it has stayed alike for a while and covers enough to pay for the copy: a camera that stops for a moment, or a
// lone change such as a clock's second, then makes no layer that the next frame has to make again.
void Renderer::Send(Color background) {
    const int width = Screen::Width(), height = Screen::Height();
    size_t from = _firstSeen == 0 ? 0 : _batches[_firstSeen - 1].end;
    bool isOnLayer = false;
    // Left alone when what lies on the ground is hidden, or is a single picture that would cost as much again.
    if (_firstSeen == 0 && _groundBatches >= 2) {
        SentFrame frame = Sent(background, 0, _batches.size());
        const size_t ground = _batches[_groundBatches - 1].end;
        const size_t kept =
            _layer && SteadyVertices(frame, *_layer) == _layer->vertices.size() ? _layer->vertices.size() : 0;
        const size_t steady = _previous ? SteadyVertices(frame, *_previous) : 0;
        const double worth = LayerWorthScreens * width * height, now = Time.unscaledTime;
        // A shorter start has stayed alike for as long as the longer one did.
        if (steady < _alike) {
            _alike = steady;
        } else if (steady > _alike && Pixels(_alike, steady) >= worth) {
            _alike = steady;
            _alikeSince = now;
        }
        size_t wanted = steady >= ground ? ground : 0;
        if (_alike > ground && now - _alikeSince >= AlikeForSeconds) wanted = _alike;
        if (wanted > kept && (kept < ground || Pixels(kept, wanted) >= worth) &&
            _backend.BeginLayer(width, height, background)) {
            DrawVertices(0, wanted);
            _backend.ShowLayer();
            _layer = Prefix(frame, wanted);
            from = wanted;
            isOnLayer = true;
        } else if (kept != 0) {
            _backend.BeginFrameOnLayer();
            from = kept;
            isOnLayer = true;
        } else {
            _backend.BeginFrame(width, height, background);
        }
        _previous = std::move(frame);
    } else {
        _previous.reset();
        _alike = 0;
        _backend.BeginFrame(width, height, background);
    }
    // A software driver's threads draw the ground, or the layer, which cover the screen, while what stands on them is
    // handed over.
    const size_t ground = _groundBatches > 0 ? _batches[_groundBatches - 1].end : 0;
    const bool drawsGround = ground > from;
    if (drawsGround) {
        DrawVertices(from, ground);
        from = ground;
    }
    if ((drawsGround || isOnLayer) && from < _vertices.size()) _backend.StartDrawing();
    DrawVertices(from, _vertices.size());
}

void Renderer::DrawVertices(size_t from, size_t to) {
    size_t begin = 0;
    for (const Batch& batch : _batches) {
        const size_t first = std::max(begin, from), end = std::min(batch.end, to);
        if (first < end) _backend.DrawTriangles(*batch.texture, std::span(_vertices).subspan(first, end - first));
        begin = batch.end;
    }
}

double Renderer::Pixels(size_t from, size_t to) const {
    double twice = 0;
    for (size_t i = from; i + 2 < to; i += 3) {
        const ScreenVertex &a = _vertices[i], &b = _vertices[i + 1], &c = _vertices[i + 2];
        twice += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return twice / 2;
}

// How many leading vertices the two frames draw alike, from the same pixels: whole triangles, on a screen of the same
// size and background.
size_t Renderer::SteadyVertices(const SentFrame& a, const SentFrame& b) {
    if (a.size != b.size || std::memcmp(&a.background, &b.background, sizeof(a.background)) != 0) return 0;
    size_t alike = 0, begin = 0;
    for (size_t i = 0; i < a.batches.size() && i < b.batches.size(); ++i) {
        if (a.batches[i].texture != b.batches[i].texture || a.stamps[i] != b.stamps[i]) break;
        const size_t end = std::min(a.batches[i].end, b.batches[i].end);
        size_t v = begin;
        while (v < end && std::memcmp(&a.vertices[v], &b.vertices[v], sizeof(ScreenVertex)) == 0) ++v;
        alike = v - v % 3;
        if (v < end || a.batches[i].end != b.batches[i].end) break;
        begin = end;
    }
    return alike;
}

Renderer::SentFrame Renderer::Prefix(const SentFrame& frame, size_t vertices) {
    SentFrame prefix{
        frame.size, frame.background, {frame.vertices.begin(), frame.vertices.begin() + ptrdiff_t(vertices)}, {}, {}};
    for (size_t i = 0, begin = 0; i < frame.batches.size() && begin < vertices; begin = frame.batches[i++].end) {
        prefix.batches.push_back({frame.batches[i].texture, std::min(frame.batches[i].end, vertices)});
        prefix.stamps.push_back(frame.stamps[i]);
    }
    return prefix;
}

Renderer::SentFrame Renderer::Sent(Color background, size_t firstBatch, size_t endBatch) const {
    const size_t begin = firstBatch == 0 ? 0 : _batches[firstBatch - 1].end;
    const size_t end = endBatch == 0 ? 0 : _batches[endBatch - 1].end;
    SentFrame frame{
        Screen::Size(),
        Premultiply(background),
        {_vertices.begin() + static_cast<ptrdiff_t>(begin), _vertices.begin() + static_cast<ptrdiff_t>(end)},
        {_batches.begin() + static_cast<ptrdiff_t>(firstBatch), _batches.begin() + static_cast<ptrdiff_t>(endBatch)}};
    for (Batch& batch : frame.batches) {
        batch.end -= begin;
        frame.stamps.push_back(batch.texture->stamp);
    }
    return frame;
}

bool Renderer::SentFrame::operator==(const SentFrame& other) const {
    const auto sameBytes = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    return size == other.size && stamps == other.stamps &&
           std::memcmp(&background, &other.background, sizeof(background)) == 0 &&
           sameBytes(vertices, other.vertices) && sameBytes(batches, other.batches);
}

// Without a graphics card, filling the screen costs far more than making the triangles, and a town at rest shows the
// same picture frame after frame. What moves in it by itself moves on the ambient beat; a change that comes between
// beats, long after the last such change, while the player leaves the game alone, is one that the clock made, such as
// a countdown's second, and waits for the beat, so that it costs no frame of its own. A change that goes on, or that
// follows a touch, is sent at once; and none waits for longer than a beat lasts, even where the game's time stands.
bool Renderer::ShowsNothingNew(Color background) {
    if (_repeats == Repeats::Sent) return false;
    SentFrame frame = Sent(background, _firstSeen, _batches.size());
    if (_last && *_last == frame) {
        _held.reset();
        return true;
    }
    const double now = Time.unscaledTime;
    const bool isBeat = IsAmbientBeat() || (_held && now - _heldSince >= 1 / AmbientBeatsPerSecond);
    if (!isBeat && _held && *_held == frame) return true;
    if (!isBeat) {
        const bool isLone = now - std::exchange(_lastChangeBetweenBeats, now) >= LoneChangeSeconds;
        if (_last && isLone && !_held && !_isNewScene && Input::IsIdle()) {
            _held = std::move(frame);
            _heldSince = now;
            return true;
        }
    }
    _held.reset();
    _last = std::move(frame);
    return false;
}

// Most of the ground lies off the screen, and each of its quads is drawn in many pieces. Seen in perspective, a quad on
// the ground stays within its corners so long as all of it lies ahead of the eye: one whose corners all lie beyond the
// screen, or its clip, puts nothing on it.
bool Renderer::IsOffScreen(const Rect& rect) const {
    const DrawState& state = _item->state;
    Rect bounds{Vec2(1e9f), Vec2(-1e9f)};
    for (const Vec2 corner : {rect.min, rect.max, Vec2(rect.min.x, rect.max.y), Vec2(rect.max.x, rect.min.y)}) {
        const Vec2 at = state.transform(corner);
        if (_lens.perspective &&
            glm::dot(Vec3(at.x, state.groundHeight, at.y) - _lens.eye, _lens.forward) <= NearestGroundDepth)
            return false;
        bounds = bounds.Including(state.Project(corner, _lens));
    }
    return !bounds.Overlaps(_item->clip ? _item->clip->bounds : Rect{Vec2(0), Screen::Size()});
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

// Without a graphics card the pixels that a picture covers cost most, and many pictures have clear margins. Off the
// ground a picture drawn as a parallelogram that it stands upright in, as a quad, a stamp or a leaning prop is, maps
// onto the screen without perspective, so it can be cut down to the part of its picture that is not clear without
// bending it. On the ground, a piece that would draw only clear pixels is left out.
void Renderer::TrimToContent() {
    if (_groundPiece) {
        const Rect& uv = *_groundPiece;
        const Rect part{glm::min(uv.min, uv.max), glm::max(uv.min, uv.max)};
        if (_region.coverage && !_region.coverage->Reaches(part)) _projected.clear();
        return;
    }
    // Two triangles a, b, c and c, d, a, alike in colour, that make a parallelogram on the screen and in the picture.
    if (_projected.size() != 6) return;
    const Vertex a = _projected[0], b = _projected[1], c = _projected[2], d = _projected[4];
    const auto same = [](const Vertex& x, const Vertex& y) {
        return x.position == y.position && x.uv == y.uv && x.color == y.color;
    };
    if (!same(_projected[3], c) || !same(_projected[5], a) || b.color != a.color || c.color != a.color ||
        d.color != a.color)
        return;
    const Vec2 across = b.position - a.position, up = d.position - a.position;
    const Vec2 uvAcross = b.uv - a.uv, uvUp = d.uv - a.uv;
    const float extent = std::max({std::abs(across.x), std::abs(across.y), std::abs(up.x), std::abs(up.y), 1.0f});
    if (glm::any(glm::greaterThan(glm::abs(a.position + across + up - c.position), Vec2(extent * 1e-4f))) ||
        glm::any(glm::greaterThan(glm::abs(a.uv + uvAcross + uvUp - c.uv), Vec2(1e-5f))))
        return;
    // The picture's width runs from a to b, and its height from a to d.
    if (uvAcross.x == 0 || uvAcross.y != 0 || uvUp.x != 0 || uvUp.y == 0) return;
    const Vec2 reach(uvAcross.x, uvUp.y);

    // Fractions of the picture's width and height within the quad, which run backwards in a flipped quad. Beyond the
    // picture its outermost pixels are repeated, so content that reaches an edge goes on beyond it.
    Vec2 low(0), high(1);
    for (int axis = 0; axis < 2; ++axis) {
        constexpr float Beyond = std::numeric_limits<float>::infinity();
        const float lowest = _region.content.min[axis] > 0 ? _region.content.min[axis] : -Beyond;
        const float highest = _region.content.max[axis] < 1 ? _region.content.max[axis] : Beyond;
        float from = (lowest - a.uv[axis]) / reach[axis];
        float to = (highest - a.uv[axis]) / reach[axis];
        if (from > to) std::swap(from, to);
        low[axis] = std::max(from, 0.0f);
        high[axis] = std::min(to, 1.0f);
    }
    if (!(low.x < high.x && low.y < high.y)) {
        _projected.clear();
        return;
    }
    const Piece content{low, high};
    const std::vector<Piece> pieces = CutIntoRows(content, a.uv, reach, std::abs(across.x * up.y - across.y * up.x));
    if (pieces.empty()) {
        _projected.clear();
        return;
    }
    if (pieces.size() == 1 && pieces[0].low == Vec2(0) && pieces[0].high == Vec2(1)) return;

    const auto corner = [&](float x, float y) {
        return Vertex{a.position + x * across + y * up, a.uv + x * uvAcross + y * uvUp, a.color};
    };
    _projected.clear();
    for (const Piece& piece : pieces) {
        const Vertex p = corner(piece.low.x, piece.low.y), q = corner(piece.high.x, piece.low.y),
                     r = corner(piece.high.x, piece.high.y), t = corner(piece.low.x, piece.high.y);
        _projected.insert(_projected.end(), {p, q, r, r, t, p});
    }
}

// A round picture, such as a puff of fog, leaves clear corners beyond its content's rectangle. Each row of its coverage
// can be drawn only as wide as it shows; but each piece costs the driver as much as some thousand pixels, so the rows
// are joined into runs, each as wide as its widest row, that cost the fewest pixels in all: from each row, the cheapest
// way to the bottom, from the bottom up.
std::vector<Renderer::Piece> Renderer::CutIntoRows(const Piece& content, Vec2 uvOrigin, Vec2 reach,
                                                   float quadPixels) const {
    const Vec2 extent = content.high - content.low;
    const bool isWithinPicture = [&] {
        for (int axis = 0; axis < 2; ++axis) {
            const float first = uvOrigin[axis], last = uvOrigin[axis] + reach[axis];
            if (std::min(first, last) < 0 || std::max(first, last) > 1) return false;
        }
        return true;
    }();
    if (!_region.coverage || _region.coverage->FillsEveryRow() || !isWithinPicture ||
        extent.x * extent.y * quadPixels < TriedCutPixels)
        return {content};

    // The part of each row that shows, in fractions of the quad.
    constexpr float Side = Coverage::Side;
    const auto fractions = [&](Vec2 pictureLow, Vec2 pictureHigh) {
        Piece piece;
        for (int axis = 0; axis < 2; ++axis) {
            float from = (pictureLow[axis] - uvOrigin[axis]) / reach[axis];
            float to = (pictureHigh[axis] - uvOrigin[axis]) / reach[axis];
            if (from > to) std::swap(from, to);
            piece.low[axis] = std::max(from, content.low[axis]);
            piece.high[axis] = std::min(to, content.high[axis]);
        }
        return piece;
    };
    std::array<std::optional<Piece>, Coverage::Side> rows;
    for (int row = 0; row < Coverage::Side; ++row) {
        const Coverage::Span span = _region.coverage->Rows()[row];
        if (span.first > span.last) continue;
        const Piece piece = fractions({span.first, 1 - (row + 1) / Side}, {span.last, 1 - row / Side});
        if (piece.low.x < piece.high.x && piece.low.y < piece.high.y) rows[row] = piece;
    }

    struct Way {
        float pixels = 0;
        int runEnd = 0;  // the row after the run that starts here, or none when this row shows nothing
        Piece run;
    };
    std::array<Way, Coverage::Side + 1> ways{};
    for (int row = Coverage::Side - 1; row >= 0; --row) {
        ways[row] = {ways[row + 1].pixels, 0, {}};
        if (!rows[row]) continue;
        ways[row].pixels = std::numeric_limits<float>::infinity();
        Piece run = *rows[row];
        for (int end = row + 1; end <= Coverage::Side; ++end) {
            const std::optional<Piece>& last = rows[end - 1];
            if (!last) continue;
            run = {glm::min(run.low, last->low), glm::max(run.high, last->high)};
            const Vec2 size = run.high - run.low;
            const float pixels = size.x * size.y * quadPixels + PiecePixels + ways[end].pixels;
            if (pixels < ways[row].pixels) ways[row] = {pixels, end, run};
        }
    }
    std::vector<Piece> pieces;
    for (int row = 0; row < Coverage::Side;) {
        if (ways[row].runEnd == 0) {
            ++row;
            continue;
        }
        pieces.push_back(ways[row].run);
        row = ways[row].runEnd;
    }
    return pieces;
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

    if (!_waitsForSprites) {
        const float pixelsPerUnit = Magnification(sprite, _projected);
        if (_textures.NeedsPixels(sprite, pixelsPerUnit, state.grey)) {
            TextureCache::BeginDecoding(sprite, pixelsPerUnit);
            _metNewSprite = true;
        }
        if (_metNewSprite) {
            _textures.MarkDrawn(sprite);
            return;
        }
    }

    _region = _textures.Find(sprite, Magnification(sprite, _projected), state.grey);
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
