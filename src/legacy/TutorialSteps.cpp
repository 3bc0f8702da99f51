// The tutorials that the older client had already taught.
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "gamedata/templates/ServiceTemplates.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/MigrationReading.h"
#include "progress/PlayerProgress.h"

namespace Kavro::AirToVelqorMigrateHelper {
using namespace MigrationReading;

namespace {

// Carries the old save's tutorial flags over into the new progress. ConvertTutorialParams looks up
// two nested blocks once, keeps them in a Blocks value, and runs each function in its table with
// the same four arguments. Some steps read attributes through Blocks, others go back to the root
// or walk to a child of their own. The results land in TutorialsState, apart from the towns seen
// and the medals welcome scene, which go to other parts of the progress. Most steps assign
// outright rather than merge, so a false in the old save overwrites a true already there.
struct Blocks {
    XmlElement tutorial;
    XmlElement help;
    bool Flag(std::string_view name) const { return XmlUtils::GetAttributeBool(tutorial, name); }
};

using SubStep = void (*)(const XmlElement& root, PlayerProgress& progress, const GameData& gameData,
                         const Blocks& blocks);

// The steps share this signature because the SubStep table calls them through one function pointer
// type. A step that needs only some of the arguments still has to take them all, and maybe_unused
// keeps the compiler quiet about the rest.
void ConvertIntroTutors([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                        [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    // One old flag stands for four new ones, so these four are always equal after the conversion.
    const bool introPassed = Bool(root, "tutorialPassed");
    tutorials.IntroTutorialLevelCompleted = introPassed;
    tutorials.IntroTutorialLevelCutsceneSeen = introPassed;
    tutorials.IntroTutorialDisenchantCompleted = introPassed;
    tutorials.IntroTutorialCompleted = introPassed;
    // This one comes from the tutorial block, not from the root, so it can stay false for a player
    // whose intro is passed.
    tutorials.IntroShowQuestTutorialCompleted = blocks.Flag("nextToDisenchantButtonDone");
    const bool briefPassed = Bool(root, "tutorialBriefPassed");
    tutorials.IntroCollectMaterialTutorialCompleted = briefPassed;
    tutorials.IntroFindMaterialTutorialCompleted = briefPassed;
    tutorials.IntroBriefingTutorialCompleted = briefPassed;
}

void ConvertBoosterTutors([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                          [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    tutorials.UnlockBlastTutorialCompleted = blocks.Flag("boosterBlastShown");
    tutorials.UnlockStarTutorialCompleted = blocks.Flag("boosterStarShown");
    tutorials.UnlockLightningTutorialCompleted = blocks.Flag("boosterLightningShown");
}

// Each trick has its own old flag, so any mix of finished and unfinished tricks carries over as it
// was.
void ConvertTrickTutors([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                        [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    tutorials.TrickHummerTutorialCompleted = blocks.Flag("trickHummerDone");
    tutorials.TrickBombTutorialCompleted = blocks.Flag("trickBombDone");
    tutorials.TrickColorTutorialCompleted = blocks.Flag("trickColorDone");
    tutorials.TrickGloveTutorialCompleted = blocks.Flag("trickGloveDone");
}

void ConvertPrizePieceTutor([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                            [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    // The outer element is named after the field and the inner one after its type, differing only
    // in the first letter's case. Both lookups are needed to reach the attribute.
    tutorials.PrizePieceTutorialCompleted =
        XmlUtils::GetAttributeBool(Below(Below(root, "prizePieceData"), "PrizePieceData"), "tutorialPassed");
}

void ConvertGiftTutors([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                       [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    // A major version above 43 counts as having seen the gifts whatever the attribute says: with
    // 44 both flags become true, with 43 the attribute decides.
    const bool gifts = XmlUtils::GetAttributeBool(Below(Below(root, "storage"), "fx:Object"), "gifts_change_showed") ||
                       InitClientVersion.Major > 43;
    tutorials.SendLivesTutorialCompleted = gifts;
    tutorials.InboxLivesSeen = gifts;
}

void ConvertMatch3OffersTutors([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                               [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    tutorials.TOAMatch3TutorialCompleted = Bool(root, "tutorialPropellerPassed");
    tutorials.TROMatch3TutorialCompleted = Bool(root, "tutorialTicketsPassed");
}

void ConvertTownIntoTutorial([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                             [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    // Nothing is written when the flag is false. The name is appended without a look at what the
    // list holds, so running the conversion twice on the same progress would add it twice.
    if (blocks.Flag("town2IntroSeen")) progress.TownsState.Seen.push_back("NTVoredezedav");
}

void ConvertCollectionTutorial([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                               [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    tutorials.CollectionsTutorialCompleted = Bool(root, "tutorialCollectionsPassed");
}

void ConvertNewCollectionTutorial([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                                  [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    tutorials.CollectionsNewTutorialCompleted = Bool(root, "tutorialNewCollectionsPassed");
}

void ConvertMedalsTutorial([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                           [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    const XmlElement medals = Below(Below(root, "medalsTutorialData"), "MedalsTOTutorialData");
    // The cutscene flag belongs to the offers' state while the targets flag below is a tutorial.
    // The two are independent, so a player can have one without the other.
    progress.OffersState.TOMWelcomeSceneSeen = XmlUtils::GetAttributeBool(medals, "cutSceneShown");
    tutorials.TOMLeaderboardTutorialCompleted = XmlUtils::GetAttributeBool(medals, "targetsShown");
}

void ConvertBPTutors([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                     [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    // ConvertBP also sets this flag, but only ever to true. Because this is a plain assignment,
    // running it after ConvertBP would wipe that true whenever the old flag here is false.
    tutorials.BPTutorialCompleted = blocks.Flag("battlePassIconHardTutorialDone");
}

void ConvertClansTutorial([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                          [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    const XmlElement clans = Below(Below(root, "communityState"), "CommunityState");
    // Either sign is enough: a player who saw the intro but never finished the icon's tutorial
    // still counts as done.
    tutorials.ClansTutorialCompleted = Bool(clans, "introSeen") || Bool(clans, "iconTutorComplete");
}

void ConvertSEBlockersTutorial([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                               [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    tutorials.SEBlockersBriefingTutorialCompleted = Bool(root, "tutorialBriefBlockersPassed");
}

void ConvertMatch3MechanicsTutors([[maybe_unused]] const XmlElement& root, PlayerProgress& progress,
                                  [[maybe_unused]] const GameData& gameData, [[maybe_unused]] const Blocks& blocks) {
    [[maybe_unused]] TutorialsState& tutorials = progress.TutorialsState;
    // The list of mechanics comes from the game data, not from the save. Each template's FlashId
    // is the attribute name in the old help block, and its Id is the name the new state uses, so
    // an old attribute with no matching template is left behind.
    for (const Match3MechanicPreviewTemplate& preview : gameData.Templates().GetMatch3MechanicPreviewTemplates()) {
        if (XmlUtils::GetAttributeBool(blocks.help, preview.FlashId))
            tutorials.SetMatch3MechanicTutorialComplete(preview.Id);
    }
    // Marked for every migrated player, outside the loop and without reading the save.
    tutorials.SetMatch3MechanicTutorialComplete("colorGem");
}

}  // namespace

// A new step takes effect only once it is listed in the table below; defining the function is not
// enough.
void ConvertTutorialParams(const XmlElement& root, PlayerProgress& progress, const GameData& gameData) {
    // Both blocks are found here once and lent to the steps by reference, so a step must not keep
    // that reference after it returns.
    const Blocks blocks{Below(Below(root, "tutorial"), "Tutorial"), Below(Below(root, "shownHelp"), "fx:Object")};
    // A later one never reads what an earlier one wrote.
    constexpr SubStep subSteps[] = {ConvertIntroTutors,
                                    ConvertBoosterTutors,
                                    ConvertTrickTutors,
                                    ConvertPrizePieceTutor,
                                    ConvertGiftTutors,
                                    ConvertMatch3OffersTutors,
                                    ConvertTownIntoTutorial,
                                    ConvertCollectionTutorial,
                                    ConvertNewCollectionTutorial,
                                    ConvertMedalsTutorial,
                                    ConvertBPTutors,
                                    ConvertClansTutorial,
                                    ConvertSEBlockersTutorial,
                                    ConvertMatch3MechanicsTutors};
    for (SubStep subStep : subSteps) subStep(root, progress, gameData, blocks);
}

}  // namespace Kavro::AirToVelqorMigrateHelper
