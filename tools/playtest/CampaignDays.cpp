#include "playtest/CampaignDays.h"

#include <fmt/format.h>

#include "playtest/GameDriver.h"
#include "playtest/ServicesHost.h"
#include "progress/PlayerProgress.h"
#include "server/bundles/BundleLoaders.h"
#include "server/manifest/ManifestManager.h"
#include "services/Services.h"
#include "session/GameSession.h"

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
    if (const auto* manifest = game.Session().Managers.TryGet<ManifestManager>()) {
        for (const auto& [type, entries] : manifest->Entries()) {
            for (const ManifestEntry& entry : entries) _entriesByType[type].insert(entry.ToString());
        }
    }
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

std::string LiveTally::ToJson() const {
    std::string seen;
    for (const auto& [type, entries] : _entriesByType)
        seen += fmt::format("{}\"{}\":{}", seen.empty() ? "" : ",", type, entries.size());
    return fmt::format(R"({{"delivery":{{"manifest_entries":{{{}}},"bundles_downloaded":{},"bundles_refused":{}}},)"
                       R"("charges":{{"received":{},"granted":{}}}}})",
                       seen, Counted(_downloaded), Counted(_refused), Counted(_chargesReceived),
                       Counted(_chargesGranted));
}

void PlayDays(const std::filesystem::path& dataFolder, int days, CampaignOptions options, CampaignTotals& totals,
              LiveTally& tally) {
    const auto watch = options.Watch;
    for (int day = 0; day < days; ++day) {
        if (day % DaysBetweenGrants == 1 && ServicesHost::IsInProcess() && !tally.UserId().empty())
            Services::AddCharge(dataFolder / "services", tally.UserId(), SupportGrant);
        for (int sitting = 0; sitting < SittingsADay; ++sitting) {
            // The time away passes before the game starts again, as it does for the player.
            bool isBack = day == 0 && sitting == 0;
            const std::chrono::seconds away = sitting == 0 ? Night : BetweenSittings;
            options.Levels = WinsASitting;
            options.Watch = [&, away](GameDriver& game) {
                if (!std::exchange(isBack, true)) game.Skip(away);
                tally.Look(game);
                if (watch) watch(game);
            };
            PlayCampaign(dataFolder, options, totals);
        }
    }
}

}  // namespace Kavro
