// How long things take on the board. Logic and views both read these values, never each other.
// The curves and the elements' own durations come from assets/Match3/Timings.json.
#pragma once

#include <string_view>
#include <vector>

#include "platform/motion/Ease.h"

namespace Kavro::Match3 {

// A named curve of the timings file.
class TimingCurve {
public:
    // The object keeps just a view of the name, so the characters must outlive it; the string
    // literals below last for the whole run. Being constexpr, the constants can exist before the
    // timings file is read.
    constexpr explicit TimingCurve(std::string_view name) : _name(name) {}

    // Nothing but the name is held here, so the curve has to be found by it at the time of the
    // call. The result is a reference, which leaves callers no null to test for.
    const Curve& Get() const;
    // Passes the input on without clamping it. The curves by distance need that: a flight over 5
    // cells asks for the value at 5, not at 1.
    float Evaluate(float input) const { return Get().Evaluate(input); }

private:
    std::string_view _name;
};

// The durations and the goal flight of one kind of element.
struct ElementTimings {
    // By class name, such as "ChipModelIce" or "TunerTile". A class without a row gets the defaults.
    static const ElementTimings& Of(std::string_view className);

    float GetDecrementDurationOfLevel(int level) const;
    float GetIncrementDurationOfLevel(int level) const;

    float DestroyDuration = 0;
    // A fraction, not seconds: with 0.5 and a destroy step of 0.4 seconds, the view stays for 0.2
    // seconds.
    float DelayedDestroy = 0;  // The share of the destroy step for which the view stays.

    // By level, from level 1; the last entry holds for all higher levels.
    std::vector<float> DecrementLevelDuration;
    // Laid out like the decrement list. With the entries 0.2 and 0.3, level 1 takes 0.2 while
    // levels 2 and 5 both take 0.3. Both lists start out empty, and then there is no last entry to
    // fall back on.
    std::vector<float> IncrementLevelDuration;

