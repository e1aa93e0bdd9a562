#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/EventLoop.h"
#include "platform/core/TraceLog.h"

namespace platform {
namespace {

int64_t loopMicros() {
    return hasMainLoop() ? mainLoop().nowMicros() : 0;
}

void runCallback(const std::function<void()>& fn) {
    if (!fn) {
        return;
    }
    auto copy = fn;  // the callback may replace itself
    try {
        copy();
    } catch (const std::exception& e) {
        trace(std::string("error: exception in a tween callback: ") + e.what());
    }
}

}  // namespace

Tween::Tween(const std::shared_ptr<Object>& target, TweenOptions options)
    : _target(target), _options(std::move(options)) {}

TweenPtr Tween::to(const std::shared_ptr<Object>& target, std::vector<TweenProperty> properties,
                   TweenOptions options) {
    TweenPtr tween(new Tween(target, std::move(options)));
    for (auto& p : properties) {
        double begin = p.from ? *p.from : target ? target->numberProperty(p.name).value_or(0) : 0;
        tween->_driven.push_back({p.name, begin, p.to});
    }
    tween->_delayLeft = tween->_options.delay;
    if (!tween->_options.paused) {
        tween->activate();
    }
    return tween;
}

TweenPtr Tween::to(const std::shared_ptr<Object>& target, const std::string& property, double to,
                   double durationSeconds, TweenOptions options) {
    options.duration = durationSeconds;
    return Tween::to(target, {TweenProperty{property, to, std::nullopt}}, std::move(options));
}

bool Tween::drives(const std::string& property) const {
    return std::any_of(_driven.begin(), _driven.end(),
                       [&](const Driven& d) { return d.enabled && d.name == property; });
}

bool Tween::drivesAnything() const {
    return std::any_of(_driven.begin(), _driven.end(), [](const Driven& d) { return d.enabled; });
}

void Tween::activate() {
    auto target = _target.lock();
    if (!target || !drivesAnything()) {
        return;
    }
    for (auto& d : _driven) {
        d.enabled = true;
    }
    takeOver();
    _hold = target;
    _lastMicros = loopMicros();
    if (!_active) {
        _active = true;
        TweenEngine::instance().add(shared_from_this());
    }
}

void Tween::deactivate() {
    if (_active) {
        _active = false;
        TweenEngine::instance().remove(this);
    }
    _hold.reset();
}

void Tween::takeOver() {
    auto target = _target.lock();
    for (const auto& other : TweenEngine::instance().tweensOf(target.get())) {
        if (other.get() == this) {
            continue;
        }
        for (auto& theirs : other->_driven) {
            if (drives(theirs.name)) {
                theirs.enabled = false;
            }
        }
        if (!other->drivesAnything()) {
            other->deactivate();
        }
    }
}

void Tween::play() {
    _direction = 1;
    if (_progress >= 1) {
        return;
    }
    activate();
}

void Tween::reverse() {
    _direction = -1;
    if (_progress <= 0) {
        return;
    }
    if (!_active) {
        auto target = _target.lock();
        if (!target) {
            return;
        }
        _hold = target;
        _lastMicros = loopMicros();
        _active = true;
        TweenEngine::instance().add(shared_from_this());
    }
}

void Tween::stop() {
    deactivate();
}

void Tween::finish() {
    auto keep = shared_from_this();
    auto target = _target.lock();
    _direction = 1;
    _progress = 1;
    _delayLeft = 0;
    _begun = true;
    apply();
    deactivate();
    runCallback(_options.onComplete);
}

void Tween::restart() {
    _direction = 1;
    _progress = 0;
    _delayLeft = _options.delay;
    _begun = false;
    for (auto& d : _driven) {
        d.enabled = true;
    }
    apply();
    activate();
}

double Tween::elapsedUnits(int64_t nowMicros) {
    double units = _options.useSeconds ? static_cast<double>(nowMicros - _lastMicros) / 1e6 : 1.0;
    _lastMicros = nowMicros;
    return units;
}

void Tween::apply() {
    auto target = _target.lock();
    if (!target) {
        return;
    }
    double eased = _options.easing ? _options.easing(_progress) : _progress;
    for (const auto& d : _driven) {
        if (d.enabled) {
            target->setNumberProperty(d.name, d.begin + (d.end - d.begin) * eased);
        }
    }
}

void Tween::step(int64_t nowMicros) {
    auto keep = shared_from_this();
    // The target stays alive until the end callbacks have run, even if this tween held the last
    // reference to it.
    auto target = _target.lock();
    if (!target || !drivesAnything()) {
        deactivate();
        return;
    }
    double units = elapsedUnits(nowMicros);
    if (_delayLeft > 0) {
        _delayLeft -= units;
        if (_delayLeft >= 0) {
            return;
        }
        units = -_delayLeft;
        _delayLeft = 0;
    }
    double span = _options.duration > 0 ? units / _options.duration : 1.0;
    // Time arrives in whole microseconds; snap the last crumb so a tween ends on its frame.
    constexpr double kSnap = 1e-9;
    _progress = std::clamp(_progress + span * _direction, 0.0, 1.0);
    if (_progress > 1 - kSnap) {
        _progress = 1;
    } else if (_progress < kSnap) {
        _progress = 0;
    }
    _begun = true;
    apply();
    runCallback(_options.onUpdate);
    if (!_active) {
        return;  // stopped from its own update callback
    }
    if (_direction > 0 && _progress >= 1) {
        deactivate();
        runCallback(_options.onComplete);
    } else if (_direction < 0 && _progress <= 0) {
        deactivate();
        runCallback(_options.onReverseComplete);
    }
}

TweenEngine& TweenEngine::instance() {
    static TweenEngine engine;
    return engine;
}

void TweenEngine::add(const TweenPtr& tween) {
    _active.push_back(tween);
}

void TweenEngine::remove(const Tween* tween) {
    std::erase_if(_active, [tween](const TweenPtr& t) { return t.get() == tween; });
}

void TweenEngine::clear() {
    // Stopping each tween releases the target it holds, so nothing it kept alive leaks.
    std::vector<TweenPtr> all = std::move(_active);
    _active.clear();
    for (const auto& tween : all) {
        tween->_active = false;
        tween->_hold.reset();
    }
}

void TweenEngine::step(int64_t nowMicros) {
    std::vector<TweenPtr> snapshot = _active;
    for (const auto& tween : snapshot) {
        if (tween->_active) {
            tween->step(nowMicros);
        }
    }
}

std::vector<TweenPtr> TweenEngine::tweensOf(const Object* target) const {
    std::vector<TweenPtr> out;
    for (const auto& t : _active) {
        if (t->_hold.get() == target) {
            out.push_back(t);
        }
    }
    return out;
}

void TweenEngine::finishAllOf(const Object* target) {
    for (const auto& t : tweensOf(target)) {
        t->finish();
    }
}

void TweenEngine::stopAllOf(const Object* target) {
    for (const auto& t : tweensOf(target)) {
        t->stop();
    }
}

}  // namespace platform
