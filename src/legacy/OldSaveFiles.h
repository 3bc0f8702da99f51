// Where the older client left its save, and the small services around converting it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/GameEnums.h"

namespace Kavro {

namespace AirLocalStateFileUtils {

inline constexpr std::string_view AirStateFileName = "state.mxml";

// The folders in which the older client may have left its save, in the order they are searched: the folder the game
// was installed with, the data folder, and the app's private folder where the device has one.
std::vector<std::string> GetAirStatePossiblePaths();
// The app's private data folder of a phone's activity; nothing where there is none.
std::optional<std::string> GetAndroidExternalFilesDir();
bool AirFileExists();
// The text of the first save found, or nothing.
std::optional<std::string> LoadAirSaveFile();
// Writes the text with a byte-order mark into the data folder.
void SaveAirSaveFile(std::string_view data);

}  // namespace AirLocalStateFileUtils

// A log of the conversion kept on the device, holding the lines of the current process only.
namespace MigrationLocalLogger {
void SaveDeviceMigrationLogs(std::string_view data);
std::string GetDeviceMigrationLogs();
}  // namespace MigrationLocalLogger

// The older client's mates by their old names.
namespace MateMigrationHelper {

struct MateData {
    std::string itemId;
    MateId mateId{};
};

inline constexpr std::string_view AirCat = "mate_1";
inline constexpr std::string_view AirDog = "mate_2";
inline constexpr std::string_view AirParrot = "mate_3";
inline constexpr std::string_view AirMonkey = "mate_4";

bool HasMateId(std::string_view airMateName);
// Both throw std::out_of_range for a name that HasMateId refuses.
MateId GetMateId(std::string_view airMateName);
std::string GetMateItemId(std::string_view airMateName);

}  // namespace MateMigrationHelper

}  // namespace Kavro
