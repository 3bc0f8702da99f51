// Scripts for the game driver: a verb and its arguments on each line.
#pragma once

#include <istream>
#include <span>
#include <string>
#include <string_view>

namespace Kavro {

class GameDriver;

// At namespace scope: adds a verb that takes from `minArguments` words on.
struct ScriptVerb {
    using Arguments = std::span<const std::string>;
    ScriptVerb(std::string_view name, size_t minArguments, void (*run)(GameDriver& game, Arguments arguments));
};

// Passes over empty lines and those that begin with "#". Throws, naming the line, at the first that fails.
void RunScript(GameDriver& game, std::istream& script);

}  // namespace Kavro
