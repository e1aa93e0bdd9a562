#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

// An event with a string type. Subclasses add their own fields and override clone(),
// which re-dispatching uses to send a copy aimed at the new dispatcher.
class Event {
  public:
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* OPEN = "open";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* INIT = "init";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* FULLSCREEN = "fullScreen";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : _type(std::move(type)), _bubbles(bubbles), _cancelable(cancelable) {}
    Event(std::string type, std::any data, bool bubbles = false, bool cancelable = false)
        : data(std::move(data)), _type(std::move(type)), _bubbles(bubbles), _cancelable(cancelable) {}
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return _type; }
    // Hash of the type, computed once for the dispatch's look-ups.
    size_t typeHash() const {
        if (!_hashed) {
            _typeHash = std::hash<std::string>{}(_type);
            _hashed = true;
        }
        return _typeHash;
    }
    bool bubbles() const { return _bubbles; }
    bool cancelable() const { return _cancelable; }

    // Valid while the event is being dispatched.
    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }
    EventPhase eventPhase() const { return _phase; }

    // Nothing later in the propagation path runs; the other listeners of the current node do.
    void stopPropagation() { _stopped = true; }
    // No further listener runs at all.
    void stopImmediatePropagation() {
        _stopped = true;
        _stoppedImmediate = true;
    }
    bool propagationStopped() const { return _stopped; }
    bool immediatePropagationStopped() const { return _stoppedImmediate; }

    void preventDefault() {
        if (_cancelable) {
            _defaultPrevented = true;
        }
    }
    bool isDefaultPrevented() const { return _defaultPrevented; }

    // A fresh copy of the event's own fields, ready for a new dispatch.
    virtual std::unique_ptr<Event> clone() const {
        return std::make_unique<Event>(_type, data, _bubbles, _cancelable);
    }

    // Untyped payload; most events carry none.
    std::any data;

    template <class T>
    const T* dataAs() const {
        return std::any_cast<T>(&data);
    }

    // Clears what a dispatch left behind, so a copy can be dispatched anew.
    void resetForRedispatch() {
        _target = nullptr;
        _currentTarget = nullptr;
        _phase = EventPhase::None;
        _stopped = _stoppedImmediate = _defaultPrevented = _dispatched = false;
    }

  private:
    friend class EventDispatcher;

    std::string _type;
    bool _bubbles;
    bool _cancelable;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    EventPhase _phase = EventPhase::None;
    bool _stopped = false;
    bool _stoppedImmediate = false;
    bool _defaultPrevented = false;
    bool _dispatched = false;
    mutable bool _hashed = false;
    mutable size_t _typeHash = 0;
};

// Subclass helper: Derived gets a clone() that copies all its fields and resets dispatch state.
template <class Derived, class Base = Event>
class EventOf : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Event> clone() const override {
        auto copy = std::make_unique<Derived>(static_cast<const Derived&>(*this));
        copy->resetForRedispatch();
        return copy;
    }
};

}  // namespace platform
