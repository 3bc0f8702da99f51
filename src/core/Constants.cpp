/*
 * Holds the process-wide settings that can change while the game runs, and builds the names and
 * paths of its data files. Start values are set here, design data, A/B tests and start-up code
 * overwrite them, and a registered callback assigns start values in the reset's Work phase. The
 * path helpers join the data folder with fixed file names, and the resource helpers add a log name
 * and the bare file name to such a path. The id tests look only at prefixes.
 */
#include "core/Constants.h"

#include "platform/base/Reset.h"
#include "platform/storage/Files.h"

namespace Kavro::Constants {

Version ClientVersion = Version::Parse(ApplicationVersion);
bool ManifestLoadingEnabled = true;
bool SaviourExchangeEnabled = true;
bool ChargesEnabled = true;
// Zero here and in MaxLives means that the design data has not been applied yet.
int SecondsForRefillOneLife = 0;
int MaxLives = 0;
bool IsTownCachingEnabled = false;
bool IsTownMainUICachingEnabled = false;
bool IsTownSettingsUICachingEnabled = false;
bool IsMatch3MainUICachingEnabled = false;
bool IsMatch3ResourcesPrefabsCachingEnabled = false;
bool IsMatch3ResourcesInstancesCachingEnabled = false;
bool IsSEMainUICachingEnabled = false;
std::atomic<bool> LogsEnabled = false;

namespace {

std::string platformType = SN_Android;

const ResetRegistration reset(ResetPhase::Work, [] {
    ClientVersion = Version::Parse(ApplicationVersion);
    SecondsForRefillOneLife = MaxLives = 0;
    IsTownCachingEnabled = IsTownMainUICachingEnabled = IsTownSettingsUICachingEnabled = false;
    IsMatch3MainUICachingEnabled = IsSEMainUICachingEnabled = false;
    IsMatch3ResourcesPrefabsCachingEnabled = IsMatch3ResourcesInstancesCachingEnabled = false;
    LogsEnabled = false;
    ManifestLoadingEnabled = SaviourExchangeEnabled = true;
    platformType = SN_Android;
});

}  // namespace

// The reference points at the live variable, so a later SetCurrentPlatformType() changes what an
// earlier caller sees.
const std::string& GetCurrentPlatformType() {
    return platformType;
}
void SetCurrentPlatformType(std::string_view type) {
    platformType = type;
}
bool CurrentPlatformIsFacebook() {
    return platformType == SN_Facebook;
}

std::string GetPlayerProgressPath() {
    return Files::DataFolder() / PlayerProgressFileName;
}
std::string LocalGameDataPath() {
    return Files::DataFolder() / GameDataFileName;
}
std::string LocalMatch3LevelsPath() {
    return Files::DataFolder() / EmbeddedLevelsFileName;
}
std::string LocalLocalesPath() {
    return Files::DataFolder() / EmbeddedLocalesFileName;
}

LoadableGameResource GameDataResource() {
    return {"GameData", GameDataFileName, LocalGameDataPath()};
}
LoadableGameResource LevelsResource() {
    return {"Levels", EmbeddedLevelsFileName, LocalMatch3LevelsPath()};
}
LoadableGameResource LocalesResource() {
    return {"Locales", EmbeddedLocalesFileName, LocalLocalesPath()};
}

// Follows ClientVersion, not ApplicationVersion, so a test that changes ClientVersion also asks
// for another remote file.
std::string GetRemoteGameDataName() {
    return ClientVersion.ToString() + "_gd";
}
std::string GetRemoteGameDataHashName() {
    return ClientVersion.ToString() + "_hash";
}

bool IsMaterial(std::string_view id) {
    return id.starts_with(MaterialItemIdStartWith);
}

bool IsCollectionItem(std::string_view id) {
    return id.starts_with(CollectionItemIdStartWith) || id.starts_with(SeasonalCollectionItemIdStartWith);
}

bool IsCollection(std::string_view id) {
    return id.starts_with(CollectionSetIdPrefix) || id.starts_with(CollectionIdPrefix);
}

}  // namespace Kavro::Constants
