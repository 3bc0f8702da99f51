// Where the sound manager finds the clips of an offer's own sounds: in the offer's downloaded, mounted bundle.
#pragma once

#include <optional>
#include <string>

namespace Kavro::BundleSounds {

// The clip's bytes from the loaded bundle of the offer (or bundle) with this id; nothing when none is loaded or it
// lacks the clip. A clip name may leave out its extension.
std::optional<std::string> ReadClip(const std::string& bundleId, const std::string& clipName);

// Hands ReadClip to the sound manager.
void PlugIn();

}  // namespace Kavro::BundleSounds
