/*
 * Drives the two marks on the tab's button and rebuilds the list of cards. The marks are worked
 * out again from the player's progress on enabling, on a change of the tab's state and on
 * collection and item events. The list is made anew when the panel opens or UpdateList is called.
 */
#include "town/collections/CollectionsPanel.h"

#include "progress/collections/CollectionHelper.h"
#include "session/GameSession.h"
#include "town/collections/CollectionsManager.h"

namespace Kavro {

KAVRO_COMPONENT(CollectionsTab);
KAVRO_COMPONENT(CollectionsPanel);

void CollectionsTab::Initialize(GameSession& gameSession) {
    _gameSession = &gameSession;
    UpdateAlerts();
}

bool CollectionsTab::IsUnlocked(GameSession& gameSession) const {
    return CollectionHelper::IsUnlocked(gameSession.GameData, gameSession.PlayerProgress());
}

void CollectionsTab::SetState(SettingsTabState state) {
    UpdateAlerts();
    SettingsTab::SetState(state);
}

void CollectionsTab::OnEnable() {
    Subscribe();
    UpdateAlerts();
}

void CollectionsTab::UpdateAlerts() {
    // OnEnable may come before Initialize, when there is no session to read yet; Initialize makes
    // the call again.
    if (!_gameSession) return;
    const GameData& gameData = _gameSession->GameData;
    const PlayerProgress& progress = _gameSession->PlayerProgress();

    // While the tutorial is undone, news is due even if no collection is unlocked and the loop
    // below never runs.
    bool hasNews = !progress.TutorialsState.CollectionsNewTutorialCompleted;
    bool hasGift = false;
    for (const CollectionTemplate* collection : CollectionHelper::GetUnlockedCollections(gameData, progress)) {
        const CollectionState& state = progress.CollectionsState.GetCollectionState(collection->Id);
        hasNews |= !state.CollectionSeen;
        hasGift |= !state.GiftSeen && CollectionHelper::CanAssembleCollection(gameData, progress, collection->Id);
    }

    _alert->SetActive(hasNews && !hasGift);
    _gift->SetActive(hasGift);
}

void CollectionsPanel::Open(float) {
    Show();
    UpdateList();
}

void CollectionsPanel::UpdateList() {
    Node& list = _scrollRect->Content();
    list.DestroyChildren();
    _slots = _gameSession->Managers.Get<CollectionsManager>().CreateSlots(
        Template::Load("Prefabs/UI/Collections/PREF_CollectionSlot"), list);

    // Leftover scrolling could carry the new list away from the top.
    _scrollRect->StopMovement();
    _scrollRect->SetOffset(0);
}

}  // namespace Kavro
