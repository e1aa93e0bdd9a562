#include "platform/net/HttpStream.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/PendingWork.h"
#include "platform/core/TraceLog.h"
#include "platform/net/NetError.h"

namespace platform {
namespace {

std::mutex gCaMutex;
std::string gExtraCaFile;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The scheme of a URL in lower case, or "" when it does not parse as an absolute URL.
std::string schemeOf(const std::string& url) {
    CURLU* handle = curl_url();
    std::string scheme;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        char* host = nullptr;
        if (curl_url_get(handle, CURLUPART_SCHEME, &part, 0) == CURLUE_OK &&
            curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host) {
            scheme = part;
        }
        curl_free(part);
        curl_free(host);
    }
    curl_url_cleanup(handle);
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

bool isToken(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (unsigned char c : name) {
        if (c <= 0x20 || c >= 0x7F || std::strchr("()<>@,;:\\\"/[]?={}", c)) {
            return false;
        }
    }
    return true;
}

bool hasLineBreak(const std::string& text) {
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

std::string trim(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return {};
    }
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(start, end - start + 1));
}

// Proxies from the environment are honoured, but never for the loopback addresses.
std::string noProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value && *value) {
            return std::string(value) + "," + list;
        }
    }
    return list;
}

std::string errorCodeFor(CURLcode result) {
    switch (result) {
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
            return NetError::TLS;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
            return NetError::CONNECT;
        case CURLE_PARTIAL_FILE:
            return NetError::PARTIAL;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return NetError::PROTOCOL;
        case CURLE_OPERATION_TIMEDOUT:
            return NetError::TIMEOUT;
        default:
            return NetError::IO;
    }
}

}  // namespace

// Everything one load shares between the worker thread and the loop. The worker owns the
// curl handles; the loop reads the buffer and may ask the worker to resume or abort.
struct HttpStream::Transfer {
    HttpRequest request;
    EventLoop* loop = nullptr;
    HttpStream* owner = nullptr;
    std::weak_ptr<void> token;
    // Held until the last event is delivered, or the worker ends after a close.
    PendingWork::TicketPtr ticket;
    std::atomic<bool> aborted{false};
    std::atomic<bool> paused{false};

    std::mutex mutex;
    CURLM* multi = nullptr;
    Bytes buffer;
    size_t readPos = 0;
    uint64_t received = 0;
    uint64_t announced = 0;
    bool progressPosted = false;

    // Worker only: the state of the response being received.
    CURL* easy = nullptr;
    std::string url;
    int status = 0;
    HttpHeaders headers;
    size_t headerBytes = 0;
    bool statusSent = false;
    bool redirecting = false;
    std::string failure;
    // The error code of a failure found here; NetError::PROTOCOL when empty.
    std::string failureCode;
    // Bytes of the responses so far, headers included, for the low-speed limit.
    uint64_t wireBytes = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    size_t unread() const { return buffer.size() - readPos; }

    // Runs fn on the loop, unless the stream was closed or destroyed by then.
    template <class F>
    void post(F fn) {
        loop->post([stream = owner, fn = std::move(fn)]() mutable { fn(*stream); }, token);
    }

    void postStatus() {
        statusSent = true;
        post([status = status, headers = headers, url = url](HttpStream& stream) {
            HttpStatusEvent event(status, headers, url);
            stream.dispatchEvent(event);
        });
    }
};

HttpStream::HttpStream(EventLoop& loop) : _loop(loop) {
    initCurlOnce();
}

