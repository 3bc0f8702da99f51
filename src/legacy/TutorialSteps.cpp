// The tutorials that the older client had already taught.
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "gamedata/templates/ServiceTemplates.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/MigrationReading.h"
#include "progress/PlayerProgress.h"

namespace Kavro::AirToVelqorMigrateHelper {
using namespace MigrationReading;

void ConvertTutorialParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    TutorialsState& tutorials = progress.TutorialsState;
    const XmlElement tutorial = Below(Below(root, "tutorial"), "Tutorial");
    const XmlElement help = Below(Below(root, "shownHelp"), "fx:Object");
    const auto flag = [&tutorial](std::string_view name) { return XmlUtils::GetAttributeBool(tutorial, name); };

    // ConvertIntroTutors
    const bool introPassed = Bool(root, "tutorialPassed");
    tutorials.IntroTutorialLevelCompleted = introPassed;
    tutorials.IntroTutorialLevelCutsceneSeen = introPassed;
    tutorials.IntroTutorialDisenchantCompleted = introPassed;
    tutorials.IntroTutorialCompleted = introPassed;
    tutorials.IntroShowQuestTutorialCompleted = flag("nextToDisenchantButtonDone");
    const bool briefPassed = Bool(root, "tutorialBriefPassed");
    tutorials.IntroCollectMaterialTutorialCompleted = briefPassed;
    tutorials.IntroFindMaterialTutorialCompleted = briefPassed;
    tutorials.IntroBriefingTutorialCompleted = briefPassed;

    // ConvertBoosterTutors
    tutorials.UnlockBlastTutorialCompleted = flag("boosterBlastShown");
    tutorials.UnlockStarTutorialCompleted = flag("boosterStarShown");
    tutorials.UnlockLightningTutorialCompleted = flag("boosterLightningShown");

    // ConvertTrickTutors
    tutorials.TrickHummerTutorialCompleted = flag("trickHummerDone");
    tutorials.TrickBombTutorialCompleted = flag("trickBombDone");
    tutorials.TrickColorTutorialCompleted = flag("trickColorDone");
    tutorials.TrickGloveTutorialCompleted = flag("trickGloveDone");

    // ConvertPrizePieceTutor
    tutorials.PrizePieceTutorialCompleted =
        XmlUtils::GetAttributeBool(Below(Below(root, "prizePieceData"), "PrizePieceData"), "tutorialPassed");

    // ConvertGiftTutors
    const bool gifts = XmlUtils::GetAttributeBool(Below(Below(root, "storage"), "fx:Object"), "gifts_change_showed") ||
                       InitClientVersion.Major > 43;
    tutorials.SendLivesTutorialCompleted = gifts;
    tutorials.InboxLivesSeen = gifts;

    // ConvertMatch3OffersTutors
    tutorials.TOAMatch3TutorialCompleted = Bool(root, "tutorialPropellerPassed");
    tutorials.TROMatch3TutorialCompleted = Bool(root, "tutorialTicketsPassed");

    // ConvertTownIntoTutorial
    if (flag("town2IntroSeen")) progress.TownsState.Seen.push_back("NTVoredezedav");

    // ConvertCollectionTutorial, ConvertNewCollectionTutorial
    tutorials.CollectionsTutorialCompleted = Bool(root, "tutorialCollectionsPassed");
    tutorials.CollectionsNewTutorialCompleted = Bool(root, "tutorialNewCollectionsPassed");

    // ConvertMedalsTutorial
    const XmlElement medals = Below(Below(root, "medalsTutorialData"), "MedalsTOTutorialData");
    progress.OffersState.TOMWelcomeSceneSeen = XmlUtils::GetAttributeBool(medals, "cutSceneShown");
    tutorials.TOMLeaderboardTutorialCompleted = XmlUtils::GetAttributeBool(medals, "targetsShown");

    // ConvertBPTutors
    tutorials.BPTutorialCompleted = flag("battlePassIconHardTutorialDone");

    // ConvertClansTutorial
    const XmlElement clans = Below(Below(root, "communityState"), "CommunityState");
    tutorials.ClansTutorialCompleted = Bool(clans, "introSeen") || Bool(clans, "iconTutorComplete");

    // ConvertSEBlockersTutorial
    tutorials.SEBlockersBriefingTutorialCompleted = Bool(root, "tutorialBriefBlockersPassed");

    // ConvertMatch3MechanicsTutors
    for (const Match3MechanicPreviewTemplate& preview : gameData.Templates().GetMatch3MechanicPreviewTemplates()) {
        if (XmlUtils::GetAttributeBool(help, preview.FlashId)) tutorials.SetMatch3MechanicTutorialComplete(preview.Id);
    }
    tutorials.SetMatch3MechanicTutorialComplete("colorGem");
}

}  // namespace Kavro::AirToVelqorMigrateHelper
