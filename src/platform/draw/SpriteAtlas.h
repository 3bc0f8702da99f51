// An atlas that a screen holds: the pictures of one art folder keep their textures, once made, for as long as it is
// held, however long they go undrawn and whichever pictures come and go meanwhile. A screen whose windows show the same
// icons again and again holds their atlas while it is shown.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace Kavro {

class SpriteAtlas {
public:
    SpriteAtlas() = default;

    // Holds the pictures that the folder has now; empty when it has none. Main thread only.
    static SpriteAtlas Load(std::string_view folder);

    explicit operator bool() const { return _hold != nullptr; }
    // How many pictures it holds.
    size_t Count() const;

private:
    struct Hold;
    std::shared_ptr<Hold> _hold;
};

}  // namespace Kavro
