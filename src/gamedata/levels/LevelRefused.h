// A level whose data asks for what can't be built: a code that names nothing, a grid that is short of cells, goals
// that the layers contradict. Any other error while a level is built is a fault of the game.
#pragma once

#include <stdexcept>

namespace Kavro {

class LevelRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Kavro
