// The keys of the design data's game settings and feature switches.
#pragma once

#include "platform/base/Enum.h"

namespace Kavro {

// clang-format off
KAVRO_ENUM(GameSettingId,
    MinClientVersion = 1, GameDataVersion,
    ExtraTurnsInMatch3Price, ExtraBombTicksPrice,
    SecondsCountForRefillOneLife, MaxLivesCount,
    IsPuzzlesCyclingEnabled, MaxPuzzlesCyclingActivatedInWeek, HardLevelRewardPuzzles, HardLevelRewardPuzzlesLockdown,
    DailyBonusBuildingCondition, FBConnectButtonAppearPeriodSeconds, DailyBonusLevelCondition,
    RubyOnStartCount, TrickHummerOnStartCount, TrickBombOnStartCount, TrickColorOnStartCount, TrickGloveOnStartCount,
    BoosterBombOnStartCount, BoosterCrossOnStartCount, BoosterLightningOnStartCount,
    RateUsMinSessionsCount, RateUsMinLevel, RateUsTimeSinceLastShown, RateUsMinWinStreak,
    WarnWhenMovesCountLeft = 27, TutorialBuildingsCount,
    IsPrizePieceEnabled, PrizePieceStartLevelEasy, PrizePieceStartLevelHard, PrizePiecePeriod, PrizePieceStartChance,
    PrizePieceFinalChance, PrizePieceAttemptThreshold, PrizePieceConvertBlockerChance,
    FacebookCommunityPageURL, WeiboCommunityPageURL,
    BattlePassBuildingCondition, ClansUnlockLevelCondition, ClansMaxUsers, CollectionsUnlockLevelCondition,
    M3DifficultyCommon, CreateClanRubyPrice)

KAVRO_ENUM(GameFeatures,
    SaviourProgress, LocalNotifications, Locales = 3, ManifestLoading, PushNotifications, Facebook, BugReporter, Charger,
    RateUs, VideoIntro, Levels, NotPayerDiscount, ReturnVisit, LegacySync, NativeRateUs, DeviceExitButton,
    AirToVelqorMigration)
// clang-format on

}  // namespace Kavro
