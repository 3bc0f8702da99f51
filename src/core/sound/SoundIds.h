// The numbered sounds that code asks for. The design data gives each its clip and volume.
#pragma once

#include "platform/base/Enum.h"

namespace Kavro {

// The second capital of CoverСollect is the Cyrillic letter, as it is in the design data.
KAVRO_ENUM(SoundIds, None, Click, PopupOpen, DisenchantCompleted, CollectionAssembled, DailyBonus1, DailyBonus2,
           DailyBonus3, DailyBonus4, DailyBonus5, TownTheme = 90, Match3Theme, Arma = 100, Block, Chainlighting, Chest1,
           Chest2, Chest3, Cogwheel1, Cogwheel2, CoverСollect, CoverDestroy, Explosion, Freeze, Glass1Owl, Glass1,
           Glass2, Line, M3PrizePieceCollect, M3PrizePieceReward, M3PrizePieceShow, Match1, Match2, Match3, Match4,
           MatchMore1, MatchMore2, MatchMore3, MatchMore4, MatchMore5, MatchMore6, PetardExplosion, PetardFuse,
           PetardTrace, ToadCollect, ToadExplode, ToadLastMove, ToadMove, Unblock, UnbreakableStone, UndertileRelease1,
           UndertileRelease2, UndertileTask, Unfreeze, VioletRemove1, VioletRemove2, Bookshelf, M3BombExplosion,
           M3BombRecover, M3ClockarrowActivate, M3ClockarrowArrowFly, M3ClockarrowArrowLand, RoadCollect, RoadFinish,
           RoadMove)

// Sounds that come in an offer's bundle.
KAVRO_ENUM(OfferSoundId, CryptexOpen, CryptexPopupWindow, CryptexRingSpining, CryptexStart, CryptexWin,
           SEMarathonProgressBar = 10, SEMarathonStageComplete, SEMarathonLevelPassAnimation)

KAVRO_ENUM(SoundType, Sfx, Music)

// What happens when a one-shot starts while it is still sounding: nothing special, it is quieter the more there are,
// or it is dropped when it started this very moment.
KAVRO_ENUM(SoundRepeatingType, Default, SmartVolume, NoRepeating)

}  // namespace Kavro
