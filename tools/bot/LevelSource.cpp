/*
 * Converts level source to XML by running the Python converter as a child process, then parses
 * what it wrote. Temporary files serve as its streams, so neither side can block on a full pipe.
 */
#include "bot/LevelSource.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/storage/Resources.h"

namespace Kavro::Match3 {
namespace {

using TempFile = std::unique_ptr<FILE, int (*)(FILE*)>;

// In the folder for temporary files that TMPDIR names (the system's own where it names none), gone once closed.
TempFile MakeTempFile() {
    std::string name = (std::filesystem::temp_directory_path() / "harrowmire-level-XXXXXX").string();
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) throw std::runtime_error("Can't make a temporary file");
    // The open descriptor keeps the nameless file alive, so nothing is left behind even after a
    // crash.
    unlink(name.c_str());
    TempFile file(fdopen(descriptor, "w+b"), std::fclose);
    if (!file) {
        // When fdopen fails, the descriptor still belongs to us; otherwise fclose closes it.
        close(descriptor);
        throw std::runtime_error("Can't make a temporary file");
    }
    return file;
}

std::string ReadAll(FILE* file) {
    std::rewind(file);

    std::string text;
    char buffer[4096];
    while (const size_t count = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, count);
    return text;
}

std::filesystem::path FindConverter() {
    // Climbs from the shipped folder and stops at the root; the nearest match wins.
    for (auto folder = Resources::ShippedFolder(); folder.has_relative_path(); folder = folder.parent_path()) {
        if (const auto script = folder / "tools/assets/levels.py"; exists(script)) return script;
    }
    throw std::runtime_error("Can't find tools/assets/levels.py above the build folder");
}

}  // namespace

Match3LevelsData CompileLevels(std::string_view source) {
    const TempFile input = MakeTempFile();
    const TempFile output = MakeTempFile();
    std::fwrite(source.data(), 1, source.size(), input.get());
    // Flushes the text and returns to its start. The child shares this file offset and would
    // otherwise begin reading at the end.
    std::rewind(input.get());

    // Every board test comes through here, and the system's bare interpreter starts ten times faster than a wrapper.
    std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // Isolated and without site packages, so the script can count on little beyond the standard
    // library.
    std::string bare = "-IS";
    std::string script = FindConverter();
    char* const arguments[] = {python.data(), bare.data(), script.data(), nullptr};

    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_adddup2(&streams, fileno(input.get()), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&streams, fileno(output.get()), STDOUT_FILENO);
    // Error messages land in the output too, and so in the exception below.
    posix_spawn_file_actions_adddup2(&streams, fileno(output.get()), STDERR_FILENO);

    pid_t child = 0;
    // Stays nonzero if the child cannot be started, so that failure throws as well.
    int status = -1;
    if (posix_spawnp(&child, arguments[0], &streams, nullptr, arguments, environ) == 0) waitpid(child, &status, 0);
    posix_spawn_file_actions_destroy(&streams);

    const std::string text = ReadAll(output.get());
    if (status != 0) throw std::runtime_error("Can't convert the levels: " + text);
    return Match3LevelsData(Match3LevelDataHelper::ParseLevelsXML(text).value());
}

}  // namespace Kavro::Match3
