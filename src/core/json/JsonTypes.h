// The subclasses that may stand behind a base-class pointer in a document, and the names they go by.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace Kavro {

namespace JsonTypes {

// Makes a new object and returns the address of its base-class part.
using Factory = void* (*)();

void Register(const std::type_info& base, const std::type_info& derived, std::string_view name, Factory factory);

// The "$type" of a registered class. Throws for any other, since its objects could not be read back.
const std::string& NameOf(const std::type_info& derived);
// Whether the class is registered under that name.
bool IsNamed(const std::type_info& derived, std::string_view name);

// A new object of the class of that name; null unless it was registered under `base`, so a document cannot have an
// arbitrary class made. Anything after a comma in the name is ignored.
void* Create(const std::type_info& base, std::string_view name);

}  // namespace JsonTypes

// Lets `Derived` travel in fields declared as any of `Bases`. Define one beside the class's Describe:
//
//     const JsonSubclass<HashRandom, IRandom> hashRandomType("HashRandom");
template <class Derived, class... Bases>
class JsonSubclass {
public:
    explicit JsonSubclass(std::string_view name) {
        RegisterUnder<Derived>(name);
        (RegisterUnder<Bases>(name), ...);
    }

private:
    template <class Base>
    static void RegisterUnder(std::string_view name) {
        JsonTypes::Register(typeid(Base), typeid(Derived), name,
                            []() -> void* { return static_cast<Base*>(new Derived()); });
    }
};

}  // namespace Kavro
