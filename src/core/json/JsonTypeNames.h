// The names that the classes registered under one base go by, for a check that must go over every one of them.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

namespace Kavro::JsonTypes {

// In the order of their names; empty for a base that nothing is registered under.
std::vector<std::string> NamesUnder(const std::type_info& base);

}  // namespace Kavro::JsonTypes
