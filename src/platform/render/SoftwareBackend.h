// Draws into a bitmap, filtered as a graphics card would: for screenshots, and for machines without one.
#pragma once

#include "platform/render/RenderBackend.h"

namespace Kavro {

class SoftwareBackend : public RenderBackend {
public:
    std::unique_ptr<Texture> CreateTexture(int width, int height) override;
    void BeginFrame(int width, int height, Color background) override;
    void DrawTriangles(Texture& texture, std::span<const ScreenVertex> vertices) override;
    bool BeginLayer(int width, int height, Color background) override;
    void ShowLayer() override { _layer = _frame; }
    void BeginFrameOnLayer() override { _frame = _layer; }
    void LetGoOfLayer() override { _layer = {}; }
    std::unique_ptr<Texture> CreateTarget(int width, int height) override { return CreateTexture(width, height); }
    void BeginTarget(Texture& target) override;
    void EndTarget() override { _target = nullptr; }

    const Bitmap& Frame() const { return _frame; }

private:
    Bitmap _frame, _layer;
    Bitmap* _target = nullptr;
};

}  // namespace Kavro
