// The text keys of an offer's bundle, written with a marker where the offer's id goes.
#pragma once

#include <string>
#include <string_view>

#include "ui/texts/OfferTextIds.h"
#include "ui/texts/TextIdTemplates.h"

namespace Kavro {

/// `pattern` with every offer-id marker replaced by `id`; a pattern without the marker stands as it is.
inline std::string WithOfferId(std::string_view pattern, const std::string& id) {
    return TextId::FillTemplate(pattern, TextId::OfferIdSubstringToReplace, id);
}

}  // namespace Kavro
