#include "tournaments/TOStateDataBase.h"

#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"

namespace Kavro {

namespace RC = RequirementChecks;

namespace {

TOStateDataBase& Tournament(const CommandContext& context, const std::string& id) {
    return dynamic_cast<TOStateDataBase&>(*context.Progress.OffersState.FindActiveOffer(id));
}

}  // namespace

Preconditions TOSetGlobalBoardPlaceCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId)};
}

void TOSetGlobalBoardPlaceCommand::Execute(const CommandContext& context) const {
    Tournament(context, _offerId).Place = _place;
}

Preconditions TOSetFriendsBoardPlaceCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId)};
}

void TOSetFriendsBoardPlaceCommand::Execute(const CommandContext& context) const {
    Tournament(context, _offerId).FriendsBoardPlace = _place;
}

}  // namespace Kavro
