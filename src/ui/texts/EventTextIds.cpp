/*
 * Builds the text keys that belong to one special event or marathon. Each function takes the
 * event's id, puts it into a fixed key pattern in place of a marker, and returns the finished key
 * as a new string. The result is still a key, so the caller has to look up the text itself. No
 * state is kept between calls, so they can be made in any order.
 */
#include "ui/texts/EventTextIds.h"

#include "ui/texts/TextIdTemplates.h"

namespace Kavro::TextId {
namespace {

// Has to match the marker in the patterns letter for letter, brackets and capitals included; a
// pattern with another spelling would keep its marker in the key.
constexpr auto SESubstringToReplaceByID = "<SEID>";
// Declared for the stage of an event; no key carries it yet.
[[maybe_unused]] constexpr auto SESubstringToReplaceByStage = "<STAGE>";
// Each pattern holds the marker once, between "special.event." and the part that names the text.
// The marathon patterns use the same beginning, so marathon ids and event ids share one set of
// keys.
constexpr auto SEName = "special.event.<SEID>.name";
constexpr auto SEWelcomeText = "special.event.<SEID>.welcome.text";
constexpr auto SELevelWinText = "special.event.<SEID>.level.win.text";
constexpr auto SEStageWinText = "special.event.<SEID>.stage.passed";
constexpr auto SEWinProgressText = "special.event.<SEID>.level.win.progress";
constexpr auto SERewardTooltipText = "special.event.<SEID>.rewardTooltip.caption";
constexpr auto SEBriefingMaterialTooltipText = "special.event.<SEID>.brief.tooltip";
constexpr auto SEBriefingTutorialText = "special.event.<SEID>.tutor.brief.bubble1";
// The tooltip in the town; the pattern for the rollback information ends in town.plate instead, so
// the two can have different texts for one event.
constexpr auto SEMapBlockerInfoText = "special.event.<SEID>.town.tooltip";
[[maybe_unused]] constexpr auto SEMapBlocikerInfoText = "special.event.<SEID>.town.tooltip";
constexpr auto SEMapRollBackInfoText = "special.event.<SEID>.town.plate";
constexpr auto SERollBackDontGiveUpText = "special.event.<SEID>.popup.do.not.give.up.description";
constexpr auto SERollBackPreDefeatText = "special.event.<SEID>.preDefeat.description";
constexpr auto SERollBackPreDefeatConfirmTitle = "special.event.<SEID>.popup.defeat.confirm.title";
constexpr auto SERollBackPreDefeatConfirmDescription = "special.event.<SEID>.popup.defeat.confirm.description";
constexpr auto MarathonStagedProgressText = "special.event.<SEID>.main.stage.progress";
constexpr auto MarathonStageTimeoutHeaderText = "special.event.<SEID>.main.next.stage";
constexpr auto MarathonLastStageTimeoutHeaderText = "special.event.<SEID>.main.last.stage";
constexpr auto MarathonIconGiftText = "special.event.<SEID>.icon.gift_text";
constexpr auto MarathonTapToContinueText = "special.event.<SEID>.continue";
constexpr auto MarathonNextStageText = "special.event.<SEID>.next.stage.title";
constexpr auto MarathonInfoStep1Text = "special.event.<SEID>.info.step1";
constexpr auto MarathonInfoStep2Text = "special.event.<SEID>.info.step2";
constexpr auto MarathonInfoStep3Text = "special.event.<SEID>.info.step3";
constexpr auto MarathonInfoOkText = "special.event.<SEID>.info.ok";
// The same pattern as MarathonTapToContinueText, so for one id both functions return the same key
// and show the same text.
constexpr auto MarathonInfoDescriptionText = "special.event.<SEID>.continue";
constexpr auto MarathonInfoStagesText = "special.event.<SEID>.info.stages";
constexpr auto MarathonStagesCompleteText = "special.event.<SEID>.main.event.ended";
constexpr auto MarathonStagesRewardTooltipText = "special.event.<SEID>.main.tooltip.reward";
constexpr auto MarathonTimerTooltipText = "special.event.<SEID>.main.tooltip.button";
constexpr auto SERollBackMapTutorial1 = "special.event.<SEID>.popup.tutorial.text_1";
constexpr auto SERollBackMapTutorial2 = "special.event.<SEID>.popup.tutorial.text_2";
// The notification patterns come in three sets: with "stage" for a stage, with "stage.next" for
// the next one, and with neither for the event itself. Each set has a title and a description.
constexpr auto MarathonStageNotificationTitleText = "special.event.<SEID>.notification.stage.title";
constexpr auto SENotificationTitleText = "special.event.<SEID>.notification.title";
constexpr auto SENotificationDescriptionText = "special.event.<SEID>.notification.description";
constexpr auto MarathonStageNotificationDescriptionText = "special.event.<SEID>.notification.stage.description";
constexpr auto MarathonNextStageNotificationTitleText = "special.event.<SEID>.notification.stage.next.title";
constexpr auto MarathonNextStageNotificationDescriptionText =
    "special.event.<SEID>.notification.stage.next.description";

}  // namespace

// For the id "42" the result is "special.event.42.name". The id is passed on as it comes, with no
// check for an empty one.
std::string GetSENameTextId(std::string_view id) {
    return FillTemplate(SEName, SESubstringToReplaceByID, id);
}

std::string GetSEWelcomeTextId(std::string_view id) {
    return FillTemplate(SEWelcomeText, SESubstringToReplaceByID, id);
}

std::string GetSELevelWinTextId(std::string_view seId) {
    return FillTemplate(SELevelWinText, SESubstringToReplaceByID, seId);
}

// The key ends in stage.passed, not in a form of "win" as the name might suggest.
std::string GetSEStageWinTextId(std::string_view seId) {
    return FillTemplate(SEStageWinText, SESubstringToReplaceByID, seId);
}

// Its key lies below that of the level win text: level.win.progress beside level.win.text.
std::string GetSEWinProgressTextId(std::string_view seId) {
    return FillTemplate(SEWinProgressText, SESubstringToReplaceByID, seId);
}

// Returns a key like the others, although the name does not end in TextId; the same holds for the
// other functions here without that ending.
std::string GetSERewardTooltip(std::string_view seId) {
    return FillTemplate(SERewardTooltipText, SESubstringToReplaceByID, seId);
}

std::string GetSEBriefingMaterialTooltip(std::string_view seId) {
    return FillTemplate(SEBriefingMaterialTooltipText, SESubstringToReplaceByID, seId);
}

// The key names the first bubble of the briefing tutorial, tutor.brief.bubble1.
std::string GetSEBlockersBriefingTutorialText(std::string_view seId) {
    return FillTemplate(SEBriefingTutorialText, SESubstringToReplaceByID, seId);
}

std::string GetSEMapBlockerInfo(std::string_view seId) {
    return FillTemplate(SEMapBlockerInfoText, SESubstringToReplaceByID, seId);
}

std::string GetSEMapRollBackInfo(std::string_view seId) {
    return FillTemplate(SEMapRollBackInfoText, SESubstringToReplaceByID, seId);
}

std::string GetSERollBackDontGiveUpText(std::string_view seId) {
    return FillTemplate(SERollBackDontGiveUpText, SESubstringToReplaceByID, seId);
}

// The key has a capital D in preDefeat, while the confirmation keys use popup.defeat; copy the
// spelling exactly when adding texts.
std::string GetSERollBackPreDefeatText(std::string_view seId) {
    return FillTemplate(SERollBackPreDefeatText, SESubstringToReplaceByID, seId);
}

// Goes with the description below: both must be asked for with the same id, or the popup would mix
// the texts of two events.
std::string GetSERollBackPreDefeatConfirmTitle(std::string_view seId) {
    return FillTemplate(SERollBackPreDefeatConfirmTitle, SESubstringToReplaceByID, seId);
}

std::string GetSERollBackPreDefeatConfirmDescription(std::string_view seId) {
    return FillTemplate(SERollBackPreDefeatConfirmDescription, SESubstringToReplaceByID, seId);
}

// The marathon's id fills the same marker as an event's id: "7" gives
// "special.event.7.main.stage.progress".
std::string GetMarathonStagesProgressTextId(std::string_view id) {
    return FillTemplate(MarathonStagedProgressText, SESubstringToReplaceByID, id);
}

// For a stage that has another after it; the last stage has its own header in the next function.
// The choice between them is the caller's, as nothing here knows the stage.
std::string GetMarathonStageTimerHeaderTextId(std::string_view id) {
    return FillTemplate(MarathonStageTimeoutHeaderText, SESubstringToReplaceByID, id);
}

std::string GetMarathonLastStageTimerHeaderTextId(std::string_view id) {
    return FillTemplate(MarathonLastStageTimeoutHeaderText, SESubstringToReplaceByID, id);
}

std::string GetMarathonIconGiftTextId(std::string_view id) {
    return FillTemplate(MarathonIconGiftText, SESubstringToReplaceByID, id);
}

std::string GetMarathonTapToContinueTextId(std::string_view id) {
    return FillTemplate(MarathonTapToContinueText, SESubstringToReplaceByID, id);
}

std::string GetMarathonNextStageTextId(std::string_view id) {
    return FillTemplate(MarathonNextStageText, SESubstringToReplaceByID, id);
}

// Sep in this name and the two after it stands against step in the keys: this one returns the key
// ending in info.step1.
std::string GetMarathonInfoSep1TextId(std::string_view id) {
    return FillTemplate(MarathonInfoStep1Text, SESubstringToReplaceByID, id);
}

std::string GetMarathonInfoSep2TextId(std::string_view id) {
    return FillTemplate(MarathonInfoStep2Text, SESubstringToReplaceByID, id);
}

std::string GetMarathonInfoSep3TextId(std::string_view id) {
    return FillTemplate(MarathonInfoStep3Text, SESubstringToReplaceByID, id);
}

std::string GetMarathonInfoOkTextId(std::string_view id) {
    return FillTemplate(MarathonInfoOkText, SESubstringToReplaceByID, id);
}

// Returns the key ending in "continue", as GetMarathonTapToContinueTextId does, so an edit to that
// text shows in both places.
std::string GetMarathonInfoDescriptionTextId(std::string_view id) {
    return FillTemplate(MarathonInfoDescriptionText, SESubstringToReplaceByID, id);
}

std::string GetMarathonInfoStagesTextId(std::string_view id) {
    return FillTemplate(MarathonInfoStagesText, SESubstringToReplaceByID, id);
}

std::string GetMarathonStagesCompletedTextId(std::string_view id) {
    return FillTemplate(MarathonStagesCompleteText, SESubstringToReplaceByID, id);
}

// Not the key of GetSERewardTooltip: this one ends in main.tooltip.reward, that one in
// rewardTooltip.caption, so an event needs both texts if both are used.
std::string GetMarathonStagesRewardTooltipTextId(std::string_view id) {
    return FillTemplate(MarathonStagesRewardTooltipText, SESubstringToReplaceByID, id);
}

// The key calls it the tooltip of a button, main.tooltip.button, where the name speaks of the
// timer.
std::string GetMarathonTimerTooltipTextId(std::string_view id) {
    return FillTemplate(MarathonTimerTooltipText, SESubstringToReplaceByID, id);
}

// The counter is the first tutorial text, text_1, and the levels are the second, text_2; the
// numbers appear only in the keys.
std::string GetSERollBackMapTutorialCounter(std::string_view seId) {
    return FillTemplate(SERollBackMapTutorial1, SESubstringToReplaceByID, seId);
}

std::string GetSERollBackMapTutorialLevels(std::string_view seId) {
    return FillTemplate(SERollBackMapTutorial2, SESubstringToReplaceByID, seId);
}

std::string GetMarathonStageNotificationTitle(std::string_view id) {
    return FillTemplate(MarathonStageNotificationTitleText, SESubstringToReplaceByID, id);
}

std::string GetSENotificationTitle(std::string_view seId) {
    return FillTemplate(SENotificationTitleText, SESubstringToReplaceByID, seId);
}

std::string GetSENotificationDescription(std::string_view seId) {
    return FillTemplate(SENotificationDescriptionText, SESubstringToReplaceByID, seId);
}

// Speaks of a stage of the marathon; the description for the event as a whole comes from
// GetSENotificationDescription with the same id.
std::string GetMarathonStageNotificationDescription(std::string_view id) {
    return FillTemplate(MarathonStageNotificationDescriptionText, SESubstringToReplaceByID, id);
}

std::string GetMarathonNextStageNotificationTitle(std::string_view id) {
    return FillTemplate(MarathonNextStageNotificationTitleText, SESubstringToReplaceByID, id);
}

// For "7" it gives "special.event.7.notification.stage.next.description", one part longer than the
// key for the present stage.
std::string GetMarathonNextStageNotificationDescription(std::string_view id) {
    return FillTemplate(MarathonNextStageNotificationDescriptionText, SESubstringToReplaceByID, id);
}

}  // namespace Kavro::TextId