HttpStream::~HttpStream() {
    close();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void HttpStream::setExtraCaFile(const std::string& path) {
    std::lock_guard lock(gCaMutex);
    gExtraCaFile = path;
}

std::string HttpStream::extraCaFile() {
    std::lock_guard lock(gCaMutex);
    return gExtraCaFile;
}

Status HttpStream::load(const HttpRequest& request) {
    close();
    if (_thread.joinable()) {
        _thread.join();
    }
    std::string scheme = schemeOf(request.url);
    if (scheme != "http" && scheme != "https") {
        return Status::failure("bad-url", "only absolute http and https URLs are loaded: " + request.url);
    }
    if (request.method != "GET" && request.method != "POST") {
        return Status::failure("bad-request", "unsupported method " + request.method);
    }
    for (const auto& [name, value] : request.headers) {
        if (!isToken(name) || hasLineBreak(value)) {
            return Status::failure("bad-request", "malformed request header " + name);
        }
    }
    if (hasLineBreak(request.contentType)) {
        return Status::failure("bad-request", "malformed content type");
    }
    _token = std::make_shared<char>(0);
    _transfer = std::make_shared<Transfer>();
    _transfer->request = request;
    _transfer->loop = &_loop;
    _transfer->owner = this;
    _transfer->token = _token;
    _transfer->ticket = PendingWork::begin("http");
    _connected = true;
    _thread = std::thread(run, _transfer);
    return Status::success();
}

void HttpStream::close() {
    _connected = false;
    _token.reset();
    if (_transfer) {
        _transfer->aborted = true;
        std::lock_guard lock(_transfer->mutex);
        if (_transfer->multi) {
            curl_multi_wakeup(_transfer->multi);
        }
    }
}

size_t HttpStream::bytesAvailable() const {
    if (!_transfer) {
        return 0;
    }
    std::lock_guard lock(_transfer->mutex);
    return _transfer->unread();
}

Bytes HttpStream::readBytes(size_t maxBytes) {
    if (!_transfer) {
        return {};
    }
    Transfer& t = *_transfer;
    Bytes out;
    std::lock_guard lock(t.mutex);
    size_t n = std::min(maxBytes, t.unread());
    if (n == t.buffer.size() && t.readPos == 0) {
        out.swap(t.buffer);
        // The bytes still to come land in room of the same size, not in a buffer that grows
        // from nothing by copies.
        t.buffer.reserve(std::min(out.capacity(), kPauseAboveBytes));
    } else {
        out.assign(t.buffer.begin() + static_cast<ptrdiff_t>(t.readPos),
                   t.buffer.begin() + static_cast<ptrdiff_t>(t.readPos + n));
        t.readPos += n;
        if (t.readPos == t.buffer.size()) {
            t.buffer.clear();
            t.readPos = 0;
        } else if (t.readPos > t.buffer.size() / 2) {
            t.buffer.erase(t.buffer.begin(), t.buffer.begin() + static_cast<ptrdiff_t>(t.readPos));
            t.readPos = 0;
        }
    }
    if (t.paused && t.multi && t.unread() < kPauseAboveBytes / 2) {
        curl_multi_wakeup(t.multi);
    }
    return out;
}

void HttpStream::dispatchProgress() {
    uint64_t loaded = 0;
    uint64_t total = 0;
    {
        std::lock_guard lock(_transfer->mutex);
        _transfer->progressPosted = false;
        loaded = _transfer->received;
        total = _transfer->announced;
    }
    ProgressEvent event(loaded, total);
    dispatchEvent(event);
}

void HttpStream::finish() {
    _connected = false;
}

size_t HttpStream::onHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpStream::Transfer*>(user);
    size_t length = size * count;
    std::string_view line(data, length);
    t.headerBytes += length;
    t.wireBytes += length;
    if (t.headerBytes > HttpStream::kMaxHeaderBytes || t.headers.size() >= HttpStream::kMaxHeaderFields) {
        t.failure = "the response headers are too large";
        return 0;
    }
    if (line.substr(0, 5) == "HTTP/") {
        // A new response (after an interim 1xx one): its fields replace the earlier ones.
        t.headers = HttpHeaders();
        size_t space = line.find(' ');
        t.status =
            space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
        return length;
    }
    std::string text = trim(line);
    if (text.empty()) {
        if (t.status < 200) {
            return length;
        }
        if (t.status >= 300 && t.status < 400 && t.headers.has("Location")) {
            t.redirecting = true;
            return length;
        }
        t.postStatus();
        return length;
    }
    if ((line[0] == ' ' || line[0] == '\t') && !t.headers.empty()) {
        t.headers.appendToLast(" " + text);
        return length;
    }
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) {
        return length;
    }
    t.headers.add(text.substr(0, colon), trim(std::string_view(text).substr(colon + 1)));
    return length;
}

size_t HttpStream::onBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpStream::Transfer*>(user);
    size_t length = size * count;
    if (t.redirecting) {
        t.wireBytes += length;
        return length;
    }
    if (!t.statusSent) {
        t.postStatus();
    }
    curl_off_t announced = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    bool postProgress = false;
    {
        std::lock_guard lock(t.mutex);
        if (t.unread() >= HttpStream::kPauseAboveBytes) {
            t.paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(data);
        t.buffer.insert(t.buffer.end(), bytes, bytes + length);
        t.received += length;
        t.wireBytes += length;
        t.announced = announced > 0 ? static_cast<uint64_t>(announced) : 0;
        postProgress = !t.progressPosted;
        t.progressPosted = true;
    }
    if (postProgress) {
        t.post([](HttpStream& stream) { stream.dispatchProgress(); });
    }
    return length;
}

namespace {

curl_slist* headerList(const HttpRequest& request) {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : request.headers) {
        if (HttpHeaders::sameName(name, "Accept-Encoding") || HttpHeaders::sameName(name, "Expect") ||
            HttpHeaders::sameName(name, "Content-Type")) {
            continue;
        }
        list = curl_slist_append(list, (name + ": " + value).c_str());
    }
    list = curl_slist_append(list, "Accept-Encoding: identity");
    // No "100 Continue" round trip before a POST body.
    list = curl_slist_append(list, "Expect:");
    if (request.method == "POST") {
        list = curl_slist_append(list, ("Content-Type: " + request.contentType).c_str());
    }
    return list;
}

