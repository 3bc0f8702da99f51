/*
 * Wraps each cache step in TryDo, and within the last step each offer too, so a std::exception
 * ends only the innermost piece of work around it. The steps are called one after another and pass
 * nothing between them.
 */
#include "server/bundles/BundlesCacheSteps.h"

#include <fmt/format.h>
#include <functional>

#include "core/log/GameLogger.h"
#include "progress/PlayerProgress.h"
#include "progress/offers/OfferStateBase.h"
#include "server/bundles/BundleCache.h"
#include "session/GameSession.h"

namespace Kavro::BundlesCacheSteps {
namespace {

// Catches only std::exception and what derives from it; anything else thrown would leave Run and
// skip the remaining steps.
void TryDo(const std::function<void()>& action, std::string_view name) {
    try {
        action();
    } catch (const std::exception& exception) {
        GameLogger::LogError(fmt::format("exception in {}: {}", name, exception.what()),
                             LogTag::ProcessBundlesCacheState);
    }
}

}  // namespace

void Run(GameSession& session) {
    TryDo([] { BundleCache::ClearExpired(EXPIRATION_DELAY); }, "Clear cache by expiration delay");
    TryDo([] { BundleCache::SetExpirationDelay(EXPIRATION_DELAY); }, "Set cache expiration delay");
    TryDo(
        [&session] {
            const auto finished = session.PlayerProgress().OffersState.FindOffers(
                [](const OfferStateBase& offer) { return offer.IsFinished() && !offer.Manifest.IsSingleBundle(); });
            for (const auto& offer : finished) {
                // With finished offers A, B and C, a throw while clearing B is logged under B's Id
                // and C is still cleared. The versions of B not yet reached stay cached.
                TryDo(
                    [&offer] {
                        const std::string name = offer->Manifest.AssetBundleName();
                        for (const BundleCache::VersionHash& hash : BundleCache::GetCachedVersions(name))
                            BundleCache::Clear(name, hash);
                    },
                    "ClearAllCachedVersions for " + offer->Id);
            }
        },
        "ClearBundlesForFinishedOffers");
}

}  // namespace Kavro::BundlesCacheSteps
