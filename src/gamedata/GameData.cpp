/*
 * Each getter goes through one check that turns a null part into an exception naming it.
 */
#include "gamedata/GameData.h"

#include <stdexcept>

namespace Kavro {

namespace {

// The reference shares no ownership: it can dangle once the part is replaced or disposed.
template <class T>
const T& Loaded(const std::shared_ptr<const T>& part, const std::string& name) {
    if (!part) throw std::logic_error("GameData has no " + name);
    return *part;
}

}  // namespace

const TemplatesData& GameData::Templates() const {
    return Loaded(_templatesData, "templates");
}

const Match3LevelsData& GameData::Match3Levels() const {
    return Loaded(_match3LevelsData, "levels");
}

const Match3LevelsData& GameData::Match3EasyLevels() const {
    return Loaded(_match3EasyLevelsData, "easy levels");
}

}  // namespace Kavro
