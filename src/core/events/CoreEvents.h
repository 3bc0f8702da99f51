// Events that the lower tiers publish or hear.
#pragma once

#include <functional>
#include <string>

namespace Kavro {

// Takes or releases one hold of the input blocker. Without a text the blocker shows a spinner.
struct ShowBlockUIEvent {
    bool Show = false;
    std::string Text;
};

// Asks for the no-connection window.
struct NoInternetEvent {
    // Called when the window closes; may be empty.
    std::function<void()> Completed;
};

// The progress could not be written to the device, for the first time in this sitting; it stays in memory and is
// tried again.
struct PlayerProgressNotSavedEvent {};

struct LocaleChangedEvent {};

// A login to the social network has ended, one way or the other.
struct FBAuthCompleteEvent {
    bool IsAuthenticated = false;
    // Empty when there is none.
    std::string UserId;
};

}  // namespace Kavro
