// The keys of a season's texts. Each begins with "offer." and the pass id, so that every season brings its own
// wording in its bundle's locale file.
#pragma once

#include <string>
#include <string_view>

namespace Kavro::BPTextId {

// The token that Build looks for. Each season template below spells it out inside its own literal,
// so changing it here alone would leave those templates unfilled.
inline constexpr std::string_view BFID = "<BFID>";
// Shown by the town's pass icon while the feature is locked, and once it is unlocked with no season running.
inline constexpr std::string_view BPTooltipRequirementText = "battle_pass.tooltip.requirement";
// Like the requirement key, this one holds no "<BFID>": it is the same in every season and can be
// looked up as it stands, without Build.
inline constexpr std::string_view BPTooltipInactiveText = "battle_pass.tooltip.inactive";

// From here on the constants are templates, not finished keys. With the pass id "bp7", Build turns
// this one into "offer.bp7.popup_main.title"; used without Build, it would still carry the token.
inline constexpr std::string_view Title = "offer.<BFID>.popup_main.title";
inline constexpr std::string_view Timer = "offer.<BFID>.popup_main.timer";
// The two tab constants end in "tasks.title" and "rewards.title"; the word "tab" appears only in
// the C++ names, not in the locale keys.
inline constexpr std::string_view TasksTab = "offer.<BFID>.popup_main.tasks.title";
inline constexpr std::string_view RewardsTab = "offer.<BFID>.popup_main.rewards.title";
inline constexpr std::string_view GoldPass = "offer.<BFID>.popup_main.rewards.gold_pass";
// Sits under "icon", outside the "popup_main" branch that the keys before it share.
inline constexpr std::string_view IconResults = "offer.<BFID>.icon.results";
// The info steps join the number to the word, as in "step1", unlike the tutorial keys, which put a
// dot between them.
inline constexpr std::string_view InfoStep1 = "offer.<BFID>.info.step1";
inline constexpr std::string_view InfoStep2 = "offer.<BFID>.info.step2";
// The sub-step is written with an underscore, "step2_1". A dot here would name a different key.
inline constexpr std::string_view InfoStep2_1 = "offer.<BFID>.info.step2_1";
inline constexpr std::string_view InfoStep3 = "offer.<BFID>.info.step3";
inline constexpr std::string_view InfoStep3_1 = "offer.<BFID>.info.step3_1";
inline constexpr std::string_view InfoDescription = "offer.<BFID>.info.description";
// Daily and weekly keys mirror each other below "popup_main.tasks": each has a "title" and a
// "complete" entry.
inline constexpr std::string_view DailyTasks = "offer.<BFID>.popup_main.tasks.daily.title";
inline constexpr std::string_view DailyTasksCompleted = "offer.<BFID>.popup_main.tasks.daily.complete";
inline constexpr std::string_view WeeklyTasks = "offer.<BFID>.popup_main.tasks.weekly.title";
inline constexpr std::string_view WeeklyTasksCompleted = "offer.<BFID>.popup_main.tasks.weekly.complete";
// A sibling of "popup_main.timer", not a child of it: the suffix follows an underscore.
inline constexpr std::string_view MainTimerWeekly = "offer.<BFID>.popup_main.timer_weekly";
inline constexpr std::string_view TasksTooltipNavigate = "offer.<BFID>.popup_main.tasks.tooltip.navigate";
// The words "locked", "soon" and "timer" share the "quest." branch with the task words, so a task
// word equal to one of them would give the same key as the fixed text.
inline constexpr std::string_view QuestLocked = "offer.<BFID>.quest.locked";
// The one template with a second placeholder. Build fills only the pass id and leaves "{0}" in
// place, so GetQuestTextId is needed for a finished key: "bp7" and "merge" give
// "offer.bp7.quest.merge".
inline constexpr std::string_view Quest = "offer.<BFID>.quest.{0}";
inline constexpr std::string_view QuestSoon = "offer.<BFID>.quest.soon";
inline constexpr std::string_view QuestTimer = "offer.<BFID>.quest.timer";
inline constexpr std::string_view RewardsCollect = "offer.<BFID>.popup_main.rewards.collect";
inline constexpr std::string_view ProgressTooltip = "offer.<BFID>.popup_main.progress.tooltip";
inline constexpr std::string_view BuyTitle = "offer.<BFID>.popup_buy.title";
inline constexpr std::string_view BuyDescription = "offer.<BFID>.popup_buy.description";
// Easily mixed up with the next key: this one ends in "text_sale", while BuyDiscount ends in
// "sale_text".
inline constexpr std::string_view BuySale = "offer.<BFID>.popup_buy.text_sale";
inline constexpr std::string_view BuyDiscount = "offer.<BFID>.popup_buy.sale_text";
inline constexpr std::string_view BuySaleOff = "offer.<BFID>.popup_buy.sale_text_off";
// The word "sale" is only in the constant's name; the key itself ends in "popup_buy.last_chance".
inline constexpr std::string_view BuySaleLastChance = "offer.<BFID>.popup_buy.last_chance";
// The "buy_info" keys stand directly below the pass id, beside "popup_buy" and not inside it.
inline constexpr std::string_view BuyInfoTitle = "offer.<BFID>.buy_info.title";
inline constexpr std::string_view BuyInfoDescription1 = "offer.<BFID>.buy_info.description_1";
inline constexpr std::string_view BuyInfoDescription2 = "offer.<BFID>.buy_info.description_2";
inline constexpr std::string_view BuyInfoDescription3 = "offer.<BFID>.buy_info.description_3";
// Both notes and the button lie below "collection.render"; the collection tooltip leaves "render"
// out.
inline constexpr std::string_view CollectionNoteLeft = "offer.<BFID>.collection.render.note.left";
inline constexpr std::string_view CollectionNoteRight = "offer.<BFID>.collection.render.note.right";
inline constexpr std::string_view CollectionButton = "offer.<BFID>.collection.render.button";
inline constexpr std::string_view CollectionTooltip = "offer.<BFID>.collection.tooltip";
// The final reward has three texts, a title, a description and a note, all below "reward.final".
inline constexpr std::string_view RewardFinalTitle = "offer.<BFID>.reward.final.title";
inline constexpr std::string_view RewardFinalDescription = "offer.<BFID>.reward.final.description";
inline constexpr std::string_view RewardFinalNote = "offer.<BFID>.reward.final.note";
// Steps 1 to 5 are listed here; steps 0 and 6 of the same "tutorial.step" branch stand further
// down.
inline constexpr std::string_view TutorialStep1 = "offer.<BFID>.tutorial.step.1";
inline constexpr std::string_view TutorialStep2 = "offer.<BFID>.tutorial.step.2";
inline constexpr std::string_view TutorialStep3 = "offer.<BFID>.tutorial.step.3";
inline constexpr std::string_view TutorialStep4 = "offer.<BFID>.tutorial.step.4";
inline constexpr std::string_view TutorialStep5 = "offer.<BFID>.tutorial.step.5";
// Notification keys come in pairs, a title and a description, for daily, weekly, gold, end and
// discount. A new kind needs both entries to fit the pattern.
inline constexpr std::string_view NotificationDailyTitle = "offer.<BFID>.notification.daily.title";
inline constexpr std::string_view NotificationDailyDescription = "offer.<BFID>.notification.daily.description";
inline constexpr std::string_view NotificationWeeklyTitle = "offer.<BFID>.notification.weekly.title";
inline constexpr std::string_view NotificationWeeklyDescription = "offer.<BFID>.notification.weekly.description";
inline constexpr std::string_view NotificationGoldTitle = "offer.<BFID>.notification.gold.title";
inline constexpr std::string_view NotificationGoldDescription = "offer.<BFID>.notification.gold.description";
inline constexpr std::string_view NotificationEndTitle = "offer.<BFID>.notification.end.title";
inline constexpr std::string_view NotificationEndDescription = "offer.<BFID>.notification.end.description";
inline constexpr std::string_view NotificationDiscountTitle = "offer.<BFID>.notification.discount.title";
inline constexpr std::string_view NotificationDiscountDescription = "offer.<BFID>.notification.discount.description";
// This key and the next differ only in their last letter, "v" or "h", so a slip between them still
// yields a well-formed key.
inline constexpr std::string_view MainTimerTextV = "offer.<BFID>.popup_main.timer_text_v";
inline constexpr std::string_view MainTimerTextH = "offer.<BFID>.popup_main.timer_text_h";
// Together with step 6 below, this extends the tutorial steps above to the full run from 0 to 6.
inline constexpr std::string_view TutorialStep0 = "offer.<BFID>.tutorial.step.0";
inline constexpr std::string_view TutorialStep6 = "offer.<BFID>.tutorial.step.6";
// The product keys say "golden_pass", while the rewards key above says "gold_pass"; the two
// spellings are not interchangeable.
inline constexpr std::string_view ProductGoldenPassTitle = "offer.<BFID>.product.golden_pass.title";
inline constexpr std::string_view ProductGoldenPassDescription = "offer.<BFID>.product.golden_pass.description";
// Belongs to the "reward" branch, next to "reward.final", and not to the "collection" branch
// above.
inline constexpr std::string_view RewardCollectionDescription = "offer.<BFID>.reward.collection.description";

/// The template with the pass id in place of every "<BFID>".
std::string Build(std::string_view key, std::string_view bfId);
/// "offer.<BFID>.quest.{0}" with the task word in place of "{0}".
std::string GetQuestTextId(std::string_view bfId, std::string_view task);

// The getters below all work this way: each binds one template to Build, so callers pass only the
// pass id. The result is a key to look up, not the text to show, and it is a string of its own
// that does not depend on the lifetime of bfId.
inline std::string GetTitleTextId(std::string_view bfId) {
    return Build(Title, bfId);
}
inline std::string GetTimerTextId(std::string_view bfId) {
    return Build(Timer, bfId);
}
// Uses the TasksTab template; the getter's name drops "Tab", as does the rewards getter that
// follows.
inline std::string GetTasksTextId(std::string_view bfId) {
    return Build(TasksTab, bfId);
}
inline std::string GetRewardsTextId(std::string_view bfId) {
    return Build(RewardsTab, bfId);
}
inline std::string GetGoldPassTextId(std::string_view bfId) {
    return Build(GoldPass, bfId);
}
// For the pass id "bp7" this gives "offer.bp7.icon.results".
inline std::string GetIconResultsTextId(std::string_view bfId) {
    return Build(IconResults, bfId);
}
inline std::string GetInfoStep1TextId(std::string_view bfId) {
    return Build(InfoStep1, bfId);
}
inline std::string GetInfoStep2TextId(std::string_view bfId) {
    return Build(InfoStep2, bfId);
}
// Keeps the underscore of the key in the function name, so step 2 and its sub-step 2_1 stay
// distinct calls.
inline std::string GetInfoStep2_1TextId(std::string_view bfId) {
    return Build(InfoStep2_1, bfId);
}
inline std::string GetInfoStep3TextId(std::string_view bfId) {
    return Build(InfoStep3, bfId);
}
inline std::string GetInfoStep3_1TextId(std::string_view bfId) {
    return Build(InfoStep3_1, bfId);
}
inline std::string GetInfoDescriptionTextId(std::string_view bfId) {
    return Build(InfoDescription, bfId);
}
inline std::string GetDailyTasksTextId(std::string_view bfId) {
    return Build(DailyTasks, bfId);
}
// The key ends in "complete" although the names here say "Completed"; search the locale file for
// the former.
inline std::string GetDailyTasksCompletedTextId(std::string_view bfId) {
    return Build(DailyTasksCompleted, bfId);
}
inline std::string GetWeeklyTasksTextId(std::string_view bfId) {
    return Build(WeeklyTasks, bfId);
}
inline std::string GetWeeklyTasksCompletedTextId(std::string_view bfId) {
    return Build(WeeklyTasksCompleted, bfId);
}
// A separate key from the one GetTimerTextId builds: "timer_weekly" here, plain "timer" there.
inline std::string GetMainTimerWeeklyTextId(std::string_view bfId) {
    return Build(MainTimerWeekly, bfId);
}
inline std::string GetTasksTooltipNavigateTextId(std::string_view bfId) {
    return Build(TasksTooltipNavigate, bfId);
}
// Takes no task word, as do the soon and timer getters after it, because these three keys end in a
// fixed word. The key of a particular task comes from GetQuestTextId.
inline std::string GetQuestLockedTextId(std::string_view bfId) {
    return Build(QuestLocked, bfId);
}
inline std::string GetQuestSoonTextId(std::string_view bfId) {
    return Build(QuestSoon, bfId);
}
inline std::string GetQuestTimerTextId(std::string_view bfId) {
    return Build(QuestTimer, bfId);
}
inline std::string GetRewardsCollectTextId(std::string_view bfId) {
    return Build(RewardsCollect, bfId);
}
// The middle part is "popup_main.progress", so this tooltip is apart from the tasks one, which
// lies below "popup_main.tasks".
inline std::string GetProgressTooltipTextId(std::string_view bfId) {
    return Build(ProgressTooltip, bfId);
}
inline std::string GetBuyTitleTextId(std::string_view bfId) {
    return Build(BuyTitle, bfId);
}
inline std::string GetBuyDescriptionTextId(std::string_view bfId) {
    return Build(BuyDescription, bfId);
}
inline std::string GetBuySaleTextId(std::string_view bfId) {
    return Build(BuySale, bfId);
}
// Builds the "sale_text" key; GetBuySaleTextId builds "text_sale".
inline std::string GetBuyDiscountTextId(std::string_view bfId) {
    return Build(BuyDiscount, bfId);
}
inline std::string GetBuySaleOffTextId(std::string_view bfId) {
    return Build(BuySaleOff, bfId);
}
inline std::string GetBuySaleLastChanceTextId(std::string_view bfId) {
    return Build(BuySaleLastChance, bfId);
}
// Reads from the "buy_info" branch, whereas GetBuyTitleTextId reads the title of "popup_buy".
inline std::string GetBuyInfoTitleTextId(std::string_view bfId) {
    return Build(BuyInfoTitle, bfId);
}
inline std::string GetBuyInfoDescription1TextId(std::string_view bfId) {
    return Build(BuyInfoDescription1, bfId);
}
inline std::string GetBuyInfoDescription2TextId(std::string_view bfId) {
    return Build(BuyInfoDescription2, bfId);
}
inline std::string GetBuyInfoDescription3TextId(std::string_view bfId) {
    return Build(BuyInfoDescription3, bfId);
}
inline std::string GetCollectionNoteLeftTextId(std::string_view bfId) {
    return Build(CollectionNoteLeft, bfId);
}
inline std::string GetCollectionNoteRightTextId(std::string_view bfId) {
    return Build(CollectionNoteRight, bfId);
}
inline std::string GetCollectionButtonTextId(std::string_view bfId) {
    return Build(CollectionButton, bfId);
}
// Has no "render" part: "bp7" gives "offer.bp7.collection.tooltip".
inline std::string GetCollectionTooltipTextId(std::string_view bfId) {
    return Build(CollectionTooltip, bfId);
}
inline std::string GetRewardFinalTitleTextId(std::string_view bfId) {
    return Build(RewardFinalTitle, bfId);
}
// Named without the "Get" that the other getters start with; callers must use this exact spelling.
inline std::string RewardFinalDescriptionTextId(std::string_view bfId) {
    return Build(RewardFinalDescription, bfId);
}
inline std::string GetRewardFinalNoteTextId(std::string_view bfId) {
    return Build(RewardFinalNote, bfId);
}
// Each step has a getter of its own, so code that walks the tutorial must pick the function for
// its step; no step number is passed in.
inline std::string GetTutorialStep1TextId(std::string_view bfId) {
    return Build(TutorialStep1, bfId);
}
inline std::string GetTutorialStep2TextId(std::string_view bfId) {
    return Build(TutorialStep2, bfId);
}
inline std::string GetTutorialStep3TextId(std::string_view bfId) {
    return Build(TutorialStep3, bfId);
}
inline std::string GetTutorialStep4TextId(std::string_view bfId) {
    return Build(TutorialStep4, bfId);
}
inline std::string GetTutorialStep5TextId(std::string_view bfId) {
    return Build(TutorialStep5, bfId);
}
// Title and description are built by separate calls, so a notification needs both getters of its
// kind and the same pass id for each.
inline std::string GetNotificationDailyTitleTextId(std::string_view bfId) {
    return Build(NotificationDailyTitle, bfId);
}
inline std::string GetNotificationDailyDescriptionTextId(std::string_view bfId) {
    return Build(NotificationDailyDescription, bfId);
}
inline std::string GetNotificationWeeklyTitleTextId(std::string_view bfId) {
    return Build(NotificationWeeklyTitle, bfId);
}
inline std::string GetNotificationWeeklyDescriptionTextId(std::string_view bfId) {
    return Build(NotificationWeeklyDescription, bfId);
}
inline std::string GetNotificationGoldTitleTextId(std::string_view bfId) {
    return Build(NotificationGoldTitle, bfId);
}
inline std::string GetNotificationGoldDescriptionTextId(std::string_view bfId) {
    return Build(NotificationGoldDescription, bfId);
}
inline std::string GetNotificationEndTitleTextId(std::string_view bfId) {
    return Build(NotificationEndTitle, bfId);
}
inline std::string GetNotificationEndDescriptionTextId(std::string_view bfId) {
    return Build(NotificationEndDescription, bfId);
}
inline std::string GetNotificationDiscountTitleTextId(std::string_view bfId) {
    return Build(NotificationDiscountTitle, bfId);
}
inline std::string GetNotificationDiscountDescriptionTextId(std::string_view bfId) {
    return Build(NotificationDiscountDescription, bfId);
}
// The capital V in the name stands for the lower-case "v" at the end of the key; the H getter
// follows the same pattern.
inline std::string GetMainTimerTextVTextId(std::string_view bfId) {
    return Build(MainTimerTextV, bfId);
}
inline std::string GetMainTimerTextHTextId(std::string_view bfId) {
    return Build(MainTimerTextH, bfId);
}
// The lowest step number is 0, so a loop or table over the steps must not begin at 1.
inline std::string GetTutorialStep0TextId(std::string_view bfId) {
    return Build(TutorialStep0, bfId);
}
inline std::string GetTutorialStep6TextId(std::string_view bfId) {
    return Build(TutorialStep6, bfId);
}
// Finds the "product.golden_pass" title; the label from GetGoldPassTextId is a separate text in
// the rewards part of the main popup.
inline std::string GetProductGoldenPassTitleTextId(std::string_view bfId) {
    return Build(ProductGoldenPassTitle, bfId);
}
inline std::string GetProductGoldenPassDescriptionTextId(std::string_view bfId) {
    return Build(ProductGoldenPassDescription, bfId);
}
// Only a description exists here for the collection reward; there is no title or note getter to go
// with it, unlike the final reward.
inline std::string GetRewardCollectionDescriptionTextId(std::string_view bfId) {
    return Build(RewardCollectionDescription, bfId);
}

}  // namespace Kavro::BPTextId
