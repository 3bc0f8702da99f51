/*
 * Answers whether a tutorial kept in a list is complete, and ties every tutorial and hint flag to
 * its key in the save. Most progress is a plain flag that other code reads and sets directly.
 * Match-3 mechanics and mates are kept as lists instead, where being present means completed, so a
 * new mechanic or mate needs no new field.
 */
#include "progress/player/TutorialsState.h"

#include <algorithm>

#include "core/json/JsonFields.h"

namespace Kavro {

bool TutorialsState::IsMatch3MechanicTutorialComplete(std::string_view tutorialId) const {
    // Any number of matches counts as complete, so an id that is stored twice gives the same
    // answer as one stored once. An id never seen is simply not complete.
    return std::ranges::count(_match3MechanicTutorials, tutorialId) > 0;
}

void TutorialsState::SetMatch3MechanicTutorialComplete(std::string tutorialId) {
    // Appends without looking for the id first. A caller that wants each id saved once has to ask
    // IsMatch3MechanicTutorialComplete beforehand.
    _match3MechanicTutorials.push_back(std::move(tutorialId));
}

bool TutorialsState::IsMatch3MateTutorialCompleted(MateId mateId) const {
    // The list is a public member with no setter in this class, so completing a mate's tutorial
    // means adding its id to the list directly.
    return std::ranges::count(Match3MateTutorialCompleted, mateId) > 0;
}

// The same list of fields serves reading and writing. A flag added to the class but not listed
// here would not outlast the session: it would be back at its default after the next load. The
// strings are the keys in players' saves, so a member can be renamed freely, but a changed key no
// longer finds the value saved under the old one.
void TutorialsState::Describe(JsonFields& fields) {
    fields.Add("IntroTutorialLevelCompleted", IntroTutorialLevelCompleted);
    fields.Add("IntroTutorialLevelCutsceneSeen", IntroTutorialLevelCutsceneSeen);
    fields.Add("IntroTutorialDisenchantCompleted", IntroTutorialDisenchantCompleted);
    fields.Add("IntroTutorialCompleted", IntroTutorialCompleted);
    fields.Add("IntroShowQuestTutorialCompleted", IntroShowQuestTutorialCompleted);
    fields.Add("IntroCollectMaterialTutorialCompleted", IntroCollectMaterialTutorialCompleted);
    fields.Add("IntroFindMaterialTutorialCompleted", IntroFindMaterialTutorialCompleted);
    fields.Add("IntroBriefingTutorialCompleted", IntroBriefingTutorialCompleted);
    fields.Add("UnlockBlastTutorialCompleted", UnlockBlastTutorialCompleted);
    fields.Add("UnlockStarTutorialCompleted", UnlockStarTutorialCompleted);
    fields.Add("UnlockLightningTutorialCompleted", UnlockLightningTutorialCompleted);
    fields.Add("TrickHummerTutorialCompleted", TrickHummerTutorialCompleted);
    fields.Add("TrickBombTutorialCompleted", TrickBombTutorialCompleted);
    fields.Add("TrickColorTutorialCompleted", TrickColorTutorialCompleted);
    fields.Add("TrickGloveTutorialCompleted", TrickGloveTutorialCompleted);
    fields.Add("PrizePieceTutorialCompleted", PrizePieceTutorialCompleted);
    fields.Add("BlastCurtainsHintShown", BlastCurtainsHintShown);
    fields.Add("StarCurtainsHintShown", StarCurtainsHintShown);
    fields.Add("LightningCurtainsHintShown", LightningCurtainsHintShown);
    fields.Add("HummerCurtainsHintShown", HummerCurtainsHintShown);
    fields.Add("BombCurtainsHintShown", BombCurtainsHintShown);
    fields.Add("ColorCurtainsHintShown", ColorCurtainsHintShown);
    fields.Add("GloveCurtainsHintShown", GloveCurtainsHintShown);
    fields.Add("UnlockMateTutorialCompleted", UnlockMateTutorialCompleted);
    fields.Add("TROMatch3TutorialCompleted", TROMatch3TutorialCompleted);
    fields.Add("TROMapTutorialCompleted", TROMapTutorialCompleted);
    fields.Add("Match3MateTutorialCompleted", Match3MateTutorialCompleted);
    fields.Add("SendLivesTutorialCompleted", SendLivesTutorialCompleted);
    fields.Add("InboxLivesSeen", InboxLivesSeen);
    fields.Add("TOAMatch3TutorialCompleted", TOAMatch3TutorialCompleted);
    fields.Add("TOMLeaderboardTutorialCompleted", TOMLeaderboardTutorialCompleted);
    fields.Add("CollectionsTutorialCompleted", CollectionsTutorialCompleted);
    fields.Add("CollectionsNewTutorialCompleted", CollectionsNewTutorialCompleted);
    fields.Add("BPTutorialCompleted", BPTutorialCompleted);
    fields.Add("ClansTutorialCompleted", ClansTutorialCompleted);
    // The one private field, saved under its member name with the underscore.
    fields.Add("_match3MechanicTutorials", _match3MechanicTutorials);
    fields.Add("SEBlockersBriefingTutorialCompleted", SEBlockersBriefingTutorialCompleted);
}

}  // namespace Kavro
