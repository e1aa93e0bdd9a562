#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/EventLoop.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/IoErrorEvent.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpStatusEvent.h"
#include "platform/net/ProgressEvent.h"

namespace platform {

// A streamed HTTP request. The transfer runs on a worker thread and reports on the loop, in
// this order: "open"; "httpResponseStatus" with the status and every header field in the
// order received, before any of the body; "progress" whenever body bytes have arrived (they
// wait in the stream until read); then "complete" or "ioError". close() aborts the transfer and
// no event follows it. Nothing is retried. An "ioError" carries one of the codes of NetError
// ("tls", "connect", "partial", "protocol", "timeout", "stalled" for the request's low-speed
// limit, or "io").
//
// Only http and https URLs are accepted. HTTPS always verifies the server's certificate and
// host name; the only knob is an extra trusted CA file. Redirects are followed up to
// kMaxRedirects times and never to another scheme. Response headers are limited in size, and
// the body is never decoded ("Accept-Encoding: identity").
class HttpStream : public EventDispatcher {
  public:
    static constexpr int kMaxRedirects = 5;
    static constexpr size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr size_t kMaxHeaderFields = 200;
    // Past this many unread bytes the transfer pauses until the application reads.
    static constexpr size_t kPauseAboveBytes = 8 * 1024 * 1024;

    explicit HttpStream(EventLoop& loop = mainLoop());
    ~HttpStream() override;

    // Starts the request; a transfer in progress is closed first. A request that cannot be
    // sent (a bad or unsupported URL, a header with a line break) is refused here, with no event.
    Status load(const HttpRequest& request);
    void close();
    // True from load() until the transfer ends or is closed.
    bool connected() const { return _connected; }

    size_t bytesAvailable() const;
    // Takes up to maxBytes of the bytes waiting (all of them by default).
    Bytes readBytes(size_t maxBytes = SIZE_MAX);

    // A CA file trusted in addition to the system's, for every stream of the process (the
    // tests' local server). Empty to trust the system's only.
    static void setExtraCaFile(const std::string& path);
    static std::string extraCaFile();

    // The state one load shares with its worker thread (defined in the source file).
    struct Transfer;

  private:
    static void run(std::shared_ptr<Transfer> transfer);
    static size_t onHeader(char* data, size_t size, size_t count, void* transfer);
    static size_t onBody(char* data, size_t size, size_t count, void* transfer);
    void dispatchProgress();
    void finish();

    EventLoop& _loop;
    std::shared_ptr<Transfer> _transfer;
    std::thread _thread;
    std::shared_ptr<char> _token;
    bool _connected = false;
};

}  // namespace platform
