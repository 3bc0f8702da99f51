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

inline constexpr auto ClanTownLockInit = "community.town.button.lock.alert.init";
inline constexpr auto ClanTutorialIcon = "community.tutorial.icon";
inline constexpr auto ClanIntroTitle = "community.popup.intro.title";
inline constexpr auto ClanIntroDescription1 = "community.popup.intro.description.1";
inline constexpr auto ClanIntroDescription2 = "community.popup.intro.description.2";
inline constexpr auto ClanIntroDescription3 = "community.popup.intro.description.3";
inline constexpr auto ClanIntroRequirement = "community.popup.intro.requirement";
inline constexpr auto ClanIntroPlay = "community.popup.intro.button.play";
inline constexpr auto ClanWorldRatings = "community.popup.main.clan.button.world.text";
inline constexpr auto ClanCountryRatings = "community.popup.main.clan.button.your.country.text";
inline constexpr auto ClanMemberLevel = "community.popup.main.member.level";
inline constexpr auto ClanMemberHelp = "community.popup.main.member.help";
inline constexpr auto ClanMembersCount = "community.popup.main.community.members";
inline constexpr auto ClanAlertYes = "community.popup.main.community.alert.button.yes";
inline constexpr auto ClanAlertNo = "community.popup.main.community.alert.button.no";
inline constexpr auto ClanAlertKicked = "community.alert.kicked";
inline constexpr auto ClanActiveMembers = "community.chat.active_members";
inline constexpr auto ClanChatBanned = "community.chat.banned";
inline constexpr auto ClanChatRequestLives = "community.chat.request_lives";
inline constexpr auto ClanChatWrite = "community.chat.write";
inline constexpr auto ClanChatSend = "community.chat.send_message";
inline constexpr auto ClanChatYou = "community.chat.message.name.lable.you";
inline constexpr auto ClanChatReport = "community.chat.message.tooltip.button";
inline constexpr auto ClanChatReported = "community.chat.message.tooltip.sent";
inline constexpr auto ClanLifeRequestTitle = "community.chat.life_request.title";
inline constexpr auto ClanLifeRequestSend = "community.chat.life_request.button";
inline constexpr auto ClanLifeRequestTooltip = "community.chat.life_request.tooltip.text";
inline constexpr auto ClanLifeRequestTooltipButton = "community.chat.life_request.tooltip.button";
inline constexpr auto ClanJoinRequestTitle = "community.chat.join_request.title";
inline constexpr auto ClanJoinRequestAccept = "community.chat.join_request.accept";
inline constexpr auto ClanJoinRequestDecline = "community.chat.join_request.decline";
inline constexpr auto ClanSystemJoined = "community.chat.system.joined";
inline constexpr auto ClanSystemLeft = "community.chat.system.left";
inline constexpr auto ClanSystemKicked = "community.chat.system.kicked";
inline constexpr auto ClanSystemRename = "community.chat.system.rename";
inline constexpr auto ClanSearchTitle = "community.popup.search.title";
inline constexpr auto ClanSearchButton = "community.popup.search.button";
inline constexpr auto ClanSearchJoin = "community.popup.search.item.button";
inline constexpr auto ClanJoinRegistered = "community.alert.join.registered";
inline constexpr auto ClanJoinLockMembers = "community.popup.main.community.join.alert.lock.members";
inline constexpr auto ClanJoinRequestSent = "community.popup.main.community.join.alert.request_sent";
inline constexpr auto ClanNameLabel = "community.popup.main.clan.name.text";
inline constexpr auto ClanDescriptionLabel = "community.popup.main.clan.description.text";
inline constexpr auto ClanLogoLabel = "community.popup.main.logo.text";
inline constexpr auto ClanTypeLabel = "community.popup.main.clan.type.text";
inline constexpr auto ClanLevelLabel = "community.popup.main.level.text";
inline constexpr auto ClanTypePrivate = "community.type.private";
inline constexpr auto ClanTypePublic = "community.type.public";
inline constexpr auto ClanCreateButton = "community.popup.main.button.create.text";
inline constexpr auto ClanInProgress = "community.popup.main.button.create.text.in.progress";
inline constexpr auto ClanEditDone = "community.popup.main.button.edit.done";
inline constexpr auto ClanChangeLogo = "community.popup.main.logo.button.text";
inline constexpr auto ClanNameTooShort = "community.popup.main.community.creation.alert.lock.empty.name";
inline constexpr auto ClanNameCensor = "community.popup.main.alert.name.censor";
inline constexpr auto ClanMaxLevel = "community.popup.main.alert.max.level";
inline constexpr auto ClanLogoTitle = "community.popup.logo.select.title";
inline constexpr auto ClanLogoDescription = "community.popup.logo.select.description";
inline constexpr auto ClanLogoAccept = "community.popup.logo.select.button.text";
inline constexpr auto ClanAboutTitle = "community.popup.about.title";
inline constexpr auto ClanAboutMembers = "community.popup.about.members";
inline constexpr auto ClanAboutType = "community.popup.about.community.type";
inline constexpr auto ClanAboutLevel = "community.popup.about.community.level";
inline constexpr auto ClanAboutScore = "community.popup.about.community.score";
inline constexpr auto ClanAboutHelp = "community.popup.about.community.help";
inline constexpr auto ClanAboutLeave = "community.popup.about.button.leave";
inline constexpr auto ClanLeaveTitle = "community.popup.main.community.leave.alert.title";
inline constexpr auto ClanLeaveAlert = "community.popup.main.community.leave.alert";
inline constexpr auto ClanLeaveLastMember = "community.popup.main.community.leave.alert.last.member";
inline constexpr auto ClanLeaveLead = "community.popup.main.community.leave.alert.lead";
inline constexpr auto ClanPromoteButton = "community.popup.main.community.lead.button.promote";
inline constexpr auto ClanKickButton = "community.popup.main.community.lead.button.kick";
inline constexpr auto ClanPromoteTitle = "community.popup.main.community.lead.alert.promote.title";
inline constexpr auto ClanPromoteAlert = "community.popup.main.community.lead.alert.promote";
inline constexpr auto ClanKickTitle = "community.popup.main.community.lead.alert.kick.title";
inline constexpr auto ClanKickAlert = "community.popup.main.community.lead.alert.kick";

}  // namespace TextId
}  // namespace Kavro
