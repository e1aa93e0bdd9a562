#pragma once

#include <string>

namespace appdata {

// Why a download failed: the last cause seen before it gave up, so that the owner can show it
// and the trace says what to act on. Callers compare `cause`; `status` is the HTTP status when
// there was one, `detail` the text of the lower layer.
struct DownloadFailure {
    enum class Cause {
        None,
        // An answer with a status the download cannot use (404, 503, ...).
        HttpStatus,
        // 416: the range asked for cannot be served.
        RangeRefused,
        // The TLS handshake failed or the server's certificate was refused.
        Tls,
        // The connection was refused, or the host could not be reached.
        Refused,
        // The answer ended before the length it announced.
        ShortBody,
        // The transfer broke off otherwise (reset, timeout, an answer that is not HTTP).
        Network,
        // Nothing arrived for the inactivity time.
        Stalled,
        // An answer that cannot be used as it stands: no length, a range that does not continue
        // the partial file.
        BadAnswer,
        // The file is larger than a download may be.
        TooLarge,
        // The partial file is longer than the file on the server.
        PartialTooLong,
        // The partial file could not be written, emptied or moved onto the destination.
        File,
    };

    Cause cause = Cause::None;
    int status = 0;
    std::string detail;

    // "status 404", "TLS failure: ...", "connection refused: ...", "short body: ...".
    std::string describe() const;
    static const char* nameOf(Cause cause);
};

}  // namespace appdata
