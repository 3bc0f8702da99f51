// The tutorials' windows, each reached by playing up to it.
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/TutorialDriver.h"

namespace Kavro {
namespace {

using namespace TutorialDriver;

// Makes gallery entries for tutorial windows by playing the game up to each one. An entry runs its
// start function, which brings the game to a suitable point, and then plays on until the named
// window is open, so several windows can share one start. The window's name is both the entry's
// name and the target of the play. Entries begin with the game not launched, so a start has to get
// it running, as NewPlayer does with Boot.
GalleryEntry Reached(const std::string& window, std::function<void(GameDriver&)> start) {
    // Captures by value, as the entry runs it after Reached has returned and its parameters are
    // gone.
    const auto show = [=](GameDriver& game) {
        start(game);
        PlayUntilOpen(game, window);
    };
    return {window, show, GalleryEntry::Start::NotLaunched};
}

void NewPlayer(GameDriver& game) {
    game.Boot({.SkipTutorials = false});
}

// With the trick as a template argument, each instance has the plain signature that Reached takes.
template <TrickId Trick>
void TrickLevel(GameDriver& game) {
    MeetTrick(game, Trick);
}

void DogBriefing(GameDriver& game) {
    MeetMate(game, MateId::Dog);
}

void DogLevel(GameDriver& game) {
    DogBriefing(game);
    game.Tap("TutorialUnlockMatesUI/screenButton");
    game.Tap("playButton");
}

// The collection is emptied only once the find tutorial is open; Reached then plays on from there.
void UnfinishedCollection(GameDriver& game) {
    MeetCollections(game);
    PlayUntilOpen(game, "TutorialCollectionsFindUI");
    EmptyFirstCollection(game);
}

const GalleryEntry entries[] = {
    Reached("TutorialTownIntroUI", NewPlayer),
    Reached("TutorialMatch3IntroUI", NewPlayer),
    Reached("TutorialMatch3TasksUI", NewPlayer),
    Reached("TutorialMatch3TurnsUI", NewPlayer),
    Reached("TutorialBridgeIntroUI", NewPlayer),
    Reached("TutorialDisenchantIntroUI", NewPlayer),
    Reached("TutorialDisenchantedIntroUI", NewPlayer),
    Reached("TutorialShowQuestUI", NewPlayer),
    Reached("TutorialCollectMaterialUI", NewPlayer),
    Reached("TutorialTownFindMaterialIntroUI", NewPlayer),
    Reached("TutorialBriefingIntroUI", NewPlayer),
    Reached("TutorialMatch3TrickHummerUI", TrickLevel<TrickId::trickHummer>),
    Reached("TutorialMatch3TrickBombUI", TrickLevel<TrickId::trickBomb>),
    Reached("TutorialMatch3TrickColorUI", TrickLevel<TrickId::trickColor>),
    Reached("TutorialMatch3TrickGloveUI", TrickLevel<TrickId::trickGlove>),
    Reached("TutorialUnlockBoosterUI", MeetBoosters),
    Reached("TutorialUnlockMatesUI", DogBriefing),
    Reached("TutorialMatch3MateUI", DogLevel),
    Reached("TutorialMatch3MessageUI", DogLevel),
    Reached("TutorialMatch3PrizePieceUI", MeetPrizePiece),
    Reached("TutorialCollectionsTabUI", MeetCollections),
    Reached("TutorialCollectionsIntroUI", MeetCollections),
    Reached("TutorialCollectionsFindUI", MeetCollections),
    Reached("TutorialCollectionsAssembleUI", MeetCollections),
    Reached("TutorialCollectionsGetRewardUI", UnfinishedCollection),
};

}  // namespace
}  // namespace Kavro
