// Counts the levels won on each of the last days, by which tournaments and the battle pass place the player.
#pragma once

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "progress/commands/BaseCommand.h"
#include "progress/levels/LevelEvents.h"
#include "progress/levels/Match3LevelsState.h"

namespace Kavro {

class IProgressSession;

class M3WinsManager : public IManager, public ISubscriber<Match3WonEvent> {
public:
    static constexpr int MAX_DAYS_TO_STORE = 28;
    static constexpr int TO_AVERAGE_DAYS = 28;
    static constexpr int BP_AVERAGE_DAYS = 14;

    explicit M3WinsManager(IProgressSession& session);

    /// Days without a win count as well.
    float GetAverageWinsCount(int days) const;

    void OnEvent(const Match3WonEvent& e) override;

private:
    void AddSession();
    void RemoveOldWinsAndSave();

    IProgressSession& _session;
    M3WinsState::Wins _wins;
};

class SetM3WinsListCommand : public BaseCommand {
public:
    explicit SetM3WinsListCommand(M3WinsState::Wins wins) : _wins(std::move(wins)) {}

    void Execute(const CommandContext& context) const override;

private:
    M3WinsState::Wins _wins;
};

}  // namespace Kavro
