// The frames that show what the screen shows already: the layer that later frames start from, and the frames left
// unsent while the screen rests.
#include <cstring>

#include "platform/base/Clock.h"
#include "platform/draw/SpriteData.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

// Changes between beats that come closer together than this are an animation that goes on, not a clock.
constexpr double LoneChangeSeconds = 0.25;
// The share of the screen's pixels that what stays alike must have grown by before the layer is made again, since
// making it costs a copy of the screen.
constexpr double LayerWorthScreens = 0.25;
// How long what is drawn over the ground must stay alike before it joins the ground in the layer: a few ambient beats.
constexpr double AlikeForSeconds = 0.25;
// How long the screen must have changed only on the beat before the frames between beats are left out.
constexpr double RestsAfterSeconds = 0.5;

}  // namespace

bool Renderer::ChangesOnlyOnBeat() const {
    // Pictures decoded ahead of a screen to come are made into textures in the time that frames leave.
    return _repeats == Repeats::Skipped && Input::IsIdle() && _sceneLoads == Stage::SceneLoads() &&
           Time.unscaledTime - _lastSentBetweenBeats >= RestsAfterSeconds && SpriteData::DecodedAhead().empty();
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
            _layerUsed = now;
        } else if (kept != 0) {
            _backend.BeginFrameOnLayer();
            from = kept;
            isOnLayer = true;
            _layerUsed = now;
        } else {
            _backend.BeginFrame(width, height, background);
        }
        _previous = std::move(frame);
    } else {
        _previous.reset();
        _alike = 0;
        _backend.BeginFrame(width, height, background);
    }
    if (!isOnLayer && _layerUsed && Time.unscaledTime - *_layerUsed >= LayerKeptSeconds) {
        _backend.LetGoOfLayer();
        _layer.reset();
        _layerUsed.reset();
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

}  // namespace Kavro
