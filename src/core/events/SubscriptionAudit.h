// A watch on the bus for subscriptions that give a handler a second live entry. The bus allows them, and delivers
// twice; a check that no caller does so by mistake sets the watcher.
#pragma once

#include <functional>
#include <typeinfo>

namespace Kavro {

class SubscriberBase;

namespace SubscriptionAudit {

// Told of the subscriber and the class of event before the second entry is made; empty when nobody watches.
std::function<void(const SubscriberBase&, const std::type_info&)>& OnSubscribedAgain();

}  // namespace SubscriptionAudit
}  // namespace Kavro
