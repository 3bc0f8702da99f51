/*
 * Fills the life items of the news list and turns a press of their button into calls on
 * GiftsManager. Initialize writes the texts, rebuilds the row of pictures from a hidden template
 * cell and sets the button's callback. Where lives are to be collected, the callback first asks
 * TakeWithinCap and shows the full-lives notice if there is no room; sending lives skips that and
 * waits for the result. An answered item leaves through RemoveSelf, which tells the listeners of
 * Removed.
 */
#include "town/news/NewsGiftItems.h"

#include "core/utils/Strings.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "ui/messages/MessageWindows.h"
#include "ui/texts/SocialTextIds.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Keeps the order of the lines, each of which must have its User set.
std::vector<std::string> IdsOf(const std::vector<GiftFriendData>& friends) {
    std::vector<std::string> ids;
    for (const GiftFriendData& line : friends) ids.push_back(line.User->Id());
    return ids;
}

// Empty when the manager has no user.
std::string OwnSocialId(GameSession& session) {
    const IUser* user = session.Managers.Get<IFacebookManager>().User();
    return user ? user->Id() : "";
}

}  // namespace

KAVRO_COMPONENT(NewsGiftFriendItem);
KAVRO_COMPONENT(NewsGiftClanMemberItem);
KAVRO_COMPONENT(NewsFriendAskedGiftItem);
KAVRO_COMPONENT(NewsFriendSentYouGiftItem);
KAVRO_COMPONENT(NewsClanSentYouGiftLivesItem);

void NewsGiftFriendItem::Initialize(const IUser& user) {
    _avatar->LoadAvatarPicture(user.Id(), user.GetAvatarUri(), true);
}

// A loader set on the gifts manager gets both pictures and decides between them. Without one the
// default picture is hidden and a missing address is passed on as an empty string.
void NewsGiftClanMemberItem::Initialize(GameSession& session, const std::string& memberId,
                                        const std::optional<std::string>& memberAvatar) {
    auto* gifts = session.Managers.TryGet<GiftsManager>();
    if (gifts && gifts->LoadClanMemberAvatar)
        return gifts->LoadClanMemberAvatar(memberId, memberAvatar.value_or(""), *_avatar, *_defaultAvatar);
    _defaultAvatar->GetNode().SetActive(false);
    _avatar->LoadAvatarPicture(memberId, memberAvatar.value_or(""), true);
}

void NewsGiftItem::SetTexts(std::string_view titleId, std::string description, int amount,
                            std::string_view buttonTextId) {
    _title->SetTextId(titleId);
    _description->SetText(std::move(description));
    _amount->SetText(std::to_string(amount));
    _button->SetLocalizedText(buttonTextId);
}

// Both texts name only the first friend: with three friends the text for several is used, and {0}
// becomes the first one's full name. An empty list also takes the text for several, with an empty
// name.
std::string NewsGiftItem::DescriptionOf(std::string_view singleId, std::string_view severalId,
                                        const std::vector<GiftFriendData>& friends) {
    const std::string format = Localization::GetText(friends.size() == 1 ? singleId : severalId);
    return Strings::Replace(format, "{0}", friends.empty() ? "" : friends.front().User->GetFullName());
}

// Initialize can run again on the same item, as Accept does with the friends left over, so the old
// pictures must go before new ones are added. The template is spared because AddCell clones it.
void NewsGiftItem::ClearCells() {
    Node& row = *_cellTemplate->Parent();
    for (Node* cell : row.Children()) {
        if (cell != &*_cellTemplate) cell->Destroy();
    }
    _cellTemplate->SetActive(false);
}

Node& NewsGiftItem::AddCell() {
    Node& cell = _cellTemplate->Clone(_cellTemplate->Parent());
    // The template is hidden, so its clone has to be switched on.
    cell.SetActive(true);
    return cell;
}

void NewsGiftItem::RemoveSelf() {
    // A second call stops here, which is what keeps Removed to a single raise.
    if (std::exchange(_isRemoved, true)) return;
    GetNode().SetActive(false);
    GetNode().Destroy();
    // Listeners run when the item is already hidden and its destruction has been asked for.
    Removed();
    Removed.RemoveAllListeners();
}

// One notice shared by all the items: assigning to the returned reference changes it for each of
// them. As a plain function pointer it can carry no state, so the session comes as its argument.
NewsGiftItem::FullLivesNotice& NewsGiftItem::ShowFullLivesWith() {
    static FullLivesNotice notice = [](GameSession& session) {
        UiManager::GetOrCreateUi<CommonMessageUI>(session).Initialize(UILocalizedTextData(TextId::LivesViralFullLives));
    };
    return notice;
}

