// Process-wide values: the build's identity, switches set at start-up, and the names and numbers that features share.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/utils/Version.h"
#include "platform/base/Math.h"

namespace Kavro {

// A data file that ships with the game and may have a newer copy in the player's data folder.
struct LoadableGameResource {
    // FileName is the bare name and LocalPath the full path of the copy in the data folder. In the
    // three resources built by the functions below, LocalPath ends with FileName.
    std::string LogName;
    std::string FileName;
    std::string LocalPath;
};

namespace Constants {

// The build
inline constexpr char ApplicationIdentifier[] = "com.kavro.harrowmire";
// Parsed into ClientVersion at start-up and again on a reset, so it must keep a form that
// Version::Parse accepts.
inline constexpr char ApplicationVersion[] = "50.24.0";
// Raise it together with ApplicationVersion. The digits match with two places each for the last
// two parts: 50 * 10000 + 24 * 100 + 0 = 502400.
inline constexpr int BundleVersionCode = 502400;
inline constexpr bool IsHarrowmire = true;
inline constexpr bool UseDownscaledGraphics = false;

// Whether the manifest is asked for at all, whether the progress is exchanged with the save service, and whether the
// save service is asked for grants. On, but for a game played with no services to answer.
extern bool ManifestLoadingEnabled;
extern bool SaviourExchangeEnabled;
extern bool ChargesEnabled;

// ApplicationVersion as numbers. Only tests of saves from other clients change it.
extern Version ClientVersion;

// Set from the design data.
extern int SecondsForRefillOneLife;
extern int MaxLives;
// Stores the number as it comes, so keeping it in a sensible range is up to the caller.
inline void SetConstant_SecondsForRefillOneLife(int seconds) {
    SecondsForRefillOneLife = seconds;
}
inline void SetConstant_MaxLivesCount(int maxLives) {
    MaxLives = maxLives;
}

// Set from the player's A/B tests.
extern bool IsTownCachingEnabled;
// Like the other caching flags it starts as false, so caching stays off until a test group turns
// it on.
extern bool IsTownMainUICachingEnabled;
extern bool IsTownSettingsUICachingEnabled;
extern bool IsMatch3MainUICachingEnabled;
extern bool IsMatch3ResourcesPrefabsCachingEnabled;
extern bool IsMatch3ResourcesInstancesCachingEnabled;
extern bool IsSEMainUICachingEnabled;
// Atomic, so that one thread may read it while another switches it. The plain flags above give no
// such guarantee and must not be changed while other threads read them.
extern std::atomic<bool> LogsEnabled;

// "an" unless start-up chooses the web variant.
const std::string& GetCurrentPlatformType();
// Copies the text, so the caller's buffer may go away afterwards. Any text is accepted, not just
// the SN_ values below.
void SetCurrentPlatformType(std::string_view type);
// Looks at the stored platform type, so it is true once the setter was given "fb". The fixed
// answer of GetPlatformType() plays no part in it.
bool CurrentPlatformIsFacebook();
// Always "fb": the message services know players by their social-network ids, whatever the device.
inline std::string GetPlatformType() {
    // Written out because SN_Facebook is declared further down and can't be named yet. The two
    // texts must stay equal.
    return "fb";
}

std::string GetPlayerProgressPath();
std::string LocalGameDataPath();
std::string LocalMatch3LevelsPath();
std::string LocalLocalesPath();
LoadableGameResource GameDataResource();
LoadableGameResource LevelsResource();
LoadableGameResource LocalesResource();
std::string GetRemoteGameDataName();
// Shares its version part with GetRemoteGameDataName(), so the data and its hash belong together
// as long as ClientVersion doesn't change between the two calls.
std::string GetRemoteGameDataHashName();

bool IsMaterial(std::string_view id);
bool IsCollectionItem(std::string_view id);
bool IsCollection(std::string_view id);

// Black at half opacity, so with ordinary blending what lies beneath keeps half its brightness.
inline constexpr Color BlackVeilColor{0, 0, 0, 0.5f};

// Files
inline constexpr char PlayerProgressFileName[] = "PlayerProgress";
// Names the copy in the data folder too: GameDataResource() uses it both as FileName and as the
// end of LocalPath.
inline constexpr char GameDataFileName[] = "EmbeddedGameData.json";
inline constexpr char EmbeddedLevelsFileName[] = "levels.xml";
inline constexpr char EmbeddedEasyLevelsFileName[] = "levels_easy.xml";
inline constexpr char EmbeddedLocalesFileName[] = "locales.json";
inline constexpr char LevelsZIPFileName[] = "levels.zip";
inline constexpr char LevelsHashFileName[] = "levels_hash.txt";
inline constexpr char LocalesZIPFileName[] = "locales.zip";
inline constexpr char LocalesHashFileName[] = "locales_hash.txt";
inline constexpr char BadWordsFileName[] = "BadWords";
inline constexpr char ServerConfigDataPath[] = "Data/servers-config_harrowmire";

// Files inside an offer's bundle
inline constexpr char OfferConfigFileName[] = "config";
// The names in this group have no extension, unlike levels.xml and locales.json above, so the two
// sets can't be swapped.
inline constexpr char OfferResourcesConfigFileName[] = "resources_config";
inline constexpr char OfferLevelsFileName[] = "levels";
inline constexpr char OfferLocalesFileName[] = "locales";
inline constexpr char OfferSoundsConfigFileName[] = "sounds";

// Keys of stored settings
inline constexpr char IsVideoIntroSeenFlag[] = "visn";
// The texts in this group are keys in the player's stored settings. A constant can be renamed
// freely, but after a change of its text the value stored under the old one is no longer found.
inline constexpr char UseDevServersFlag[] = "devsrvr";
inline constexpr char ConfigsCacheClearedForVersionPlayerPrefsKey[] = "CnfgsCchClrdFrVrsnPlrPrfsK";
inline constexpr char CUSTOM_LOADING_SCREEN_PLAYER_PREFS_KEY[] = "customLoadingScreen";
inline constexpr char FailedAirToVelqorMigrationKey[] = "fAtUmV";
inline constexpr char StatsModePrefsKey[] = "[cht]sttsmd";

// Identities
inline constexpr char GameId[] = "qlvu";
inline constexpr char AnalyticsAppName[] = "harrowmire";
inline constexpr char IntroVideoName[] = "HM_intro";

// Platform types
inline constexpr char SN_Android[] = "an";
// Platform types are compared as exact text, so case counts: "IO" would not equal this.
inline constexpr char SN_Ios[] = "io";
inline constexpr char SN_Amazon[] = "am";
inline constexpr char SN_Facebook[] = "fb";
inline constexpr char SN_Windows[] = "wi";
inline constexpr char SN_MacOS[] = "ma";

// Scenes and start-up
inline constexpr char TownSceneName[] = "TownScene";
inline constexpr char EmptyTownSceneName[] = "EmptyTownScene";
inline constexpr char Match3SceneName[] = "Match3Scene";
inline constexpr char OfferSceneName[] = "OfferScene";
// At 0.03 seconds a step, about 33 fixed steps run in a second.
inline constexpr float FixedDeltaTime = 0.03f;
// Read together with the next two numbers as one version, 2.1.1.
inline constexpr int minSupportedPPSaveVersionMajor = 2;
inline constexpr int minSupportedPPSaveVersionMinor = 1;
inline constexpr int minSupportedPPSaveVersionBuild = 1;
inline constexpr int minSupportedPPSyncVersionMajor = 0;
inline constexpr int minSupportedPPSyncVersionMinor = 0;
inline constexpr int minSupportedPPSyncVersionBuild = 1;
inline constexpr float GD_Progress_Start = 0.05f;
inline constexpr float GD_Progress_End = 0.25f;
// Just 0.01 beyond GD_Progress_End. The end of one stage is where the next begins, so the values
// must keep rising: 0.25, 0.26, 0.4, 0.6, 0.7.
inline constexpr float PP_Progress_End = 0.26f;
// Lies the same 0.01 beyond ThreadedLoading_Progress_End, which is 0.6, so the two need to move
// together.
inline constexpr float PP_Progress_End_Threaded = 0.61f;
inline constexpr float Locales_Progress_End = 0.4f;
inline constexpr float Levels_Progress_End = 0.6f;
inline constexpr float ThreadedLoading_Progress_End = 0.6f;
inline constexpr float Gifts_Progress_End = 0.7f;
// Equal to Gifts_Progress_End, so progress neither jumps nor falls back between the two. Change
// both at once.
inline constexpr float LegacySync_Progress_Start = 0.7f;
inline constexpr float InitialLegacySyncSeconds = 0.25f;
inline constexpr float LoadWithCurtainFadeInDuration = 1.0f;
inline constexpr float LoadWithCurtanFadeOutDuration = 0.45f;

// Level groups and levels
inline constexpr char SAGA_LEVELS_CHAIN_NAME[] = "saga";
// The same text as SAGA_LEVELS_CHAIN_NAME, kept apart because one names a chain and the other a
// group.
inline constexpr char SAGA_GROUP_ID[] = "saga";
inline constexpr char SLAG_GROUP_ID[] = "slag";
inline constexpr char EASY_GROUP_ID[] = "easy";
// Four group ids begin with "saga", so a group must be recognized by its whole id and not by that
// prefix.
inline constexpr char SAGA_PAYER_GROUP_ID[] = "saga_payer";
// The front part of an id, to be matched with a prefix test, unlike the whole ids around it.
inline constexpr char SANDBOX_GROUP_PREFIX[] = "sandbox";
inline constexpr char SAGA_LOOP_GROUP_ID[] = "saga_loop";
inline constexpr char SAGA_PAYER_LOOP_GROUP_ID[] = "saga_payer_loop";
inline constexpr int SAGA_LEVEL_INDEX = 989;
inline constexpr int MAX_HARDNESS = 3;
// Negative, so it can't collide with level ids that count up from zero.
inline constexpr int NoneMatch3LevelId = -1;
inline constexpr int SkipFirstLevelsFromLoop = 20;
inline constexpr int LevelToUnlockAllBoostersAndTricks = 36;
inline constexpr int ContinueMatch3TurnsCount = 10;
inline constexpr int BombTicksCountToBuyOnDefeat = 10;
// A fraction in spite of its name: 0.9 and not 90. Of 50 pieces of a task, 45 reach it.
inline constexpr float ConfirmDefeatTaskPercentage = 0.9f;

// Items and town
inline constexpr char LiveItemId[] = "live";
inline constexpr char RubyItemId[] = "ruby";
inline constexpr char PayLifeItemId[] = "payLive";
// The bare word without an underscore. IsMaterial() tests for MaterialItemIdStartWith, so it is
// false for this id.
inline constexpr char MaterialItemId[] = "material";
inline constexpr char PuzzlePieceItemId[] = "puzzlePiece";
inline constexpr char CollectionItemId[] = "collection";
inline constexpr char AvatarItemId[] = "avatar";
// The underscore belongs to the prefix: "material_5" passes IsMaterial(), "materials" does not.
inline constexpr char MaterialItemIdStartWith[] = "material_";
inline constexpr char CollectionItemIdStartWith[] = "item_";
// IsCollectionItem() accepts this prefix as well as "item_". Code that cuts the prefix off has to
// know which one it met, since they are 8 and 5 characters long.
inline constexpr char SeasonalCollectionItemIdStartWith[] = "element_";
inline constexpr char AvatarItemIdStartWith[] = "avatar_";
// IsCollection() accepts both this and CollectionIdPrefix. The bare CollectionItemId,
// "collection", fails it for want of the underscore.
inline constexpr char CollectionSetIdPrefix[] = "set_";
inline constexpr char CollectionIdPrefix[] = "collection_";
inline constexpr char PremiumAirshipVelqorItemIdStartWith[] = "premium_";
// Begins with the shorter "premium_" above, so "premium_airship_3" matches both prefixes. Code
// that tells the two apart must test this one first.
inline constexpr char PremiumAirshipAirItemIdStartWith[] = "premium_airship_";
inline constexpr int PremiumAvatarIdOffset = 1000;
inline constexpr char TrickHummerItemId[] = "hummer";
inline constexpr char TrickBombItemId[] = "bomb";
inline constexpr char TrickColorItemId[] = "color";
inline constexpr char TrickGloveItemId[] = "glove";
inline constexpr char BoosterBlastItemId[] = "blast";
inline constexpr char BoosterStarItemId[] = "star";
inline constexpr char BoosterLightningItemId[] = "lightning";
inline constexpr char MateCatItemId[] = "cat";
inline constexpr char MateDogItemId[] = "dog";
inline constexpr char MateParrotItemId[] = "parrot";
inline constexpr char MateMonkeyItemId[] = "monkey";
// An ordinary number that stands for no limit, so a real count has to stay below it to be told
// apart.
inline constexpr int InfiniteLivesCount = 999;
inline constexpr int InfiniteItemsCount = 999;
inline constexpr int TowerBuildingId = 26;
inline constexpr char TownGateInBuildingId[] = "town_gate_in";
inline constexpr char TownGateOutBuildingId[] = "town_gate_out";

// Layers, and the markers that texts replace
inline constexpr char LayerName_TownBg[] = "TownBg";
inline constexpr char LayerName_TownBuilding[] = "TownBuilding";
// The braces are part of the marker. Replacing "{amount}" by 5 turns "x{amount}" into "x5", while
// replacing the bare word would leave the braces in the text.
inline constexpr char SubstringToReplace_Amount[] = "{amount}";
inline constexpr char SubstringToReplace_ColorName[] = "{colorName}";
inline constexpr char SubstringToReplace_BonusName[] = "{bonusName}";
inline constexpr char SubstringToReplace_Quantity[] = "{quantity}";
inline constexpr char SubstringToReplace_House[] = "{house}";
inline constexpr char SubstringToReplace_Price[] = "{price}";
inline constexpr char SubstringToReplace_0[] = "{0}";
inline constexpr char SubstringToReplace_N[] = "{n}";
inline constexpr char SubstringToReplace_Level[] = "{level}";
inline constexpr char SubstringToReplace_Total[] = "{total}";
inline constexpr char SubstringToReplace_HouseQuestProgress[] = "{houseQuestProgress}";
// The one marker in this group without braces, so a search that looks for "{" passes it by.
inline constexpr char SubstringToReplace_PlayerName[] = "/player_name";
inline constexpr char SubstringToReplace_Count[] = "{count}";
inline constexpr char SubstringToReplace_Time[] = "{time}";
inline constexpr char SubstringToReplace_Discount[] = "{discount}";

// Interface
inline constexpr char OkText[] = "OK";
inline constexpr char CommaSeparator[] = ",";
inline constexpr char IconsAtlasPath[] = "Sprites/Icons";
inline constexpr char AvatarsAtlasPath[] = "Sprites/ProfileAvatars";
inline constexpr char BuildingsAtlasPath[] = "Sprites/Buildings";
inline constexpr char DefaultAvatarIcon[] = "avatar";
inline constexpr char LivesIcon[] = "lives";
inline constexpr char PuzzlePieceIcon[] = "puzzle_piece";
inline constexpr char InfiniteLivesIcon[] = "unlimited_lives_icon";
inline constexpr char InfiniteLivesIconBig[] = "unlimited_lives_icon_big";
inline constexpr int BuyLivesPopupOrder = 50;
inline constexpr int BankPopupOrder = 60;
// Far above the popup orders of 50 and 60, which leaves room for more popups below the blocker.
inline constexpr int UIBlockerOrder = 1000;
inline constexpr float HideTweenDuration = 0.4f;
inline constexpr float ShowTweenDuration = 0.4f;
inline constexpr float POPUP_TWEEN_DURATION = 0.2f;
inline constexpr float BLACK_VEIL_TWEEN_DURATION = 0.12f;
inline constexpr float POPUP_TWEEN_IN_START_SHIFT = 380;
inline constexpr float TOOLTIP_HIDE_DELAY = 4.0f;
inline constexpr float TownBuildingDragThreshold = 0.01f;
inline constexpr float UIDragThreshold = 0.01f;
// Measured in inches, so it needs the screen's density to become pixels: at DefaultScreenDPI it is
// 0.2 * 100 = 20 pixels.
inline constexpr float TownBuildingDragThresholdInches = 0.2f;
inline constexpr float DefaultScreenDPI = 100;
// Applied to both sides, a half leaves a quarter of the pixels: 720 by 960 becomes 360 by 480.
inline constexpr float DefaultDownscaleMultiplier = 0.5f;
inline constexpr int StandaloneWindowWidth = 720;
// Together with the width of 720 this gives an upright window of 3 to 4.
inline constexpr int StandaloneWindowHeight = 960;
inline constexpr int BundleSoundsIdRange = 500;
inline constexpr int InboxRefreshSeconds = 30;
inline constexpr float NEWS_FOLD_ANIMATION_DURATION = 0.25f;
inline constexpr float NEWS_BUTTON_BOTTOM_MARGIN = 30;
inline constexpr float MAP_CAMERA_MAX_ZOOM_MULT = 1.125f;
inline constexpr int ShowDisenchantTutorialArrowForFirstLevelsAmount = 4;
inline constexpr char CutsceneCharacterDefaultEmotion[] = "default";

// Resource paths
inline constexpr char MechanicPreviewsPath[] = "Prefabs/UI/BookInfo/Mechanics";
inline constexpr char LoadingHintsPath[] = "Prefabs/UI/LoadingHints";
// The front of a prefab's name. LoadingHintsPath has no slash at its end, so one must be put
// between the two.
inline constexpr char LoadingHintPrefix[] = "PREF_LoadingHint_";
inline constexpr char BoosterUIAnimationsRelativePath[] = "Briefing";
// Ends with a slash, so a name is appended directly: "intro" gives "CutscenesData/intro". A second
// slash would spoil the path.
inline constexpr char CutscenesPath[] = "CutscenesData/";
inline constexpr char BUILDING_HIGHLIGHT_PREFAB[] = "Prefabs/Town/Fx/PREF_FX_BuildingHighlight";
// Year first and two digits each for month and day, so that sorting the texts also sorts the days.
// Capital MM is the month; small mm would mean minutes in this notation.
inline constexpr char DATE_TIME_STRING_FORMAT[] = "yyyy-MM-dd";
inline constexpr char PREF_OfferIconBadgePrefab[] = "Prefabs/UI/OfferIconBadge/PREF_OfferIconBadge";
inline constexpr char PREF_TutorialMessageUI[] = "Prefabs/UI/Tutorial/TutorialMessageUI";
inline constexpr char PREF_TutorialArrowUI[] = "Prefabs/UI/Tutorial/TutorialArrowUI";
inline constexpr char PREF_TutorialCellMask[] = "Prefabs/UI/Tutorial/TutorialCellMask";
inline constexpr char PREF_IconSlotDailyBonus[] = "Prefabs/UI/MainUIElements/PREF_IconSlotDailyBonus";
inline constexpr char LOADING_BG_ROOT[] = "Prefabs/UI/GameLoading/";
// Repeats LOADING_BG_ROOT in full, so moving that folder means changing both.
inline constexpr char DEFAULT_LOADING_BG_PREFAB[] = "Prefabs/UI/GameLoading/PREF_DefaultBg";
inline constexpr char FORCE_UPDATE_UI_PREFAB_NAME[] = "PREF_UI_ForceUpdateUI";
inline constexpr char TownPrefabName[] = "PREF_Town";
inline constexpr char LoadTownCurtainsPrefabName[] = "PREF_LoadTownCurtains";
inline constexpr char LevelMapAssetName[] = "PREF_LevelMap";
inline constexpr char TownOffersPanelItemIcon[] = "PREF_IconSlot";
// Each of the four mates has a preview, a plain and an info prefab. A new mate needs all three,
// besides an item id like MateCatItemId.
inline constexpr char CatPreviewPrefab[] = "Prefabs/UI/Mates/PREF_Cat_Preview";
inline constexpr char CatPrefab[] = "Prefabs/UI/Mates/PREF_Cat";
inline constexpr char CatInfoPrefab[] = "Prefabs/UI/Mates/PREF_Cat_Info";
inline constexpr char DogPreviewPrefab[] = "Prefabs/UI/Mates/PREF_Dog_Preview";
inline constexpr char DogPrefab[] = "Prefabs/UI/Mates/PREF_Dog";
inline constexpr char DogInfoPrefab[] = "Prefabs/UI/Mates/PREF_Dog_Info";
inline constexpr char ParrotPreviewPrefab[] = "Prefabs/UI/Mates/PREF_Parrot_Preview";
inline constexpr char ParrotPrefab[] = "Prefabs/UI/Mates/PREF_Parrot";
inline constexpr char ParrotInfoPrefab[] = "Prefabs/UI/Mates/PREF_Parrot_Info";
inline constexpr char MonkeyPreviewPrefab[] = "Prefabs/UI/Mates/PREF_Monkey_Preview";
inline constexpr char MonkeyPrefab[] = "Prefabs/UI/Mates/PREF_Monkey";
inline constexpr char MonkeyInfoPrefab[] = "Prefabs/UI/Mates/PREF_Monkey_Info";

// Offers and payer segments, in seconds
inline constexpr std::int64_t PACK_DELAY_GAP = 86400;
// 30 days of 86400 seconds.
inline constexpr std::int64_t OFFER_FORCE_EXPIRE_PERIOD = 2592000;
// 14 days, while the average payer's period below is 30.
inline constexpr std::int64_t HIGH_PAYER_VALIDATION_PERIOD = 1209600;
inline constexpr std::int64_t AVERAGE_PAYER_VALIDATION_PERIOD = 2592000;
inline constexpr std::int64_t HIGH_PAYER_EVALUATION_PERIOD = 1209600;
inline constexpr std::int64_t AVERAGE_PAYER_EVALUATION_PERIOD = 2592000;
// 180 days, six times the average payer's 30.
inline constexpr std::int64_t NON_PAYER_EVALUATION_PERIOD = 15552000;
// 12 hours. The duration below is in seconds as well, but lasts just 15 of them.
inline constexpr std::int64_t OfferLastChanceTimeoutSeconds = 43200;
inline constexpr std::int64_t OfferLastChanceDurationSeconds = 15;

// Lives while a gold pass is held
inline constexpr int BPMaxLives = 10;
// 15 minutes for a life, so going from none to BPMaxLives takes 10 * 900 = 9000 seconds, or two
// and a half hours.
inline constexpr int BPLiveRefillSeconds = 900;

}  // namespace Constants
}  // namespace Kavro
