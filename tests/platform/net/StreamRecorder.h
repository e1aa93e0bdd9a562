/*
 * Turns the callbacks of an HttpStream into plain data that a test can compare. The constructor
 * registers the listeners, which fill the public fields as the loop delivers events, and
 * waitForEnd() runs the loop until a complete or an I/O error sets ended.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/net/HttpStream.h"

namespace platform {

// Watches an HttpStream: the events in order (runs of "progress" kept as one entry), the
// status event, and every body byte, read as it arrives.
class StreamRecorder {
  public:
    // The listeners hold this and are not removed again, so the recorder must stay where it is for
    // as long as the stream can raise events. Attach it before load().
    StreamRecorder(HttpStream& stream, bool readAsItArrives = true) : _stream(stream) {
        stream.addEventListener(Event::OPEN, [this](Event&) { events.push_back("open"); });
        stream.addEventListener(HttpStatusEvent::HTTP_RESPONSE_STATUS, [this](Event& e) {
            auto& s = static_cast<HttpStatusEvent&>(e);
            status = s.status;
            headers = s.headers;
            responseUrl = s.responseUrl;
            events.push_back("status:" + std::to_string(s.status));
        });
        stream.addEventListener(ProgressEvent::PROGRESS, [this, readAsItArrives](Event& e) {
            auto& p = static_cast<ProgressEvent&>(e);
            bytesTotal = p.bytesTotal;
            if (events.empty() || events.back() != "progress") {
                events.push_back("progress");
            }
            if (readAsItArrives) {
                takeBytes();
            }
        });
        stream.addEventListener(Event::COMPLETE, [this](Event&) {
            // Picks up what is still unread, so the body is whole even with readAsItArrives off.
            takeBytes();
            events.push_back("complete");
            ended = true;
        });
        stream.addEventListener(IoErrorEvent::IO_ERROR, [this](Event& e) {
            auto& io = static_cast<IoErrorEvent&>(e);
            errorText = io.text;
            events.push_back("ioError:" + io.code);
            ended = true;
        });
    }

    void takeBytes() {
        Bytes chunk = _stream.readBytes();
        body.append(chunk.begin(), chunk.end());
    }

    // Runs worker completions until the stream ends (bounded in real time).
    bool waitForEnd(EventLoop& loop, int timeoutMs = 10000) {
        // ended stays set once the stream has finished, so a further load after that needs a new
        // recorder. Each turn counts as 20 ms, even if it returns sooner.
        for (int waited = 0; !ended && waited < timeoutMs; waited += 20) {
            loop.waitForPosted(20);
        }
        return ended;
    }

    std::vector<std::string> events;
    int status = 0;
    HttpHeaders headers;
    std::string responseUrl;
    uint64_t bytesTotal = 0;
    std::string body;
    std::string errorText;
    bool ended = false;

  private:
    HttpStream& _stream;
};

}  // namespace platform
