#include "platform/core/PostBox.h"

#include <chrono>

namespace platform {
namespace {

bool hasOwner(const std::weak_ptr<void>& owner) {
    std::weak_ptr<void> empty;
    return owner.owner_before(empty) || empty.owner_before(owner);
}

}  // namespace

void PostBox::post(std::function<void()> fn, std::weak_ptr<void> owner) {
    std::function<void()> hook;
    {
        std::lock_guard lock(_mutex);
        if (_closed) {
            return;  // fn is destroyed after the lock is released
        }
        bool owned = hasOwner(owner);
        _items.push_back(Item{std::move(fn), std::move(owner), owned});
        hook = _wakeHook;
    }
    _cv.notify_all();
    if (hook) {
        hook();
    }
}

void PostBox::setWakeHook(std::function<void()> hook) {
    std::lock_guard lock(_mutex);
    _wakeHook = std::move(hook);
}

std::deque<PostBox::Item> PostBox::takeAll() {
    std::deque<Item> batch;
    std::lock_guard lock(_mutex);
    batch.swap(_items);
    return batch;
}

bool PostBox::empty() const {
    std::lock_guard lock(_mutex);
    return _items.empty();
}

bool PostBox::waitFor(int64_t micros) {
    std::unique_lock lock(_mutex);
    bool ready =
        _cv.wait_for(lock, std::chrono::microseconds(micros), [this] { return !_items.empty() || _woken; });
    _woken = false;
    return ready;
}

void PostBox::wake() {
    {
        std::lock_guard lock(_mutex);
        _woken = true;
    }
    _cv.notify_all();
}

void PostBox::close() {
    std::deque<Item> dropped;
    std::lock_guard lock(_mutex);
    _closed = true;
    _wakeHook = nullptr;
    dropped.swap(_items);
}

}  // namespace platform
