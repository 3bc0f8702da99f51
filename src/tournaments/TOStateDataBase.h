// What every tournament keeps of itself in the saved progress, and the two commands that store the player's places.
#pragma once

#include <string>

#include "progress/offers/OfferCommands.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

class TOStateDataBase : public OfferStateBase {
public:
    TOStateDataBase() = default;
    TOStateDataBase(std::string id, ManifestEntry manifest, int league)
        : OfferStateBase(std::move(id), false, std::move(manifest)), LeagueStartedWith(league) {}

    bool IsJoinedOnServer() const { return InternalUserID >= 1 && LeaderboardID >= 1; }

    int Score = 0;
    int Place = 0;
    int FriendsBoardPlace = 0;
    int InternalUserID = -1;
    int LeaderboardID = -1;
    int LeagueStartedWith = 0;
};

// The player's place on the main board, or on the whole board.
class TOSetGlobalBoardPlaceCommand : public OfferCommand {
public:
    TOSetGlobalBoardPlaceCommand(std::string toId, int place) : OfferCommand(std::move(toId)), _place(place) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(", offerId: {}, place: {} ").Logged(_offerId).Logged(_place);
    }

    int _place;
};

// The player's place among friends.
class TOSetFriendsBoardPlaceCommand : public OfferCommand {
public:
    TOSetFriendsBoardPlaceCommand(std::string toId, int place) : OfferCommand(std::move(toId)), _place(place) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(", offerId: {}, place: {} ").Logged(_offerId).Logged(_place);
    }

    int _place;
};

}  // namespace Kavro