void NewsFriendAskedGiftItem::Initialize(GameSession& session, GiftsManager& gifts,
                                         std::vector<GiftFriendData> friends) {
    _session = &session;
    // The parameter is empty after the move; everything below reads the field.
    _friends = std::move(friends);
    SetTexts(TextId::HelpToFriendsByGiftText,
             DescriptionOf(TextId::LivesViralRequestDescriptionSingle, TextId::LivesViralRequestDescriptionSeveral,
                           _friends),
             static_cast<int>(_friends.size()), TextId::LivesViralSend);
    ClearCells();
    for (const GiftFriendData& line : _friends) AddCell().Require<NewsGiftFriendItem>().Initialize(*line.User);
    _glow->SetActive(!session.PlayerProgress().TutorialsState.InboxLivesSeen);

    _button->SetCallback(this, [this, &gifts] {
        // The request carries the player's own id, so a press does nothing until the profile is
        // loaded.
        if (!_session->Managers.Get<IFacebookManager>().IsProfileLoaded()) return;
        // If the sending fails the item stays, and the button can be pressed again.
        gifts.AcceptGiftRequests(OwnSocialId(*_session), IdsOf(_friends), {this, [this](bool isSent) {
                                                                               if (isSent) RemoveSelf();
                                                                           }});
    });
}

void NewsFriendSentYouGiftItem::Initialize(GameSession& session, GiftsManager& gifts,
                                           std::vector<GiftFriendData> friends) {
    _session = &session;
    _friends = std::move(friends);
    SetTexts(TextId::LivesViralReceivedHeader,
             DescriptionOf(TextId::LivesViralReceivedDescriptionSingle, TextId::LivesViralReceivedDescriptionSeveral,
                           _friends),
             static_cast<int>(_friends.size()), TextId::PopupBuyLivesTitle);
    ClearCells();
    for (const GiftFriendData& line : _friends) AddCell().Require<NewsGiftFriendItem>().Initialize(*line.User);
    _glow->SetActive(!session.PlayerProgress().TutorialsState.InboxLivesSeen);
    _button->SetCallback(this, [this, &gifts] { Accept(gifts); });
}

// Takes as many lives as fit, from the front of the list. With five friends and a Count of two,
// the first two gifts are accepted and the item is filled anew with the other three. Count must
// not exceed the number of friends, since it splits the list.
void NewsFriendSentYouGiftItem::Accept(GiftsManager& gifts) {
    const int count = static_cast<int>(_friends.size());
    const GiftsTake take = gifts.TakeWithinCap(count);
    // Nothing has been accepted yet, so the item stays for later.
    if (take.IsFull) return ShowFullLives(*_session);

    std::vector<GiftFriendData> taken(_friends.begin(), _friends.begin() + take.Count);
    std::vector<GiftFriendData> rest(_friends.begin() + take.Count, _friends.end());
    gifts.AcceptGifts(OwnSocialId(*_session), IdsOf(taken));
    if (rest.empty()) return RemoveSelf();
    Initialize(*_session, gifts, std::move(rest));
}

void NewsClanSentYouGiftLivesItem::Initialize(GameSession& session) {
    _session = &session;
    const auto& responders = session.PlayerProgress().ClansState.LifeResponders;
    // With no responders this call leaves the texts, the pictures and the button as they were.
    if (responders.empty()) return;

    SetTexts(TextId::ClanInboxLivesTitle, Localization::GetText(TextId::ClanInboxLivesDescription),
             session.PlayerProgress().ClansState.GetLifeRespondsCountToAccept(), TextId::PopupBuyLivesTitle);
    ClearCells();
    for (const auto& responder : responders) {
        // Responders whose life was already accepted get no picture.
        if (!responder.Accepted)
            AddCell().Require<NewsGiftClanMemberItem>().Initialize(session, responder.UserId, responder.Avatar);
    }
    _button->SetCallback(this, [this] {
        auto* gifts = _session->Managers.TryGet<GiftsManager>();
        if (!gifts) return;
        // Asks for room for one life only. AcceptClanGiftLives takes no count, so there is no
        // remainder to show, unlike with friends' gifts, and the item goes at once.
        const GiftsTake take = gifts->TakeWithinCap(1);
        if (take.IsFull) return ShowFullLives(*_session);
        gifts->AcceptClanGiftLives();
        RemoveSelf();
    });
}

}  // namespace Kavro
