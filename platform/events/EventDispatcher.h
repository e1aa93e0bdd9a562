#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/FlatMap.h"
#include "platform/core/Object.h"
#include "platform/events/Event.h"

namespace platform {

using ListenerId = uint64_t;

struct ListenerOptions {
    bool useCapture = false;
    // Higher priorities run first; equal priorities run in the order added.
    int priority = 0;
    // A key that removeEventListenersOf() drops all at once.
    const void* owner = nullptr;
    // When set, the listener is skipped (and dropped) once this token has expired.
    std::weak_ptr<void> life;
};

// Sends string-typed events to listeners. On its own it has the target phase only; display
// objects add the capture and bubble phases through their ancestors.
//
// A listener's identity is (type, owner, handler, phase): adding the same member-function
// listener again changes nothing. A dispatch takes each node's listener list when it reaches
// the node, so a listener added meanwhile waits for the next dispatch and one removed before
// its turn is skipped. A listener may destroy anything, itself and any node of the path
// included: the walk skips nodes that died on the way and never touches freed memory. A node
// is known by its identity, a number no other dispatcher of the process ever has, not by its
// address: one created meanwhile where a dead one lay is a new node and hears its events.
class EventDispatcher : public Object {
  public:
    using Handler = std::function<void(Event&)>;

    EventDispatcher() : _identity(nextIdentity()) {}
    EventDispatcher(const EventDispatcher&) : Object(), _identity(nextIdentity()) {}
    EventDispatcher& operator=(const EventDispatcher&) { return *this; }
    ~EventDispatcher() override;

    ListenerId addEventListener(const std::string& type, Handler handler, ListenerOptions options = {});

    // Member-function listener; its identity is (object, method, phase).
    template <class T, class E>
    ListenerId addEventListener(const std::string& type, T* object, void (T::*method)(E&),
                                bool useCapture = false, int priority = 0) {
        static_assert(std::is_base_of_v<Event, E>, "listeners take an Event or a subclass");
        ListenerOptions options{useCapture, priority, object, lifeOf(object)};
        return addKeyed(type, methodKey(method), wrap(object, method), std::move(options), objectOf(object));
    }

    template <class T, class E>
    void removeEventListener(const std::string& type, T* object, void (T::*method)(E&),
                             bool useCapture = false) {
        removeKeyed(type, object, methodKey(method), useCapture);
    }

    // Returns false when no such listener was registered.
    bool removeEventListener(ListenerId id);
    // Drops every listener registered with this owner key (any type, any phase).
    void removeEventListenersOf(const void* owner);
    void removeAllEventListeners();

    bool hasEventListener(std::string_view type) const;
    // The live listeners of every type and phase, for checks that nothing is left behind.
    std::size_t listenerCount() const;
    // True when dispatching this type here would reach a listener, on this object or on an ancestor.
    bool willTrigger(std::string_view type) const;

    // Returns false when a listener called preventDefault(). An event that was already
    // dispatched is copied first, and the copy is sent.
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(event); }
    bool dispatchEvent(const std::string& type) { return dispatchEvent(Event(type)); }
    // Target phase only, whatever the tree: for broadcast notices such as the frame tick.
    bool dispatchEventHere(Event& event);

    // The next node up in the propagation path; none for plain dispatchers.
    virtual EventDispatcher* eventParent() const { return nullptr; }

  protected:
    // Told after a type gained its first listener or lost its last one.
    virtual void listenersChanged(const std::string& type, bool hasAny);

  private:
    struct Entry {
        uint64_t id;
        Handler handler;
        bool useCapture;
        int priority;
        const void* owner;
        std::string key;
        std::weak_ptr<void> life;
        bool hasLife;
        Object* pinTarget;
        bool removed = false;
    };
    // The phase is kept beside the pointer so a dispatch can pick its listeners without
    // visiting every entry.
    struct Slot {
        bool useCapture;
        std::shared_ptr<Entry> entry;
        Entry* operator->() const { return entry.get(); }
    };
    using EntryList = std::vector<Slot>;

    template <class M>
    static std::string methodKey(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    template <class T>
    static std::weak_ptr<void> lifeOf(T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return object->lifeToken();
        } else {
            return {};
        }
    }

    template <class T>
    static Object* objectOf(T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return object;
        } else {
            return nullptr;
        }
    }

    template <class T, class E>
    static Handler wrap(T* object, void (T::*method)(E&)) {
        return [object, method](Event& event) {
            if constexpr (std::is_same_v<E, Event>) {
                (object->*method)(event);
            } else if (auto* typed = dynamic_cast<E*>(&event)) {
                (object->*method)(*typed);
            } else {
                reportWrongEventClass(event);
            }
        };
    }

    static void reportWrongEventClass(const Event& event);
    ListenerId addKeyed(const std::string& type, std::string key, Handler handler, ListenerOptions options,
                        Object* pinTarget);
    void removeKeyed(const std::string& type, const void* owner, const std::string& key, bool useCapture);
    void eraseEntry(const std::string& type, EntryList& list, size_t index);
    void compact();
    void markRemoved(Entry& entry);
    void invoke(Event& event, EventPhase phase);
    static void callListener(Entry& entry, Event& event);
    static uint64_t nextIdentity();

    FlatMap<EntryList> _listeners;
    // While this dispatcher runs listeners, removed entries stay in place (marked) and are
    // compacted afterwards, so the dispatch can walk plain pointers to them.
    int _dispatching = 0;
    // Live capture listeners of any type.
    uint32_t _captureCount = 0;
    bool _needsCompaction = false;
    // Names this dispatcher in the list of those that died during a dispatch.
    const uint64_t _identity;
    static uint64_t _nextId;
};

}  // namespace platform
