#include "platform/window/WindowBackend.h"

#include <SDL.h>

#include <atomic>
#include <string_view>

#include "platform/render/SoftwareBackend.h"

namespace Kavro {
namespace {

std::atomic<std::int64_t> textureBytes = 0;

SDL_BlendMode PremultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// The driver compiles its drawing code the first time it draws in each way: drawing so, once, where it is not shown,
// moves that out of the first frames. Pictures come in textures of both kinds of size, some blended and some not, on
// the screen and on a layer, which is then laid on the screen pixel for pixel.
void DrawEachWayOnce(SDL_Renderer* renderer) {
    SDL_Texture* layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
    SDL_Texture* pictures[] = {SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4),
                               SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 3, 3)};
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex corners[] = {{{0, 0}, white, {0, 0}}, {{4, 0}, white, {1, 0}}, {{0, 4}, white, {0, 1}}};
    for (SDL_Texture* target : {layer, static_cast<SDL_Texture*>(nullptr)}) {
        if (target && SDL_SetRenderTarget(renderer, target) != 0) continue;
        for (SDL_Texture* picture : pictures) {
            if (!picture) continue;
            SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
            for (const SDL_BlendMode blend : {SDL_BLENDMODE_NONE, PremultipliedBlend()}) {
                SDL_SetTextureBlendMode(picture, blend);
                SDL_RenderGeometry(renderer, picture, corners, 3, nullptr, 0);
            }
        }
        if (target) SDL_SetRenderTarget(renderer, nullptr);
    }
    if (layer) {
        SDL_SetTextureScaleMode(layer, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, layer, nullptr, nullptr);
    }
    // A window that fades is drawn into a texture of that kind and laid on the screen blended, at either kind of size:
    // compiled now, that costs nothing in the middle of play, when the game holds the most.
    SDL_Texture* scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 3, 3);
    for (SDL_Texture* target : {layer, scratch}) {
        if (!target) continue;
        SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(target, PremultipliedBlend());
        SDL_RenderGeometry(renderer, target, corners, 3, nullptr, 0);
    }
    // The code is compiled only as the drawing is done.
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, sizeof pixel);
    for (SDL_Texture* texture : {layer, scratch, pictures[0], pictures[1]}) {
        if (texture) SDL_DestroyTexture(texture);
    }
}

// SDL keeps a framebuffer for each size of texture that it has drawn into, and leaves attached to it the last texture
// drawn into at that size. The driver keeps the pixels of a texture so held after it is freed, until another of its
// size is drawn into: some megabytes that stayed for good for each size that a window had faded at. A texture that has
// been drawn into is taken out of its framebuffer before it is freed.
using AttachTexture = void (*)(unsigned target, unsigned attachment, unsigned kind, unsigned texture, int level);

AttachTexture FramebufferAttach(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).substr(0, 6) != "opengl") return {};
    return reinterpret_cast<AttachTexture>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
}

void DestroyTarget(SDL_Renderer* renderer, SDL_Texture* texture, AttachTexture attach) {
    if (attach) {
        SDL_Texture* const previous = SDL_GetRenderTarget(renderer);
        if (SDL_SetRenderTarget(renderer, texture) == 0) {
            SDL_RenderFlush(renderer);
            constexpr unsigned Framebuffer = 0x8D40, ColorAttachment = 0x8CE0, Texture2D = 0x0DE1;
            attach(Framebuffer, ColorAttachment, Texture2D, 0, 0);
        }
        SDL_SetRenderTarget(renderer, previous == texture ? nullptr : previous);
    }
    SDL_DestroyTexture(texture);
}

class DriverTexture : public Texture {
public:
    DriverTexture(SDL_Renderer* renderer, int width, int height)
        : DriverTexture(renderer, width, height, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC) {}
    // One that triangles are drawn into.
    DriverTexture(SDL_Renderer* renderer, int width, int height, AttachTexture attach)
        : DriverTexture(renderer, width, height, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET) {
        _renderer = renderer;
        _attach = attach;
        isOpaque = false;
    }
    ~DriverTexture() override {
        if (_renderer) {
            DestroyTarget(_renderer, texture, _attach);
        } else {
            SDL_DestroyTexture(texture);
        }
        textureBytes -= bytes;
    }

