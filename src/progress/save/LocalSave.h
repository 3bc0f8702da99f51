// The save file: the whole progress as indented JSON. Whatever happens, a file that could not be loaded is never
// written over.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Kavro {

class GameData;
class PlayerProgress;

namespace LocalSave {

/// Reads and parses the file ahead of TakeProgress, on any thread. Returns whether there is one.
bool Preload();
/// Where a progress text comes from: made on this device (the converted save of the older client), whose values are
/// held within their bounds as the file's are, or a store of a server (the web build's), which is refused whole
/// unless it passes the whole-progress check.
enum class Source { Device, Remote };
/// The same for a text from elsewhere.
void PreloadText(std::string text, Source source);
void DropPreloaded();

/// The saved progress; null when the player has to start anew. A file that is empty, damaged, unreadable or from a
/// newer client is renamed to "PlayerProgress.refused-N" first. One that reads but holds what the game never writes
/// (a negative count, null for a part, lives past their bounds, which are held within them, no player's id, which is
/// given the device's), or that reads only because a value was held at its bound or taken for another, is played on,
/// and copied there first. A remote text is also held to the whole-progress check, by the design data, and refused
/// whole when it fails. Main thread, after any Preload has finished, with the design data and the levels in.
std::unique_ptr<PlayerProgress> TakeProgress(const GameData& gameData);

/// Keeps a progress from elsewhere that was refused beside the save, as "PlayerProgress.<from>-refused-N", so that it
/// is never lost, though it is never played or sent on. Answers where, or nothing when it could not be written.
std::optional<std::filesystem::path> KeepRefused(const std::string& text, std::string_view from);

/// Replaces the file in one step. A failure leaves the file as it was; the first of a row of failures is logged, and
/// the next success says that the file is written again.
[[nodiscard]] bool Write(const PlayerProgress& progress);

}  // namespace LocalSave

}  // namespace Kavro
