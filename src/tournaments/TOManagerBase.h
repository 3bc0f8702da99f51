// What the managers of every tournament kind share: the decorators of the level screens, which live while a
// tournament of the kind is active, the town's turn handed to each model, and the offers' update that spawns, expires
// and pays the collection rewards of each tournament.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "offers/BaseOfferManager.h"
#include "tournaments/TOCommands.h"
#include "ui/windows/UIDecorator.h"

namespace Kavro {

template <class Repository, class Config, class Model, class State>
class TOManagerBase : public BaseOfferManager<Repository, Config, Model, State>, public IDecoratorProvider {
    using Base = BaseOfferManager<Repository, Config, Model, State>;

public:
    using Base::Base;

    void Dispose() override {
        Base::Dispose();
        DisposeDecorators();
    }
    std::vector<std::shared_ptr<BaseUIDecorator>> Decorators() const override { return _decorators; }

protected:
    // The kind's decorators, made when a tournament of the kind is active.
    virtual std::vector<std::shared_ptr<BaseUIDecorator>> MakeDecorators() const = 0;
    // The player's league of the kind.
    virtual int PlayerProgress::*PlayerLeague() const = 0;

    // Called at the end of a kind's constructor, and whenever a tournament starts.
    void InitDecorators() {
        if (!this->_gameSession.HasPlayerProgress()) return;
        if (_decorators.empty() && AnyActive()) _decorators = MakeDecorators();
    }

    void OnTownEnter() override {
        MendLeagues();
        for (const auto& model : std::vector(this->_models)) model->OnTownEnter();
    }

    void OnOfferStarted(const std::string& id) override {
        InitDecorators();
        if (const auto model = this->GetModel(id)) model->OnOfferStarted();
    }

    void OnOfferFinished(const std::string& /*id*/) override {
        if (!AnyActive()) DisposeDecorators();
    }

    // Each configured tournament spawns when it may; each active one ends when its time is up and gains its
    // collection rewards; then every model has its turn.
    template <class SpawnCommand, class FinishExpiredCommand, class CollectionRewardsCommand>
    void UpdateTournaments() {
        MendLeagues();
        for (const auto& repository : std::vector(this->_repositories)) {
            if (repository->HasConfig()) this->TryExecute(SpawnCommand(repository->Entry(), repository->Config()));
        }
        CommandProcessor& commands = this->_gameSession.CommandProcessor();
        for (const auto& state : this->_gameSession.PlayerProgress().OffersState.template GetActiveOffers<State>()) {
            const auto model = this->GetModel(state->Id);
            if (!model) continue;
            const FinishExpiredCommand expire(state->Id, model->ResultStateStartTimestamp());
            if (commands.CheckFast(expire)) commands.Execute(expire);
            this->TryExecute(CollectionRewardsCommand(state->Id, model->TypedConfigPtr()));
        }
        for (const auto& model : std::vector(this->_models)) model->OnUpdateOffers();
    }

    // A save of an earlier build may hold a league past the top: once for each save read, as soon as the configs of
    // the kind are known, the player's league of the kind, and that of each running tournament, is brought within
    // their leagues (the player's within all of them, a tournament's within its own). From then on only the results'
    // own steps move a league, and they keep within the ladder.
    void MendLeagues() {
        const PlayerProgress* read = &this->_gameSession.PlayerProgress();
        if (_leaguesMendedFor == read) return;
        std::optional<TOLeagueBounds> player;
        MendTOLeaguesCommand::Tournaments tournaments;
        for (const auto& repository : std::vector(this->_repositories)) {
            if (!repository->HasConfig()) continue;
            const auto ladder = LeagueLadder(*repository->Config());
            if (!ladder) continue;
            const TOLeagueBounds bounds = *ladder;
            tournaments.emplace_back(repository->Entry().Id(), bounds);
            player = player ? TOLeagueBounds{std::min(player->Lowest, bounds.Lowest), std::max(player->Top, bounds.Top)}
                            : bounds;
        }
        if (!player) return;
        _leaguesMendedFor = read;
        this->TryExecute(MendTOLeaguesCommand(PlayerLeague(), *player, std::move(tournaments)));
    }

private:
    bool AnyActive() const {
        return !this->_gameSession.PlayerProgress().OffersState.template GetActiveOffers<State>().empty();
    }
    void DisposeDecorators() {
        for (const auto& decorator : std::exchange(_decorators, {})) decorator->Dispose();
    }

    std::vector<std::shared_ptr<BaseUIDecorator>> _decorators;
    const PlayerProgress* _leaguesMendedFor = nullptr;
};

}  // namespace Kavro
