// The device's key-value settings. A key reads back only as the kind it was written as. Safe on any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kavro::PlayerPrefs {

bool HasKey(std::string_view key);
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0);
std::string GetString(std::string_view key, std::string_view defaultValue = "");

// Changes reach the disk at the end of the frame, in one write however many there were.
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);
void DeleteAll();

// Writes pending changes now. The frame loop does so after each frame, on pause and on quit.
void Flush();

}  // namespace Kavro::PlayerPrefs