    void Write(int x, int y, const Bitmap& pixels) override {
        const SDL_Rect area{x, y, pixels.width, pixels.height};
        SDL_UpdateTexture(texture, &area, pixels.pixels.data(), pixels.width * 4);
        isOpaque = isOpaque && std::ranges::all_of(pixels.pixels, [](Bitmap::Pixel p) { return p.a == 255; });
    }

    SDL_Texture* const texture;
    const std::int64_t bytes;
    bool isOpaque = true;

private:
    DriverTexture(SDL_Renderer* renderer, int width, int height, Uint32 format, int access)
        : texture(SDL_CreateTexture(renderer, format, access, width, height)), bytes(std::int64_t{width} * height * 4) {
        if (!texture) throw std::runtime_error(std::string("Cannot create a texture: ") + SDL_GetError());
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        textureBytes += bytes;
    }

    SDL_Renderer* _renderer = nullptr;
    AttachTexture _attach = nullptr;
};

class DriverBackend : public WindowBackend {
public:
    // Made on the thread that holds the drawing context, if there is one.
    explicit DriverBackend(SDL_Renderer* renderer)
        : _renderer(renderer),
          _flush(SDL_GL_GetCurrentContext() ? reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush")) : nullptr),
          _finish(SDL_GL_GetCurrentContext() ? reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"))
                                             : nullptr),
          _attach(FramebufferAttach(renderer)) {}
    ~DriverBackend() override {
        if (_layer) SDL_DestroyTexture(_layer);
        SDL_DestroyRenderer(_renderer);
    }

    std::unique_ptr<Texture> CreateTexture(int width, int height) override {
        return std::make_unique<DriverTexture>(_renderer, width, height);
    }

    void BeginFrame(int, int, Color background) override {
        const Bitmap::Pixel color = Premultiply(background);
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, 255);
        SDL_RenderClear(_renderer);
    }

    void DrawTriangles(Texture& texture, std::span<const ScreenVertex> vertices) override {
        // Without a graphics card, not having to blend a backdrop is a good part of the frame.
        const auto& source = static_cast<DriverTexture&>(texture);
        const bool covers = source.isOpaque && std::ranges::all_of(vertices, [](auto& v) { return v.color.a == 255; });
        SDL_SetTextureBlendMode(source.texture, covers ? SDL_BLENDMODE_NONE : PremultipliedBlend());

        constexpr int Stride = sizeof(ScreenVertex);
        const ScreenVertex& first = vertices.front();
        SDL_RenderGeometryRaw(_renderer, source.texture, &first.x, Stride,
                              reinterpret_cast<const SDL_Color*>(&first.color), Stride, &first.u, Stride,
                              static_cast<int>(vertices.size()), nullptr, 0, 0);
    }

