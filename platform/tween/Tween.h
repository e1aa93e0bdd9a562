#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/Easing.h"

namespace platform {

class TweenEngine;

// One numeric property a tween drives. Without `from`, the begin value is read when the
// tween is created.
struct TweenProperty {
    std::string name;
    double to = 0;
    std::optional<double> from;
};

struct TweenOptions {
    // Seconds, or frames when useSeconds is false.
    double duration = 1;
    bool useSeconds = true;
    EasingFunction easing = Easing::quadOut;
    // Seconds (or frames) before the first move.
    double delay = 0;
    // Created paused: nothing moves until play().
    bool paused = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onReverseComplete;
};

// Drives numeric properties of one object over time or frames: a display object's place, scale
// or alpha, a sound channel's volume, or any number an object names (Object::numberProperty). It makes its
// first step on the tick after it starts, and holds its target while it runs. When a tween starts, every
// other running tween of the same object stops driving the properties it takes over; a tween
// left with nothing to drive ends without its end callback.
class Tween : public std::enable_shared_from_this<Tween> {
  public:
    static std::shared_ptr<Tween> to(const std::shared_ptr<Object>& target,
                                     std::vector<TweenProperty> properties, TweenOptions options);
    // Shorthand for one property.
    static std::shared_ptr<Tween> to(const std::shared_ptr<Object>& target, const std::string& property,
                                     double to, double durationSeconds, TweenOptions options = {});

    // Forwards from where it stands.
    void play();
    // Backwards to the begin values, with onReverseComplete there.
    void reverse();
    // Stops at once where it stands: no render, no callback.
    void stop();
    // Jumps to the end values and runs the end callback.
    void finish();
    // From the begin values again, with the current delay and duration.
    void restart();

    void setDuration(double duration) { _options.duration = duration; }
    void setDelay(double delay) { _options.delay = delay; }
    double duration() const { return _options.duration; }
    double delay() const { return _options.delay; }

    bool isPlaying() const { return _active; }
    bool isReversed() const { return _direction < 0; }
    // True once the tween has moved its properties at least once since it was (re)started.
    bool hasBegun() const { return _begun; }
    // Time progress, 0 at the begin values and 1 at the end values.
    double progress() const { return _progress; }
    std::shared_ptr<Object> target() const { return _target.lock(); }
    bool drives(const std::string& property) const;

    void setOnUpdate(std::function<void()> fn) { _options.onUpdate = std::move(fn); }
    void setOnComplete(std::function<void()> fn) { _options.onComplete = std::move(fn); }
    void setOnReverseComplete(std::function<void()> fn) { _options.onReverseComplete = std::move(fn); }

  private:
    friend class TweenEngine;
    struct Driven {
        std::string name;
        double begin;
        double end;
        bool enabled = true;
    };

    Tween(const std::shared_ptr<Object>& target, TweenOptions options);
    void activate();
    void deactivate();
    // One tick; returns false once the tween has nothing more to do.
    void step(int64_t nowMicros);
    void apply();
    void takeOver();
    bool drivesAnything() const;
    double elapsedUnits(int64_t nowMicros);

    std::weak_ptr<Object> _target;
    std::shared_ptr<Object> _hold;
    std::vector<Driven> _driven;
    TweenOptions _options;
    double _progress = 0;
    int _direction = 1;
    double _delayLeft = 0;
    bool _active = false;
    bool _begun = false;
    bool _fresh = true;
    int64_t _lastMicros = 0;
};

using TweenPtr = std::shared_ptr<Tween>;

// All running tweens, stepped once per frame tick. The one engine of the process is instance():
// the Platform steps it on each tick and clears it when it ends.
class TweenEngine {
  public:
    static TweenEngine& instance();

    void step(int64_t nowMicros);
    // Ends every tween of the object at its end values, running the end callbacks.
    void finishAllOf(const Object* target);
    // Stops every tween of the object where it stands, without callbacks.
    void stopAllOf(const Object* target);
    std::vector<TweenPtr> tweensOf(const Object* target) const;
    size_t activeCount() const { return _active.size(); }
    // Stops every tween at once, without callbacks.
    void clear();

  private:
    friend class Tween;
    void add(const TweenPtr& tween);
    void remove(const Tween* tween);

    std::vector<TweenPtr> _active;
};

}  // namespace platform
