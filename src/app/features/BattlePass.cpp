#include "app/features/LiveFeatures.h"
#include "battlepass/BPCommands.h"
#include "battlepass/BPManager.h"
#include "battlepass/map/BPScreen.h"
#include "battlepass/ui/BPWindows.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "legacy/LegacySyncManager.h"
#include "legacy/offers/OfferConversions.h"
#include "match3/engine/level/LevelResult.h"
#include "offers/OfferIcons.h"
#include "offers/news/NMManager.h"
#include "platform/base/Reset.h"
#include "town/screen/TownMainUI.h"
#include "tutorials/battlepass/BPTutorialWindows.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

namespace {

// A news message that points at a season opens it.
class NewsLink : public ISubscriber<ShowBPClickedEvent> {
public:
    NewsLink() { Subscribe(); }
    void OnEvent(const ShowBPClickedEvent& e) override {
        GlobalEventManager::Publish(ShowBPPassClickedEvent{e.OfferId});
    }
};

std::unique_ptr<NewsLink> newsLink;

const ResetRegistration reset(ResetPhase::Game, [] { newsLink.reset(); });

// The season's icon stands on its own spot of the town's screen, the first running season's only.
TownMainUI::SeasonIcon SeasonIconInSpot(GameSession& session, Node& spot) {
    const auto* manager = session.Managers.TryGet<BPManager>();
    std::shared_ptr<BPModel> model;
    if (manager) {
        for (const auto& candidate : manager->AllModels()) {
            if (candidate->State->IsActive()) {
                model = candidate;
                break;
            }
        }
    }
    if (!model) return {};
    IconSlotBP* shown = spot.GetInChildren<IconSlotBP>();
    if (!shown || shown->OfferId() != model->OfferId()) shown = &model->GetOfferSlotIcon();
    return {shown, model->OfferId()};
}

// The sale's icon in the side panel, while a season's sale runs and its offer has been seen. It goes under the pass's
// own id, since the pass's own icon stands elsewhere: the pass's removal, end and arrows reach it.
void RefreshSaleIcon(GameSession& session, TownOffersPanel& panel) {
    const auto* manager = session.Managers.TryGet<BPManager>();
    if (!manager) return;
    for (const auto& model : manager->AllModels()) {
        const std::string& id = model->OfferId();
        if (!model->SaleIsActive()) {
            if (panel.IsIconSlotExists(id)) panel.RemoveIconSlot(id);
            continue;
        }
        if (panel.IsIconSlotExists(id)) continue;
        panel.AddIconSlot(id, model->GetBPIconSlotSale());
    }
}

// What the older client's server last brought of a season.
std::optional<BPLegacyData> OlderClientData(const ManagersHub& managers, const std::string& bpId) {
    const auto* sync = managers.TryGet<LegacySyncManager>();
    if (!sync || !sync->HasBPSyncData(bpId)) return std::nullopt;
    const BPSyncData& data = sync->GetLastReceivedBPSyncData(bpId);
    return BPLegacyData{.Score = data.score, .Gold = data.gold, .TakenRewards = data.takenRewards};
}

// Older saves: a season whose window was opened had its welcome seen, and the older layout's records take their
// number as their key.
void MarkWelcomeSeen(const CommandContext& context) {
    for (const auto& pass : context.Progress.OffersState.GetActiveOffers<BPStateData>()) {
        if (pass->WindowWasOpened) pass->BPWelcomeSceneSeen = true;
        for (BPTaskState& record : pass->TaskStates) record.Uid = std::to_string(record.Id);
    }
}

// Older saves: a season whose welcome was seen had started.
void StartSeenPasses(const CommandContext& context) {
    for (const auto& pass : context.Progress.OffersState.GetActiveOffers<BPStateData>()) {
        if (pass->BPWelcomeSceneSeen && pass->StartedSec == 0) pass->StartedSec = TimeHelper::NowTotalSeconds();
    }
}

}  // namespace

FeatureRegistration RegisterBattlePass() {
    FeatureRegistration feature{.Name = "battle pass"};
    feature.Managers = {ManagerRow::Of<BPManager>("BPManager", {"ManifestManager", "LoadableContentManager"})};
    feature.Sales = {{"BPStateData", SettleBPSale}};
    feature.TownIcons = {{OfferType::BP, RefreshSaleIcon}};
    feature.LevelResultSteps = {{LevelResultStage::BattlePass, "battle pass",
                                 [](const CommandContext& context, const Match3::LevelResult& result) {
                                     ApplyLevelWinToPasses(context, result.LevelInfo, result.Statistics,
                                                           result.Mate.get());
                                 }}};
    feature.MomentSteps = {{Moment::SessionCreated, "battle pass spot", [](GameSession&) {
                                TownMainUI::SeasonIcons() = SeasonIconInSpot;
                                TownMainUI::IsSeason() = [](const OfferStateBase& state) {
                                    return dynamic_cast<const BPStateData*>(&state) != nullptr;
                                };
                                newsLink = std::make_unique<NewsLink>();
                                NMOfferHelper::ReferencedKinds().IsBattlePass = [](const OfferStateBase& state) {
                                    return dynamic_cast<const BPStateData*>(&state) != nullptr;
                                };
                                BPLegacySource::Instance().Find = OlderClientData;
                                BPTutorials::Register();
                            }}};
    feature.OldOffers = {{"battle_pass", AirToVelqorMigrateHelper::ConvertBP}};
    feature.QueueStates = {{&typeid(BPActionQueueManager), &typeid(BPGameState)}};
    feature.MigrationSteps = {{Version(50, 20, 1), 0, "BPStateData.BPWelcomeSceneSeen", MarkWelcomeSeen, true},
                              {Version(50, 24, 0), 0, "BPStateData.StartedSec", StartSeenPasses}};
    return feature;
}

}  // namespace Kavro
