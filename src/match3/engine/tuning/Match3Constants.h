// The board's fixed numbers, draw depths and resource names, and the switch that runs it without views.
#pragma once

namespace Kavro::Match3 {

namespace Match3Constants {

// Off, no view, twin, effect or sound is made, and a level plays out exactly as it does with them.
inline bool Match3WithVisual = true;

// The constants from here on are fixed at compile time, unlike the switch above, which can change
// while the program runs.
inline constexpr bool NeedDelayedFallForEachChip = true;
inline constexpr bool BornWithDelay = true;

// An integer threshold, whereas several tuning values below are floats; keep the types when
// changing numbers, as callers may rely on integer arithmetic.
inline constexpr int TimeBombAlarmMinValue = 5;
inline constexpr int FieldViewportSize = 9;
inline constexpr float FieldScrollSpeed = 10.0f;
inline constexpr float FieldExtraVisibleCells = 1.0f;
inline constexpr int FieldDestroyChipsWhenScrolledAwayThreshold = 0;
inline constexpr float LightningFreezeBeamFxZ = -4.0f;
// `InitializeChips` does not use these two: it takes its bounds from the grid's own Width and
// Height, so changing them does not resize the board it fills.
inline constexpr int GRID_SIZE_X = 9;
inline constexpr int GRID_SIZE_Y = 9;
inline constexpr float MateRisingValue = 0.3f;
inline constexpr int MateNervousTurnsValue = 4;
// Counted in frames, so the real time depends on the frame rate: 30 frames last half a second at
// 60 per second and a full second at 30.
inline constexpr int BookShelfHitCooldownFrames = 30;
// This scale and the box scale below are equal but independent, so changing one leaves the other
// as it is.
inline constexpr float PrizePieceSpriteScale = 130.0f;
inline constexpr float PrizePieceSpriteBoxScale = 130.0f;
inline constexpr int BonusBox_GenerateBonusCount = 3;

// Draw depths: the smaller, the nearer to the camera.
inline constexpr float CellBgZ = 14.0f;
// One nearer than the cell background at 14, so the border is drawn in front of it. The order
// comes from such gaps, so check both neighbours before moving a value.
inline constexpr float CellBorderZ = 13.0f;
// Road, wax and the wax removal effect share depth 8, so depth alone does not decide which of them
// is in front.
inline constexpr float RoadZ = 8.0f;
inline constexpr float TunerWaxZ = 8.0f;
inline constexpr float RemoveTunerWaxFxZ = 8.0f;
inline constexpr float TunerJam = 7.0f;
// Behind the tile at 4 and in front of the jam at 7, so a tile covers what lies under it.
inline constexpr float UndertileZ = 6.0f;
inline constexpr float TunerTileZ = 4.0f;
// The middle of the scale: grounds and tiles have positive depths, while walls, births and effects
// have negative ones and come in front of the chips.
inline constexpr float ChipNormalZ = 0.0f;
inline constexpr float WallZ = -1.0f;
inline constexpr float BornZ = -2.0f;
// The same depth as a normal chip, not a nearer one. `InitializeFish` passes it when it creates
// the fish views.
inline constexpr float FishZ = 0.0f;
inline constexpr float TornadoZ = -4.0f;
inline constexpr float TunerCommonRemoveFxZ = -5.0f;
inline constexpr float MagicBallRemoveFxZ = -5.0f;
inline constexpr float BonusBoxGenerate_IconZ = -5.0f;
inline constexpr float CommonDestroyFxZ = -5.0f;
inline constexpr float ToadGenerateCogwheelZ = -5.0f;
inline constexpr float PetardPackDestroyFxZ = -5.0f;
inline constexpr float PetardFlyZ = -5.0f;
// One nearer than the flight itself at -5, so the start effect is drawn over the petard.
inline constexpr float PetardStartFlyFxZ = -6.0f;
inline constexpr float ReshuffleChipZ = -7.0f;
inline constexpr float HintZ = -7.0f;
inline constexpr float ReshuffleFxZ = -8.0f;
inline constexpr float FlyLizardMoveZ = -8.0f;
inline constexpr float FlyRavenMoveZ = -8.0f;
inline constexpr float TOCollectedZ = -8.0f;
// The nearest value of all. The other depths run from 14 to -8, and a new one has to stay above
// -10 to remain in front of the camera.
inline constexpr float CameraZ = -10.0f;
// A distance rather than a depth. Being positive, it moves away from the camera when added: a chip
// at 0 would land at 4, the depth of TunerTileZ.
inline constexpr float UnderCoverZOffset = 4.0f;

// Resource folders and names. A name that ends in "_" takes a suffix, such as a colour's number.
inline constexpr const char* SelectedChipFx = "PREF_FX_SelectedChip";
// A full path from "Prefabs/", while names such as "PREF_FX_Hint" are bare and need a folder. Look
// at the string before joining it to anything.
inline constexpr const char* ChargingCatPrefab = "Prefabs/UI/Match3MainElements/PREF_ChargingCat";
inline constexpr const char* ChargingDogPrefab = "Prefabs/UI/Match3MainElements/PREF_ChargingDog";
inline constexpr const char* ChargingParrotPrefab = "Prefabs/UI/Match3MainElements/PREF_ChargingParrot";
inline constexpr const char* ChargingMonkeyPrefab = "Prefabs/UI/Match3MainElements/PREF_ChargingMonkey";
inline constexpr const char* M3TournamentItemCollected = "PREF_FX_TOCollectedScore";
inline constexpr const char* PREF_TrickHintUsageFieldMask = "Prefabs/UI/Tricks/TrickUsageHintFieldMask";
// A tag, not a resource to load; the effect's own name is SelectedChipFx.
inline constexpr const char* SelectedChipFxTag = "SelectedChip";
// The folder strings end in a slash, so a name can be appended directly.
inline constexpr const char* Match3FxPath = "Prefabs/Match3Fx/";
inline constexpr const char* Match3FxFlyPath = "Prefabs/Match3Fx/Fly/";
inline constexpr const char* Match3TOPath = "Prefabs/Match3Fx/TO/";
inline constexpr const char* Match3TROFxPath = "Prefabs/Match3Fx/TRO/";
inline constexpr const char* PREF_Empty = "Prefabs/Match3Elements/PREF_Empty";
inline constexpr const char* FxRemoveChip = "PREF_FX_RemoveChip";
inline constexpr const char* FxRemoveChipByViolet = "PREF_FX_DestroyViolet";
inline constexpr const char* FxName_MagicDestroy = "PREF_FX_RemoveMagic";
inline constexpr const char* FxName_ChipGlow = "PREF_FX_Chip_Glow";
inline constexpr const char* FxDestroyWax1 = "PREF_FX_Destroy_Wax_1";
inline constexpr const char* FxDestroyWax2 = "PREF_FX_Destroy_Wax_2";
inline constexpr const char* TornadoPrefabName = "Prefabs/Match3Elements/PREF_Tornado";
inline constexpr const char* FXNameGlowOnDestroyeTileWithUndertile = "PREF_FX_Glow_OnDestroyed_TileWithUndertile";
inline constexpr const char* UiElementsPath_TaskFly_Path = "Prefabs/UI/Match3MainElements/TaskFly/";
inline constexpr const char* ReshuffleFx = "PREF_FX_Reshuffle";
inline constexpr const char* HintFx = "PREF_FX_Hint";
inline constexpr const char* HintHighlightFx = "PREF_FX_HintHighlight";
inline constexpr const char* HintBorderFx = "PREF_FX_HintBorder";
inline constexpr const char* LightningBeamPrefab = "PREF_FX_LightningBeam";
inline constexpr const char* FxExplodeBlast = "PREF_FX_ExplodeBlast";
inline constexpr const char* FxTrickHammer = "PREF_FX_TrickHammer";
inline constexpr const char* FxTrickBomb = "PREF_FX_TrickBomb";
inline constexpr const char* FxTrickColor = "PREF_FX_TrickColor";
inline constexpr const char* FxTrickGlove = "PREF_FX_TrickGlove";
inline constexpr const char* TaskCollectedFx = "PREF_FX_TaskCollected";
inline constexpr const char* FxTrickHint = "PREF_FX_Hint_Trick";
// Holds a subfolder as well as the open "_" ending, so it needs something on both sides: a folder
// before it and a suffix after it.
inline constexpr const char* FXUnlockSideBonusBox = "BonusBox/PREF_FX_UnlockSide_BonusBox_";
inline constexpr const char* FxRoadHint = "PREF_FX_RoadHint";
inline constexpr const char* FxLizardMoveGlow = "PREF_FX_LizardMove_Glow";
inline constexpr const char* FxPetardStartFly = "PREF_FX_Petard_StartFly";
inline constexpr const char* FxToadGenerateCogwheel = "PREF_FX_Toad_GenerateCogwheel";
// Takes a suffix, unlike the violet gem's name below, which is complete as it stands.
inline constexpr const char* PREF_FX_Blink_Normal = "PREF_FX_Blink_Normal_";
inline constexpr const char* PREF_FX_Blink_VioletGem = "PREF_FX_Blink_VioletGem";
// Already contains the whole of Match3FxFlyPath; adding that folder again would double it.
inline constexpr const char* PREF_FX_Raven_Fly = "Prefabs/Match3Fx/Fly/PREF_Fly_Raven";
inline constexpr const char* PREF_FX_Destroy_Raven = "PREF_FX_Destroy_Raven";
inline constexpr const char* PREF_Fly_Book = "BookCollected_";
// Relative to Match3FxPath: joined, they give "Prefabs/Match3Fx/Fly/PREF_Fly_Arrow_", the same
// folder as Match3FxFlyPath.
inline constexpr const char* FxFlyArrow = "Fly/PREF_Fly_Arrow_";
inline constexpr const char* PREF_FX_PrizePieceChip = "Prefabs/Match3Fx/PREF_FX_PrizePieceChip";
inline constexpr const char* PREF_FX_PrizePiecePortal = "Prefabs/Match3Fx/PREF_FX_PrizePiece_Portal";
inline constexpr const char* PREF_FX_PrizePiece = "Prefabs/Match3Fx/PREF_FX_PrizePiece";
inline constexpr const char* PREF_FX_PrizePieceUI = "Prefabs/UI/Match3MainElements/TaskFly/PREF_Fly_PrizePiece";
// This and the next are animation trigger names, not resources, so they must equal the names set
// in the animation.
inline constexpr const char* PrizePieceFly_AnimationStartTrigger = "Fly";
inline constexpr const char* PrizePieceFly_AnimationMatchTrigger = "Match";
inline constexpr const char* TRO_TICKET_FX = "PREF_TRO_ChipTicket";
inline constexpr const char* TRO_TICKET_COLLECT_FX = "PREF_TRO_TicketCollectFx";
inline constexpr const char* Match3TOPropeller = "PREF_TO_PROPELLER";

}  // namespace Match3Constants

// Reads the switch anew at each call, so a change takes effect at once. Model work belongs before
// this check and view work after it.
inline bool WithVisual() {
    return Match3Constants::Match3WithVisual;
}

}  // namespace Kavro::Match3
