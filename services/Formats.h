// Holds what the services are sent, and what they kept before, to the one description of each format that they keep
// and later hand to a game (core/StoredFormats.h, made by the build from assets/Data/stored-formats.json, which the
// game's reader walks too). A value of the wrong type or out of its bound is refused with a 400 before anything
// changes, or, in a record kept by an earlier build, brought within it; a field that the format does not name is not
// kept.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/StoredFormats.h"
#include "services/Bounds.h"

namespace Kavro::Services {

// The object `value` as its format has it: only the fields that the format names, each of its type and within its
// bound, nulls left out. With OutOfBounds::Refuse, what breaks the format throws BadRequest naming `what`; with
// OutOfBounds::Mend, a field or entry of the wrong type is left out, a number is brought within its bound, a text is
// cut to its length and a list or map to its entries. A value that is not an object is refused, or mended to none. A
// text or a map's key that is not UTF-8 breaks the format (and is left out), and so does an object past its format's
// ceiling in bytes (whose largest fields are left out until it fits).
nlohmann::ordered_json HoldFormat(const nlohmann::ordered_json& value, std::span<const StoredFormats::Field> format,
                                  int64_t nowSeconds, OutOfBounds mode, std::string_view what);

// Throws BadRequest, naming the field, when one value sent for a field of a format (a form's, a query's) breaks it.
void RequireField(const nlohmann::ordered_json& value, const StoredFormats::Field& field, int64_t nowSeconds,
                  std::string_view what);

}  // namespace Kavro::Services
