#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundTransform.h"
#include "platform/media/VideoFrame.h"
#include "platform/media/VideoMetaData.h"
#include "platform/media/VideoStatusEvent.h"

namespace platform {

class AudioMixer;
class AudioRing;
class StreamVoice;
class VideoDecoder;

// Plays a local MP4 file: decoding runs on a thread of its own, pictures come back to the loop
// at the video's own frame rate whatever the stage's, and the sound plays through the mixer.
// Notices come as VideoStatusEvent (type "videoStatus"), each new picture as FRAME, and the
// file's size and duration through the metadata handler, always on the loop and never inside
// a call of the stream's own. On the virtual clock the loop waits for the decoder, so the
// picture showing at a given virtual time is always the same.
class VideoStream : public EventDispatcher {
  public:
    // Sent when currentFrame() changes.
    static constexpr const char* FRAME = "videoFrame";
    // Pictures decoded before playback starts.
    static constexpr size_t kBufferFrames = 3;

    explicit VideoStream(EventLoop& loop = mainLoop(), AudioMixer* mixer = nullptr);
    ~VideoStream() override;
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // Plays the file from its start, closing what played before. The path is a local file,
    // already checked and joined by the caller.
    void play(const std::string& path);
    void pause();
    void resume();
    // Goes to the picture showing at seconds, within the video; playback goes on from there
    // once the decoder has caught up, or stays paused.
    void seek(double seconds);
    // Stops decoding and the sound; the last picture stays with whoever holds it.
    void close();

    // Seconds from the start of the video.
    double time() const;
    // Seconds; 0 until the metadata are known.
    double duration() const { return _meta.duration; }
    const VideoMetaData& metaData() const { return _meta; }
    bool paused() const { return _paused; }
    bool decoding() const;
    std::shared_ptr<const VideoFrame> currentFrame() const { return _frame; }

    SoundTransform soundTransform() const { return _transform; }
    void setSoundTransform(const SoundTransform& transform);
    void setMetaDataHandler(std::function<void(const VideoMetaData&)> handler) {
        _onMetaData = std::move(handler);
    }

  private:
    enum class Phase { Idle, Opening, Buffering, Playing, Ended, Failed };

    void step();
    bool stepOpening();
    bool stepBuffering();
    void stepPlaying();
    void showDueFrames(int64_t now);
    void finish();
    void fail(const std::string& detail);
    bool awaitDecoder(const std::function<bool()>& ready);
    void scheduleStep(int64_t delayMicros);
    void onDecoderWake();
    void startClock();
    void stopClock();
    int64_t timeMicros() const;
    void syncVoice();
    void closeDecoder();
    bool notify(const char* code, const std::string& detail, uint64_t serial);
    AudioMixer* mixer() const;

    EventLoop& _loop;
    AudioMixer* _mixer;
    std::weak_ptr<void> _mixerLife;
    std::unique_ptr<VideoDecoder> _decoder;
    std::shared_ptr<AudioRing> _ring;
    std::shared_ptr<StreamVoice> _voice;

    Phase _phase = Phase::Idle;
    bool _paused = false;
    uint64_t _serial = 0;
    int64_t _timeBase = 0;
    int64_t _runningSince = -1;
    int64_t _starvingSince = -1;
    CallHandle _stepCall = 0;
    VideoMetaData _meta;
    std::shared_ptr<const VideoFrame> _frame;
    SoundTransform _transform;
    std::function<void(const VideoMetaData&)> _onMetaData;
};

}  // namespace platform
