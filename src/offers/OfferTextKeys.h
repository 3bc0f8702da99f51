// The text keys of an offer's bundle, written with a marker where the offer's id goes.
#pragma once

#include <string>
#include <string_view>

#include "ui/texts/OfferTextIds.h"

namespace Kavro {

/// `pattern` with its offer-id marker replaced by `id`; a pattern without the marker stands as it is.
inline std::string WithOfferId(std::string_view pattern, const std::string& id) {
    std::string text(pattern);
    const std::string_view marker = TextId::OfferIdSubstringToReplace;
    if (const auto at = text.find(marker); at != std::string::npos) text.replace(at, marker.size(), id);
    return text;
}

}  // namespace Kavro
