// Sound files for tests.
#pragma once

#include <cstdint>
#include <string>

namespace Kavro {

// Mono, 16 bits at 44.1 kHz, with every sample at one level.
inline std::string SteadyWav(float seconds, std::int16_t level = 0) {
    const auto word = [](std::uint32_t value, int size) {
        return std::string(reinterpret_cast<const char*>(&value), size);
    };

    std::string samples;
    for (int i = 0; i < seconds * 44100; ++i) samples += word(level, 2);
    return "RIFF" + word(36 + samples.size(), 4) + "WAVEfmt " + word(16, 4) + word(1, 2) + word(1, 2) + word(44100, 4) +
           word(88200, 4) + word(2, 2) + word(16, 2) + "data" + word(samples.size(), 4) + samples;
}

}  // namespace Kavro
