/*
 * Fills a key template by plain text replacement, the pass id first and the task word second.
 */
#include "battlepass/BPTextId.h"

#include "core/utils/Strings.h"

namespace Kavro::BPTextId {

std::string Build(std::string_view key, std::string_view bfId) {
    return Strings::Replace(key, BFID, bfId);
}

std::string GetQuestTextId(std::string_view bfId, std::string_view task) {
    return Strings::Replace(Build(Quest, bfId), "{0}", task);
}

}  // namespace Kavro::BPTextId
