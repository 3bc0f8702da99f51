/*
 * Keeps the player's clan membership and a shared model of the clan in step. ClanId together with
 * the profile decides whether there is a clan; the model is built from them on demand, and
 * UpdateClan then fills it in place, so holders of the pointer see new data. Life requests,
 * responders and reported messages belong to one clan and are dropped when the clan changes or is
 * left.
 */
#include "progress/clans/ClansState.h"

#include <algorithm>

#include "core/json/JsonFields.h"
#include "progress/clans/ClanModel.h"

namespace Kavro {

void ClanModel::Merge(const ClanModel& clanModel) {
    // A model without an id would blank out good data, and merging a model into itself has nothing
    // to copy.
    if (&clanModel == this || !clanModel.IsValid()) return;

    Id = clanModel.Id;
    Owner = clanModel.Owner;
    Name = clanModel.Name;
    Description = clanModel.Description;
    LogoId = clanModel.LogoId;
    MinLevel = clanModel.MinLevel;
    Level = clanModel.Level;
    Lives = clanModel.Lives;
    IsPrivate = clanModel.IsPrivate;
    MembersCount = clanModel.MembersCount;
    // Comes after MembersCount because a list that was sent overrides the number. A count of 30
    // with no list stays 30; with a list of 28 it becomes 28.
    UpdateMembers(clanModel.Members);
}

void ClanModel::UpdateMembers(const std::vector<std::string>& memberIds) {
    if (memberIds.empty()) return;

    Members = memberIds;
    MembersCount = static_cast<int>(Members.size());
}

void ClansState::LifeResponder::Describe(JsonFields& fields) {
    fields.Add("UserId", UserId);
    fields.Add("RequestId", RequestId);
    fields.Add("ExpireAt", ExpireAt);
    fields.Add("Avatar", Avatar);
    fields.Add("Accepted", Accepted);
}

void ClansState::ReportedChatMessage::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("ExpireAt", ExpireAt);
}

// The cache is mutable so that this const getter can create or drop it. Dropping it only releases
// this reference: whoever still holds the old pointer keeps the old model.
std::shared_ptr<ClanModel> ClansState::ClanModel() const {
    if (!IsInClan()) {
        _clanModel.reset();
    } else if (!_clanModel) {
        _clanModel = std::make_shared<Kavro::ClanModel>();
        _clanModel->Id = *ClanId;
        _clanModel->Level = UserLevel;
    }
    return _clanModel;
}

void ClansState::UpdateClan(const Kavro::ClanModel& clanModel) {
    if (!clanModel.IsValid() || !HasProfile()) return;

    // An unset ClanId also differs from the new id, so joining a first clan clears the chat data
    // too. The comparison has to come before ClanId is overwritten.
    if (ClanId != clanModel.Id) ForgetChat();
    ClanId = clanModel.Id;
    LogoId = clanModel.LogoId;
    ClanOwner = clanModel.Owner;

    // ClanId is set by now and the profile was checked above, so IsInClan() holds and the pointer
    // is not null.
    const auto model = ClanModel();
    model->Merge(clanModel);

    // A clan that was founded a moment ago comes without these.
    if (model->Owner.empty()) model->Owner = *UserId;
    if (model->Level < 1) model->Level = UserLevel;
    if (model->Members.empty()) model->UpdateMembers({*UserId});
}

void ClansState::LeaveClan() {
    ClanId.reset();
    ClanOwner.reset();
    LogoId = 0;
    _clanModel.reset();
    ForgetChat();
}

void ClansState::ForgetChat() {
    LifeRequestId.reset();
    LifeResponders.clear();
    ReportedChatMessages.clear();
}

int ClansState::GetLifeRespondsCountToAccept() const {
    // Counts the answers whose Accepted is still false, those the player has yet to take.
    return IsInClan() ? static_cast<int>(std::ranges::count(LifeResponders, false, &LifeResponder::Accepted)) : 0;
}

bool ClansState::HasExpiredReportedMessages(std::int64_t currentTimestamp) const {
    return std::ranges::any_of(ReportedChatMessages,
                               [=](const auto& message) { return message.ExpireAt <= currentTimestamp; });
}

bool ClansState::CleanupExpiredReportedMessages(std::int64_t currentTimestamp) {
    auto& messages = ReportedChatMessages;
    const std::size_t before = messages.size();

    std::erase_if(messages, [=](const auto& message) { return message.ExpireAt <= currentTimestamp; });
    // Expired messages go first so that they take no places within the limit. With 103 left, the
    // first three are erased, which are the oldest as long as new ones are appended. The size test
    // keeps end() minus the limit from pointing before begin().
    if (messages.size() > ReportedChatMessagesLimit)
        messages.erase(messages.begin(), messages.end() - ReportedChatMessagesLimit);
    return messages.size() < before;
}

// The clan model is not among the fields, so after loading ClanModel() starts again from ClanId.
void ClansState::Describe(JsonFields& fields) {
    fields.Add("UserId", UserId);
    fields.Add("LastClanActivity", LastClanActivity);
    fields.Add("ClanId", ClanId);
    fields.Add("ClanOwner", ClanOwner);
    fields.Add("LogoId", LogoId);
    fields.Add("AwaitCreateClan", AwaitCreateClan);
    fields.Add("AwaitLeaveClan", AwaitLeaveClan);
    fields.Add("LifeRequestId", LifeRequestId);
    fields.Add("LifeResponders", LifeResponders);
    fields.Add("ReportedChatMessages", ReportedChatMessages);
}

}  // namespace Kavro
