// Zip archives in memory. They come from the network, so nothing in one is trusted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Resources.h"

namespace Kavro::Zip {

struct Entry {
    std::string name;
    std::string bytes;
};

inline constexpr std::size_t DefaultSizeLimit = 256 << 20;

// The files of an archive, in its order. Throws for a damaged archive, for a name that would leave its folder, a link,
// and when more than `sizeLimit` bytes come out in all, whatever sizes the archive claims.
std::vector<Entry> Unpack(std::string_view archive, std::size_t sizeLimit = DefaultSizeLimit);

std::string Pack(const std::vector<Entry>& entries);

// The archive, unpacked, for Resources::Mount. Throws as Unpack does.
std::shared_ptr<ResourceSource> AsResourceSource(std::string_view archive);

}  // namespace Kavro::Zip
