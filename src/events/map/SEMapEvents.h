// The messages of an event's map: taps on its objects, the ends of its opening blocks, camera and sound requests.
#pragma once

#include <string>
#include <vector>

#include "core/sound/SoundIds.h"
#include "gamedata/Reward.h"
#include "platform/base/Enum.h"
#include "platform/scene/Node.h"

namespace Kavro {

class SECore;

/// A level of the map was tapped, or is asked for.
struct SELevelMapClickedEvent {
    int _levelId = 0;
};

/// A stage's chest was tapped; the tooltip points at the given place.
struct SEChestMapClickedEvent {
    int LevelId = 0;
    Vec3 WorldPosition{0};
};

struct SEBlockerMapClickedEvent {
    int LevelId = 0;
};

/// A spot of the map, or another feature, names a trigger of the map's behaviours.
struct SECustomTriggerMapEvent {
    std::string CustomTriggerId;
};

KAVRO_ENUM(SEMapQueueActionBlockEventType, CompletedSEMapShow, CompletedSECutscene, CompletedSEAfterCutscene,
           CompletedSEUnblock)

/// One block of the map's opening, or an unlock, is over.
struct SEMapQueueActionBlockEvent {
    SEMapQueueActionBlockEventType BlockEventSeMapQueueActionType = SEMapQueueActionBlockEventType::CompletedSEMapShow;
};

struct SEMapPlaySoundEvent {
    OfferSoundId SoundId = OfferSoundId::CryptexOpen;
};

/// Points the player at an object of the map.
struct SEMapShowArrowEvent {
    Handle<Node> Target;
};

struct ShowSETooltipEvent {
    int LevelId = 0;
    std::vector<Reward> Rewards;
    Vec3 WorldPosition{0};
};

struct HideSETooltipEvent {};

/// The map is built and its windows are open.
struct SECoreInitedEvent {
    Kavro::SECore* SECore = nullptr;
    std::string SEId;
    int JustCompletedLevelId = 0;
    int JustFailedLevelId = 0;
};

/// The camera of the map goes to the object.
struct LevelMapJumpToObjectEvent {
    Handle<Node> MapObject;
};

struct LevelMapJumpToLevelEvent {
    int LevelId = 0;
};

/// A marathon level's button plays its flight to the counter from here.
struct SEMapLevelButtonCompletedEvent {
    Vec3 LevelButtonPosition{0};
};

}  // namespace Kavro
