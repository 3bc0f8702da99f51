// Whether the internet can be reached, links to the outside, and plain text requests. The game's own services go
// through GameServer instead.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/utils/OrderedMap.h"
#include "platform/base/Owner.h"

namespace Kavro {

namespace NetUtils {

// From the device's own state, without a request.
bool CheckInternetAvailableNow();
// Asks `checkUri` (the server configuration has one) behind the input blocker. An offline device answers at once.
void CheckInternetAvailable(const Owner* owner, std::function<void(bool)> callback, std::string checkUri);

}  // namespace NetUtils

namespace WebUtils {

// Only http, https, mailto and market links are opened. False when the link could not be handed to anything that opens
// it.
bool OpenURL(std::string_view url);

struct TextResult {
    // Nothing after a failure; an empty reply counts as one.
    std::optional<std::string> Text;
    std::string Error;
};

using TextCallback = std::function<void(const TextResult&)>;
using Fields = OrderedMap<std::string, std::string>;

void GetStringAsync(const Owner* owner, std::string url, TextCallback done);
// The form's keys and values are sent as they are, without escaping.
void PostStringAsync(const Owner* owner, std::string url, const Fields& headers, const Fields& formData,
                     TextCallback done);

}  // namespace WebUtils
}  // namespace Kavro
