// Text keys of the town: buildings, puzzles, mates and collections.
#pragma once

#include <string>

#include "gamedata/texts/RewardTextIds.h"

namespace Kavro::TextId {

// The PopupSettings constants for puzzles and collections hold keys under side.panel, not under
// popup, so go by the string when looking for a text.
inline constexpr auto PopupSettingsTitlePuzzles = "side.panel.puzzles.title";
inline constexpr auto PopupSettingsPuzzlesAvailable = "side.panel.puzzles.available";
inline constexpr auto PopupSettingsPuzzlesSoon = "side.panel.puzzles.coming.soon";
inline constexpr auto PopupSettingsPuzzlesNext = "side.panel.puzzles.next.puzzle";
inline constexpr auto PopupSettingsPuzzlesGetReward = "side.panel.puzzles.get.reward";
inline constexpr auto DisenchantShow = "disenchant.show";
inline constexpr auto AskFriend = "disenchant.ask_friend";
// The std::string entries are not const, and an inline variable is one object for the whole
// program. An assignment to one of them would therefore change the key for every file that reads
// it, which cannot happen to the constexpr ones.
inline std::string AlertTooFarToDisenchant = "alert.too_far_to_disenchant";
inline constexpr auto BattlePassTooltipRequirement = "battle_pass.tooltip.requirement";
inline constexpr auto BattlePassTooltipInactive = "battle_pass.tooltip.inactive";
inline std::string LockText = "lock.text";
inline std::string PopupDisenchantDisenchantButtonText = "popup.disenchant.disenchant_button_text";
inline std::string PopupDisenchantGiftTooltipText = "popup.disenchant.gift.tooltip";
// The constant says ChargeReward while the key says suppportreward, with three p's. Search for the
// key exactly as it is spelt here.
inline std::string PopupChargeRewardTitleText = "popup.suppportreward.title";
inline std::string PopupChargeRewardDescriptionText = "popup.suppportreward.description";
inline std::string PopupPuzzleInfoStep1 = "popup.puzzle.info.step1";
inline std::string PopupPuzzleInfoStep2 = "popup.puzzle.info.step2";
inline std::string PopupPuzzleInfoStep3 = "popup.puzzle.info.step3";
// TapToContinue further down holds this same key, so a change to the text in the locale files
// shows wherever either name is used.
inline std::string PopupPuzzleInfoTapToContinue = "popup.puzzle.info.description";
inline constexpr auto PopupSettingsCollectionsTitle = "side.panel.collections.title";
inline constexpr auto PopupSettingsCollectionsGet = "side.panel.collections.get";
inline constexpr auto PopupSettingsCollectionsTooltip = "side.panel.collections.tooltip";
// The steps lie under collections_v2, while other entries of this group begin with collections or
// with the singular collection. These beginnings are different keys, so check which one a new
// entry belongs to.
inline constexpr auto CollectionsTutorialStep1 = "collections_v2.tutorial.step1";
inline constexpr auto CollectionsTutorialStep2 = "collections_v2.tutorial.step2";
inline constexpr auto CollectionsTutorialStep3 = "collections_v2.tutorial.step3";
inline constexpr auto CollectionsTutorialStep4 = "collections_v2.tutorial.step4";
inline constexpr auto CollectionsRewardDescription = "collections.reward.description";
inline constexpr auto CollectionsElementHelp = "collection.element.help";
inline constexpr auto CollectionsUnlockTitle = "collection.unlock.title";
inline constexpr auto CollectionsUnlockDescription = "collection.unlock.description";
// This and the next are patterns, not finished keys: {0} has to be filled before the lookup. With
// 7 as the first argument of an fmt call, this one becomes "collections.7.name".
inline constexpr auto CollectionIngredientTitle = "collections.{0}.name";
inline constexpr auto CollectionIngredientDescription = "collections.{0}.description";
inline constexpr auto CollectionsMateInfo = "collections.mate_info";
// The mate's number and the step stand in both the name and the string, and nothing here derives
// one from the other. A further mate or step needs an entry of its own, with the numbers changed
// in both places.
inline std::string Mate1TutorialStep1 = "tutorial.mates.mate_1.step1";
inline std::string Mate1TutorialStep2 = "tutorial.mates.mate_1.step2";
inline std::string Mate2TutorialStep1 = "tutorial.mates.mate_2.step1";
inline std::string Mate2TutorialStep2 = "tutorial.mates.mate_2.step2";
inline std::string Mate3TutorialStep1 = "tutorial.mates.mate_3.step1";
inline std::string Mate3TutorialStep2 = "tutorial.mates.mate_3.step2";
inline std::string Mate4TutorialStep1 = "tutorial.mates.mate_4.step1";
inline std::string Mate4TutorialStep2 = "tutorial.mates.mate_4.step2";
inline std::string PopupMateInfoDescriptionTitle = "popup.mate_info.description.title";
inline std::string PopupMateInfoEvent = "popup.mate_info.find.event";
inline std::string PopupMateInfoOffer = "popup.mate_info.find.offer";
inline std::string PopupMateInfoCollection = "popup.mate_info.find.collection";
inline std::string PopupMateInfoOk = "popup.mate_info.btn_ok";
// The constant names the town of arrival and the key the direction of the ride, so Town2 goes with
// 1to2 and Town1 with 2to1. The descriptions below follow the same pattern.
inline constexpr auto FerryPopupTown2Title = "ferry.popup.ride.title1to2";
inline constexpr auto FerryPopupTown1Title = "ferry.popup.ride.title2to1";
inline constexpr auto FerryPopupTown2Description = "ferry.popup.ride.description1to2";
inline constexpr auto FerryPopupTown1Description = "ferry.popup.ride.description2to1";
inline constexpr auto FerryPopupRide = "ferry.popup.ride.button.ok";
inline constexpr auto FerryPopupLockedDescription = "ferry.popup.locked.description";
// Of the loading texts, this is the one tied to a direction, from town 1 to town 2. The two
// failure texts that follow name no town.
inline constexpr auto FerryPopupLoadingTown2Description = "ferry.popup.loading.description1to2";
inline constexpr auto FerryPopupLoadingFailed = "ferry.popup.loading.failed";
inline constexpr auto FerryPopupLoadingUnfit = "ferry.popup.loading.unfit";
inline std::string RequiredItemsLabel = "required.items.label";
inline constexpr auto TapToContinue = "popup.puzzle.info.description";
inline constexpr auto DisenchantMaterialsTitle = "popup.disenchant.materials.title";
// Lies beside materials.title, not below it: titleProgress is one word in the key, with a capital
// P.
inline constexpr auto DisenchantStepProgress = "popup.disenchant.materials.titleProgress";
inline constexpr auto PlayerReturnTitle = "player.return.window.title";
// The length of absence is part of the key. The 7-day and 30-day hints have separate texts, while
// the title and the button have one key each without a day count.
inline constexpr auto PlayerReturn7d = "player.return7d.window.hint";
inline constexpr auto PlayerReturn30d = "player.return30d.window.hint";
inline constexpr auto PlayerReturnButton = "player.return.window.button";
inline constexpr auto PrizePieceRewardTooltip = "prize_piece.reward_tooltip.caption";
inline constexpr auto PrizePieceRewardText = "prize_piece.reward.subtitle";

}  // namespace Kavro::TextId
