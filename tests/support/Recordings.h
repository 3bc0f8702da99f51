// Results of recorded play, kept beside the tests in tests/recordings/. A test replays a recording and compares what it
// gets with the pinned result; with HARROWMIRE_RECORD=1 in its environment it writes the new result in its place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Kavro {

// A file of tests/recordings/ in the source tree that the running build came from.
std::filesystem::path RecordingPath(std::string_view name);

// The pinned text of that file. Throws when it is missing.
std::string ReadRecording(std::string_view name);

// Whether this run writes new results in place of checking them.
bool IsRecording();

// Fails the running test when `result` is not what the file holds, or, while recording, writes it there.
void ExpectRecorded(std::string_view name, std::string_view result);

}  // namespace Kavro
