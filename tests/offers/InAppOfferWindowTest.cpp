// What a click on the icon of an offer that sells through the store does for each reason its window may stay closed.
#include <gmock/gmock.h>

#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "offers/InAppOfferWindow.h"

namespace Kavro {
namespace {

struct NoInternetHeard : ISubscriber<NoInternetEvent> {
    NoInternetHeard() { Subscribe(); }
    ~NoInternetHeard() override { Unsubscribe(); }
    void OnEvent(const NoInternetEvent&) override { ++Count; }
    int Count = 0;
};

TEST(InAppOfferWindow, AClickOpensTheWindowOnlyWhenNothingKeepsItClosedAndTellsOfAStoreThatCantSell) {
    const struct {
        CantOpenWindowReason Reason;
        bool Opens;
        int NoInternet;
    } cases[] = {
        {CantOpenWindowReason::None, true, 0},
        {CantOpenWindowReason::InAppManagerNotInitialized, false, 1},
        {CantOpenWindowReason::InvalidInApp, false, 1},
        {CantOpenWindowReason::OtherWindowOpened, false, 0},
    };
    for (const auto& c : cases) {
        const NoInternetHeard heard;
        EXPECT_EQ(OpensOnClick(c.Reason, nullptr), c.Opens) << static_cast<int>(c.Reason);
        EXPECT_EQ(heard.Count, c.NoInternet) << static_cast<int>(c.Reason);
    }
}

}  // namespace
}  // namespace Kavro
