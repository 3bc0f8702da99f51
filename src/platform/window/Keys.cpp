#include "platform/window/Keys.h"

#include <SDL.h>

#include <map>

namespace Kavro {

std::optional<Key> KeyOfSdl(int32_t keycode, uint16_t modifiers) {
    static const std::map<SDL_Keycode, Key> keys{
        {SDLK_ESCAPE, Key::Back},    {SDLK_AC_BACK, Key::Back},        {SDLK_RETURN, Key::Enter},
        {SDLK_KP_ENTER, Key::Enter}, {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete},
        {SDLK_LEFT, Key::Left},      {SDLK_RIGHT, Key::Right},         {SDLK_HOME, Key::Home},
        {SDLK_END, Key::End},        {SDLK_SPACE, Key::Space},
    };
    static const std::map<SDL_Keycode, Key> editing{
        {SDLK_a, Key::SelectAll}, {SDLK_c, Key::Copy}, {SDLK_v, Key::Paste}, {SDLK_x, Key::Cut}};
    if (const auto found = editing.find(keycode); found != editing.end() && (modifiers & KMOD_CTRL))
        return found->second;
    // A letter with Ctrl, Alt or the system's key is a shortcut of the desktop's, not the letter; with Shift it is
    // the same key.
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        if (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
        return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    }
    const auto found = keys.find(keycode);
    return found == keys.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace Kavro
