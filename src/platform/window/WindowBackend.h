// Drawing into the desktop window.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/RenderBackend.h"

struct SDL_Window;

namespace Kavro {

class WindowBackend : public RenderBackend {
public:
    // With the graphics driver where it can blend as we need, else in software. It may be made on another thread than
    // the one that draws with it, as long as nothing else uses the window meanwhile.
    static std::unique_ptr<WindowBackend> Create(SDL_Window* window, bool waitsForDisplay);
    // The pixels of every texture handed to the graphics driver and not yet taken back.
    static std::int64_t DriverTextureBytes();

    virtual Vec2 PixelSize() const = 0;
    virtual void Present() = 0;
};

}  // namespace Kavro
