/*
 * Describes the special events as a feature and joins them to code that does not know them. The
 * managers, town icon, tutorials and pass tasks go into the returned registration. The older
 * client's conversion goes straight into a shared list while registering, and the hooks for older
 * data and news messages are set only when a session is created.
 */
#include "app/features/LiveFeatures.h"
#include "app/passtasks/EventPassTasks.h"
#include "events/SECommands.h"
#include "events/SEManager.h"
#include "events/SEMateSource.h"
#include "events/SEState.h"
#include "events/SETownIcon.h"
#include "events/SETownMarathon.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/LegacySyncManager.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/OfferIcons.h"
#include "offers/news/NMManager.h"
#include "tutorials/events/SEBlockersBriefingTutorial.h"
#include "tutorials/events/SERollBackMapTutorial.h"

namespace Kavro {
namespace {

// What the older client's server last brought of an event.
const SESyncData* OlderClientData(const ManagersHub& managers, const std::string& seId) {
    // Null stands both for no sync manager and for no data on this event. Otherwise the pointer
    // leads to data the manager keeps, so it must not be held longer than the manager lives.
    const auto* sync = managers.TryGet<LegacySyncManager>();
    return sync && sync->HasSESyncData(seId) ? &sync->GetLastReceivedSESyncData(seId) : nullptr;
}

// Saves from before the events kept their progress apart count it from the events' own states.
void RecordEventsProgress(const CommandContext& context) {
    OffersState& offers = context.Progress.OffersState;
    // Any recorded progress ends the step, so running it again cannot overwrite newer counts with
    // those of the event states.
    if (!offers.SEsProgressData.empty()) return;
    for (const auto& event : offers.GetOffersByType<SEStateBase>())
        SetSELevelsComplete(offers, *event, event->LevelsComplete);
}

}  // namespace

FeatureRegistration RegisterSpecialEvents() {
    // The older client's events, converted with the rest of its offers; added once for the process.
    auto& conversions = AirToVelqorMigrateHelper::FeatureSteps("ConvertSpecialEvents");
    // The list outlives this call, so a second registration would add the step again if its name
    // were not looked up first.
    if (std::ranges::none_of(conversions, [](const auto& step) { return step.name == "special events"; }))
        conversions.push_back({"special events", AirToVelqorMigrateHelper::ConvertSpecialEventStates});

    FeatureRegistration feature{.Name = "special events"};
    feature.Managers = {ManagerRow::Of<SEManager>("SEManager", {"ManifestManager", "LoadableContentManager"}),
                        ManagerRow::Of<SETownMarathon, ITownMarathon>("ITownMarathon", {"SEManager"}),
                        ManagerRow::Of<SEMateSource>("SEMateSource", {"SEManager", "AllOffersManager"})};
    feature.TownIcons = {{OfferType::SE, SETownIcons::Add}};
    feature.MomentSteps = {{Moment::SessionCreated, "special events' older data", [](GameSession&) {
                                // The hooks are shared by the process and are assigned, not
                                // appended, so each new session simply sets them again.
                                SESyncSource::Instance().Find = OlderClientData;
                                // A news message that links to an event names the event's kind as its icon does.
                                NMOfferHelper::ReferencedKinds().IsSpecialEvent = [](const OfferStateBase& state) {
                                    return dynamic_cast<const SEStateBase*>(&state) != nullptr;
                                };
                                // A state that is not a special event answers staged_default, so
                                // callers that must tell the two apart need IsSpecialEvent.
                                NMModel::SETypeOf = [](const OfferStateBase& state) {
                                    const auto* event = dynamic_cast<const SEStateBase*>(&state);
                                    return event ? event->GetSEType() : SEType::staged_default;
                                };
                            }}};
    // No version is given here; whether there is work to do is decided inside
    // RecordEventsProgress.
    feature.MigrationSteps = {{std::nullopt, 0, "special events' progress", RecordEventsProgress}};
    feature.Tutorials = {
        {"SEBlockersBriefingTutorial",
         [](GameSession& session) { return std::make_unique<SEBlockersBriefingTutorial>(session); }},
        {"SERollBackMapTutorial",
         [](GameSession& session) { return std::make_unique<SERollBackMapTutorial>(session); }},
    };
    feature.PassTasks = {{BPTaskType::marathon_stages, BPTaskFactory::Row<BPMarathonStagesTaskModel>()},
                         {BPTaskType::se_staged_prize, BPTaskFactory::Row<BPStaged20PrizeTaskModel>()}};
    return feature;
}

}  // namespace Kavro
