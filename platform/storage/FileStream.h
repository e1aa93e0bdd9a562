#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/core/PendingWork.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/IoErrorEvent.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/OutputProgressEvent.h"
#include "platform/storage/WorkQueue.h"

namespace platform {

// An asynchronous stream that appends to a file. The open and every write run in order on a
// worker thread, so the loop never waits for the disk; each write is followed by an
// "outputProgress" event on the loop. A failure sends "ioError" once and the writes after it
// are dropped.
class FileStream : public EventDispatcher {
  public:
    explicit FileStream(EventLoop& loop = mainLoop());
    ~FileStream() override;

    // Opens the file for appending, creating it when missing. Calling it on an open stream
    // closes that first.
    void openAsync(const std::string& path);
    void writeBytes(std::span<const uint8_t> data);
    void writeBytes(Bytes&& data);
    // Waits until the queued writes have reached the file, then closes it. No event of this
    // stream is sent after close() returns. Closing a closed stream does nothing.
    void close();

    bool isOpen() const { return _open; }
    // Bytes handed over and not written yet.
    uint64_t bytesPending() const;
    const std::string& path() const { return _path; }

  private:
    struct Shared {
        int fd = -1;
        bool failed = false;
        std::atomic<uint64_t> queued{0};
        std::atomic<uint64_t> written{0};
    };

    void queueWrite(std::shared_ptr<const Bytes> data);
    void postProgress(const std::weak_ptr<void>& token, const PendingWork::TicketPtr& ticket,
                      uint64_t pending, uint64_t total);
    void postError(const std::weak_ptr<void>& token, const PendingWork::TicketPtr& ticket, Error error);

    EventLoop& _loop;
    std::unique_ptr<WorkQueue> _worker;
    std::shared_ptr<Shared> _shared;
    std::shared_ptr<char> _token;
    std::string _path;
    bool _open = false;
};

}  // namespace platform