    // These three pointers do not own their curves, so what they point at must outlive this row.
    // They start as null, which a reader has to test for before evaluating one.
    const Curve* TaskFlyDurationByDistanceCurve = nullptr;
    // Separate curves for the axes let a flight bend: 0.8 from X and 0.3 from Y at one progress is
    // far along sideways but not yet in height. Equal curves give a straight line.
    const Curve* TaskFlyCurveX = nullptr;
    const Curve* TaskFlyCurveY = nullptr;
    // A draw moves the level's random source on, so switching this between 0 and another value
    // also changes what later draws from that source give.
    float TaskFlyMaxDurationMultiplier = 0;  // Other than 0, each flight draws from the level's random source.
};

// Durations are in seconds.
namespace Timings {

// Matches, swaps and explosions.
inline constexpr float SimpleMatchDestroyingChip = 0.29f;
// Compiled in, unlike the curves: a change here takes a rebuild, not an edit of the timings file.
// With inline, the files that include this header share one object for each constant.
inline constexpr float ChipMergerBonusGenerateDuration = 0.18f;
inline constexpr float ExplodeRectDuration = 0.6f;
inline constexpr float SwapChipDuration = 0.2f;
inline constexpr float Explode_Line_HitDelay = 0.03f;
inline constexpr float DelayBetweenStartingBeamsOfOneLightning = 0.08f;
inline constexpr float LightningBeamTiming = 0.16f;
inline constexpr float LightningHitDelayAfterStartVisualBeam = 0.06f;
inline constexpr float ExplodePrepaireTiming = 0.16f;
inline constexpr float MatchMerge = 0.33f;

// Falling and spawning.
inline constexpr float SecondFallTiming = 0.035f;
inline constexpr float NewFallTiming = 0.1f;
inline constexpr float NewFallDelay = 0.013f;
inline constexpr float SlowBornTiming = 0.1f;
inline constexpr float FastBornTiming = 0.065f;

// Elements.
inline constexpr float Timing_HitTunerTileProcess = 0.2f;
inline constexpr float Timing_CollectUndertileObject = 1.5f;
inline constexpr float Timing_SpiderWebGrow = 0.6f;
inline constexpr float Timing_AddMoveFlightToUI = 1.0f;
inline constexpr float Timing_BonusBoxGenerateBonus = 1.5f;
inline constexpr float MateActivateDuration = 1.7f;
inline constexpr float MateActivateDelayBonusFly = 1.0f;
inline constexpr float PetardFlyDelay = 0.6f;
inline constexpr float TornadoFlyDuration = 1.0f;
inline constexpr float Timing_VisualDestroyTornado = 2.0f;
inline constexpr float Timing_TornadoMoveMaxDuration = 1.3f;
inline constexpr float Timing_MaxClockExplosionWaveDuration = 1.0f;
inline constexpr float Timing_MagicBallGenerateBonus = 0.3f;
inline constexpr float Timing_UndertileDestroyDelay = 0.3f;
inline constexpr float Timing_VioletDestroyHitDelay = 0.03f;
inline constexpr float Timing_VioletDestroyUnlockDelay = 0.05f;
inline constexpr float ReshuffleDuration = 2.0f;
inline constexpr float ReshuffleMaxDelay = 0.3f;
inline constexpr float TimeBombExplodeDuration = 0.6f;

// Lizard.
inline constexpr float LizardMoveDurationWithRotate = 1.0f;
inline constexpr float LizardMoveDurationSimple = 0.5f;
inline constexpr float LizardHintInterval = 5.0f;
inline constexpr float LizardHintDuration = 1.0f;
inline constexpr float LizardHintPropagationDuration = 0.03f;
// By its name this counts cells, not seconds, so it can be compared with a distance but not added
// to a time. With the fade length on the next line, the fade spans 0.5 to 2 cells.
inline constexpr float LizardHintFadeDelayCells = 0.5f;
inline constexpr float LizardHintFadeDurationCells = 1.5f;
inline constexpr float LizardMoveFlightUpDuration = 0.2f;
inline constexpr float LizardOnTargetDuration = 1.6666666f;

// Toad and owl.
inline constexpr float ToadSwapDuration = 1.0f;
inline constexpr float ToadGenerateCogwheelDelay = 0.5f;
inline constexpr float ToadCollectDelay = 0.2f;
inline constexpr float ToadGenerateCogwheelStep2Duration = 0.2f;
inline constexpr float ToadGenerateCogwheelObjectReplaceDuration = 0.3f;
inline constexpr float OwlCollectDelay = 1.6667f;

// Chest.
inline constexpr float ChestSpreadTilesDuration = 0.93f;
inline constexpr float ChestSpreadTilesSpread = 0.25f;
inline constexpr float ChestSpreadTilesFlyDuration = 0.27f;

// Tricks and boosters.
inline constexpr float TrickHammerTimeToActivate = 0.8f;
inline constexpr float TrickBombTimeToActivate = 0.9f;
inline constexpr float TrickColorTimeToActivate = 0.7f;
inline constexpr float TrickGloveDuration = 1.8f;
inline constexpr float TrickGloveTimeToActivate = 1.1f;
// Counted from the same start as TrickGloveTimeToActivate, the move runs from 1.0 to 1.5, so the
// activation at 1.1 falls early in the move, and 0.3 of TrickGloveDuration is left once it ends.
// Changing one of the four values shifts this overlap.
inline constexpr float TrickGloveAnimationMoveDelay = 1.0f;
inline constexpr float TrickGloveAnimationMoveDuration = 0.5f;
inline constexpr float PlaceBoosterDuration = 0.5f;
inline constexpr float BlinkDuration = 1.1f;

// Raven, petard pack, mechanical clock.
inline constexpr float RavenDestroyMinDelay = 0.05f;
inline constexpr float RavenDestroyMaxDelay = 0.25f;
inline constexpr float RavenMinFlyAwayDuration = 1.5f;
// If the flight follows the delay, the earliest bird is gone after 0.05 + 1.5 = 1.55 seconds and
// the latest after 0.25 + 2.0 = 2.25, so a wait for the last one has to allow for both maxima.
inline constexpr float RavenMaxFlyAwayDuration = 2.0f;
inline constexpr float PetardPackDestroyDuration = 1.0f;
inline constexpr float MechanicalClockHitCooldown = 0.7f;
inline constexpr float MechanicalClockGenerateArrowDuration = 1.65f;
// A rotation by its name, not a time, so the rule of seconds does not hold for it.
inline constexpr float MechanicalClockHitArrowRotationOffset = 90.0f;

// Prize piece and cover.
inline constexpr float PrizePieceFlightShowDuration = 2.3333333f;
inline constexpr float PrizePieceCreateChipTime = 1.75f;
inline constexpr float PrizePieceFlightUpDuration = 0.8333333f;
inline constexpr float PrizePieceFlightTotalDuration = 2.0f;
inline constexpr float CoverDelayBeforeFly = 0.2f;
inline constexpr float CoverRemoveDuration = 1.0f;
inline constexpr float CoverOpenMoveDelay = 0.45f;
// Started after CoverOpenMoveDelay, the move ends at 0.45 + 0.4 = 0.85, which is 0.15 short of
// CoverRemoveDuration when both count from the same moment.
inline constexpr float CoverOpenMoveDuration = 0.4f;

// Lantern offer, lamp, fish, shell.
inline constexpr float LO_BOOSTER_SHOW_AND_FLY_DURATION = 1.36f;
inline constexpr float LO_BOOSTER_FLY_DURATION = 0.85f;
inline constexpr float LO_BOOSTER_SPAWN_FX_DELAY = 0.75f;
inline constexpr float LampDestroyDelay = 0.666f;
inline constexpr float FishMoveDuration = 1.5f;
inline constexpr float FishMoveCellOutDuration = 0.25f;
// Together with the 0.25 for leaving a cell this makes 0.67; taken out of the 1.5 seconds of
// FishMoveDuration, it leaves 0.83 between the two ends.
inline constexpr float FishMoveCellInDuration = 0.42f;
inline constexpr float ShellToggleDuration = 0.5f;

// Curves take a progress from 0 to 1, or a distance in cells where the name says so.
inline constexpr TimingCurve SwapChipMoveCurve{"SwapChipMoveCurve"};
// The string is the key, not the identifier. The compiler does not compare the two, so renaming a
// curve in the timings file means changing the string here as well.
inline constexpr TimingCurve NewFallCurve{"NewFallCurve"};
inline constexpr TimingCurve MatchMergeMoveCurve{"MatchMergeMoveCurve"};
inline constexpr TimingCurve SpiderWebGrowCurve{"SpiderWebGrowCurve"};
inline constexpr TimingCurve MateGeneratePetardScale{"MateGeneratePetardScale"};
inline constexpr TimingCurve BonusBoxGenerateBonusMove{"BonusBoxGenerateBonusMove"};
inline constexpr TimingCurve BonusBoxGenerateBonusScale{"BonusBoxGenerateBonusScale"};
// Takes a distance and gives a duration; the elapsed time divided by that duration is the kind of
// progress that a curve such as the next one takes.
inline constexpr TimingCurve PetardDurationByDistance{"PetardDurationByDistance"};
inline constexpr TimingCurve PetardSpeedCurve{"PetardSpeedCurve"};
inline constexpr TimingCurve TornadoMoveCurve{"TornadoMoveCurve"};
inline constexpr TimingCurve TornadoScaleWhileMoveCurve{"TornadoScaleWhileMoveCurve"};
inline constexpr TimingCurve LevelTask_FlyElement_DurationByDistance{"LevelTask_FlyElement_DurationByDistance"};
// FlyingIcon::Fly uses the value as a share of the way, not as a velocity: 0.5 puts the icon
// halfway between its ends. The alpha curve below is read at the same progress, so a change of
// pace here also moves the places where the icon fades.
inline constexpr TimingCurve LevelTask_FlyElement_Speed{"LevelTask_FlyElement_Speed"};
inline constexpr TimingCurve LevelTask_FlyElement_Alpha{"LevelTask_FlyElement_Alpha"};
inline constexpr TimingCurve LevelTask_FlyGoldbarSpeed{"LevelTask_FlyGoldbarSpeed"};
inline constexpr TimingCurve LizardMoveCurve1{"LizardMoveCurve1"};
inline constexpr TimingCurve LizardMoveCurve2{"LizardMoveCurve2"};
inline constexpr TimingCurve LizardCollectMoveRotation1{"LizardCollectMoveRotation1"};
inline constexpr TimingCurve LizardCollectMoveRotation2{"LizardCollectMoveRotation2"};
inline constexpr TimingCurve LizardCollectMoveScale1{"LizardCollectMoveScale1"};
inline constexpr TimingCurve LizardCollectMoveScale2{"LizardCollectMoveScale2"};
inline constexpr TimingCurve ChipMatchDestroyingSize{"ChipMatchDestroyingSize"};
inline constexpr TimingCurve ToadSwapCurve{"ToadSwapCurve"};
inline constexpr TimingCurve ToadCogwheelDurationByDistance{"ToadCogwheelDurationByDistance"};
inline constexpr TimingCurve ToadGenerateCogwheelScaleCurve{"ToadGenerateCogwheelScaleCurve"};
inline constexpr TimingCurve ToadGenerateCogwheelMoveCurveX{"ToadGenerateCogwheelMoveCurveX"};
inline constexpr TimingCurve ToadGenerateCogwheelMoveCurveY{"ToadGenerateCogwheelMoveCurveY"};
inline constexpr TimingCurve ToadGenerateCogwheelStep2Rotation{"ToadGenerateCogwheelStep2Rotation"};
inline constexpr TimingCurve ToadGenerateCogwheelStep2Scale{"ToadGenerateCogwheelStep2Scale"};
inline constexpr TimingCurve ToadGenerateCogwheelObjectReplaceScale{"ToadGenerateCogwheelObjectReplaceScale"};
inline constexpr TimingCurve ToadGenerateReplaceChipScale{"ToadGenerateReplaceChipScale"};
inline constexpr TimingCurve ChestSpreadTilesSpreadByDistanceCurve{"ChestSpreadTilesSpreadByDistanceCurve"};
inline constexpr TimingCurve ChestSpreadTilesRotateMaxByDistanceCurve{"ChestSpreadTilesRotateMaxByDistanceCurve"};
inline constexpr TimingCurve ChestSpreadTilesScaleCurve{"ChestSpreadTilesScaleCurve"};
inline constexpr TimingCurve ChestSpreadTilesMoveCurve{"ChestSpreadTilesMoveCurve"};
inline constexpr TimingCurve ChestSpreadTilesRotationCurve{"ChestSpreadTilesRotationCurve"};
inline constexpr TimingCurve RavenFlyCurve{"RavenFlyCurve"};
inline constexpr TimingCurve MechanicalClockHitArrowRotationCurve{"MechanicalClockHitArrowRotationCurve"};
inline constexpr TimingCurve MechanicalClockFlyArrowCurveX{"MechanicalClockFlyArrowCurveX"};
inline constexpr TimingCurve MechanicalClockFlyArrowCurveY{"MechanicalClockFlyArrowCurveY"};
inline constexpr TimingCurve PrizePieceMoveCurve1{"PrizePieceMoveCurve1"};
inline constexpr TimingCurve PrizePieceMoveCurve2X{"PrizePieceMoveCurve2X"};
inline constexpr TimingCurve PrizePieceMoveCurve2Y{"PrizePieceMoveCurve2Y"};
inline constexpr TimingCurve PrizePieceMoveCurve3{"PrizePieceMoveCurve3"};
inline constexpr TimingCurve CoverFlyDurationByDistanceCurve{"CoverFlyDurationByDistanceCurve"};
inline constexpr TimingCurve CoverFlyMoveCurve{"CoverFlyMoveCurve"};
inline constexpr TimingCurve CoverFlyScale1Curve{"CoverFlyScale1Curve"};
inline constexpr TimingCurve CoverFlyScale2Curve{"CoverFlyScale2Curve"};
inline constexpr TimingCurve FishTaskFlyDurationByDistance{"FishTaskFlyDurationByDistance"};
inline constexpr TimingCurve FishTaskFlyMoveCurveX{"FishTaskFlyMoveCurveX"};
inline constexpr TimingCurve FishTaskFlyMoveCurveY{"FishTaskFlyMoveCurveY"};

}  // namespace Timings

}  // namespace Kavro::Match3
