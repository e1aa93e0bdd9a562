#pragma once

#include <memory>

#include "platform/events/EventDispatcher.h"

namespace qcm {

// One listener that its owner holds as a handle: dropping or resetting the handle removes the
// listener, and a handle whose dispatcher has died does nothing. It lets an object that listens
// to many others stop every one of them at once, and know whether it is listening.
class Listening {
  public:
    Listening() = default;
    Listening(platform::EventDispatcher& pDispatcher, platform::ListenerId pId)
        : _alive(pDispatcher.lifeToken()), _dispatcher(&pDispatcher), _id(pId) {}
    ~Listening() { reset(); }
    Listening(Listening&& pOther) noexcept { *this = std::move(pOther); }
    Listening& operator=(Listening&& pOther) noexcept {
        if (this != &pOther) {
            reset();
            _alive = std::move(pOther._alive);
            _dispatcher = pOther._dispatcher;
            _id = pOther._id;
            pOther._dispatcher = nullptr;
        }
        return *this;
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    // Whether the listener is still registered by this handle.
    bool active() const { return _dispatcher && !_alive.expired(); }

    void reset() {
        if (active()) {
            _dispatcher->removeEventListener(_id);
        }
        _dispatcher = nullptr;
        _alive.reset();
    }

  private:
    std::weak_ptr<void> _alive;
    platform::EventDispatcher* _dispatcher = nullptr;
    platform::ListenerId _id = 0;
};

}  // namespace qcm
