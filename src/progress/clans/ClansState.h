// What the progress keeps of the player's clan profile and clan.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kavro {

class JsonFields;
struct ClanModel;

class ClansState {
public:
    static constexpr std::size_t ReportedChatMessagesLimit = 100;

    /// A member who answered the player's request for lives.
    struct LifeResponder {
        std::string UserId;
        std::string RequestId;
        std::int64_t ExpireAt = 0;
        std::optional<std::string> Avatar;
        bool Accepted = false;

        void Describe(JsonFields& fields);
    };

    /// Stays hidden until it expires.
    struct ReportedChatMessage {
        std::string Id;
        std::int64_t ExpireAt = 0;

        void Describe(JsonFields& fields);
    };

    bool HasProfile() const { return UserId && !UserId->empty(); }
    bool IsInClan() const { return HasProfile() && ClanId && !ClanId->empty(); }

    /// Null outside a clan. Until the server has answered it holds little more than the id.
    std::shared_ptr<Kavro::ClanModel> ClanModel() const;
    void UpdateClan(const Kavro::ClanModel& clanModel);
    void LeaveClan();

    int GetLifeRespondsCountToAccept() const;
    bool HasExpiredReportedMessages(std::int64_t currentTimestamp) const;
    /// Also drops the oldest beyond the limit. Returns whether any went.
    bool CleanupExpiredReportedMessages(std::int64_t currentTimestamp);

    void Describe(JsonFields& fields);

    std::optional<std::string> UserId;
    std::int64_t LastClanActivity = 0;
    std::optional<std::string> ClanId;
    std::optional<std::string> ClanOwner;
    int LogoId = 0;
    bool AwaitCreateClan = false;
    bool AwaitLeaveClan = false;
    std::optional<std::string> LifeRequestId;
    std::vector<LifeResponder> LifeResponders;
    std::vector<ReportedChatMessage> ReportedChatMessages;

    // The clan profile as last loaded; never saved.
    std::string UserName;
    std::string UserAvatar;
    std::string UserLanguage;
    std::string UserCountry;
    int UserLevel = 0;
    std::int64_t MutedUntil = 0;

private:
    void ForgetChat();

    mutable std::shared_ptr<Kavro::ClanModel> _clanModel;
};

}  // namespace Kavro
