// Texts for the debug information.
#pragma once

#include <string>

namespace Kavro::DebugInfoData {

// Describes the design data that is loaded.
inline std::string GameDataVersion;
inline std::string CustomMsg;

}  // namespace Kavro::DebugInfoData
