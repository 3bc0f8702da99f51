// How much of a count moved while levels were played, by the kind of level: an event's (on a special event's map) or
// the saga's. A play hands it the count's values at every look, one a thing it counts (a task, a tournament, a race,
// a box); what each thing gained between a level's start and the first look after its end goes to that level's kind.
// A thing that began during the level counts from nothing, and one that went away takes nothing back.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace Kavro {

namespace Match3 {
class BaseM3Context;
}

class LevelShares {
public:
    using Values = std::map<std::string, int>;

    void Look(const Values& now);
    // "from_event_levels" and "from_saga_levels", as a JSON object.
    std::string ToJson() const;

private:
    enum class Kind { Other, Event, Saga };

    void Close(const Values& now);

    // The level being played, told by its context rather than its address, where a later level's may come to lie.
    std::weak_ptr<const Match3::BaseM3Context> _level;
    bool _inLevel = false;
    Kind _kind = Kind::Other;
    Values _atStart;
    int _fromEvents = 0, _fromSaga = 0;
};

}  // namespace Kavro
