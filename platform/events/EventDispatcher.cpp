#include "platform/events/EventDispatcher.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "platform/core/InlineVector.h"
#include "platform/core/TraceLog.h"

namespace platform {

uint64_t EventDispatcher::_nextId = 1;

namespace {

bool hasToken(const std::weak_ptr<void>& token) {
    std::weak_ptr<void> empty;
    return token.owner_before(empty) || empty.owner_before(token);
}

}  // namespace

namespace {

// What a running dispatch needs to survive its listeners: the entries of dispatchers that die
// meanwhile (kept until the outermost dispatch ends, so the walk can finish on plain pointers)
// and which dispatchers died, so the walk skips them instead of pinning every node it visits.
// The dead are known by identity: an address can be handed to a new object at once.
struct DispatchGuard {
    int depth = 0;
    std::vector<std::shared_ptr<void>> entries;
    std::vector<uint64_t> destroyed;

    bool isDead(uint64_t identity) const {
        return !destroyed.empty() &&
               std::find(destroyed.begin(), destroyed.end(), identity) != destroyed.end();
    }
    void enter() { ++depth; }
    void leave() {
        if (--depth == 0) {
            entries.clear();
            destroyed.clear();
        }
    }
};

DispatchGuard& guard() {
    thread_local DispatchGuard g;
    return g;
}

}  // namespace

uint64_t EventDispatcher::nextIdentity() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

EventDispatcher::~EventDispatcher() {
    // Listeners of a dying dispatcher that a running dispatch still holds must not run.
    auto& g = guard();
    if (g.depth > 0) {
        g.destroyed.push_back(_identity);
    }
    for (auto& [type, list] : _listeners) {
        for (auto& entry : list) {
            entry->removed = true;
            if (g.depth > 0) {
                g.entries.push_back(entry.entry);
            }
        }
    }
}

void EventDispatcher::listenersChanged(const std::string&, bool) {}

void EventDispatcher::reportWrongEventClass(const Event& event) {
    trace("error: listener for \"" + event.type() + "\" expects another event class; skipped");
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Handler handler,
                                             ListenerOptions options) {
    return addKeyed(type, std::string(), std::move(handler), std::move(options), nullptr);
}

ListenerId EventDispatcher::addKeyed(const std::string& type, std::string key, Handler handler,
                                     ListenerOptions options, Object* pinTarget) {
    auto& list = _listeners[type];
    if (!key.empty()) {
        for (auto& entry : list) {
            if (!entry->removed && entry->owner == options.owner && entry->key == key &&
                entry->useCapture == options.useCapture) {
                return entry->id;
            }
        }
    }
    // During a dispatch a removed listener stays in the list until the dispatch ends: the type
    // had no listener left when only removed ones remain.
    bool wasEmpty = std::none_of(list.begin(), list.end(), [](const auto& e) { return !e->removed; });
    bool owned = hasToken(options.life);
    auto entry = std::make_shared<Entry>(Entry{_nextId++, std::move(handler), options.useCapture,
                                               options.priority, options.owner, std::move(key),
                                               std::move(options.life), owned, pinTarget});
    // Keep the list sorted by priority, highest first; a newcomer goes after its equals.
    auto at =
        std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->priority < entry->priority; });
    ListenerId id = entry->id;
    if (options.useCapture) {
        ++_captureCount;
    }
    list.insert(at, Slot{options.useCapture, std::move(entry)});
    if (wasEmpty) {
        listenersChanged(type, true);
    }
    return id;
}

void EventDispatcher::markRemoved(Entry& entry) {
    if (!entry.removed) {
        entry.removed = true;
        if (entry.useCapture) {
            --_captureCount;
        }
    }
}

void EventDispatcher::eraseEntry(const std::string& type, EntryList& list, size_t index) {
    markRemoved(*list[index].entry);
    if (_dispatching > 0) {
        _needsCompaction = true;
        bool anyLeft = std::any_of(list.begin(), list.end(), [](const auto& e) { return !e->removed; });
        if (!anyLeft) {
            listenersChanged(type, false);
        }
        return;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    if (list.empty()) {
        std::string name = type;
        _listeners.erase(name);
        listenersChanged(name, false);
    }
}

void EventDispatcher::removeKeyed(const std::string& type, const void* owner, const std::string& key,
                                  bool useCapture) {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) {
        return;
    }
    auto& list = it->second;
    for (size_t i = 0; i < list.size(); ++i) {
        auto& e = *list[i].entry;
        if (e.owner == owner && e.key == key && e.useCapture == useCapture) {
            eraseEntry(it->first, list, i);
            return;
        }
    }
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
        auto& list = it->second;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->id == id) {
                eraseEntry(it->first, list, i);
                return true;
            }
        }
    }
    return false;
}

void EventDispatcher::removeEventListenersOf(const void* owner) {
    if (owner == nullptr) {
        return;
    }
    std::vector<std::string> emptied;
    for (auto& [type, list] : _listeners) {
        for (auto& entry : list) {
            if (entry->owner == owner) {
                markRemoved(*entry.entry);
            }
        }
        if (_dispatching == 0) {
            std::erase_if(list, [](const auto& e) { return e->removed; });
        } else {
            _needsCompaction = true;
        }
        if (std::none_of(list.begin(), list.end(), [](const auto& e) { return !e->removed; })) {
            emptied.push_back(type);
        }
    }
    for (auto& type : emptied) {
        if (_dispatching == 0) {
            _listeners.erase(type);
        }
        listenersChanged(type, false);
    }
}

