/*
 * Binds the members of the level states to their JSON keys. The keys are the format of existing
 * saves, so a member may be renamed but its key has to stay.
 */
#include "progress/levels/Match3LevelsState.h"

#include "core/json/JsonFields.h"

namespace Kavro {

namespace {

/// A plain calendar date, which means the same day in every time zone. Older saves hold that midnight in UTC.
DateTime ReadDay(std::string_view text) {
    // The plain date is tried first because it must not pass through the time zone conversion
    // below, which could move it to another day.
    if (const auto day = DateTime::TryParseExact(text, "yyyy-MM-dd")) return *day;
    // For a player at UTC+3, midnight of 5 May was saved as 21:00 on 4 May. Going to local time
    // before cutting off the hours gives 5 May again.
    return DateTime::FromCell(text).ToLocalTime().Date();
}

}  // namespace

void Match3LevelsState::Describe(JsonFields& fields) {
    fields.Add("NextLevelId", NextLevelId);
    fields.Add("NextEasyLevelId", NextEasyLevelId);
    // The index means something only together with SagaLoopsFinished, which decides the order it
    // points into.
    fields.Add("SagaLoopsLevelIndex", SagaLoopsLevelIndex);
    fields.Add("SagaLoopsLevelsCount", SagaLoopsLevelsCount);
    fields.Add("SagaLoopsTotalLevelsFinished", SagaLoopsTotalLevelsFinished);
    fields.Add("SagaLoopsFinished", SagaLoopsFinished);
    fields.Add("StartedLevelsCount", StartedLevelsCount);
    fields.Add("FinishLevelsCount", FinishLevelsCount);
    fields.Add("SagaWinLevelsCount", SagaWinLevelsCount);
    fields.Add("WinLevelsCount", WinLevelsCount);
    fields.Add("WinInRowCount", WinInRowCount);
    fields.Add("LoseInRowCount", LoseInRowCount);
}

void M3WinsByDay::Describe(JsonFields& fields) {
    // The writer's format must stay the one that ReadDay tries first. The day is read back as a
    // midnight, which M3WinsManager relies on when it looks for today's record by equality.
    fields.AddCell("Date", Date, ReadDay, [](const DateTime& day) { return day.ToString("yyyy-MM-dd"); });
    fields.Add("WinsCount", WinsCount);
}

void M3WinsState::Describe(JsonFields& fields) {
    fields.Add("_wins", _wins);
}

void PrizePieceState::Describe(JsonFields& fields) {
    fields.Add("LastDropTime", LastDropTime);
    fields.Add("Attempts", Attempts);
}

void MatesState::Describe(JsonFields& fields) {
    fields.Add("SelectedMate", SelectedMate);
    fields.Add("Seen", Seen);
}

}  // namespace Kavro
