#pragma once

#include <memory>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/IoErrorEvent.h"
#include "platform/storage/WorkQueue.h"

namespace platform {

// Reads a whole text file on a worker thread. On success it sends "complete" whose data is the
// text (a std::string, also kept in text()); on failure "ioError". Every load completes on its
// own, in the order started; a load started meanwhile does not cancel one in flight.
class TextFileLoader : public EventDispatcher {
  public:
    explicit TextFileLoader(EventLoop& loop = mainLoop());
    ~TextFileLoader() override;

    void load(const std::string& path);
    // Drops the loads in flight: none of them sends an event after this.
    void close();

    const std::string& text() const { return _text; }

  private:
    EventLoop& _loop;
    std::unique_ptr<WorkQueue> _worker;
    std::shared_ptr<char> _token = std::make_shared<char>(0);
    std::string _text;
};

}  // namespace platform
