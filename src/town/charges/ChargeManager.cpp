#include "town/charges/ChargeManager.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/ReplyBounds.h"
#include "server/client/TownEntry.h"
#include "session/GameSession.h"
#include "town/charges/ChargeCommands.h"
#include "town/charges/ChargeHelper.h"
#include "town/charges/ChargeRewardPopupUI.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

ChargeManager::ChargeManager(GameSession& session) : _session(&session) {
    if (!Constants::ChargesEnabled || !session.GameData.Templates().IsGameFeatureAvailable(GameFeatures::Charger))
        return;
    ChargeHelper::GetCharges(session.PlayerProgress().UserID,
                             {this, [this](const auto& charges) { OnChargesRecieveComplete(charges); }}, {});
    Subscribe();
}

void ChargeManager::OnEvent(const OnGameStateEnterEvent& e) {
    if (_session && TownEntry::IsTown(e.GameState)) OnTownEnter();
}

void ChargeManager::Dispose() {
    _session = nullptr;
    Unsubscribe();
}

void ChargeManager::OnChargesRecieveComplete(const std::vector<ChargeResponceData>& charges) {
    if (!_session) return;
    std::vector<std::string> refused;
    for (const ChargeResponceData& record : charges) {
        if (_session->PlayerProgress().ChargesState.GetCharge(record.ChargeId)) continue;
        std::vector<Reward> rewards = ChargeHelper::ConsumablesToRewards(record.Consumables, _session->GameData);
        const bool isDischarged = !record.DischargedDate.empty();
        // A grant that no honest service could make (a count past what play can bring, an unlimited time of years) is
        // not believed.
        ReplyBounds bounds(_session->GameData, TimeHelper::NowTotalSeconds());
        if (!std::ranges::all_of(rewards, [&](const Reward& reward) { return bounds.ChargedReward(reward); })) {
            // One that the service has marked done is kept as done, with nothing to grant, and never asked about
            // again.
            if (isDischarged) {
                _session->CommandProcessor().TryExecute(
                    AddChargeCommand(Charge(record.ChargeId, {}, ChargeStatus::DischargedOnServer)));
                continue;
            }
            // The whole charge is refused, and the service is told so in the report of what is done with, so that
            // it is not sent again: it is never stored as received nor granted.
            GameLogger::LogError(fmt::format("charge {} refused: {}", record.ChargeId, bounds.Reason()),
                                 LogTag::Charger);
            refused.push_back(record.ChargeId);
            continue;
        }
        const ChargeStatus status = isDischarged ? ChargeStatus::DischargedOnServer : ChargeStatus::Recieved;
        _session->CommandProcessor().TryExecute(AddChargeCommand(Charge(record.ChargeId, std::move(rewards), status)));
    }
    CheckChargesToDischarge(std::move(refused));
}

void ChargeManager::CheckChargesToDischarge(std::vector<std::string> refused) {
    std::vector<std::string> ids;
    for (const Charge* charge : _session->PlayerProgress().ChargesState.GetCharges(ChargeStatus::DischargedLocally))
        ids.push_back(charge->Id);
    ids.insert(ids.end(), std::make_move_iterator(refused.begin()), std::make_move_iterator(refused.end()));
    if (ids.empty()) return;
    ChargeHelper::DischargeCharges(ids, {this, [this](const auto& discharged) { OnDischarged(discharged); }}, {});
}

void ChargeManager::OnDischarged(const std::vector<std::string>& ids) {
    if (!_session) return;
    for (const std::string& id : ids) {
        const Charge* charge = _session->PlayerProgress().ChargesState.GetCharge(id);
        if (!charge || charge->Status == ChargeStatus::DischargedOnServer) continue;
        _session->CommandProcessor().TryExecute(SetChargeStatusCommand(id, ChargeStatus::DischargedOnServer));
    }
}

void ChargeManager::OnTownEnter() {
    // A copy: granting changes the statuses.
    for (const Charge* charge : _session->PlayerProgress().ChargesState.GetCharges(ChargeStatus::Recieved)) {
        if (charge->Rewards.empty()) {
            _session->CommandProcessor().TryExecute(ApplyChargeRewardCommand(charge->Id));
        } else {
            QueueInTown<ChargeRewardPopupQueueAction>(*_session, charge->Id);
        }
    }
}

}  // namespace Kavro
