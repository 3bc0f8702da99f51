// Work that runs off the main thread and hands its result back to it, as a bundle unpacked or a file written does. On
// a player's device the result is taken in whichever frame first finds it there. A host that runs the game on a clock
// of its own has the frames wait for it instead, so that it is taken at a point that the clock fixes, however loaded
// the machine.
#pragma once

#include <cstdint>

namespace Kavro::HandOffs {

// Numbers in the order in which they are asked for. Asked for on the main thread, they put what is handed over in the
// order in which the main thread began it, whichever thread finishes first.
std::uint64_t NextNumber();

// Made on the main thread as the work starts, and kept by the work until it has handed its result over.
class Pending {
public:
    Pending();
    ~Pending();
    Pending(Pending&& other) noexcept : _number(other._number), _isHeld(other._isHeld) { other._isHeld = false; }
    Pending& operator=(Pending&&) = delete;
    Pending(const Pending&) = delete;

    // Once the result has been handed over, or when there is none to hand.
    void Release();
    // Its place among the numbers, taken as the work began.
    std::uint64_t Number() const { return _number; }

private:
    std::uint64_t _number;
    bool _isHeld = true;
};

// Off for the player and after a reset.
void SetAwaited(bool awaited);
bool IsAwaited();
// Main thread, before the results handed over are taken: when the work is awaited, returns once none is pending.
void AwaitPending();

}  // namespace Kavro::HandOffs
