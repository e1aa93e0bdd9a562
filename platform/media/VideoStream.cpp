#include "platform/media/VideoStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AudioRing.h"
#include "platform/media/StreamVoice.h"
#include "platform/media/VideoDecoder.h"

namespace platform {
namespace {

// How long, in real time, the loop of a virtual clock waits for the decoder before it treats
// the decoder as stalled.
constexpr auto kVirtualWait = std::chrono::seconds(10);

}  // namespace

VideoStream::VideoStream(EventLoop& loop, AudioMixer* mixer)
    : _loop(loop), _mixer(mixer ? mixer : AudioMixer::current()) {
    if (_mixer) {
        _mixerLife = _mixer->lifeToken();
    }
}

VideoStream::~VideoStream() {
    closeDecoder();
}

AudioMixer* VideoStream::mixer() const {
    return _mixerLife.expired() ? nullptr : _mixer;
}

void VideoStream::play(const std::string& path) {
    closeDecoder();
    ++_serial;
    _phase = Phase::Opening;
    _paused = false;
    _timeBase = 0;
    _runningSince = -1;
    _starvingSince = -1;
    _meta = VideoMetaData{};
    _ring = std::make_shared<AudioRing>(_loop.isVirtual());
    EventLoop* loop = &_loop;
    std::weak_ptr<void> life = lifeToken();
    _decoder = std::make_unique<VideoDecoder>(
        path, _ring, [this, loop, life] { loop->post([this] { onDecoderWake(); }, life); });
    _decoder->start();
    scheduleStep(0);
}

void VideoStream::pause() {
    if (_paused) {
        return;
    }
    _paused = true;
    ++_serial;
    stopClock();
    if (_phase == Phase::Playing) {
        _loop.cancel(_stepCall);
        _stepCall = 0;
        _starvingSince = -1;
    } else if (_phase == Phase::Opening || _phase == Phase::Buffering) {
        // Opening and buffering go on while paused, up to the first picture.
        scheduleStep(0);
    }
}

void VideoStream::resume() {
    if (!_paused) {
        return;
    }
    _paused = false;
    ++_serial;
    if (_phase == Phase::Playing) {
        startClock();
        scheduleStep(0);
    } else if (_phase == Phase::Opening || _phase == Phase::Buffering) {
        scheduleStep(0);
    }
}

void VideoStream::seek(double seconds) {
    if (!_decoder || _phase == Phase::Idle || _phase == Phase::Failed) {
        return;
    }
    double clamped = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    if (_meta.duration > 0) {
        clamped = std::min(clamped, _meta.duration);
    }
    ++_serial;
    if (AudioMixer* m = mixer()) {
        m->catchUp();
    }
    auto target = static_cast<int64_t>(std::llround(clamped * 1e6));
    _decoder->seek(target);
    _timeBase = target;
    _runningSince = -1;
    _starvingSince = -1;
    if (_phase != Phase::Opening) {
        _phase = Phase::Buffering;
    }
    syncVoice();
    scheduleStep(0);
}

void VideoStream::close() {
    closeDecoder();
    ++_serial;
    _phase = Phase::Idle;
    _runningSince = -1;
    _frame.reset();
}

double VideoStream::time() const {
    return static_cast<double>(timeMicros()) / 1e6;
}

bool VideoStream::decoding() const {
    return _decoder != nullptr;
}

void VideoStream::setSoundTransform(const SoundTransform& transform) {
    _transform = transform.clamped();
    if (_voice) {
        if (AudioMixer* m = mixer()) {
            m->catchUp();
        }
        _voice->setTransform(_transform);
    }
}

int64_t VideoStream::timeMicros() const {
    return _runningSince >= 0 ? _timeBase + (_loop.nowMicros() - _runningSince) : _timeBase;
}

void VideoStream::startClock() {
    if (_runningSince < 0 && !_paused && _phase == Phase::Playing) {
        _runningSince = _loop.nowMicros();
    }
    syncVoice();
}

void VideoStream::stopClock() {
    if (_runningSince >= 0) {
        _timeBase = timeMicros();
        _runningSince = -1;
    }
    syncVoice();
}

void VideoStream::syncVoice() {
    if (!_voice) {
        return;
    }
    // The sound due before this moment was heard in the old state.
    AudioMixer* m = mixer();
    if (m) {
        m->catchUp();
    }
    _voice->setPaused(_runningSince < 0);
    if (m && _runningSince >= 0) {
        m->wake();
    }
}

void VideoStream::closeDecoder() {
    _loop.cancel(_stepCall);
    _stepCall = 0;
    if (_voice) {
        if (AudioMixer* m = mixer()) {
            m->catchUp();
        }
        _voice->stop();
        _voice.reset();
    }
    if (_decoder) {
        _decoder->stop();
        _decoder.reset();
    }
    _ring.reset();
}

void VideoStream::scheduleStep(int64_t delayMicros) {
    _loop.cancel(_stepCall);
    _stepCall = _loop.callLaterMicros(
        std::max<int64_t>(0, delayMicros), [this] { step(); }, lifeToken());
}

void VideoStream::onDecoderWake() {
    bool waiting = _phase == Phase::Opening || _phase == Phase::Buffering ||
                   (_phase == Phase::Playing && _starvingSince >= 0);
    if (_decoder && waiting) {
        scheduleStep(0);
    }
}

bool VideoStream::awaitDecoder(const std::function<bool()>& ready) {
    if (_loop.isVirtual()) {
        auto deadline = std::chrono::steady_clock::now() + kVirtualWait;
        for (;;) {
            uint64_t seen = _decoder->version();
            if (ready()) {
                return true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !_decoder->waitForChange(seen, left.count())) {
                trace("media: the video decoder is late");
                break;
            }
        }
    }
    // Not ready: the decoder wakes the loop at its next change.
    for (;;) {
        uint64_t seen = _decoder->version();
        if (ready()) {
            return true;
        }
        if (_decoder->armWake(seen)) {
            return false;
        }
    }
}

bool VideoStream::notify(const char* code, const std::string& detail, uint64_t serial) {
    dispatchEvent(VideoStatusEvent(code, detail));
    return serial == _serial;
}

void VideoStream::step() {
    _stepCall = 0;
    if (!_decoder) {
        return;
    }
    // A listener may drop the last reference to this stream.
    auto keepAlive = pin();
    if (_phase == Phase::Opening && !stepOpening()) {
        return;
    }
    if (_phase == Phase::Buffering && !stepBuffering()) {
        return;
    }
    if (_phase == Phase::Playing) {
        stepPlaying();
    }
}

bool VideoStream::stepOpening() {
    if (!awaitDecoder([this] { return _decoder->phase() != VideoDecoder::Phase::Opening; })) {
        return false;
    }
    if (_decoder->phase() == VideoDecoder::Phase::Failed) {
        fail(_decoder->error().describe());
        return false;
    }
    uint64_t serial = _serial;
    _meta = _decoder->metaData();
    if (_meta.hasAudio) {
        _voice = std::make_shared<StreamVoice>(_ring);
        _voice->setTransform(_transform);
        _voice->setPaused(true);
        AudioMixer* m = mixer();
        if (!m || !m->add(_voice)) {
            trace("media: the video plays without its sound: no sound channel free");
            _voice.reset();
        }
    }
    _phase = Phase::Buffering;
    if (_onMetaData) {
        auto handler = _onMetaData;
        handler(_meta);
        if (serial != _serial) {
            return false;
        }
    }
    return notify(VideoStatusEvent::STARTED, {}, serial);
}

bool VideoStream::stepBuffering() {
    if (!awaitDecoder(
            [this] { return _decoder->queuedFrames() >= kBufferFrames || _decoder->endOfStream(); })) {
        return false;
    }
    uint64_t serial = _serial;
    _phase = Phase::Playing;
    _starvingSince = -1;
    startClock();
    return notify(VideoStatusEvent::BUFFER_FULL, {}, serial);
}

void VideoStream::showDueFrames(int64_t now) {
    std::shared_ptr<const VideoFrame> due;
    for (;;) {
        while (auto next = _decoder->peekFrame()) {
            if (next->timeMicros > now) {
                break;
            }
            due = _decoder->popFrame();
        }
        if (_decoder->peekFrame() || _decoder->endOfStream()) {
            break;
        }
        if (!awaitDecoder([this] { return _decoder->queuedFrames() > 0 || _decoder->endOfStream(); })) {
            break;
        }
    }
    if (due) {
        _frame = std::move(due);
        dispatchEvent(Event(FRAME));
    }
}

void VideoStream::stepPlaying() {
    uint64_t serial = _serial;
    int64_t now = timeMicros();
    showDueFrames(now);
    if (serial != _serial || _paused) {
        return;
    }
    if (auto next = _decoder->peekFrame()) {
        _starvingSince = -1;
        scheduleStep(next->timeMicros - now);
        return;
    }
    if (_decoder->endOfStream()) {
        int64_t end = _decoder->endMicros();
        if (_frame) {
            end = std::max(end, _frame->timeMicros + _frame->durationMicros);
        }
        if (now >= end) {
            finish();
        } else {
            scheduleStep(end - now);
        }
        return;
    }
    // Nothing decoded yet for what comes next: give the decoder one picture's time, then wait
    // for it with the clock stopped.
    int64_t wall = _loop.nowMicros();
    if (_starvingSince < 0) {
        _starvingSince = wall;
    }
    auto grace = static_cast<int64_t>(1e6 / std::max(1.0, _meta.frameRate));
    if (wall - _starvingSince < grace) {
        scheduleStep(grace - (wall - _starvingSince));
        return;
    }
    _starvingSince = -1;
    _phase = Phase::Buffering;
    stopClock();
    notify(VideoStatusEvent::BUFFER_EMPTY, {}, serial);
}

void VideoStream::finish() {
    uint64_t serial = _serial;
    std::string problem = _decoder->endProblem();
    if (!problem.empty()) {
        fail(problem);
        return;
    }
    int64_t end = std::max(_decoder->endMicros(), timeMicros());
    _runningSince = -1;
    _timeBase = end;
    _phase = Phase::Ended;
    syncVoice();
    notify(VideoStatusEvent::COMPLETE, {}, serial);
}

void VideoStream::fail(const std::string& detail) {
    trace("media: video failed: " + detail);
    closeDecoder();
    ++_serial;
    _phase = Phase::Failed;
    _runningSince = -1;
    dispatchEvent(VideoStatusEvent(VideoStatusEvent::FAILED, detail));
}

}  // namespace platform
