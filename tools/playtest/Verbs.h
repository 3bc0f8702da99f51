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

}  // namespace Kavro
