/*
 * Keeps one record of wins per calendar day and averages them on request. Both the start and every
 * won match end by trimming old days and handing the list to the progress through a command.
 */
#include "progress/levels/M3WinsManager.h"

#include <algorithm>
#include <chrono>

#include "core/time/TimeHelper.h"
#include "progress/IProgressSession.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"

namespace Kavro {

M3WinsManager::M3WinsManager(IProgressSession& session)
    : _session(session), _wins(session.PlayerProgress().M3WinsState.GetWins()) {
    // The other methods dereference _wins unchecked, so a list must exist before the first
    // trimming.
    if (!_wins) _wins = std::make_shared<std::vector<M3WinsByDay>>();
    RemoveOldWinsAndSave();
    Subscribe();
}

float M3WinsManager::GetAverageWinsCount(int days) const {
    const DateTime now = TimeHelper::Now();

    int wins = 0;
    for (const M3WinsByDay& record : *_wins) {
        // Dates are midnights while now has a time of day. At noon with 14 days asked, a record 13
        // days back is 13.5 days old and counts, and one 14 days back does not.
        if (now - record.Date <= std::chrono::days(days)) wins += record.WinsCount;
    }
    return static_cast<float>(wins) / static_cast<float>(days);
}

void M3WinsManager::OnEvent(const Match3WonEvent&) {
    AddSession();
    RemoveOldWinsAndSave();
}

void M3WinsManager::AddSession() {
    const DateTime today = TimeHelper::Now().Date();
    auto record = std::ranges::find(*_wins, today, &M3WinsByDay::Date);
    if (record == _wins->end()) record = _wins->insert(record, {today, 0});
    ++record->WinsCount;
}

void M3WinsManager::RemoveOldWinsAndSave() {
    // A record dated exactly MAX_DAYS_TO_STORE days ago stays, so up to today and the 28 days
    // before it are kept.
    const DateTime oldestKept = TimeHelper::Now().Date().AddDays(-MAX_DAYS_TO_STORE);
    std::erase_if(*_wins, [&](const M3WinsByDay& record) { return record.Date < oldestKept; });
    _session.CommandProcessor().Execute(SetM3WinsListCommand(_wins));
}

void SetM3WinsListCommand::Execute(const CommandContext& context) const {
    context.Progress.M3WinsState.SetWins(_wins);
}

}  // namespace Kavro
