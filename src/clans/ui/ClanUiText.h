// How the clan windows show what players wrote: names, descriptions and chat lines are shown as typed, so that no
// markup, colour code or change of writing direction in them reaches the text around them. Also the clan's text
// keys and the small formats that several windows share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kavro {

class Image;
class Node;
class LocalizedText;
struct ClanMemberModel;
struct UILocalizedTextData;

namespace ClanUiText {

/// The most characters of a name and of a clan's description that are shown; the rest gives way to an ellipsis.
inline constexpr std::size_t NameLimit = 24, DescriptionLimit = 90;

/// Markup-free and isolated in its own direction, ready to be put into a label or a text of the game. With a limit,
/// at most that many characters.
std::string Shown(std::string_view playerText, std::size_t limit = 0);
std::string ShownName(std::string_view name);
/// The member's name, or "User #" and the id when the name is empty.
std::string MemberName(const ClanMemberModel* member, std::string_view memberId);
/// A text key with one name that a player chose for its marker; the name is shown literally.
UILocalizedTextData WithPlayerText(std::string_view textId, std::string_view marker, std::string_view playerText);
/// "mm:ss" while whole hours are 0, else "hh:mm:ss".
std::string ShortDuration(std::int64_t seconds);
std::string LongDuration(std::int64_t seconds);
/// The clan's logo, or the image hidden when the id has none.
void ShowLogo(Image& image, int logoId);
/// Whether the node's middle lies in the upper half of its screen, where a tooltip opens below it.
bool IsInUpperHalf(const Node& node);

}  // namespace ClanUiText

