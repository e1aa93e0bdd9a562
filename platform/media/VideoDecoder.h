#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Result.h"
#include "platform/media/AudioRing.h"
#include "platform/media/VideoFrame.h"
#include "platform/media/VideoMetaData.h"

namespace platform {

// Decodes one local MP4 file on a thread of its own: pictures into a short queue of ARGB32
// frames, sound into an AudioRing. The loop reads the queue, asks for seeks and stops it; every
// change is counted in version() and may wake the loop through the hook given.
class VideoDecoder {
  public:
    enum class Phase { Opening, Ready, Failed };

    // Files past these bounds are refused before a picture is allocated.
    static constexpr int kMaxWidth = 4096;
    static constexpr int kMaxHeight = 4096;
    static constexpr int64_t kMaxPixels = 4096LL * 2304;
    static constexpr double kMaxDurationSeconds = 4 * 3600.0;
    // Pictures decoded ahead of the one showing.
    static constexpr size_t kQueuedFrames = 6;

    // path: a local file, already checked and joined by the caller; only the file protocol
    // is allowed. wake runs on the decoder thread after a change the loop asked to hear of.
    VideoDecoder(std::string path, std::shared_ptr<AudioRing> ring, std::function<void()> wake);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    void start();
    // Stops and joins the thread; nothing of it runs once this returns.
    void stop();
    bool running() const { return _thread.joinable(); }

    // Loop side.
    uint64_t version() const;
    // Waits (real time) until version() differs from seen; false on time-out.
    bool waitForChange(uint64_t seen, int64_t timeoutMs) const;
    // Asks for the wake hook at the next change; false when there was one since seen already.
    bool armWake(uint64_t seen);
    Phase phase() const;
    Error error() const;
    VideoMetaData metaData() const;
    size_t queuedFrames() const;
    std::shared_ptr<const VideoFrame> peekFrame() const;
    std::shared_ptr<const VideoFrame> popFrame();
    // Every picture of the file (from the last seek) has been queued.
    bool endOfStream() const;
    // The end of the last picture or sound; valid at the end of the stream.
    int64_t endMicros() const;
    // Why the data stopped early, when it did; empty for a clean end.
    std::string endProblem() const;
    // Restarts decoding at the picture showing at micros; the queue and the ring empty at once.
    void seek(int64_t micros);

  private:
    struct Worker;

    void run();
    void publishOpened(const VideoMetaData& meta);
    void publishFailure(Error error);
    bool pushFrame(std::shared_ptr<const VideoFrame> frame, uint64_t generation);
    void publishEnd(uint64_t generation, int64_t endMicros, std::string problem);
    void changed(std::unique_lock<std::mutex>& lock);

    const std::string _path;
    const std::shared_ptr<AudioRing> _ring;
    const std::function<void()> _wake;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _audioWanted{false};

    mutable std::mutex _mutex;
    mutable std::condition_variable _loopCv;
    std::condition_variable _workerCv;
    uint64_t _version = 0;
    bool _wakeArmed = false;
    Phase _phase = Phase::Opening;
    Error _error;
    VideoMetaData _meta;
    std::deque<std::shared_ptr<const VideoFrame>> _frames;
    uint64_t _generation = 0;
    bool _seekPending = false;
    int64_t _seekMicros = 0;
    bool _ended = false;
    int64_t _endMicros = 0;
    std::string _endProblem;

    friend struct Worker;
};

}  // namespace platform
