#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace platform {

// Base of every object that timers, deferred calls, listeners and tweens may be tied to.
// Its life token expires when the object is destroyed, so that work queued for a dead
// owner is dropped instead of run. Objects managed by std::shared_ptr can also be pinned
// for the length of a call through shared_from_this().
class Object : public std::enable_shared_from_this<Object> {
  public:
    Object() : _life(std::make_shared<char>(0)) {}
    Object(const Object&) : std::enable_shared_from_this<Object>(), _life(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    // Numeric properties by name, for tweens and scripted access: none unless the class names
    // some. Setting one the class does not name changes nothing and returns false.
    virtual std::optional<double> numberProperty(std::string_view) const { return std::nullopt; }
    virtual bool setNumberProperty(std::string_view, double) { return false; }

    // Weak token that expires with this object.
    std::weak_ptr<void> lifeToken() const { return _life; }

    // A strong reference when the object is owned by a shared_ptr, else empty.
    std::shared_ptr<Object> pin() {
        if (_managed) {
            return shared_from_this();  // once owned, always owned: skip the weak look-up
        }
        auto strong = weak_from_this().lock();
        _managed = strong != nullptr;
        return strong;
    }

  private:
    std::shared_ptr<char> _life;
    bool _managed = false;
};

// A token that never expires, for work that is not tied to any owner.
inline std::weak_ptr<void> noOwner() {
    return {};
}

}  // namespace platform
