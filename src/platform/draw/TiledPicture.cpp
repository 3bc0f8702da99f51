#include "platform/draw/TiledPicture.h"

#include <string>
#include <unordered_map>

#include "platform/base/Ascii.h"
#include "platform/base/Log.h"
#include "platform/storage/Resources.h"
#include "platform/templates/TemplateElement.h"

namespace Kavro {
namespace {

// A tile's lines as the index gives them, before its sprite is looked up.
struct TileLine {
    std::string sprite;
    Rect own, held;  // in reference pixels from the top left of the whole
};

using Index = std::unordered_map<std::string, std::vector<TileLine>>;

// Each line of an index is "picture tile left top right bottom left top right bottom": the tile's own part of the
// whole, then the part that its file holds.
void ReadIndex(const std::string& file, Index& into) {
    const std::string index = Resources::Read(file).value_or("");
    for (const std::string_view line : Ascii::Words(index, "\r\n")) {
        const std::vector<std::string_view> words = Ascii::Words(line, " ");
        std::vector<float> numbers;
        if (words.size() != 10 || !ParseAttribute(line.substr(words[2].data() - line.data()), numbers)) {
            Log::Error(fmt::format("{}: bad line \"{}\"", file, line));
            continue;
        }
        const Rect own{{numbers[0], numbers[1]}, {numbers[2], numbers[3]}};
        const Rect held{{numbers[4], numbers[5]}, {numbers[6], numbers[7]}};
        if (own.IsEmpty() || held.IsEmpty() || held.Intersection(own) != own) {
            Log::Error(fmt::format("{}: bad line \"{}\"", file, line));
            continue;
        }
        into[Ascii::ToLower(words[0])].push_back({std::string(words[1]), own, held});
    }
}

const Index& TileIndex() {
    static Index tiles;
    static int revision = -1;
    if (std::exchange(revision, Resources::Revision()) != Resources::Revision()) {
        tiles.clear();
        for (const std::string& file : Resources::List("art")) {
            if (file.ends_with("tiles.txt")) ReadIndex(file, tiles);
        }
    }
    return tiles;
}

}  // namespace

std::optional<TiledPicture> TiledPicture::Find(std::string_view name) {
    const Index& index = TileIndex();
    const auto found = index.find(Ascii::ToLower(name));
    if (found == index.end()) return std::nullopt;

    TiledPicture picture;
    for (const TileLine& line : found->second) picture._size = glm::max(picture._size, line.own.max);
    const float height = picture._size.y;
    std::vector<Tile> tiles;
    for (const TileLine& line : found->second) {
        Sprite sprite = Sprite::Load(line.sprite);
        if (!sprite) return std::nullopt;
        // From the top left to the bottom left.
        const auto flip = [height](const Rect& rect) {
            return Rect{{rect.min.x, height - rect.max.y}, {rect.max.x, height - rect.min.y}};
        };
        const Rect own = flip(line.own), held = flip(line.held);
        tiles.push_back(
            {std::move(sprite), own, {(own.min - held.min) / held.Size(), (own.max - held.min) / held.Size()}});
    }
    picture._tiles = std::make_shared<const std::vector<Tile>>(std::move(tiles));
    return picture;
}

}  // namespace Kavro
