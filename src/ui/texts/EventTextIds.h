// Text keys of special events and marathons, each filled with the event's bundle id.
#pragma once

#include <string>
#include <string_view>

namespace Kavro::TextId {

// The result is a key, not the wording a player sees, and it still has to be looked up, for
// example through LocalizedText::Initialize. It is a std::string that owns its characters, so it
// does not depend on the argument after the call. Keep it as a std::string: a string_view made
// from the temporary result dangles once the statement ends.
std::string GetSENameTextId(std::string_view id);
std::string GetSEWelcomeTextId(std::string_view id);
// Parameters called id and seId have the same type, so the compiler cannot catch an id handed to
// the wrong family of getters.
std::string GetSELevelWinTextId(std::string_view seId);
std::string GetSEStageWinTextId(std::string_view seId);
std::string GetSEWinProgressTextId(std::string_view seId);
std::string GetSERewardTooltip(std::string_view seId);
std::string GetSEBriefingMaterialTooltip(std::string_view seId);
std::string GetSEBlockersBriefingTutorialText(std::string_view seId);
std::string GetSEMapBlockerInfo(std::string_view seId);
std::string GetSEMapRollBackInfo(std::string_view seId);
std::string GetSERollBackDontGiveUpText(std::string_view seId);
std::string GetSERollBackPreDefeatText(std::string_view seId);
std::string GetSERollBackPreDefeatConfirmTitle(std::string_view seId);
std::string GetSERollBackPreDefeatConfirmDescription(std::string_view seId);
std::string GetMarathonStagesProgressTextId(std::string_view id);
std::string GetMarathonStageTimerHeaderTextId(std::string_view id);
std::string GetMarathonLastStageTimerHeaderTextId(std::string_view id);
std::string GetMarathonIconGiftTextId(std::string_view id);
std::string GetMarathonTapToContinueTextId(std::string_view id);
std::string GetMarathonNextStageTextId(std::string_view id);
// The number is part of the function name, so code that walks through the three separators has to
// call each getter itself.
std::string GetMarathonInfoSep1TextId(std::string_view id);
std::string GetMarathonInfoSep2TextId(std::string_view id);
std::string GetMarathonInfoSep3TextId(std::string_view id);
std::string GetMarathonInfoOkTextId(std::string_view id);
std::string GetMarathonInfoDescriptionTextId(std::string_view id);
std::string GetMarathonInfoStagesTextId(std::string_view id);
std::string GetMarathonStagesCompletedTextId(std::string_view id);
std::string GetMarathonStagesRewardTooltipTextId(std::string_view id);
std::string GetMarathonTimerTooltipTextId(std::string_view id);
std::string GetSERollBackMapTutorialCounter(std::string_view seId);
std::string GetSERollBackMapTutorialLevels(std::string_view seId);
// The marathon stage title and its description stand apart, with the SE pair between them, so
// match title and description by the full name and not by position.
std::string GetMarathonStageNotificationTitle(std::string_view id);
std::string GetSENotificationTitle(std::string_view seId);
std::string GetSENotificationDescription(std::string_view seId);
std::string GetMarathonStageNotificationDescription(std::string_view id);
std::string GetMarathonNextStageNotificationTitle(std::string_view id);
std::string GetMarathonNextStageNotificationDescription(std::string_view id);

}  // namespace Kavro::TextId
