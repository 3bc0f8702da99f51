// The answer of one precondition: Ok, or the reason why it does not hold.
#pragma once

#include "platform/base/Enum.h"

namespace Kavro {

// clang-format off
KAVRO_ENUM(RequirementCheckResult,
    // General, items, lives and time
    Ok = 1, NotEnoughItems, EnoughItems, LastVisitTimeIsBiggerCurrentTime, OldVersionIsHigherNewVersion,
    NoteEnoughLivesForStartMatch3, NewTimestampIsOlderThanOldTimestamp,
    // Products, offer packs and offers
    InAppProductDoesntExist, ActivatedOfferPackAlreadyExists, OfferPackIsOnCooldown,
    NoSuitableOfferPackTemplateForCurrentUser, OfferPackDoesntExist, OfferIsNotActive, OfferWasSpawnedBefore,
    HasActiveOfferOfType,
    // Buildings and quests
    BuildingIdDoesntExist, BuildingIsNotDisenchanted, BuildingAlreadyHasMatch3Level, BuildingIsNotEnchanted,
    NotAllBuildingDisenchantQuestsAreComplete, AllBuildingDisenchantQuestsAreComplete, QuestIdDoesntExist,
    QuestStateIsNotActive,
    // Puzzles
    PuzzlesAlreadyUnlocked, PuzzlesLocked, PuzzleHasNoNotInsertedPieces, ActivePuzzleAlreadySet, NoActivePuzzle,
    ActivePuzzleIsAlreadyFullyAssembled, ActivePuzzleIsNotFullyAssembled,
    // Manifest, offer spawning, mates, collections, towns and the social slot
    ManifestEntryIsNotDeactivated, NotAllOfferRequirementsAreSatisfied, CurrentTriggerCanNotSpawnOffer,
    MateIsAlreadySeen, CollectionIsAlreadyUnlocked, TownIsAlreadySeen, IsMainTown,
    FacebookSlotRequirementsAreNotSafisfied, FacebookSlotTimeIsExpired,
    // Distribution, bank, offer expiry and last chance
    DistributionTimeNotSuitable, BankTemplateDoesntExist, OfferIsNotYetExpired, OfferIsNotExpiredLongAgo,
    OfferHasLastChance, OfferDoesntHaveUnusedLastChance, OfferIsUsingLastChanceNow, OfferIsNotUsingLastChanceNow,
    OfferIsExpired, OfferHasntUsedLastChance,
    // Special events and the offer life cycle
    SEIsNotActive, SENotAllLevelsCompleted, SEIsActive, SEIsCompletedBefore, SEIsNotYetExpired,
    OfferIsNotReadyToStart, OfferIsNotStarted, OfferIsAlreadyStarted, OfferIsAlreadyFinished,
    OfferIsFinishedOrNotSpawned,
    // Level results and welcome scenes
    Match3GameReasonIsNotCommon, Match3GameReasonIsNotSE, Match3GameResultIsNotWin,
    FinishedLevelIsNotNextAfterLastWon, WelcomeSceneIsAlreadySeen, WelcomeSceneIsNotSeen,
    WelcomeRepeatSceneIsAlreadySeen, OfferNotExists,
    // Daily bonus
    DailyBonusNotUnlocked, DailyBonusTemplateNotExists, DailyBonusSlotRewardsNotExists, DailyBonusIsAlreadyTaken,
    DailyBonusTemplateIdIsNotValid, DailyBonusDayNumberIsNotValid,
    // Tournaments, collection offers, cutscenes and tutorials
    TOIsAlreadyJoined, TONotEnoughtScoreForJoin, TOIsNotJoined, TOFinishRewardAlreadyTaken, CODoesNotHaveRewards,
    OfferIsNotCompleted, COIsCompleted, TOLeaderBoardIdAlreadySet, SEIsNotStartedAndNotFinished,
    CutsceneIsAlreadySeed, TutorialIsNotExists, TutorialIsAlreadyCompleted,
    // Purchases, charges and mechanic introductions
    InAppPurchaseAlreadyExist, InAppPurchaseNotExist, InAppReferrerDoesntExists, ChargeAlreadyExists,
    ChargeDoesntExists, ChargeDischarged, Match3MechanicTutorialAlreadyComplete, Match3MechanicTutorialNotComplete,
    InvalidMatch3MechanicId,
    // Profile
    NicknameIsSame, NicknameContainsInvalidChars, NicknameContainsBadWords, AvatarIsSame,
    // Requirements on the player
    SagaLevelIsNotEnough, MaxPaymentNotInRange, NotEnoughLifetime, NoItemsAddedPeriodFailed, WasActiveDuringDays,
    NoPendingReturnVisit, AveragePaymentCheckFailed, LastPaymentRealTimeCheckFailed, HouseDisenchantedCheckFailed,
    MaxPaymentCheckFailed, FeatureNotAvailable, OfferInAppInvalid, NoOfferVariantForPlayer,
    // Strongbox and black-friday offers
    SBOWelcomeSceneSeen, SBOCantIdentifyCohort, SBOCohortConfigNotFound, OfferIsNotFinished,
    BFOfferFinalRewardNotReady, SBOMaxRubiesCollectedSeen, SBONotEnoughRubiesCollected, SBOMaxRubiesNotCollected,
    // Marathons
    MarathonStageTimeIsNotEnded, MarathonIsAtLastStage, MarathonIsAtLastSeenStage, MarathonIsNotAtLastStage,
    MarathonAllLevelsComplete, MarathonNotAllLevelsComplete, MarathonProgressRewardWasAlreadyTaken,
    MarathonSpecialRewardIsNotAvailable, MarathonIsNotPreCompleted, MarathonIsPreCompleted,
    MarathonOutroSceneIsAlreadySeen, MarathonOutroSceneIsNotSeen, MarathonWelcomeScreenIsNotSeen,
    NotAllLevelsRewardsTaken, SpecialRewardIsNotTaken,
    // News messages, offer windows and level context
    NMIsSeen, NMNotExpiredBeforeGameSession, OfferWindowWasOpened, OfferLastChanceWindowWasOpened, NMDoesntHaveReward,
    NMReferencedOfferIsNotExpired, SBOCantShowFullAnimation, Match3LevelIsNotFromSaga, OfferIsNotValidInMatch3Context,
    // Train race, tournaments and gifts
    NoTROPendingReward, ScoreDidNotChanged, TOProgressRewardWasAlreadyTaken, FirstStationSceneIsAlreadySeen,
    FinalStationSceneIsAlreadySeen, TROExtraTimeNotExpired, NotInResultsPeriod, TOAInitialInfoAlreadySeen,
    TOAPersonalRewardWasAlreadyTaken, NasFreeLifeGift, NasNotFreeLifeGift, ProfileIsAlreadySeen,
    // Special-event blockers
    ContextIsNotSaga, BuildingNotAssociatedWithSE, SEDoesntHaveBlockers, SENotEnoughLevelsCompletedToUnblockNext,
    SENotEnoughKeysToUnblock,
    // Battle pass and general states
    UPIsNotForRubies, BPRewardWasAlreadyTaken, SceneIsAlreadySeen, TimeNotElapsed, NotEnoughScore, LastTabIsTheSame,
    ScoreIsAlreadySeen, IsAlreadyCompleted, NewTasksIsAlreadySeen, IsAlreadySeen, IsNotSeen, AlreadyStarted,
    AlreadyFinished, IsNotActiveInGameData, NotFinishedInGameData, NotExists, AlreadyExists, RegDateInNotValid,
    // Roll-backs, pioneer offers and later additions
    SEDoesntHaveRollback, SERollbackIsntPending, LevelFailedSceneIsAlreadySeen, LevelCompleteBefore,
    POOfferMaxRefusesInARowReached, POPopupWasSHownDuringPeriod, POPopupShownForCurrentBuilding,
    OfferWasActiveDuringPeriod, AlreadyUnlocked, NotClanLead, IsLocked, AlreadyGenerated, NotInitialized,
    SESyncDataNotExists, BPSyncDataNotExists, SocialIdIsEmpty, SameSocialID, MarathonStateNotMigrated,
    SaveIdIsZeroOrNegative, SameSaveId)
// clang-format on

// The numbers are fixed: logs and peers know them. A feature may name the ones it returns in its own header.
static_assert(static_cast<int>(RequirementCheckResult::InAppProductDoesntExist) == 8);
static_assert(static_cast<int>(RequirementCheckResult::SEIsNotActive) == 50);
static_assert(static_cast<int>(RequirementCheckResult::NoTROPendingReward) == 144);
static_assert(static_cast<int>(RequirementCheckResult::UPIsNotForRubies) == 161);
static_assert(static_cast<int>(RequirementCheckResult::SameSaveId) == 198);

constexpr RequirementCheckResult OkIf(bool holds, RequirementCheckResult failure) {
    return holds ? RequirementCheckResult::Ok : failure;
}

}  // namespace Kavro
