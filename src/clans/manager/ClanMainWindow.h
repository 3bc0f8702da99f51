// What the clans manager needs to know of the two full-screen clan windows: that one is open, and which.
#pragma once

namespace Kavro {

/// Implemented by the window for players in a clan and the one for players without.
class IClanMainWindow {
public:
    virtual ~IClanMainWindow() = default;
    /// The window of a player in a clan.
    virtual bool IsClanJoinedMainUI() const = 0;
};

}  // namespace Kavro
