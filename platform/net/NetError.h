#pragma once

namespace platform {

// The codes of a failed HTTP transfer, as HttpStream's "ioError" carries them (IoErrorEvent's
// code). Callers compare against these names, so a misspelt code does not compile; the texts
// are what the trace log and the tests read.
class NetError {
  public:
    NetError() = delete;

    // The TLS handshake failed: the certificate or the host name was refused, or no CA file.
    static constexpr const char* TLS = "tls";
    // No connection: the host was not found or refused it.
    static constexpr const char* CONNECT = "connect";
    // The body ended before the length the server announced.
    static constexpr const char* PARTIAL = "partial";
    // The server's answer could not be read as HTTP, or broke a rule the stream enforces.
    static constexpr const char* PROTOCOL = "protocol";
    // The transfer took longer than the request allows.
    static constexpr const char* TIMEOUT = "timeout";
    // Fewer bytes arrived than the request's low-speed limit asks for.
    static constexpr const char* STALLED = "stalled";
    // Any other failure.
    static constexpr const char* IO = "io";
};

}  // namespace platform
