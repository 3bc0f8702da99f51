// The look-up that the saved lists of records share.
#pragma once

#include <algorithm>
#include <string_view>

namespace Kavro {

/// The first record whose `Id` is `id`, or null.
template <class Records>
auto* FindById(Records& records, std::string_view id) {
    const auto found = std::ranges::find_if(records, [id](const auto& record) { return record.Id == id; });
    return found == records.end() ? nullptr : &*found;
}

}  // namespace Kavro