    bool BeginLayer(int width, int height, Color background) override {
        if (!SDL_RenderTargetSupported(_renderer)) return false;
        if (_layer && (_layerSize.x != width || _layerSize.y != height)) {
            DestroyTarget(_renderer, _layer, _attach);
            _layer = nullptr;
        }
        if (!_layer) {
            _layer = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
            if (!_layer) return false;
            _layerSize = {width, height};
            // Laid on the screen pixel for pixel, as it was drawn.
            SDL_SetTextureScaleMode(_layer, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(_layer, SDL_BLENDMODE_NONE);
        }
        if (SDL_SetRenderTarget(_renderer, _layer) != 0) return false;
        BeginFrame(width, height, background);
        return true;
    }

    void ShowLayer() override {
        SDL_SetRenderTarget(_renderer, nullptr);
        BeginFrameOnLayer();
    }

    void BeginFrameOnLayer() override { SDL_RenderCopy(_renderer, _layer, nullptr, nullptr); }

    void LetGoOfLayer() override {
        if (!_layer) return;
        DestroyTarget(_renderer, _layer, _attach);
        _layer = nullptr;
    }

    std::unique_ptr<Texture> CreateTarget(int width, int height) override {
        if (!SDL_RenderTargetSupported(_renderer)) return nullptr;
        try {
            return std::make_unique<DriverTexture>(_renderer, width, height, _attach);
        } catch (const std::runtime_error&) {
            // The pictures then fade one by one.
            return nullptr;
        }
    }
    void BeginTarget(Texture& target) override {
        SDL_SetRenderTarget(_renderer, static_cast<DriverTexture&>(target).texture);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
    }
    // Without a graphics card the driver draws in the background, from a pool of frames in the making, and one that
    // is done holds on to the textures it drew with until it is taken again. Drawing into a scratch while the frame
    // before was still being drawn had it add frames to the pool, which then held textures that the game had let go
    // of, some 20 MB when the scene changed. Waiting here for the scratch to be drawn keeps the pool as it was.
    void EndTarget() override {
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderFlush(_renderer);
        if (_finish) _finish();
    }

    Vec2 PixelSize() const override {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(_renderer, &width, &height);
        return {width, height};
    }

    void Present() override { SDL_RenderPresent(_renderer); }

    // The renderer hands its commands to the driver at once, and the driver sets its threads on them.
    void StartDrawing() override {
        SDL_RenderFlush(_renderer);
        if (_flush) _flush();
    }

private:
    SDL_Renderer* _renderer;
    void (*const _flush)();
    void (*const _finish)();
    const AttachTexture _attach;
    SDL_Texture* _layer = nullptr;
    Vec2 _layerSize{0};
};

class SurfaceBackend : public WindowBackend {
public:
    explicit SurfaceBackend(SDL_Window* window) : _window(window) {}

    std::unique_ptr<Texture> CreateTexture(int width, int height) override {
        return _software.CreateTexture(width, height);
    }
    void BeginFrame(int width, int height, Color background) override {
        _software.BeginFrame(width, height, background);
    }
    void DrawTriangles(Texture& texture, std::span<const ScreenVertex> vertices) override {
        _software.DrawTriangles(texture, vertices);
    }
    bool BeginLayer(int width, int height, Color background) override {
        return _software.BeginLayer(width, height, background);
    }
    void ShowLayer() override { _software.ShowLayer(); }
    void BeginFrameOnLayer() override { _software.BeginFrameOnLayer(); }
    void LetGoOfLayer() override { _software.LetGoOfLayer(); }
    std::unique_ptr<Texture> CreateTarget(int width, int height) override {
        return _software.CreateTarget(width, height);
    }
    void BeginTarget(Texture& target) override { _software.BeginTarget(target); }
    void EndTarget() override { _software.EndTarget(); }

    Vec2 PixelSize() const override {
        int width = 0, height = 0;
        SDL_GetWindowSize(_window, &width, &height);
        return {width, height};
    }

    void Present() override {
        const Bitmap& frame = _software.Frame();
        SDL_Surface* surface = SDL_GetWindowSurface(_window);
        if (!surface) return;
        SDL_ConvertPixels(std::min(frame.width, surface->w), std::min(frame.height, surface->h), SDL_PIXELFORMAT_RGBA32,
                          frame.pixels.data(), frame.width * 4, surface->format->format, surface->pixels,
                          surface->pitch);
        SDL_UpdateWindowSurface(_window);
    }

private:
    SDL_Window* _window;
    SoftwareBackend _software;
};

}  // namespace

std::int64_t WindowBackend::DriverTextureBytes() {
    return textureBytes;
}

std::unique_ptr<WindowBackend> WindowBackend::Create(SDL_Window* window, bool waitsForDisplay) {
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (waitsForDisplay ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer && SDL_SetRenderDrawBlendMode(renderer, PremultipliedBlend()) != 0) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    std::unique_ptr<WindowBackend> backend;
    if (renderer) {
        DrawEachWayOnce(renderer);
        backend = std::make_unique<DriverBackend>(renderer);
    }
    // The thread that draws takes the drawing context up when it first draws; it cannot while this one holds it.
    if (SDL_GL_GetCurrentContext()) SDL_GL_MakeCurrent(window, nullptr);
    if (!backend) backend = std::make_unique<SurfaceBackend>(window);
    return backend;
}

}  // namespace Kavro
