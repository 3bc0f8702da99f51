// Class names as text, for logs and for assets that are named after their class.
#pragma once

#include <string>
#include <typeinfo>

namespace Kavro {

// "Kavro.Match3.M3Core"
const std::string& FullTypeName(const std::type_info& type);
// "M3Core"
const std::string& TypeName(const std::type_info& type);

template <class T>
const std::string& FullTypeName() {
    return FullTypeName(typeid(T));
}

template <class T>
const std::string& TypeName() {
    return TypeName(typeid(T));
}

}  // namespace Kavro