void configure(HttpStream::Transfer& t, CURL* easy, curl_slist* headers, const std::string& method) {
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    std::string ca = HttpStream::extraCaFile();
    if (!ca.empty()) {
        // The extra file replaces the bundle; the system's hashed folder still holds the rest.
        curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxyList().c_str());
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "roadcode");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    if (method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
}

// Runs one request to its end; returns its curl result (CURLE_ABORTED_BY_CALLBACK once closed).
CURLcode perform(HttpStream::Transfer& t, CURLM* multi) {
    curl_multi_add_handle(multi, t.easy);
    CURLcode result = CURLE_OK;
    // The low-speed limit, checked once per window of lowSpeedSeconds.
    using Clock = std::chrono::steady_clock;
    const auto window = std::chrono::seconds(std::max(0, t.request.lowSpeedSeconds));
    const uint64_t minimum = t.request.lowSpeedBytes * static_cast<uint64_t>(window.count());
    Clock::time_point windowStart = Clock::now();
    uint64_t windowBytes = t.wireBytes;
    for (;;) {
        if (t.aborted) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        const Clock::time_point now = Clock::now();
        if (t.paused) {
            // Waiting for the reader, not for the server.
            windowStart = now;
            windowBytes = t.wireBytes;
        } else if (window.count() > 0 && now - windowStart >= window) {
            if (t.wireBytes - windowBytes < minimum) {
                t.failure = "the transfer stalled: fewer than " + std::to_string(t.request.lowSpeedBytes) +
                            " bytes a second arrived over " + std::to_string(window.count()) + " s";
                t.failureCode = NetError::STALLED;
                result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            windowStart = now;
            windowBytes = t.wireBytes;
        }
        if (t.paused) {
            bool drained = false;
            {
                std::lock_guard lock(t.mutex);
                drained = t.unread() < HttpStream::kPauseAboveBytes / 2;
            }
            if (drained) {
                t.paused = false;
                curl_easy_pause(t.easy, CURLPAUSE_CONT);
            }
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        bool done = false;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                done = true;
            }
        }
        if (done) {
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    curl_multi_remove_handle(multi, t.easy);
    return result;
}

}  // namespace

void HttpStream::run(std::shared_ptr<Transfer> transfer) {
    Transfer& t = *transfer;
    CURLM* multi = curl_multi_init();
    {
        std::lock_guard lock(t.mutex);
        t.multi = multi;
    }
    t.post([](HttpStream& stream) { stream.dispatchEvent(Event(Event::OPEN)); });

    t.url = t.request.url;
    std::string method = t.request.method;
    const std::string scheme = schemeOf(t.url);
    curl_slist* headers = headerList(t.request);
    for (int redirects = 0;; ++redirects) {
        t.easy = curl_easy_init();
        configure(t, t.easy, headers, method);
        curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, onBody);
        t.status = 0;
        t.headers = HttpHeaders();
        t.headerBytes = 0;
        t.statusSent = false;
        t.redirecting = false;
        t.errorBuffer[0] = '\0';
        CURLcode result = perform(t, multi);

        std::string next;
        if (result == CURLE_OK && t.redirecting) {
            char* location = nullptr;
            curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
            next = location ? location : "";
        }
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
        if (result == CURLE_ABORTED_BY_CALLBACK && t.aborted) {
            break;
        }
        if (result == CURLE_OK && t.redirecting) {
            if (redirects >= kMaxRedirects) {
                t.failure = "too many redirects";
            } else if (schemeOf(next) != scheme) {
                t.failure = "a redirect may not change the scheme: " + next;
            } else {
                t.url = next;
                if (t.status == 303 || ((t.status == 301 || t.status == 302) && method == "POST")) {
                    method = "GET";
                }
                continue;
            }
        }
        if (result == CURLE_OK && t.failure.empty()) {
            if (!t.statusSent) {
                t.postStatus();
            }
            t.post([ticket = t.ticket](HttpStream& stream) {
                stream.finish();
                stream.dispatchEvent(Event(Event::COMPLETE));
            });
        } else {
            std::string message = t.failure;
            if (message.empty()) {
                message = curl_easy_strerror(result);
                if (t.errorBuffer[0]) {
                    message += std::string(": ") + t.errorBuffer;
                }
            }
            std::string code = t.failure.empty()       ? errorCodeFor(result)
                               : t.failureCode.empty() ? std::string(NetError::PROTOCOL)
                                                       : t.failureCode;
            trace("error: http " + t.url + ": " + message);
            t.post([message, code, ticket = t.ticket](HttpStream& stream) {
                stream.finish();
                IoErrorEvent event(message, code);
                stream.dispatchEvent(event);
            });
        }
        break;
    }
    curl_slist_free_all(headers);
    {
        std::lock_guard lock(t.mutex);
        t.multi = nullptr;
    }
    curl_multi_cleanup(multi);
    t.ticket.reset();
}

}  // namespace platform
