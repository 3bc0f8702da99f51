// Text keys of the briefing, the level goals, the pets and the level screens. They sit with the design data so that
// the board can name what it shows.
#pragma once

#include <string>

namespace Kavro::TextId {

// The constexpr names in this namespace are plain const char pointers to literals, fixed at
// compile time, so they can be used in static initialisers of other files. Comparing two of them
// with == compares addresses and not the key text; wrap one side in std::string_view to compare
// the text.
inline constexpr auto TrickHummerHintLabel = "trick.hummer.hint.label";
inline constexpr auto TrickColorHintLabel = "trick.color.hint.label";
inline constexpr auto TrickBombHintLabel = "trick.bomb.hint.label";
inline constexpr auto TrickGloveHintLabel = "trick.glove.hint.label";
// The glove alone has a second label in this group, with "use" where its hint key has "hint"; the
// other three tricks have just the hint.
inline constexpr auto TrickGloveUseLabel = "trick.glove.use.label";
// PopupBriefButton below holds the same key as a std::string, so a change of this key has to be
// made in both places.
inline constexpr auto BriefStartPlay = "popup.brief.button";
inline constexpr auto TaskTypeActionMakeMatches = "task.type.action.make.matches";
inline constexpr auto TaskTypeActionBreak = "task.type.action.break";
inline constexpr auto TaskTypeActionCollect = "task.type.action.collect";
inline constexpr auto TaskTypeActionDropDown = "task.type.action.drop.down";
inline constexpr auto TaskTypeActionActivate = "task.type.action.activate";
inline constexpr auto TaskTypeActionSpread = "task.type.action.spread";
inline constexpr auto TaskTypeActionFind = "task.type.action.find";
// The colour names are told apart by the number in the key alone: 1260 is red, 1263 is yellow and
// 1266 is pink. Two swapped numbers would still compile and would show the wrong colour.
inline constexpr auto Substring_ColorName_Red = "tasks_9.xml.game.taskConfigs.taskConfig.1.1260.defaults.param.value";
inline constexpr auto Substring_ColorName_Green = "tasks_9.xml.game.taskConfigs.taskConfig.1.1261.defaults.param.value";
inline constexpr auto Substring_ColorName_Blue = "tasks_9.xml.game.taskConfigs.taskConfig.1.1262.defaults.param.value";
inline constexpr auto Substring_ColorName_Yellow =
    "tasks_9.xml.game.taskConfigs.taskConfig.1.1263.defaults.param.value";
inline constexpr auto Substring_ColorName_Orange =
    "tasks_9.xml.game.taskConfigs.taskConfig.1.1264.defaults.param.value";
inline constexpr auto Substring_ColorName_Emerald =
    "tasks_9.xml.game.taskConfigs.taskConfig.1.1265.defaults.param.value";
inline constexpr auto Substring_ColorName_Pink = "tasks_9.xml.game.taskConfigs.taskConfig.1.1266.defaults.param.value";
inline constexpr auto BoosterBlastName = "booster.blast.name";
inline constexpr auto BoosterStarName = "booster.star.name";
inline constexpr auto BoosterLightningName = "booster.lightning.name";
inline constexpr auto PopupButtonBuyFor = "popup.button.buy_for";
inline constexpr auto MessagesPopupDefeatYouCompletedQuestOnlyOn = "messages.popup.defeat.youCompletedQuestOnlyOn";
inline constexpr auto MessagesPopupDefeatYouNotCompletedSpiderWebTask =
    "messages.popup.defeat.youNotCompletedSpiderWebTask";
inline constexpr auto PopupPreDefeatNoMoves = "popup.preDefeat.no.moves";
inline constexpr auto PopupPreDefeatOutOfMoves = "popup.preDefeat.out.of.moves";
inline constexpr auto PopupPreDefeatBombExploded = "popup.preDefeat.bombs.exploded";
inline constexpr auto PopupPreDefeatDescription = "popup.preDefeat.description";
inline constexpr auto PopupPreDefeatLoseDescription = "popup.preDefeat.lose_describtion";
inline constexpr auto PopupPreDefeatBombExplodedDescription = "popup.preDefeat.bombs.exploded.description";
inline constexpr auto PopupButtonContinueFor = "popup.button.continue_for";
// This key sits under the one of PopupPreDefeatNoMoves, with ".continue" added, so it can't be
// worked out from the constant's name.
inline constexpr auto PopupPreDefeatOkButton = "popup.preDefeat.no.moves.continue";
inline constexpr auto PopupPreDefeatTapToReturn = "popup.preDefeat.tapToReturn";
inline constexpr auto PopupPreDefeatMovesLabel = "popup.preDefeat.moves.label";
// This key and the next begin with "popup.defeaut.confirm" and not with "popup.preDefeat" as their
// neighbours do, so a search by that prefix misses them.
inline constexpr auto PopupPreDefeatConfirmDefeatTitle = "popup.defeaut.confirm.title";
inline constexpr auto PopupPreDefeatConfirmDefeatDescription = "popup.defeaut.confirm.description";
inline constexpr auto PopupDontGiveUpTitle = "popup.do.not.give.up.title";
inline constexpr auto PopupDontGiveUpDescription = "popup.do.not.give.up.description";
inline constexpr auto PopupDontGiveUpContinue = "popup.do.not.give.up.button";
inline constexpr auto PopupWinTitle = "popup.win.title";
// The title is filed under "popup.win", but this description under "messages.popup.victory",
// together with MessagesPopupVictorySuccess.
inline constexpr auto PopupWinDescription = "messages.popup.victory.description";
inline constexpr auto MessagesPopupVictorySuccess = "messages.popup.victory.success";
inline constexpr auto PopupWinReward = "popup.win.reward";
inline constexpr auto PopupWinButton = "popup.win.button.ok";
inline constexpr auto PopupWinNext = "popup.win.button.next";
// The names declared as std::string are objects built at program start, one for the whole program,
// and not constants. A static initialiser in another file may run before they are filled, and an
// assignment to one would change the key for every user of it.
inline std::string PopupBriefButton = "popup.brief.button";
inline std::string PopupBriefBoosterTitle = "popup.brief.booster.title";
inline std::string PopupBriefCanGive = "popup.brief.can.give";
inline std::string PopupBriefLevelEasy = "popup.brief.level.easy.n";
inline std::string PopupBriefLevelHard = "popup.brief.level.hard.n";
inline std::string PopupBriefBoosterLocked = "popup.brief.booster.locked";
// A pointer among the strings: code that needs a std::string reference gets a temporary made from
// this one.
inline constexpr auto PopupBriefBoosterChoose = "popup.brief.booster.choose";
inline std::string TooltipTrickHummerLocked = "tooltip.trick.hummer.locked";
inline std::string TooltipTrickBombLocked = "tooltip.trick.bomb.locked";
inline std::string TooltipTrickColorLocked = "tooltip.trick.color.locked";
inline std::string TooltipTrickGloveLocked = "tooltip.trick.glove.locked";
inline std::string PopupBriefingMateTutorial = "popup.brief.mate.tutorial";
inline std::string PopupMateFree = "popup.brief.mate.free";
// This copies the text of PopupBriefButton once, at start-up, so it has to stay below that line. A
// later change of either string does not reach the other.
inline std::string PlayButtonOnFirstFBSession = PopupBriefButton;
inline constexpr auto NewBoosterDescription = "popup.new.booster.description";
inline constexpr auto BriefGoalsLabel = "popup.brief.level.goals";
inline constexpr auto MOVES_FORM1 = "bonus.more.moves.form1";
inline constexpr auto MOVES_FORM2 = "bonus.more.moves.form2";
inline constexpr auto MOVES_FORM3 = "bonus.more.moves.form3";

// The pets, as their information popups and the briefing describe them.
inline std::string PopupMate1Info = "popup.mate_info.mate_1.info";
// The pet keys are built as "popup.mate_info.mate_N." and then info, description or free, with N
// from 1 to 4. Nothing here maps a number to a variable, so a fifth pet needs three more lines and
// a case wherever code picks between them.
inline std::string PopupMate1Description = "popup.mate_info.mate_1.description";
// Not to be mixed up with PopupMateFree, whose key "popup.brief.mate.free" has no pet number.
inline std::string PopupMate1Free = "popup.mate_info.mate_1.free";
inline std::string PopupMate2Info = "popup.mate_info.mate_2.info";
inline std::string PopupMate2Description = "popup.mate_info.mate_2.description";
inline std::string PopupMate2Free = "popup.mate_info.mate_2.free";
inline std::string PopupMate3Info = "popup.mate_info.mate_3.info";
inline std::string PopupMate3Description = "popup.mate_info.mate_3.description";
inline std::string PopupMate3Free = "popup.mate_info.mate_3.free";
inline std::string PopupMate4Info = "popup.mate_info.mate_4.info";
inline std::string PopupMate4Description = "popup.mate_info.mate_4.description";
inline std::string PopupMate4Free = "popup.mate_info.mate_4.free";

}  // namespace Kavro::TextId
