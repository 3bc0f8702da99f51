/*
 * Hooks the bus's audit for the length of each test and turns a repeated subscription into a
 * failure, unless an AllowSecondSubscriptions is alive. The listener is added during static
 * initialisation, before main runs, and shares the count `allowed` with that guard.
 */
#include "support/core/SubscriptionCheck.h"

#include <gtest/gtest.h>

#include "core/events/GlobalEventManager.h"
#include "core/events/SubscriptionAudit.h"
#include "platform/base/TypeName.h"

namespace Kavro {
namespace {

// A count and not a flag, so that guards may nest: with two alive it is 2, and the end of one
// leaves 1, which still allows.
int allowed = 0;

class SubscriptionCheck : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        allowed = 0;
        SubscriptionAudit::OnSubscribedAgain() = [](const SubscriberBase& subscriber, const std::type_info& event) {
            if (allowed == 0)
                ADD_FAILURE() << TypeName(typeid(subscriber)) << " subscribed again to " << FullTypeName(event);
        };
    }
    void OnTestEnd(const testing::TestInfo&) override { SubscriptionAudit::OnSubscribedAgain() = nullptr; }
};

// Linked into every test program whose library has the bus.
const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new SubscriptionCheck);
    return true;
}();

}  // namespace

AllowSecondSubscriptions::AllowSecondSubscriptions() {
    ++allowed;
}

AllowSecondSubscriptions::~AllowSecondSubscriptions() {
    --allowed;
}

}  // namespace Kavro
