#pragma once

#include "platform/core/Result.h"

namespace platform {

// FFmpeg, opened when the first sound or video is decoded instead of when the program starts.
// FFmpeg's libraries bring some 130 shared libraries with them (codecs, hardware video, X11,
// ...), which a program linked against them maps and binds before main, about 40 ms, even when
// it never decodes anything. This module does not link them: FfmpegLibrary.cpp defines the
// FFmpeg functions the decoders call as forwarders to the libraries that load() opens, hidden
// inside the program so that FFmpeg's own calls between its libraries never reach them.
//
// The decoders call load() before their first FFmpeg call and fail with its error when FFmpeg
// cannot be opened; a forwarder reached without a successful load() stops the process.
class FfmpegLibrary {
  public:
    FfmpegLibrary() = delete;

    // Opens the libraries and binds every function the decoders use, once; later calls give
    // the first outcome ("unsupported" when a library or a function is missing). Thread-safe.
    static Status load();
    // Starts load() on a worker, so that the first decode on the loop does not wait for it.
    static void preload();
};

}  // namespace platform
