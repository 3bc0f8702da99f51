/*
 * Keeps a table from event class to subscribers and calls them when an event is published.
 * Subscribe adds an entry for each handler that the ISubscriber constructors put into the
 * subscriber, together with its lifetime at that moment. Deliver walks a copy of one list and
 * skips entries whose lifetime has ended. RemoveDisposedSubscribers later reports and erases such
 * entries.
 */
#include "core/events/GlobalEventManager.h"

#include <fmt/format.h>
#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "core/events/SubscriptionAudit.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/TypeName.h"

namespace Kavro {
namespace {

// The lifetime is the one the subscriber had when it subscribed, so a renewed subscriber doesn't
// revive its old entries. HandlerIndex points into the subscriber's _handlers.
struct EventSubscriber {
    SubscriberBase* Subscriber;
    Lifetime Life;
    std::size_t HandlerIndex;
};

using SubscriberTable = std::unordered_map<std::type_index, std::vector<EventSubscriber>>;

SubscriberTable& Subscribers() {
    // Never freed: subscribers with static storage unsubscribe while the process exits.
    static auto* table = new SubscriberTable();
    return *table;
}

const ResetRegistration reset(ResetPhase::Services, GlobalEventManager::UnsubscribeAll);

}  // namespace

SubscriberBase::~SubscriberBase() {
    Unsubscribe();
}

void SubscriberBase::Subscribe() {
    GlobalEventManager::Subscribe(this);
}

void SubscriberBase::Unsubscribe() {
    GlobalEventManager::Unsubscribe(this);
}

void GlobalEventManager::Subscribe(SubscriberBase* subscriber) {
    const Lifetime life = subscriber->GetLifetime();
    subscriber->_isSubscribed = true;
    for (std::size_t i = 0; i < subscriber->_handlers.size(); ++i) {
        const std::type_info& type = *subscriber->_handlers[i].EventType;
        std::vector<EventSubscriber>& entries = Subscribers()[type];
        // No check: a second subscription is a second entry, heard a second time. Only a watcher is told of it.
        if (SubscriptionAudit::OnSubscribedAgain() && std::ranges::any_of(entries, [&](const EventSubscriber& entry) {
                // Entries from an ended lifetime don't count: subscribing, renewing and
                // subscribing again is no repeat.
                return entry.Subscriber == subscriber && entry.HandlerIndex == i && entry.Life && entry.Life == life;
            }))
            SubscriptionAudit::OnSubscribedAgain()(*subscriber, type);
        entries.push_back({subscriber, life, i});
    }
}

void GlobalEventManager::Unsubscribe(SubscriberBase* subscriber) {
    // Without a subscription there is nothing to search. UnsubscribeAll leaves this flag set, so a
    // later call may find no list for the event; the lookup below then makes an empty one.
    if (!std::exchange(subscriber->_isSubscribed, false)) return;

    for (const auto& handler : subscriber->_handlers) {
        std::erase_if(Subscribers()[*handler.EventType],
                      [subscriber](const EventSubscriber& entry) { return entry.Subscriber == subscriber; });
    }
}

void GlobalEventManager::UnsubscribeAll() {
    Subscribers().clear();
}

void GlobalEventManager::RemoveDisposedSubscribers() {
    std::vector<std::string> reports;
    for (auto& [type, entries] : Subscribers()) {
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            if (entry->Life) continue;

            // The subscriber can still be read although its lifetime has ended: its destructor
            // unsubscribes, so an entry that is left belongs to an object that still exists.
            const SubscriberBase& subscriber = *entry->Subscriber;
            reports.push_back(fmt::format("{} didn't unsubscribe from event {}", TypeName(typeid(subscriber)),
                                          FullTypeName(*subscriber._handlers[entry->HandlerIndex].EventType)));
        }
        std::erase_if(entries, [](const EventSubscriber& entry) { return !entry.Life; });
    }

    // Only now, because logging an error can subscribe and publish.
    for (const std::string& report : reports) GameLogger::LogError(report, LogTag::GlobalEventManager);
}

void GlobalEventManager::Deliver(const std::type_info& type, const void* event) {
    const auto found = Subscribers().find(type);
    if (found == Subscribers().end()) return;

    // Handlers may subscribe, unsubscribe or publish, which would invalidate iterators into the
    // live list. With the copy, a newcomer misses this event, and one that unsubscribes during the
    // delivery still hears it while its lifetime lasts.
    for (const EventSubscriber& entry : std::vector(found->second)) {
        // Tested before the pointer is used, as an earlier handler may have destroyed this
        // subscriber.
        if (!entry.Life) continue;
        if (DeliveryObserver && !DeliveryObserver(*entry.Subscriber, type)) continue;

        try {
            // Held until the handler has returned, so a SharedSubscriber may drop its last other
            // reference inside it. For other subscribers Retain gives null and holds nothing.
            const auto retained = entry.Subscriber->Retain();
            const auto handler = entry.Subscriber->_handlers[entry.HandlerIndex];
            // Target is the ISubscriber<T> part of the object. With several bases its address can
            // differ from Subscriber's, so Subscriber can't be passed in its place.
            handler.Invoke(handler.Target, event);
        } catch (...) {
            GameLogger::LogError("Publish exception: " + DescribeCurrentException(), LogTag::GlobalEventManager);
        }
    }
}

std::function<void(const SubscriberBase&, const std::type_info&)>& SubscriptionAudit::OnSubscribedAgain() {
    static std::function<void(const SubscriberBase&, const std::type_info&)> watcher;
    return watcher;
}

void GlobalEventManager::Dispatch(std::function<void()> publish) {
    // The queued call owns its copy of the event and belongs to Owner::Process(), not to the
    // publisher.
    MonoGameHelper::ExecuteInNextFrame(Owner::Process(), std::move(publish));
}

}  // namespace Kavro
