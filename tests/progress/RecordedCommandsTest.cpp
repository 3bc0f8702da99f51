// A recorded command log, replayed through the command processor on a new player's progress: the save that it leaves
// is pinned byte for byte, so that a change to what a command does fails here until it is recorded again.
#include <sstream>

#include "platform/storage/Files.h"
#include "progress/SessionTest.h"
#include "progress/levels/LevelCommands.h"
#include "progress/player/ProfileCommands.h"
#include "progress/puzzles/PuzzleCommands.h"
#include "progress/save/PlayerProgressSaveLocalManager.h"
#include "progress/town/BuildingCommands.h"
#include "support/Recordings.h"

namespace Kavro {
namespace {

using Words = std::vector<std::string>;

// Throws on an unknown word, so a misspelled name in a log stops the replay and is not taken for
// some default value.
template <class E>
E EnumWord(const std::string& word) {
    const std::optional<E> value = ParseEnum<E>(word);
    if (!value) throw std::invalid_argument("No such value: " + word);
    return *value;
}

// Keeps the order of the words; no words give an empty list.
template <class E>
std::vector<E> EnumWords(std::span<const std::string> words) {
    std::vector<E> values;
    for (const std::string& word : words) values.push_back(EnumWord<E>(word));
    return values;
}

// Takes the two exact spellings only: "True" or "1" throws.
bool TruthWord(const std::string& word) {
    if (word != "true" && word != "false") throw std::invalid_argument("Neither true nor false: " + word);
    return word == "true";
}

using MakeCommand = std::function<std::unique_ptr<BaseCommand>(const Words&, PlayerProgress&)>;

// Gives back a pointer to the base class, so that commands of different types fit the one
// signature of the table. The arguments are forwarded, so a list that is moved in is moved on into
// the command.
template <class Command, class... Arguments>
std::unique_ptr<BaseCommand> Make(Arguments&&... arguments) {
    return std::make_unique<Command>(std::forward<Arguments>(arguments)...);
}

// The commands that a log may name, each with its words after the name.
const std::map<std::string, MakeCommand, std::less<>> Commands{
    {"AssignMatch3LevelForBuildingCommand",
     [](const Words& w, PlayerProgress&) { return Make<AssignMatch3LevelForBuildingCommand>(w.at(0)); }},
    {"StartMatch3Command",
     [](const Words& w, PlayerProgress& progress) {
         // The first word is a building and the rest are boosters, so a building alone starts the
         // level without any. The level is looked up in the progress at this moment, which means
         // that the line assigning it has to come earlier in the log.
         return Make<StartMatch3Command>(progress.Buildings.GetMatch3Level(w.at(0)),
                                         EnumWords<BoosterId>(std::span(w).subspan(1)));
     }},
    {"ReturnUnappliedBoostersCommand",
     [](const Words& w, PlayerProgress&) { return Make<ReturnUnappliedBoostersCommand>(EnumWords<BoosterId>(w)); }},
    {"UseTrickCommand",
     [](const Words& w, PlayerProgress&) { return Make<UseTrickCommand>(EnumWord<TrickId>(w.at(0))); }},
    {"UnlockTrickCommand",
     [](const Words& w, PlayerProgress&) { return Make<UnlockTrickCommand>(EnumWord<TrickId>(w.at(0))); }},
    {"SelectMateCommand",
     [](const Words& w, PlayerProgress&) { return Make<SelectMateCommand>(EnumWord<MateId>(w.at(0))); }},
    {"SetMateSeenCommand",
     [](const Words& w, PlayerProgress&) { return Make<SetMateSeenCommand>(EnumWord<MateId>(w.at(0))); }},
    {"DropPrizePieceCommand", [](const Words&, PlayerProgress&) { return Make<DropPrizePieceCommand>(); }},
    {"ApplyPrizePieceRewardCommand",
     [](const Words& w, PlayerProgress&) {
         // Each word is one reward cell. The log is split at white space, so a cell cannot hold
         // any.
         std::vector<Reward> rewards;
         for (const std::string& cell : w) rewards.push_back(Reward::FromCell(cell));
         return Make<ApplyPrizePieceRewardCommand>(std::move(rewards));
     }},
    {"UnlockPuzzlesCommand", [](const Words&, PlayerProgress&) { return Make<UnlockPuzzlesCommand>(); }},
    {"ActivateNextPuzzleCommand", [](const Words&, PlayerProgress&) { return Make<ActivateNextPuzzleCommand>(); }},
    {"AssemblePiecesToActivePuzzleCommand",
     [](const Words&, PlayerProgress&) { return Make<AssemblePiecesToActivePuzzleCommand>(); }},
    {"SetPlayerProfileNickname",
     [](const Words& w, PlayerProgress&) { return Make<SetPlayerProfileNickname>(w.at(0)); }},
    {"SetPlayerProfileAvatar",
     [](const Words& w, PlayerProgress&) { return Make<SetPlayerProfileAvatar>(false, w.at(0)); }},
    {"SetMusicOn", [](const Words& w, PlayerProgress&) { return Make<SetMusicOn>(TruthWord(w.at(0))); }},
    {"SetSoundOn", [](const Words& w, PlayerProgress&) { return Make<SetSoundOn>(TruthWord(w.at(0))); }},
    {"UpdateInGameTimeCommand",
     [](const Words& w, PlayerProgress&) { return Make<UpdateInGameTimeCommand>(std::stoll(w.at(0))); }},
    // A session that starts now.
    {"SetLastSessionsListCommand",
     [](const Words&, PlayerProgress& progress) {
         // The command takes the whole list, so the sessions so far are copied and the new one is
         // put at the end. Its time is that of the clock during the replay, which the "skip" lines
         // before it have moved.
         std::vector<DateTime> sessions = progress.SessionsState.GetLastSessions();
         sessions.push_back(TimeHelper::Now());
         return Make<SetLastSessionsListCommand>(std::move(sessions), TimeHelper::NowTotalSeconds());
     }},
    {"RateUsCompleteCommand", [](const Words&, PlayerProgress&) { return Make<RateUsCompleteCommand>(); }},
    {"FbAuthorizedCommand",
     [](const Words& w, PlayerProgress&) { return Make<FbAuthorizedCommand>(w.at(0), w.at(1)); }},
};

class RecordedCommands : public SessionTest {
protected:
    // One command a line, its name and then its words; "skip SECONDS" moves the clock on; "#" begins a comment.
    void Replay(const std::string& log) {
        std::istringstream lines(log);
        // Counts blank and comment lines too, so that the number in a failure is the line's number
        // in the log.
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            // Without a "#" find gives npos, and substr then keeps the whole line. A "#" inside a
            // word would cut it short as well.
            std::istringstream reading(line.substr(0, line.find('#')));
            Words words{std::istream_iterator<std::string>(reading), {}};
            if (words.empty()) continue;

            // Lasts until the end of this turn of the loop, so a failure in the skip or in the
            // command is reported with its line.
            SCOPED_TRACE(fmt::format("line {}: {}", number, line));
            const std::string name = words.front();
            words.erase(words.begin());
            // Handled before the lookup, since the table has no command of this name.
            if (name == "skip") {
                Skip(std::stoll(words.at(0)));
                continue;
            }
            const auto found = Commands.find(name);
            // A failed ASSERT only returns from Replay, so a caller has to check for fatal
            // failures before it goes on.
            ASSERT_NE(found, Commands.end()) << "The log names an unknown command";
            // Made just before it runs and not when the log is read, so that it sees the progress
            // as the earlier lines left it.
            const std::unique_ptr<BaseCommand> command = found->second(words, Progress());
            // The reason is asked for only after a failure, from the same command and the progress
            // as it then is.
            ASSERT_TRUE(Run(*command)) << "Refused: " << EnumName(Refusal(*command));
        }
    }

    // The session takes ownership of the manager, and the test keeps a reference to it.
    PlayerProgressSaveLocalManager& saving =
        session.Managers.Add(std::make_unique<PlayerProgressSaveLocalManager>(session));
};

TEST_F(RecordedCommands, TheFirstDaysLeaveTheRecordedSave) {
    ASSERT_NO_FATAL_FAILURE(Replay(ReadRecording("first-days.commands")));
    // Saves directly, so the recording does not depend on a frame passing after the last command.
    saving.SavePlayerProgress();
    // A save that cannot be read becomes an empty text here and is compared as such, instead of
    // throwing.
    ExpectRecorded("first-days.save.json", Files::Read(Constants::GetPlayerProgressPath(), 64 << 20).value_or(""));
}

}  // namespace
}  // namespace Kavro
