// The tutorials that the player has completed and the hints that were shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gamedata/GameEnums.h"

namespace Kavro {

// Holds the player's tutorial progress as flags and two lists, with one method that passes them
// all to the save. The flags are public and carry no logic, so the order and conditions of the
// tutorials are decided by the code that sets them.
class JsonFields;

class TutorialsState {
public:
    bool IsMatch3MechanicTutorialComplete(std::string_view tutorialId) const;
    void SetMatch3MechanicTutorialComplete(std::string tutorialId);
    bool IsMatch3MateTutorialCompleted(MateId mateId) const;

    void Describe(JsonFields& fields);

    bool IntroTutorialLevelCompleted = false;
    bool IntroTutorialLevelCutsceneSeen = false;
    bool IntroTutorialDisenchantCompleted = false;
    bool IntroTutorialCompleted = false;
    bool IntroShowQuestTutorialCompleted = false;
    bool IntroCollectMaterialTutorialCompleted = false;
    bool IntroFindMaterialTutorialCompleted = false;
    bool IntroBriefingTutorialCompleted = false;

    bool UnlockBlastTutorialCompleted = false;
    bool UnlockStarTutorialCompleted = false;
    bool UnlockLightningTutorialCompleted = false;

    bool TrickHummerTutorialCompleted = false;
    bool TrickBombTutorialCompleted = false;
    bool TrickColorTutorialCompleted = false;
    bool TrickGloveTutorialCompleted = false;
    bool PrizePieceTutorialCompleted = false;

    // Commands built on SetTutorialFlagCommand set a flag through a pointer to member, which needs
    // it to remain a public bool of this class.
    bool BlastCurtainsHintShown = false;
    bool StarCurtainsHintShown = false;
    bool LightningCurtainsHintShown = false;
    bool HummerCurtainsHintShown = false;
    bool BombCurtainsHintShown = false;
    bool ColorCurtainsHintShown = false;
    bool GloveCurtainsHintShown = false;

    bool UnlockMateTutorialCompleted = false;
    bool TROMatch3TutorialCompleted = false;
    bool TROMapTutorialCompleted = false;
    // Holds the ids of the mates whose tutorial is done; empty means none.
    std::vector<MateId> Match3MateTutorialCompleted;
    // Starts as true, unlike the other flags, so a new state counts this tutorial as done until
    // something sets it to false.
    bool SendLivesTutorialCompleted = true;
    bool InboxLivesSeen = false;
    bool TOAMatch3TutorialCompleted = false;
    bool TOMLeaderboardTutorialCompleted = false;
    bool CollectionsTutorialCompleted = false;
    bool CollectionsNewTutorialCompleted = false;
    bool BPTutorialCompleted = false;
    bool ClansTutorialCompleted = false;
    bool SEBlockersBriefingTutorialCompleted = false;

private:
    // Private, so ids are added and looked up through the two mechanic methods.
    std::vector<std::string> _match3MechanicTutorials;
};

}  // namespace Kavro
