#include "town/collections/ItemSources.h"

#include <algorithm>
#include <vector>

#include "core/Constants.h"
#include "core/time/TimeHelper.h"
#include "platform/base/Reset.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/TownEvents.h"
#include "session/GameSession.h"
#include "town/quests/DisenchantUI.h"
#include "town/screen/TownLoaderStates.h"
#include "town/screen/TownScreenEvents.h"
#include "town/screen/TownState.h"
#include "town/settings/SettingsUI.h"

namespace Kavro::ItemSources {

namespace {

/// How long the player may take to open the quest's window, for it to point out the reward by itself.
constexpr int RewardTooltipSeconds = 12;

std::vector<ItemSource> added;
const ResetRegistration reset(ResetPhase::Game, [] { added.clear(); });

/// A building of another town is reached through the gate. Away from the town (on an event's map) the player is taken
/// there, and the town points the building out once it has opened.
void ShowBuilding(GameSession& session, const std::string& buildingId) {
    const bool isHere = BuildingsHelper::IsInActiveTown(session.GameData, session.PlayerProgress(), buildingId);
    const std::string target = isHere ? buildingId : Constants::TownGateOutBuildingId;

    if (!dynamic_cast<TownState*>(session.FSM.CheatGetCurrentState())) {
        session.FSM.SetState(
            std::make_shared<ToTownLoaderState>(session, TownCoreInitialAction::HighlightBuilding, target));
        return;
    }
    GlobalEventManager::Publish(ShowBuildingArrowEvent{target});
    GlobalEventManager::Publish(FindBuildingOnMapEvent{target});
    FoldSidePanel();
}

const BuildingTemplate* DroppingBuilding(GameSession& session, const std::string& itemId) {
    return CollectionHelper::GetBuildingWithCollectionItemReward(session.GameData, itemId);
}

std::optional<std::string> QuestBuilding(GameSession& session, const std::string& itemId) {
    return BuildingsHelper::GetBuildingWithQuestReward(session.GameData, session.PlayerProgress(), itemId);
}

const ItemSource* AddedSource(GameSession& session, const std::string& itemId) {
    const auto found =
        std::ranges::find_if(added, [&](const ItemSource& source) { return source.Gives(session, itemId); });
    return found == added.end() ? nullptr : &*found;
}

}  // namespace

void Add(ItemSource source) {
    added.push_back(std::move(source));
}

bool HasDrop(GameSession& session, const std::string& itemId) {
    return DroppingBuilding(session, itemId) || QuestBuilding(session, itemId) || AddedSource(session, itemId);
}

void ShowItemDrop(GameSession& session, const std::string& itemId) {
    if (const BuildingTemplate* building = DroppingBuilding(session, itemId)) {
        ShowBuilding(session, building->Id);
    } else if (const auto buildingId = QuestBuilding(session, itemId)) {
        ShowBuilding(session, *buildingId);
        DisenchantUI::OpenRewardTooltipTill = TimeHelper::NowTotalSeconds() + RewardTooltipSeconds;
    } else if (const ItemSource* source = AddedSource(session, itemId)) {
        source->Show(session, itemId);
    }
}

}  // namespace Kavro::ItemSources
