#include "platform/storage/FileStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/TraceLog.h"

namespace platform {

FileStream::FileStream(EventLoop& loop) : _loop(loop) {}

FileStream::~FileStream() {
    close();
}

void FileStream::openAsync(const std::string& path) {
    close();
    _path = path;
    _open = true;
    _token = std::make_shared<char>(0);
    _shared = std::make_shared<Shared>();
    _worker = std::make_unique<WorkQueue>("file stream");
    _worker->push([this, shared = _shared, path, token = std::weak_ptr<void>(_token),
                   ticket = PendingWork::begin("file")] {
        shared->fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (shared->fd < 0) {
            shared->failed = true;
            postError(token, ticket, FileSystem::osError("open", path, errno));
        }
    });
}

void FileStream::writeBytes(std::span<const uint8_t> data) {
    queueWrite(std::make_shared<const Bytes>(data.begin(), data.end()));
}

void FileStream::writeBytes(Bytes&& data) {
    queueWrite(std::make_shared<const Bytes>(std::move(data)));
}

void FileStream::queueWrite(std::shared_ptr<const Bytes> data) {
    if (!_open) {
        trace("error: write to a file stream that is not open");
        return;
    }
    _shared->queued += data->size();
    _worker->push([this, shared = _shared, data, path = _path, token = std::weak_ptr<void>(_token),
                   ticket = PendingWork::begin("file")] {
        if (shared->failed) {
            return;
        }
        const uint8_t* p = data->data();
        size_t left = data->size();
        while (left > 0) {
            ssize_t n = ::write(shared->fd, p, left);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                shared->failed = true;
                postError(token, ticket, FileSystem::osError("write", path, errno));
                return;
            }
            p += n;
            left -= static_cast<size_t>(n);
            shared->written += static_cast<uint64_t>(n);
        }
        uint64_t total = shared->queued.load();
        postProgress(token, ticket, total - shared->written.load(), total);
    });
}

// Runs on the worker thread: the event is dispatched on the loop, unless the stream was
// closed or destroyed meanwhile (its token has expired by then).
void FileStream::postProgress(const std::weak_ptr<void>& token, const PendingWork::TicketPtr& ticket,
                              uint64_t pending, uint64_t total) {
    _loop.post(
        [this, pending, total, ticket] {
            OutputProgressEvent event(pending, total);
            dispatchEvent(event);
        },
        token);
}

void FileStream::postError(const std::weak_ptr<void>& token, const PendingWork::TicketPtr& ticket,
                           Error error) {
    trace("error: file stream: " + error.describe());
    _loop.post(
        [this, error, ticket] {
            IoErrorEvent event(error.message, error.code);
            dispatchEvent(event);
        },
        token);
}

void FileStream::close() {
    if (!_open) {
        return;
    }
    _open = false;
    // Expire the token first: whatever the worker posts from now on is dropped.
    _token.reset();
    _worker->push([shared = _shared] {
        if (shared->fd >= 0) {
            ::close(shared->fd);
            shared->fd = -1;
        }
    });
    _worker->waitIdle();
    _worker.reset();
}

uint64_t FileStream::bytesPending() const {
    if (!_shared) {
        return 0;
    }
    return _shared->queued.load() - _shared->written.load();
}

}  // namespace platform
