#include "platform/base/HandOffs.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "platform/base/Reset.h"

namespace Kavro::HandOffs {
namespace {

std::mutex lock;
std::condition_variable released;
int pending = 0;
std::atomic<bool> isAwaited = false;
std::atomic<std::uint64_t> lastNumber = 0;

// The work of a game that is reset still hands over, to a queue that is emptied: only the choice goes back.
const ResetRegistration reset(ResetPhase::Work, [] { isAwaited = false; });

}  // namespace

std::uint64_t NextNumber() {
    return ++lastNumber;
}

Pending::Pending() : _number(NextNumber()) {
    const std::lock_guard guard(lock);
    ++pending;
}

Pending::~Pending() {
    Release();
}

void Pending::Release() {
    if (!std::exchange(_isHeld, false)) return;
    {
        const std::lock_guard guard(lock);
        --pending;
    }
    released.notify_all();
}

void SetAwaited(bool awaited) {
    isAwaited = awaited;
}

bool IsAwaited() {
    return isAwaited;
}

void AwaitPending() {
    if (!isAwaited) return;
    std::unique_lock guard(lock);
    released.wait(guard, [] { return pending == 0; });
}

}  // namespace Kavro::HandOffs