namespace TextId {

inline constexpr auto ClansTownNoInternet = "community.town.button.lock.alert.inet";
inline constexpr auto ClansTownLockedAlert = "community.town.button.lock.alert.init";
inline constexpr auto ClansTutorialIcon = "community.tutorial.icon";
inline constexpr auto ClansIntroTitle = "community.popup.intro.title";
inline constexpr auto ClansIntroDescription1 = "community.popup.intro.description.1";
inline constexpr auto ClansIntroDescription2 = "community.popup.intro.description.2";
inline constexpr auto ClansIntroDescription3 = "community.popup.intro.description.3";
inline constexpr auto ClansIntroRequirement = "community.popup.intro.requirement";
inline constexpr auto ClansIntroPlay = "community.popup.intro.button.play";
inline constexpr auto ClanRatingWorld = "community.popup.main.clan.button.world.text";
inline constexpr auto ClanRatingLocal = "community.popup.main.clan.button.your.country.text";
inline constexpr auto ClanMemberLevelText = "community.popup.main.member.level";
inline constexpr auto ClanMemberHelpText = "community.popup.main.member.help";
inline constexpr auto ClansMembersWithCount = "community.popup.main.community.members";
inline constexpr auto ClansLeaveYes = "community.popup.main.community.alert.button.yes";
inline constexpr auto ClansLeaveNo = "community.popup.main.community.alert.button.no";
inline constexpr auto ClanAlertYouKicked = "community.alert.kicked";
inline constexpr auto ClanAlertYouKickedUntil = "community.popup.main.alert.kicked";
inline constexpr auto ClanChatActiveUsersText = "community.chat.active_members";
inline constexpr auto ClanChatBannedAlert = "community.chat.banned";
inline constexpr auto ClanChatRequestLivesButton = "community.chat.request_lives";
inline constexpr auto ClanChatMessageWriteButton = "community.chat.write";
inline constexpr auto ClanChatMessageSendButton = "community.chat.send_message";
inline constexpr auto ClanChatMessageYouTitle = "community.chat.message.name.lable.you";
inline constexpr auto ClanChatIncomeLifeHelpButton = "community.chat.life_request.help";
inline constexpr auto ClanChatMessageReportButton = "community.chat.message.tooltip.button";
inline constexpr auto ClanChatMessageReportSent = "community.chat.message.tooltip.sent";
inline constexpr auto ClanChatIncomeLifeRequestTitle = "community.chat.life_request.title";
inline constexpr auto ClanChatIncomeLifeRequestButton = "community.chat.life_request.button";
inline constexpr auto ClanLifeRequestTooltipText = "community.chat.life_request.tooltip.text";
inline constexpr auto ClanLifeRequestTooltipButton = "community.chat.life_request.tooltip.button";
inline constexpr auto ClanChatJoinRequestTitle = "community.chat.join_request.title";
inline constexpr auto ClanChatJoinRequestAccept = "community.chat.join_request.accept";
inline constexpr auto ClanChatJoinRequestDecline = "community.chat.join_request.decline";
inline constexpr auto ClanChatSystemJoinedMessage = "community.chat.system.joined";
inline constexpr auto ClanChatSystemLeftMessage = "community.chat.system.left";
inline constexpr auto ClanChatSystemKickedMessage = "community.chat.system.kicked";
inline constexpr auto ClanChatSystemRenameMessage = "community.chat.system.rename";
inline constexpr auto ClansSearchTitle = "community.popup.search.title";
inline constexpr auto ClansSearchButton = "community.popup.search.button";
inline constexpr auto ClansJoinRequestButton = "community.popup.search.item.button";
inline constexpr auto ClansJoinRequestRegisteredAlert = "community.alert.join.registered";
inline constexpr auto ClansLeaveBeforeJoinAlert = "community.popup.main.community.join.alert.lock.community";
inline constexpr auto ClansYourLevelLowerThanClanMinLevel = "community.popup.main.community.join.alert.lock.level";
inline constexpr auto ClansCannotJoinFullMembers = "community.popup.main.community.join.alert.lock.members";
inline constexpr auto ClansJoinRequestSentAlert = "community.popup.main.community.join.alert.request_sent";
inline constexpr auto ClanNameText = "community.popup.main.clan.name.text";
inline constexpr auto ClanDescriptionText = "community.popup.main.clan.description.text";
inline constexpr auto ClanCreateLogoText = "community.popup.main.logo.text";
inline constexpr auto ClanType = "community.popup.main.clan.type.text";
inline constexpr auto ClanCreateMinLevel = "community.popup.main.level.text";
inline constexpr auto ClanPrivate = "community.type.private";
inline constexpr auto ClanPublic = "community.type.public";
inline constexpr auto ClanMainActionCreateButton = "community.popup.main.button.create.text";
inline constexpr auto ClanAlertInProgress = "community.popup.main.button.create.text.in.progress";
inline constexpr auto ClanMainActionDoneButton = "community.popup.main.button.edit.done";
inline constexpr auto ClansDetailsChange = "community.popup.main.logo.button.text";
inline constexpr auto ClanEditNameLengthError = "community.popup.main.community.creation.alert.lock.empty.name";
inline constexpr auto ClanCreateAlertCensoredName = "community.popup.main.alert.name.censor";
inline constexpr auto ClanCreateAlertMaxLevel = "community.popup.main.alert.max.level";
inline constexpr auto ClansSelectLogoTitle = "community.popup.logo.select.title";
inline constexpr auto ClansSelectLogoDescription = "community.popup.logo.select.description";
inline constexpr auto ClansSelectLogoAccept = "community.popup.logo.select.button.text";
inline constexpr auto ClansDetailsTitle = "community.popup.about.title";
inline constexpr auto ClansMembers = "community.popup.about.members";
inline constexpr auto ClansDetailsType = "community.popup.about.community.type";
inline constexpr auto ClansDetailsLevel = "community.popup.about.community.level";
inline constexpr auto ClansDetailsScore = "community.popup.about.community.score";
inline constexpr auto ClansDetailsHelp = "community.popup.about.community.help";
inline constexpr auto ClansDetailsJoin = "community.popup.about.community.join";
inline constexpr auto ClansDetailsLeave = "community.popup.about.button.leave";
inline constexpr auto ClansLeaveTitle = "community.popup.main.community.leave.alert.title";
inline constexpr auto ClansLeaveText = "community.popup.main.community.leave.alert";
inline constexpr auto ClansLeaveAndDeleteText = "community.popup.main.community.leave.alert.last.member";
inline constexpr auto ClansLeaveAsLeadText = "community.popup.main.community.leave.alert.lead";
inline constexpr auto ClanMemberPromoteButton = "community.popup.main.community.lead.button.promote";
inline constexpr auto ClanMemberKickButton = "community.popup.main.community.lead.button.kick";
inline constexpr auto ClanPromoteMemberAlertTitle = "community.popup.main.community.lead.alert.promote.title";
inline constexpr auto ClanPromoteMemberAlertText = "community.popup.main.community.lead.alert.promote";
inline constexpr auto ClanKickMemberAlertTitle = "community.popup.main.community.lead.alert.kick.title";
inline constexpr auto ClanKickMemberAlertText = "community.popup.main.community.lead.alert.kick";

}  // namespace TextId
}  // namespace Kavro
