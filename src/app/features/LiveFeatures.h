// The registration of each live feature, one function for each, defined in this folder.
#pragma once

#include "app/FeatureRegistration.h"

namespace Kavro {

// None yet.

}  // namespace Kavro
