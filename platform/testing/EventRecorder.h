#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace platform::testing {

// Watches event types on a dispatcher and keeps what was sent, for assertions.
class EventRecorder {
  public:
    struct Record {
        std::string type;
        EventPhase phase;
        EventDispatcher* target;
        EventDispatcher* currentTarget;
        std::shared_ptr<Event> copy;
    };

    EventRecorder() = default;
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    void watch(EventDispatcher& dispatcher, const std::string& type, bool useCapture = false);

    const std::vector<Record>& records() const { return _records; }
    // The recorded types, in order.
    std::vector<std::string> types() const;
    int count(const std::string& type) const;
    void clear() { _records.clear(); }

  private:
    struct Watch {
        std::weak_ptr<void> alive;
        EventDispatcher* dispatcher;
        ListenerId id;
    };
    std::vector<Watch> _watches;
    std::vector<Record> _records;
};

// Collects the trace log's lines while alive.
class TraceCapture {
  public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // A copy: lines may arrive from worker threads meanwhile.
    std::vector<std::string> lines() const;
    bool contains(const std::string& fragment) const;

  private:
    struct Lines {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    int _sink;
    std::shared_ptr<Lines> _lines;
};

}  // namespace platform::testing
