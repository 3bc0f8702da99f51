// A group that fades as one picture, drawn into a scratch texture.
#include "platform/base/Clock.h"
#include "platform/render/Renderer.h"
#include "platform/window/Screen.h"

namespace Kavro {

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

}  // namespace Kavro
