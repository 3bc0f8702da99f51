// Where the player can get an item, and how to lead them there.
#pragma once

#include <functional>
#include <string>

namespace Kavro {

class GameSession;

struct ItemSource {
    std::function<bool(GameSession&, const std::string& itemId)> Gives;
    /// Also takes the side panel out of the way.
    std::function<void(GameSession&, const std::string& itemId)> Show;
};

/// The buildings come first, then the current quest, then the sources that features have added.
namespace ItemSources {

/// Lasts until the process is reset.
void Add(ItemSource source);

bool HasDrop(GameSession& session, const std::string& itemId);
/// Does nothing for an item that no source gives.
void ShowItemDrop(GameSession& session, const std::string& itemId);

}  // namespace ItemSources

}  // namespace Kavro
