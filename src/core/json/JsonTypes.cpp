/*
 * Keeps two tables: the name of each registered class, for writing "$type", and the factories by
 * base and name, for reading it. JsonSubclass fills both through Register, once for the class
 * itself and once for each base. Lookups take the exact type given and do not search up or down a
 * hierarchy.
 */
#include "core/json/JsonTypes.h"

#include <map>
#include <typeindex>
#include <unordered_map>

#include "core/json/JsonTypeNames.h"
#include "core/json/JsonValue.h"

namespace Kavro::JsonTypes {
namespace {

// Filled before `main` and only read afterwards, so loader threads need no lock.
struct Registry {
    std::unordered_map<std::type_index, std::string> Names;
    std::unordered_map<std::type_index, std::map<std::string, Factory, std::less<>>> FactoriesByBase;
};

// Made on first use, because registrations run from static objects in other source files, whose
// order of construction is not fixed.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// A second registration of a name under the same base replaces the first factory.
void Register(const std::type_info& base, const std::type_info& derived, std::string_view name, Factory factory) {
    GetRegistry().Names[derived] = name;
    GetRegistry().FactoriesByBase[base][std::string(name)] = factory;
}

const std::string& NameOf(const std::type_info& derived) {
    const auto& names = GetRegistry().Names;
    const auto found = names.find(derived);
    if (found == names.end()) throw JsonException(std::string("No JsonSubclass registration for ") + derived.name());
    return found->second;
}

bool IsNamed(const std::type_info& derived, std::string_view name) {
    const auto& names = GetRegistry().Names;
    const auto found = names.find(derived);
    return found != names.end() && found->second == name;
}

void* Create(const std::type_info& base, std::string_view name) {
    const auto& bases = GetRegistry().FactoriesByBase;
    const auto factories = bases.find(base);
    if (factories == bases.end()) return nullptr;

    // "HashRandom, Game" is looked up as "HashRandom"; without a comma the whole name is used. The
    // map's `std::less<>` allows the search without building a string.
    const auto found = factories->second.find(name.substr(0, name.find(',')));
    // The factory allocates with `new`, so the caller owns the object. The pointer must be cast to
    // the very type given as `base`, since its address is that of the base part.
    return found == factories->second.end() ? nullptr : found->second();
}

std::vector<std::string> NamesUnder(const std::type_info& base) {
    std::vector<std::string> names;
    const auto& bases = GetRegistry().FactoriesByBase;
    const auto factories = bases.find(base);
    if (factories == bases.end()) return names;
    for (const auto& [name, factory] : factories->second) names.push_back(name);
    return names;
}

}  // namespace Kavro::JsonTypes
