#include "progress/offers/ManifestEntry.h"

#include "core/json/JsonFields.h"

namespace Kavro {

void ManifestEntry::Describe(JsonFields& fields) {
    fields.Add("_id", _id);
    fields.Add("_bundleId", _bundleId);
    fields.Add("_type", _type);
    fields.Add("_version", _version);
    fields.Add("_url", _url);
    fields.Add("_distributionType", _distributionType);
    fields.Add("_from", _from);
    fields.Add("_till", _till);
    fields.Add("_duration", _duration);
    fields.Add("_active", _active);
    fields.Add("_audience", _audience);
}

}  // namespace Kavro
