// The save file: the whole progress as indented JSON. Whatever happens, a file that could not be loaded is never
// written over.
#pragma once

#include <memory>
#include <string>

namespace Kavro {

class PlayerProgress;

namespace LocalSave {

/// Reads and parses the file ahead of TakeProgress, on any thread. Returns whether there is one.
bool Preload();
/// The same for a text from elsewhere, such as the converted save of the older client.
void PreloadText(std::string text);
void DropPreloaded();

/// The saved progress; null when the player has to start anew. A file that is empty, damaged, unreadable or from a
/// newer client is renamed to "PlayerProgress.refused-N" first. One that reads but holds what the game never writes
/// (a negative count, null for a part) is played on, and copied there first. Main thread, after any Preload has
/// finished.
std::unique_ptr<PlayerProgress> TakeProgress();

/// Replaces the file in one step. A failure leaves the file as it was; the first of a row of failures is logged, and
/// the next success says that the file is written again.
[[nodiscard]] bool Write(const PlayerProgress& progress);

}  // namespace LocalSave

}  // namespace Kavro
