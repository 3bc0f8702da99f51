// Listening to what the sound device is given: SDL's disk device writes it to a file as it would play it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/storage/Files.h"
#include "platform/window/Screen.h"
#include "support/TestEnvironment.h"
#include "support/WallClock.h"

namespace Kavro {

// Call before the first clip is made, which opens the device.
inline std::filesystem::path OpenDiskDevice() {
    const auto output = TestFolder() / "output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    Screen::SetHasDisplay(true);
    return output;
}

inline void CloseDiskDevice() {
    Audio::CloseDevice();
    Screen::SetHasDisplay(false);
}

// Interleaved stereo samples, from the `skip`th on.
inline std::vector<std::int16_t> DeviceOutput(const std::filesystem::path& output, std::size_t skip = 0) {
    const std::string bytes = Files::Read(output, 64 << 20).value_or("");
    const std::size_t count = bytes.size() / sizeof(std::int16_t);
    std::vector<std::int16_t> values(count - std::min(skip, count));
    std::memcpy(values.data(), bytes.data() + (count - values.size()) * sizeof(std::int16_t),
                values.size() * sizeof(std::int16_t));
    return values;
}

// Whether the device got `level` on both channels for two frames running, within the wall clock's bound; closes it
// then.
inline bool DeviceGets(const std::filesystem::path& output, std::int16_t level) {
    const std::vector<std::int16_t> run(4, level);
    const auto wasHeard = [&] {
        const std::vector<std::int16_t> heard = DeviceOutput(output);
        return !std::ranges::search(heard, run).empty();
    };
    WaitOnWallClock(wasHeard, [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
    CloseDiskDevice();
    return wasHeard();
}

// The sample values that the device gets over the next `seconds`, after a tenth of a second in which changes that were
// just made reach it.
inline std::set<std::int16_t> LevelsHeardNext(const std::filesystem::path& output, float seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::size_t start = DeviceOutput(output).size();
    std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
    const std::vector<std::int16_t> heard = DeviceOutput(output, start);
    return {heard.begin(), heard.end()};
}

}  // namespace Kavro
