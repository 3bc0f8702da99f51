// The catalogue of text keys that the game's code uses. Live features add their own keys to the same namespace.
//
// The keys are a contract with the locale files, so even the misspelt ones stay as they are. Most are constants; the
// keys of the briefing, the mates, the town's popups and some common prompts are plain strings given their values as
// the program starts, and the play button of a first session with the social network takes the briefing button's.
#pragma once

#include "gamedata/texts/LevelTextIds.h"
#include "ui/texts/CommonTextIds.h"
#include "ui/texts/EventTextIds.h"
#include "ui/texts/NotificationTextIds.h"
#include "ui/texts/OfferKindTextIds.h"
#include "ui/texts/OfferTextIds.h"
#include "ui/texts/SocialTextIds.h"
#include "ui/texts/StoryTextIds.h"
#include "ui/texts/TournamentTextIds.h"
#include "ui/texts/TownTextIds.h"
