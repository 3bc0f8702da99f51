// What the older client's server last reported of one special event, as its sync reply holds it. The event states
// merge it into their own; the legacy sync reads it off the wire.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Kavro {

class JsonFields;

struct SESyncData {
    /// The level that the other client is at: its levels complete are one fewer.
    int level = 0;
    int maxLevel = 0;
    bool finished = false;
    /// When the other client last changed its level count.
    std::int64_t customTime = 0;
    std::optional<std::string> marathonLevels;
    std::optional<std::string> marathonRewards;
    int blockersKeys = 0;
    int blockersStage = 0;

    void Describe(JsonFields& fields);
};

}  // namespace Kavro
