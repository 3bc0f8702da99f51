// Where a grant stops: a count that an item, the lives or a reward may reach, and the end of an unlimited time, held to
// the same bounds that every reply and restored save is checked against. A grant that would carry a count past its
// bound stops there, with one error line, so that the player's next sync reply, which echoes that count, is believed.
#pragma once

#include <cstdint>
#include <string_view>

namespace Kavro::GrantBounds {

// A count that a grant gives, which is never below 0: a negative one gives nothing, with one error line.
int Granted(std::string_view what, int count);
// `count` plus `delta`, within CountBounds::MaxCount when `delta` would carry it past.
std::int64_t AddCount(std::string_view what, std::int64_t count, std::int64_t delta);
// The end of an unlimited time that `seconds` more from `from` give, within CountBounds::MaxUnlimitedSeconds of now.
std::int64_t AddUnlimited(std::string_view what, std::int64_t from, std::int64_t seconds, std::int64_t now);

}  // namespace Kavro::GrantBounds
