/*
 * Reads and writes the desktop's clipboard through SDL when there is a display, and otherwise uses
 * a string of the process, which a reset clears.
 */
#include "platform/device/Clipboard.h"

#include <SDL.h>
#include <memory>

#include "platform/base/Reset.h"
#include "platform/window/Screen.h"

namespace Kavro::Clipboard {
namespace {

std::string ownText;

const ResetRegistration reset(ResetPhase::Work, [] { ownText.clear(); });

}  // namespace

std::string GetText() {
    if (!Screen::HasDisplay()) return ownText;

    // SDL allocates this text and leaves freeing it to the caller.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void SetText(std::string_view text) {
    // The copy also gives SDL the terminating null that a string_view may lack.
    ownText = text;
    if (Screen::HasDisplay()) SDL_SetClipboardText(ownText.c_str());
}

}  // namespace Kavro::Clipboard
