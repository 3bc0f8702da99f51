// The subcommands of the playtest program. Each registers itself in its own file.
#pragma once

#include <string_view>

namespace Kavro {

// At namespace scope. `run` gets the arguments from the verb's name on and returns the exit status.
struct Verb {
    Verb(std::string_view name, std::string_view summary, int (*run)(int argc, char** argv));
};

// Runs the verb that the command line names. Any error line that the game logs makes the status non-zero.
int RunPlaytest(int argc, char** argv);

// How many error lines the game has logged under RunPlaytest.
int ErrorLineCount();
// How many of them tell of a value that no honest play gives, or of something lost or given twice: the lines of the
// save's checker, the ledger and the campaign's checks of what a restart kept.
int ImpossibleLineCount();
// A verb that damages what the game reads on purpose expects the game to say so: its error lines then leave the status
// as the verb gives it.
void ExpectErrorLines();

}  // namespace Kavro
