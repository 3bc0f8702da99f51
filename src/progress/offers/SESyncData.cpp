/*
 * Maps each field of one event's sync report to a JSON key of the same name, in whichever
 * direction the given JsonFields works.
 */
#include "progress/offers/SESyncData.h"

#include "core/json/JsonHelper.h"

namespace Kavro {

void SESyncData::Describe(JsonFields& fields) {
    fields.Add("level", level);
    fields.Add("maxLevel", maxLevel);
    fields.Add("finished", finished);
    fields.Add("customTime", customTime);
    fields.Add("marathonLevels", marathonLevels);
    fields.Add("marathonRewards", marathonRewards);
    fields.Add("blockersKeys", blockersKeys);
    fields.Add("blockersStage", blockersStage);
}

}  // namespace Kavro
