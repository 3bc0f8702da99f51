// The process-wide event bus. An event is any plain struct; a listener derives from ISubscriber<T> for each kind it
// handles and calls Subscribe() when it is ready to hear them. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/Owner.h"

namespace Kavro {

// What all subscribers share. The bus does not keep one alive, and stops delivering once its lifetime ends.
class SubscriberBase : public virtual Owner {
public:
    SubscriberBase() = default;
    SubscriberBase(const SubscriberBase&) = delete;
    SubscriberBase& operator=(const SubscriberBase&) = delete;
    virtual ~SubscriberBase();

    // Subscribing twice delivers twice; one Unsubscribe ends both. After Renew() the subscriber hears nothing until it
    // subscribes again.
    void Subscribe();
    void Unsubscribe();

private:
    friend class GlobalEventManager;
    template <class T>
    friend class ISubscriber;

    struct Handler {
        const std::type_info* EventType;
        void* Target;
        void (*Invoke)(void* target, const void* event);
    };

    // Held by the bus for the length of a delivery.
    virtual std::shared_ptr<const void> Retain() const { return nullptr; }

    std::vector<Handler> _handlers;
    bool _isSubscribed = false;
};

template <class T>
class ISubscriber : public virtual SubscriberBase {
public:
    virtual void OnEvent(const T& e) = 0;

protected:
    ISubscriber() {
        _handlers.push_back({&typeid(T), this, [](void* target, const void* event) {
                                 static_cast<ISubscriber*>(target)->OnEvent(*static_cast<const T*>(event));
                             }});
    }
};

// The base of a class that subscribes on behalf of subclasses, which choose the events.
class GlobalEventSubscriber : public virtual SubscriberBase {};

// The same for objects held by shared_ptr: one that lets go of itself inside a handler lives until the handler returns.
template <class Self>
class SharedSubscriber : public virtual SubscriberBase, public std::enable_shared_from_this<Self> {
    std::shared_ptr<const void> Retain() const override { return this->weak_from_this().lock(); }
};

class GlobalEventManager {
public:
    static void Subscribe(SubscriberBase* subscriber);
    static void Unsubscribe(SubscriberBase* subscriber);
    static void UnsubscribeAll();

    // Delivers at once, to the subscribers of exactly this class as they stand now, oldest first. A handler's exception
    // is logged and reaches neither the publisher nor the other subscribers.
    template <class T>
    static void Publish(const T& e) {
        Deliver(typeid(T), &e);
    }

    // Delivers in the next frame, after its updates, to whoever is subscribed then.
    template <class T>
    static void PublishDispatched(T e) {
        Dispatch([e = std::move(e)] { Publish(e); });
    }

    // A diagnostic sweep: reports and drops subscribers whose lifetime ended while they were subscribed.
    static void RemoveDisposedSubscribers();

    // Sees every delivery before it is made, by subscriber and class of event, and holds it back when it answers
    // false; for the check that each handler is heard, once.
    static inline std::function<bool(const SubscriberBase&, const std::type_info&)> DeliveryObserver;

private:
    static void Deliver(const std::type_info& type, const void* event);
    static void Dispatch(std::function<void()> publish);
};

}  // namespace Kavro
