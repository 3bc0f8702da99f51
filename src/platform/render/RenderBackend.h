// What the renderer needs of whatever puts pixels on the screen.
#pragma once

#include <memory>
#include <span>

#include "platform/draw/Sprite.h"

namespace Kavro {

class Texture {
public:
    virtual ~Texture() = default;
    virtual void Write(int x, int y, const Bitmap& pixels) = 0;

    // Set as it is written, from a count that only grows, so that no other texture, even one made later where this
    // one was, has the same: the same triangles over textures of the same stamps show the same picture.
    int64_t stamp = 0;
};

// Pixels and texture fractions from the top left; the colour has its alpha multiplied in.
struct ScreenVertex {
    float x, y, u, v;
    Bitmap::Pixel color;
};

inline Bitmap::Pixel Premultiply(Color color) {
    const float alpha = Clamp01(color.a);
    const auto byte = [alpha](float channel) { return static_cast<uint8_t>(Clamp01(channel) * alpha * 255 + 0.5f); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(1)};
}

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual std::unique_ptr<Texture> CreateTexture(int width, int height) = 0;
    virtual void BeginFrame(int width, int height, Color background) = 0;
    virtual void DrawTriangles(Texture& texture, std::span<const ScreenVertex> vertices) = 0;

    // A layer is what the first triangles of a frame drew, kept so that later frames can start from it while those
    // triangles stay as they were. BeginLayer() begins a frame as BeginFrame() does, but what is drawn goes into the
    // layer until ShowLayer() puts the layer on the screen; false when the back end keeps none. BeginFrameOnLayer()
    // begins a frame with the layer kept last.
    virtual bool BeginLayer(int /*width*/, int /*height*/, Color /*background*/) { return false; }
    virtual void ShowLayer() {}
    virtual void BeginFrameOnLayer() {}
    // Lets go of the layer, for a while that no frame starts from it; the next BeginLayer() makes it again.
    virtual void LetGoOfLayer() {}
    // Sets drawing what the frame has been given so far, where that can go on while the rest is given.
    virtual void StartDrawing() {}

    // A texture that triangles can be drawn into, so that a group of pictures is laid on the frame as one; null when
    // the back end can make none. Between BeginTarget() and EndTarget() what is drawn goes into it, begun clear,
    // and not into the frame. It is drawn into before the frame begins.
    virtual std::unique_ptr<Texture> CreateTarget(int /*width*/, int /*height*/) { return nullptr; }
    virtual void BeginTarget(Texture& /*target*/) {}
    virtual void EndTarget() {}
};

}  // namespace Kavro
