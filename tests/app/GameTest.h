// The fixture of whole-game tests: the real game, not yet started, in a data folder of its own.
#pragma once

#include <gmock/gmock.h>

#include "playtest/GameDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {

class GameTest : public testing::Test {
protected:
    PlayerProgress& Progress() { return game.Session().PlayerProgress(); }

    GameDriver game;
};

}  // namespace Kavro
