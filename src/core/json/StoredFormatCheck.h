// Reads a document from outside against the one description of the format that the services keep it in
// (core/StoredFormats.h, made by the build from assets/Data/stored-formats.json, which the services' check walks
// too): each field that the format names of its type and within its bound. A field that it does not name is not
// the game's, and is passed over.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/StoredFormats.h"

namespace Kavro {

class JsonValue;

namespace StoredFormatCheck {

// What breaks the format, the first thing found; empty when `value` is an object of it. A moment is bounded from
// `nowSeconds`; a null field is an absent one.
std::string Breach(const JsonValue& value, std::span<const StoredFormats::Field> format, std::int64_t nowSeconds);

}  // namespace StoredFormatCheck
}  // namespace Kavro
