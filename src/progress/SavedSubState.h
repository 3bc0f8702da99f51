// The saved state of a feature that the progress does not name: a live feature registers it under its JSON key, and
// the progress writes it in the place that the key had in the save, so the save's bytes stay as they were.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Kavro {

class JsonFields;

class SavedSubState {
public:
    virtual ~SavedSubState() = default;
    virtual void Describe(JsonFields& fields) = 0;
};

struct SavedSubStateSlot {
    // Its key in the save.
    std::string Key;
    // The key that it follows in the save, one of the progress's own or another slot's. Empty, or a key that is never
    // written, puts it at the end.
    std::string After;
    // Its "$type", written ahead of its fields, where the save gives it one; empty for none.
    std::string TypeName;
    // A new state, for a new player and for a save that lacks the key.
    std::function<std::unique_ptr<SavedSubState>()> Make;
};

}  // namespace Kavro
