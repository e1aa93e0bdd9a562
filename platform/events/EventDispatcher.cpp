#include "platform/events/EventDispatcher.h"

#include <algorithm>
#include <exception>

#include "platform/core/TraceLog.h"

namespace platform {

uint64_t EventDispatcher::_nextId = 1;

namespace {

bool hasToken(const std::weak_ptr<void>& token) {
    std::weak_ptr<void> empty;
    return token.owner_before(empty) || empty.owner_before(token);
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    // Listeners of a dying dispatcher that a running dispatch still holds must not run.
    for (auto& [type, list] : _listeners) {
        for (auto& entry : list) {
            entry->removed = true;
        }
    }
}

void EventDispatcher::listenersChanged(const std::string&, bool) {}

void EventDispatcher::reportWrongEventClass(const Event& event) {
    trace("error: listener for \"" + event.type() + "\" expects another event class; skipped");
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Handler handler, ListenerOptions options) {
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
    bool wasEmpty = list.empty();
    bool owned = hasToken(options.life);
    auto entry = std::make_shared<Entry>(Entry{_nextId++, std::move(handler), options.useCapture, options.priority,
                                               options.owner, std::move(key), std::move(options.life), owned,
                                               pinTarget});
    // Keep the list sorted by priority, highest first; a newcomer goes after its equals.
    auto at = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->priority < entry->priority; });
    ListenerId id = entry->id;
    list.insert(at, std::move(entry));
    if (wasEmpty) {
        listenersChanged(type, true);
    }
    return id;
}

void EventDispatcher::eraseEntry(const std::string& type, EntryList& list, size_t index) {
    list[index]->removed = true;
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
        auto& e = *list[i];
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
                entry->removed = true;
            }
        }
        std::erase_if(list, [](const auto& e) { return e->removed; });
        if (list.empty()) {
            emptied.push_back(type);
        }
    }
    for (auto& type : emptied) {
        _listeners.erase(type);
        listenersChanged(type, false);
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<std::string> types;
    for (auto& [type, list] : _listeners) {
        for (auto& entry : list) {
            entry->removed = true;
        }
        types.push_back(type);
    }
    _listeners.clear();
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

bool EventDispatcher::willTrigger(std::string_view type) const {
    for (const EventDispatcher* node = this; node; node = node->eventParent()) {
        if (node->hasEventListener(type)) {
            return true;
        }
    }
    return false;
}

void EventDispatcher::callListener(Entry& entry, Event& event) {
    std::shared_ptr<Object> pinned;
    if (entry.hasLife) {
        if (entry.life.expired()) {
            return;
        }
        if (entry.pinTarget) {
            pinned = entry.pinTarget->pin();
        }
    }
    // Keep the handler itself alive even if the listener removes itself.
    Handler handler = entry.handler;
    try {
        handler(event);
    } catch (const std::exception& e) {
        trace("error: exception in a listener for \"" + event.type() + "\": " + e.what());
    } catch (...) {
        trace("error: exception in a listener for \"" + event.type() + "\"");
    }
}

void EventDispatcher::invoke(Event& event, EventPhase phase) {
    auto it = _listeners.find(event.type());
    if (it == _listeners.end()) {
        return;
    }
    bool capture = phase == EventPhase::Capturing;
    EntryList snapshot = it->second;
    event._currentTarget = this;
    event._phase = phase;
    for (auto& entry : snapshot) {
        if (event._stoppedImmediate) {
            break;
        }
        if (entry->removed || entry->useCapture != capture) {
            continue;
        }
        callListener(*entry, event);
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
    auto keep = pin();
    invoke(event, EventPhase::AtTarget);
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

    // The path is fixed now; every node on it stays alive until the dispatch ends.
    std::vector<EventDispatcher*> ancestors;
    std::vector<std::shared_ptr<Object>> pins;
    pins.push_back(pin());
    for (EventDispatcher* node = eventParent(); node; node = node->eventParent()) {
        ancestors.push_back(node);
        pins.push_back(node->pin());
    }
    std::vector<std::weak_ptr<void>> alive;
    alive.reserve(ancestors.size());
    for (auto* node : ancestors) {
        alive.push_back(node->lifeToken());
    }
    auto selfAlive = lifeToken();

    for (size_t i = ancestors.size(); i-- > 0 && !event._stopped;) {
        if (!alive[i].expired()) {
            ancestors[i]->invoke(event, EventPhase::Capturing);
        }
    }
    if (!event._stopped && !selfAlive.expired()) {
        invoke(event, EventPhase::AtTarget);
    }
    if (event._bubbles) {
        for (size_t i = 0; i < ancestors.size() && !event._stopped; ++i) {
            if (!alive[i].expired()) {
                ancestors[i]->invoke(event, EventPhase::Bubbling);
            }
        }
    }
    event._currentTarget = nullptr;
    event._phase = EventPhase::None;
    return !event._defaultPrevented;
}

}  // namespace platform
