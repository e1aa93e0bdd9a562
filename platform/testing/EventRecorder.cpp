#include "platform/testing/EventRecorder.h"

#include <algorithm>

#include "platform/core/TraceLog.h"

namespace platform::testing {

EventRecorder::~EventRecorder() {
    for (auto& w : _watches) {
        if (!w.alive.expired()) {
            w.dispatcher->removeEventListener(w.id);
        }
    }
}

void EventRecorder::watch(EventDispatcher& dispatcher, const std::string& type, bool useCapture) {
    ListenerOptions options;
    options.useCapture = useCapture;
    options.owner = this;
    ListenerId id = dispatcher.addEventListener(
        type,
        [this](Event& e) {
            _records.push_back(
                {e.type(), e.eventPhase(), e.target(), e.currentTarget(), std::shared_ptr<Event>(e.clone())});
        },
        options);
    _watches.push_back({dispatcher.lifeToken(), &dispatcher, id});
}

std::vector<std::string> EventRecorder::types() const {
    std::vector<std::string> out;
    for (const auto& r : _records) {
        out.push_back(r.type);
    }
    return out;
}

int EventRecorder::count(const std::string& type) const {
    return static_cast<int>(
        std::count_if(_records.begin(), _records.end(), [&](const Record& r) { return r.type == type; }));
}

TraceCapture::TraceCapture() : _lines(std::make_shared<Lines>()) {
    auto lines = _lines;
    _sink = TraceLog::addSink([lines](std::string_view line) {
        std::lock_guard lock(lines->mutex);
        lines->lines.emplace_back(line);
    });
    TraceLog::setEchoToStderr(false);
}

TraceCapture::~TraceCapture() {
    TraceLog::removeSink(_sink);
    TraceLog::setEchoToStderr(true);
}

std::vector<std::string> TraceCapture::lines() const {
    std::lock_guard lock(_lines->mutex);
    return _lines->lines;
}

bool TraceCapture::contains(const std::string& fragment) const {
    auto all = lines();
    return std::any_of(all.begin(), all.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace platform::testing
