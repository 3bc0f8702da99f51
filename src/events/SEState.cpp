#include "events/SEState.h"

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "progress/offers/OffersState.h"

namespace Kavro {

namespace {
const JsonSubclass<SEStateDefault, SEStateBase, OfferStateBase> seDefaultType("SEStateDefault");
const JsonSubclass<SEStateBlockers, SEStateDefault, SEStateBase, OfferStateBase> seBlockersType("SEStateBlockers");
const JsonSubclass<SEStateRollBack, SEStateDefault, SEStateBase, OfferStateBase> seRollBackType("SEStateRollBack");
}  // namespace

void SECollectionState::Describe(JsonFields& fields) {
    fields.Add("Rewards", Rewards);
}

void SEStateBase::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("WelcomeSceneSeen", WelcomeSceneSeen);
    fields.Add("LevelsComplete", LevelsComplete);
    fields.Add("CustomTime", CustomTime);
}

void SEStateDefault::Describe(JsonFields& fields) {
    SEStateBase::Describe(fields);
    fields.Add("CollectionStates", CollectionStates);
}

void SEStateBlockers::Describe(JsonFields& fields) {
    SEStateDefault::Describe(fields);
    fields.Add("BlockerKeysCollected", BlockerKeysCollected);
    fields.Add("LastUnlockedStageInd", LastUnlockedStageInd);
    fields.Add("LastSeenIsEnoughKeys", LastSeenIsEnoughKeys);
}

void SEStateRollBack::Describe(JsonFields& fields) {
    SEStateDefault::Describe(fields);
    fields.Add("RollBackPending", RollBackPending);
    fields.Add("RollbackLoopId", RollbackLoopId);
    fields.Add("LevelFailedSceneSeen", LevelFailedSceneSeen);
    fields.Add("MapTutorialCompleted", MapTutorialCompleted);
    fields.Add("LastLevelChangeSeconds", LastLevelChangeSeconds);
    fields.Add("MaxLevelsComplete", MaxLevelsComplete);
}

void SetSELevelsComplete(OffersState& offers, SEStateBase& state, int levelsComplete) {
    state.LevelsComplete = levelsComplete;
    offers.UpdateSeProgress(state.Id, levelsComplete);
}

}  // namespace Kavro
