/*
 * Changes the progress for collections: pays for an assembly, fills up missing elements, and notes
 * what has been seen. Each command names its conditions in GetPreconditionFuncs, and Execute
 * relies on them, using the template without a null check. Two commands share the GiftSeen flag:
 * assembling clears it and seeing the gift sets it, so each new assembly can be followed by one
 * more "seenCompleted" event.
 */
#include "town/collections/CollectionCommands.h"

#include <utility>

#include "core/analytics/IAnalyticsManager.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/checks/TownChecks.h"
#include "progress/items/RewardHelper.h"

namespace Kavro {

Preconditions AssembleCollectionCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {
        Require(RequirementChecks::HasItemsToAssembleCollection, context.GameData, context.Progress, _collectionId)};
}

void AssembleCollectionCommand::Execute(const CommandContext& context) const {
    const auto& [managers, gameData, progress] = context;
    const CollectionTemplate& collection = *gameData.Templates().GetCollectionTemplate(_collectionId);

    CollectionState& state = progress.CollectionsState.GetCollectionState(collection.Id);
    ++state.CollectedTimes;
    // The next full set of elements is a new gift, not yet seen.
    state.GiftSeen = false;

    // The elements are taken by the same ApplyRewards that gives the rewards, from a list made by
    // AsPayment. The list is kept because the analytics below go through it too.
    const std::vector<Reward> payment = RewardHelper::AsPayment(collection.RequiredItems);
    RewardHelper::ApplyRewards(progress, gameData, payment, ItemChangeReasonType::InternalLogic);
    RewardHelper::ApplyRewards(progress, gameData, collection.Rewards,
                               ItemChangeReason::WithSource(ItemChangeReasonType::Collection, collection.Id));

    for (const Reward& element : payment)
        AnalyticsHelper::OnCollectionItemSpent(element.Id, collection.Id, element.Count);
    Analytics().SendEvent({"collected", {{"type", collection.Id}}}, AnalyticsApiTypes::Standard);
}

Preconditions AddCollectionRequiredElementsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    // The second check refuses when the elements are already all held, so nothing is given on top
    // of a full set.
    return {Require(RequirementChecks::CollectionExists, context.GameData, _collectionId),
            Require(RequirementChecks::CantAssembleCollection, context.GameData, context.Progress, _collectionId)};
}

void AddCollectionRequiredElementsCommand::Execute(const CommandContext& context) const {
    std::vector<Reward> elements;
    for (const Price& required : context.GameData.Templates().GetCollectionTemplate(_collectionId)->RequiredItems) {
        // With 5 needed and 3 held, 2 are given. With 7 held the result is -2, and the element is
        // left out, so a surplus is never taken away.
        const int missing = required.Count - context.Progress.Items.GetItemCount(required.ItemId);
        if (missing > 0) elements.emplace_back(RewardType::Item, required.ItemId, missing);
    }
    RewardHelper::ApplyRewards(context.Progress, context.GameData, elements, ItemChangeReasonType::InternalLogic);
}

Preconditions CollectionSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::CollectionIsNotSeen, context.Progress, _collectionId)};
}

// Nothing here sets the flag back, so by the precondition this runs once for a collection.
void CollectionSeenCommand::Execute(const CommandContext& context) const {
    context.Progress.CollectionsState.GetCollectionState(_collectionId).CollectionSeen = true;
}

Preconditions CollectionGiftSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {
        Require(RequirementChecks::HasItemsToAssembleCollection, context.GameData, context.Progress, _collectionId)};
}

void CollectionGiftSeenCommand::Execute(const CommandContext& context) const {
    // The precondition does not ask whether the gift was already seen, so that is settled here:
    // exchange sets the flag and returns its old value, and only the change from false to true
    // sends the event.
    if (std::exchange(context.Progress.CollectionsState.GetCollectionState(_collectionId).GiftSeen, true)) return;
    Analytics().SendEvent({"seenCompleted", {{"type", _collectionId}}}, AnalyticsApiTypes::Standard);
}

}  // namespace Kavro
