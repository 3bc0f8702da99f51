#include "playtest/CampaignDays.h"

#include <fmt/format.h>

#include <optional>

#include "app/GameHolder.h"
#include "core/Constants.h"
#include "offers/news/NMOffer.h"
#include "platform/scene/Stage.h"
#include "playtest/GameDriver.h"
#include "playtest/ServicesHost.h"
#include "progress/PlayerProgress.h"
#include "server/bundles/BundleLoaders.h"
#include "server/manifest/ManifestManager.h"
#include "services/Services.h"
#include "session/GameSession.h"
#include "social/gifts/GiftsManager.h"
#include "town/news/NewsMessagesUI.h"

namespace Kavro {
namespace {

using namespace std::chrono_literals;

// From the first sitting of a day to the last, and from that to the next morning.
constexpr std::chrono::seconds BetweenSittings = 4h;
constexpr std::chrono::seconds Night = 24h - (SittingsADay - 1) * BetweenSittings;
// Once a week support sends the player a gift, which the next start fetches.
constexpr int DaysBetweenGrants = 7;
constexpr char SupportGrant[] = "Item=ruby=25,Item=blast=1";

std::string Counted(const std::set<std::string>& names) {
    return std::to_string(names.size());
}

}  // namespace

void LiveTally::Look(GameDriver& game) {
    if (!game.Session().HasPlayerProgress()) return;
    const PlayerProgress& progress = game.Session().PlayerProgress();
    _userId = progress.UserID;
    for (const Charge& charge : progress.ChargesState.Charges) {
        _chargesReceived.insert(charge.Id);
        if (charge.Status != ChargeStatus::Recieved) _chargesGranted.insert(charge.Id);
    }
    LookAtGifts(game);
    if (_progressChanges.SinceLastAsked(progress.OffersState)) {
        for (const auto& offer : progress.OffersState.From(0)) {
            const auto* news = dynamic_cast<const NMStateData*>(offer.get());
            if (!news) continue;
            if (news->IsSeen()) _newsRead.insert(news->Id);
            if (news->IsRewardCollected()) _newsRewardsTaken.insert(news->Id);
        }
    }
    PlayerServices.Look(game);
    const auto* manifest = game.Session().Managers.TryGet<ManifestManager>();
    if (manifest && std::exchange(_manifestRevision, manifest->Revision()) != manifest->Revision()) {
        for (const auto& [type, entries] : manifest->Entries()) {
            for (const ManifestEntry& entry : entries) _entriesByType[type].insert(entry.ToString());
        }
    }
    for (const auto& play : Plays) play->Look(game);
    for (const auto& loader : BundleLoadersManager::Instance().Loaders()) {
        if (!loader->GetManifestEntry()) continue;
        const std::string name = loader->GetManifestEntry()->ToString();
        switch (loader->LoadingState()) {
            case BundleLoaderState::Loaded: _downloaded.insert(name); break;
            case BundleLoaderState::LoadingFailed:
            case BundleLoaderState::MissingOnServer:
            case BundleLoaderState::TimedOut: _refused.insert(name); break;
            default: break;
        }
    }
}

// A message that leaves the inbox was answered: the game deletes the extra ones of a friend before it shows any.
void LiveTally::LookAtGifts(GameDriver& game) {
    auto* gifts = game.Session().Managers.TryGet<GiftsManager>();
    // A new game starts with an empty inbox, which is no answer to anything.
    if (std::exchange(_session, GameHolder::SessionsBegun()) != GameHolder::SessionsBegun()) _inboxHeld.clear();
    if (!gifts || !gifts->GiftsLoaded()) return;

    // The news list is looked for only while a message waits to be read: the search walks the whole stage.
    std::optional<bool> isReading;
    const auto reading = [&isReading] {
        if (!isReading) {
            const NewsMessagesUI* news = Stage::Find<NewsMessagesUI>();
            isReading = news && news->GetNode().IsActiveInHierarchy();
        }
        return *isReading;
    };
    std::map<int, int> held;
    for (const MessageInfo& message : gifts->Inbox().GetInbox()) {
        held[message.Id()] = message.TypeId();
        (message.TypeId() == static_cast<int>(GiftType::GIFT_RECEIVED_MESSAGE) ? _giftsReceived : _asksReceived)
            .insert(message.Id());
        if (!_inboxRead.contains(message.Id()) && reading()) _inboxRead.insert(message.Id());
    }
    for (const auto& [id, type] : _inboxHeld) {
        if (held.contains(id)) continue;
        (type == static_cast<int>(GiftType::GIFT_RECEIVED_MESSAGE) ? _giftsAccepted : _asksAnswered).insert(id);
    }
    _inboxHeld = std::move(held);

    if (const IFriendsCollection* friends = game.Session().Managers.Get<IFacebookManager>().Friends()) {
        for (const IUser* user : friends->All()) {
            const auto sent =
                gifts->Inbox().GetLastMessageTime(static_cast<int>(GiftType::GIFT_RECEIVED_MESSAGE), user->Id());
            if (sent > 0) _livesSent.insert(fmt::format("{}@{}", user->Id(), sent));
        }
    }
}

std::string LiveTally::ToJson() const {
    std::string seen;
    for (const auto& [type, entries] : _entriesByType)
        seen += fmt::format("{}\"{}\":{}", seen.empty() ? "" : ",", type, entries.size());
    std::string plays;
    for (const auto& play : Plays) plays += fmt::format(",\"{}\":{}", play->Name(), play->ToJson());
    return fmt::format(R"({{"delivery":{{"manifest_entries":{{{}}},"bundles_downloaded":{},"bundles_refused":{}}},)"
                       R"("charges":{{"received":{},"granted":{}}},)"
                       R"("gifts":{{"received":{},"accepted":{},"sent":{},"asks_received":{},"asks_answered":{}}},)"
                       R"("inbox":{{"gifts_read":{},"news_read":{},"rewards_taken":{}}},{}{}}})",
                       seen, Counted(_downloaded), Counted(_refused), Counted(_chargesReceived),
                       Counted(_chargesGranted), _giftsReceived.size(), _giftsAccepted.size(), _livesSent.size(),
                       _asksReceived.size(), _asksAnswered.size(), _inboxRead.size(), _newsRead.size(),
                       _newsRewardsTaken.size(), PlayerServices.ToJson(DataFolder), plays);
}

void PlayDays(const std::filesystem::path& dataFolder, int days, CampaignOptions options, CampaignTotals& totals,
              LiveTally& tally, int firstDay) {
    const auto watch = options.Watch;
    // Each sitting ends with the process's state put back as it was at the start, the build's platform with it; the
    // web build's save is only on its server, where a sitting of the mobile build would not look for it.
    const std::string platform = Constants::GetCurrentPlatformType();
    tally.DataFolder = dataFolder;
    // Each sitting is a new bot: were they all seeded alike, every sitting would roll the same whims in the same
    // order, and a rare one would come at the same few turns of each sitting or never. The days bring the time away.
    const std::uint32_t seed = options.Seed;
    options.KeepsTheCalendar = true;
    for (int day = firstDay; day < firstDay + days; ++day) {
        if (day % DaysBetweenGrants == 1 && ServicesHost::IsInProcess() && !tally.UserId().empty())
            Services::AddCharge(dataFolder / "services", tally.UserId(), SupportGrant);
        for (int sitting = 0; sitting < SittingsADay; ++sitting) {
            // The time away passes before the game starts again, as it does for the player.
            bool isBack = day == 0 && sitting == 0;
            const std::chrono::seconds away = sitting == 0 ? Night : BetweenSittings;
            options.Seed = seed + static_cast<std::uint32_t>(day * SittingsADay + sitting) * 0x9E3779B9u;
            options.Levels = WinsASitting;
            options.Plays = &tally.Plays;
            options.Watch = [&, away](GameDriver& game) {
                if (!std::exchange(isBack, true)) game.Skip(away);
                tally.Look(game);
                if (watch) watch(game);
            };
            // The player reports one problem, at the end of the first day.
            const bool report = day == 0 && sitting == SittingsADay - 1;
            options.Leave = [&tally, report](GameDriver& game) { tally.PlayerServices.Leave(game, report); };
            Constants::SetCurrentPlatformType(platform);
            PlayCampaign(dataFolder, options, totals);
        }
    }
}

}  // namespace Kavro