void EventDispatcher::compact() {
    _needsCompaction = false;
    for (auto it = _listeners.begin(); it != _listeners.end();) {
        std::erase_if(it->second, [](const auto& e) { return e->removed; });
        it = it->second.empty() ? _listeners.erase(it) : std::next(it);
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<std::string> types;
    for (auto& [type, list] : _listeners) {
        for (auto& entry : list) {
            markRemoved(*entry.entry);
        }
        types.push_back(type);
    }
    if (_dispatching > 0) {
        _needsCompaction = true;
    } else {
        _listeners.clear();
    }
    for (auto& type : types) {
        listenersChanged(type, false);
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) {
        return false;
    }
    return std::any_of(it->second.begin(), it->second.end(), [](const auto& e) { return !e->removed; });
}

std::size_t EventDispatcher::listenerCount() const {
    std::size_t count = 0;
    for (const auto& [type, list] : _listeners) {
        count += static_cast<std::size_t>(
            std::count_if(list.begin(), list.end(), [](const auto& e) { return !e->removed; }));
    }
    return count;
}

bool EventDispatcher::willTrigger(std::string_view type) const {
    for (const EventDispatcher* node = this; node; node = node->eventParent()) {
        if (node->hasEventListener(type)) {
            return true;
        }
    }
    return false;
}

namespace {

void runHandler(const EventDispatcher::Handler& handler, Event& event) {
    try {
        handler(event);
    } catch (const std::exception& e) {
        trace("error: exception in a listener for \"" + event.type() + "\": " + e.what());
    } catch (...) {
        trace("error: exception in a listener for \"" + event.type() + "\"");
    }
}

}  // namespace

void EventDispatcher::callListener(Entry& entry, Event& event) {
    // Entries are never freed while their dispatcher is dispatching, so the handler stays valid
    // even if the listener removes itself.
    if (!entry.hasLife) {
        runHandler(entry.handler, event);
        return;
    }
    if (entry.life.expired()) {
        return;
    }
    // The owner stays alive for the length of its own call.
    std::shared_ptr<Object> pinned = entry.pinTarget ? entry.pinTarget->pin() : nullptr;
    runHandler(entry.handler, event);
}

void EventDispatcher::invoke(Event& event, EventPhase phase) {
    bool capture = phase == EventPhase::Capturing;
    // Most nodes of a path listen to nothing in the capture phase: skip them without a look-up.
    if (_listeners.empty() || (capture && _captureCount == 0)) {
        return;
    }
    auto it = _listeners.find(event.type(), event.typeHash());
    if (it == _listeners.end()) {
        return;
    }
    // The list as it stands now: later additions wait for the next dispatch.
    InlineVector<Entry*, 16> snapshot;
    for (const auto& slot : it->second) {
        if (slot.useCapture == capture) {
            snapshot.push_back(slot.entry.get());
        }
    }
    if (snapshot.empty()) {
        return;
    }
    event._currentTarget = this;
    event._phase = phase;
    // Read now: a listener may destroy this dispatcher.
    const uint64_t self = _identity;
    ++_dispatching;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        if (event._stoppedImmediate) {
            break;
        }
        if (!snapshot[i]->removed) {
            callListener(*snapshot[i], event);
        }
    }
    if (guard().isDead(self)) {
        return;  // destroyed by one of its own listeners
    }
    if (--_dispatching == 0 && _needsCompaction) {
        compact();
    }
}

bool EventDispatcher::dispatchEventHere(Event& event) {
    if (event._dispatched) {
        auto copy = event.clone();
        copy->resetForRedispatch();
        return dispatchEventHere(*copy);
    }
    event._dispatched = true;
    event._target = this;
    auto& g = guard();
    g.enter();
    invoke(event, EventPhase::AtTarget);
    g.leave();
    event._currentTarget = nullptr;
    event._phase = EventPhase::None;
    return !event._defaultPrevented;
}

bool EventDispatcher::dispatchEvent(Event& event) {
    if (event._dispatched) {
        auto copy = event.clone();
        copy->resetForRedispatch();
        return dispatchEvent(*copy);
    }
    event._dispatched = true;
    event._target = this;

    // The path is fixed now. A node that a listener destroys on the way is skipped.
    struct PathNode {
        EventDispatcher* node;
        uint64_t identity;
    };
    InlineVector<PathNode, 32> ancestors;
    for (EventDispatcher* node = eventParent(); node; node = node->eventParent()) {
        ancestors.push_back({node, node->_identity});
    }
    const uint64_t self = _identity;
    auto& g = guard();
    g.enter();
    for (size_t i = ancestors.size(); i-- > 0 && !event._stopped;) {
        if (!g.isDead(ancestors[i].identity)) {
            ancestors[i].node->invoke(event, EventPhase::Capturing);
        }
    }
    if (!event._stopped && !g.isDead(self)) {
        invoke(event, EventPhase::AtTarget);
    }
    if (event._bubbles) {
        for (size_t i = 0; i < ancestors.size() && !event._stopped; ++i) {
            if (!g.isDead(ancestors[i].identity)) {
                ancestors[i].node->invoke(event, EventPhase::Bubbling);
            }
        }
    }
    g.leave();
    event._currentTarget = nullptr;
    event._phase = EventPhase::None;
    return !event._defaultPrevented;
}

}  // namespace platform
