/*
 * Finds a running event that can reward a given item, puts its icon into the caller's container,
 * and shows that reward on the event's map if the map is open. FindEventWithMate returns the event
 * id that ShowRewardOnOpenMap later takes.
 */
#include "events/SEMateSource.h"

#include <algorithm>
#include <vector>

#include "core/random/Random.h"
#include "events/SEManager.h"
#include "events/SETownIcon.h"
#include "events/map/SECore.h"
#include "events/map/SELoader.h"
#include "offers/AllOffersManager.h"
#include "session/GameSession.h"
#include "town/screen/TownLoaderStates.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

namespace {

// The event whose map is on screen; null elsewhere.
const SEMainUI* OpenMapWindow() {
    return UiManager::GetUI<SEMainUI>();
}

}  // namespace

std::optional<std::string> SEMateSource::FindEventWithMate(const std::string& itemId, Node& iconContainer) {
    const auto* offers = _gameSession.Managers.TryGet<AllOffersManager>();
    auto* events = _gameSession.Managers.TryGet<SEManager>();
    if (!offers || !events) return std::nullopt;

    std::vector<std::shared_ptr<SEBaseModel>> found;
    for (const auto& model : offers->FindOfferWithReward(itemId)) {
        // The search covers offers of other kinds too, so only special event states pass; the
        // lookup by id then gives the model under its event type.
        if (!dynamic_cast<const SEStateBase*>(model->State.get())) continue;
        if (auto event = events->GetModel(model->OfferId())) found.push_back(std::move(event));
    }
    if (found.empty()) return std::nullopt;

    // The upper bound has to be exclusive for the index to fit: three events found give 0, 1 or 2.
    // An open map's event, if among those found, replaces the random choice below.
    std::shared_ptr<SEBaseModel> chosen = found[GlobalRandom().NextRange(0, static_cast<int>(found.size()))];
    if (const SEMainUI* map = OpenMapWindow()) {
        const auto shown = std::ranges::find(found, map->SeId(), &SEBaseModel::OfferId);
        if (shown != found.end()) chosen = *shown;
    }

    IconSlotBase& icon = chosen->GetSlotIcon();
    Node& node = icon.GetNode();
    node.SetParent(&iconContainer);
    // Position and scale are reset after the move, because they are relative to the new parent.
    node.SetLocalPosition(Vec3(0));
    node.SetScale(1);
    SETownIcons::InitializeIcon(chosen, icon, true);
    return chosen->State->Id;
}

bool SEMateSource::ShowRewardOnOpenMap(const std::string& eventId, const std::string& itemId) {
    const SEMainUI* map = OpenMapWindow();
    if (!map || map->SeId() != eventId) return false;
    const auto* events = _gameSession.Managers.TryGet<SEManager>();
    const auto model = events ? events->GetModel(eventId) : nullptr;
    // False tells the caller that nothing was shown, be it for another map, a missing model or an
    // unavailable reward.
    if (!model || !model->CanShowReward(itemId)) return false;
    model->ShowReward(itemId);
    return true;
}

void SEMateSource::LeaveOpenMap() {
    // Outside the event map's state the cast gives null and the player stays where they are.
    if (dynamic_cast<SEGameState*>(_gameSession.FSM.CheatGetCurrentState()))
        _gameSession.FSM.SetState(std::make_shared<ToTownLoaderState>(_gameSession));
}

}  // namespace Kavro
