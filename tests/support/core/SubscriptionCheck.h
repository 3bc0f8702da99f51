// Every test fails when one handler is subscribed to the bus a second time while its first entry lives: the bus then
// delivers each event twice, which no caller of the game means to happen.
#pragma once

namespace Kavro {

// For the tests that subscribe twice on purpose, while it lives.
class AllowSecondSubscriptions {
public:
    AllowSecondSubscriptions();
    ~AllowSecondSubscriptions();
    AllowSecondSubscriptions(const AllowSecondSubscriptions&) = delete;
    AllowSecondSubscriptions& operator=(const AllowSecondSubscriptions&) = delete;
};

}  // namespace Kavro
