// The towns' ground at the nearest and the farthest zoom that the wheel reaches, where its tiles are drawn at their
// full detail and at a halved one.
#include "platform/input/Input.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/TownDriver.h"
#include "town/screen/TownCore.h"

namespace Kavro {
namespace {

constexpr auto NotLaunched = GalleryEntry::Start::NotLaunched;

void Zoom(GameDriver& game, float notches) {
    Input::Scroll(Screen::Size() / 2.0f, Vec2(0, notches));
    game.Wait(0.5f);
}

void ShowBrinewick(GameDriver& game) {
    game.Boot(FirstTownDone());
    SailTo(game, "NTVoredezedav");
    TownOf(game).JumpToBulding("28", {}, true);
}

const GalleryEntry entries[] = {
    {"Ground-TownNear", [](GameDriver& game) { Zoom(game, 10); }},
    {"Ground-TownFar", [](GameDriver& game) { Zoom(game, -10); }},
    {"Ground-BrinewickNear",
     [](GameDriver& game) {
         ShowBrinewick(game);
         Zoom(game, 10);
     },
     NotLaunched, 3},
    {"Ground-BrinewickFar",
     [](GameDriver& game) {
         ShowBrinewick(game);
         Zoom(game, -10);
     },
     NotLaunched, 3},
};

}  // namespace
}  // namespace Kavro
