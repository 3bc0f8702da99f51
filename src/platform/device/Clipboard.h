// The desktop's clipboard. Without a display the game has one of its own.
#pragma once

#include <string>
#include <string_view>

namespace Kavro::Clipboard {

std::string GetText();
void SetText(std::string_view text);

}  // namespace Kavro::Clipboard
