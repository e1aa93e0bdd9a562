/*
 * Turns the cause, status and detail of a failed download into one line of text. describe starts
 * from the fixed name that nameOf gives for the cause and appends only the parts that are set.
 */
#include "src/appdata/DownloadFailure.h"

namespace appdata {

const char* DownloadFailure::nameOf(Cause cause) {
    switch (cause) {
        case Cause::None:
            return "no failure";
        case Cause::HttpStatus:
            return "status";
        case Cause::RangeRefused:
            return "range refused";
        case Cause::Tls:
            return "TLS failure";
        case Cause::Refused:
            return "connection refused";
        case Cause::ShortBody:
            return "short body";
        case Cause::Network:
            return "network error";
        case Cause::Stalled:
            return "stalled";
        case Cause::BadAnswer:
            return "unusable answer";
        case Cause::TooLarge:
            return "file too large";
        case Cause::PartialTooLong:
            return "partial file longer than the file";
        case Cause::File:
            return "file error";
    }
    return "unknown";
}

std::string DownloadFailure::describe() const {
    std::string text = nameOf(cause);
    // A status of 0 means there was none. HttpStatus with 404 gives "status 404"; RangeRefused
    // with 416 gives "range refused, status 416".
    if (status != 0) {
        text += (cause == Cause::HttpStatus ? " " : ", status ") + std::to_string(status);
    }
    if (!detail.empty()) {
        text += ": " + detail;
    }
    return text;
}

}  // namespace appdata
