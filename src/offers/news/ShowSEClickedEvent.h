// What asks a special event to open: the tap on its icon in the town, or a news message that links to it. The news
// publishes it too, so it lies below the events, with the kinds of event it names.
#pragma once

#include <string>

#include "platform/base/Enum.h"

namespace Kavro {

KAVRO_ENUM(SEType, staged_default, marathon)

struct ShowSEClickedEvent {
    std::string Id;
    SEType Type{};
};

}  // namespace Kavro
