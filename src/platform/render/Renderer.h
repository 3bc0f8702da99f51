// Turns a branch of the scene into batches of triangles for a back end.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/TextureCache.h"

namespace Kavro {

class Renderer final : Painter {
public:
    explicit Renderer(RenderBackend& backend) : _backend(backend), _textures(backend) {}

    void Draw(const Node& branch, bool withBackground = true);

private:
    void Triangles(const Sprite& sprite, std::span<const Vertex> vertices) override;
    void Quad(const Sprite& sprite, const Rect& rect, const Rect& uv, Color color) override;
    float PixelsPerUnit() const override;

    void DrawPass(const DrawList& list, Color background, bool waitsForSprites);
    bool CoversScreen(std::span<const Vertex> projected) const;
    void TrimToContent();
    void AddClipped(std::span<const Vertex> polygon, const DrawList::Clip* clip);
    void Add(const Vertex& vertex);
    void Flush();

    RenderBackend& _backend;
    TextureCache _textures;

    bool _waitsForSprites = false, _metNewSprite = false;
    Camera::Projection _lens;
    const DrawList::Item* _item = nullptr;
    Affine _toScreen;
    Color _tint;
    TextureCache::Region _region;

    // A pass is handed to the back end only when it is over, so that writing a new texture never has to wait for
    // triangles of the same frame that are queued already.
    struct Batch {
        Texture* texture;
        size_t end;
    };
    Texture* _batchTexture = nullptr;
    std::vector<ScreenVertex> _vertices;
    std::vector<Batch> _batches;
    // The first batch that is not hidden under an opaque picture that fills the screen.
    size_t _firstSeen = 0;
    std::vector<Vertex> _projected;
    // The quad being drawn, or the piece of it on the ground.
    struct QuadShape {
        Rect rect, uv;
        Color color;
        bool isFlat;
    };
    std::optional<QuadShape> _quad;
    float _screenHeight = 0;
};

}  // namespace Kavro
