// A player of the whole game. It reads the game's state to decide and moves the wall clock to wait, but
// changes nothing except by taps and drags.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/random/Random.h"
#include "playtest/live/LivePlay.h"

namespace Kavro {

class GameDriver;
class PlayerProgress;

class CampaignBot final : public BotHands {
public:
    // The seed decides its whims: when to skip a scene, use a booster or a trick, give up, or pay. The plays, when
    // given, are asked before its own habits.
    CampaignBot(GameDriver& game, std::uint32_t seed, const std::vector<std::unique_ptr<LivePlay>>* plays = nullptr)
        : _game(game), _random(seed), _plays(plays) {}

    void Launch();
    // The condition is asked between turns. Throws when the game leads nowhere.
    void PlayUntil(const std::function<bool()>& condition);

    // Does at most one thing, and tells whether it did.
    bool TakeTurn();
    // From now on it closes briefings, and leaves a won level for the town.
    void StopStartingLevels() { _startsLevels = false; }
    // From now on it leaves every purchase waiting for the store's approval.
    void DeferPurchases() { _defersPurchases = true; }
    // It starts the game without first staying away for weeks on a whim.
    void KeepTheCalendar() { _keepsTheCalendar = true; }

    // Whether the town is on the screen with nothing open and nothing about to open.
    bool IsTownAtRest() const;
    bool IsTownRestored() const;
    // Of every town: no house is left to restore.
    bool IsEveryTownRestored() const;

private:
    // Each does at most one thing, and tells whether it did.
    bool AnswerWindow(const std::string& window);
    bool AnswerBriefing();
    bool AnswerPreDefeat();
    bool AnswerBank();
    bool AnswerSidePanel();
    bool PlayBoard();
    bool AimTrick();
    bool PlayTown();

    GameDriver& Game() override { return _game; }
    bool TryTap(std::string_view control) override;
    bool IsShown(std::string_view id) const override;
    bool OneIn(int chances) override;

private:
    bool CanAssembleCollection() const;
    PlayerProgress& Progress() const;

    GameDriver& _game;
    XoroshiroRandom _random;
    const std::vector<std::unique_ptr<LivePlay>>* _plays;
    bool _startsLevels = true;
    bool _defersPurchases = false;
    bool _keepsTheCalendar = false;
    // One purchase for each visit to the bank.
    bool _hasPaid = false;
    int _winsAtLastErrand = -1;
};

}  // namespace Kavro
