// The two clients name a premium airship item differently: "premium_airship_" and "premium_" before the same key.
#pragma once

#include <string>
#include <string_view>

namespace Kavro::AirshipsHelper {

std::string ConvertItemIdAirToVelqor(std::string_view itemId);
std::string ConvertItemIdVelqorToAir(std::string_view itemId);

}  // namespace Kavro::AirshipsHelper
