#include "platform/media/AudioRing.h"

#include <algorithm>
#include <chrono>

#include "platform/core/TraceLog.h"
#include "platform/media/AudioDevice.h"

namespace platform {
namespace {

// How long a virtual-time read waits for a decoder before it gives silence.
constexpr auto kReadTimeout = std::chrono::seconds(10);

}  // namespace

AudioRing::AudioRing(bool waitForData)
    : _waitForData(waitForData), _data(static_cast<size_t>(kMixerSampleRate) * kMixerChannels) {}

void AudioRing::push(const float* frames, int64_t count, uint64_t generation) {
    {
        std::lock_guard lock(_mutex);
        if (generation != _generation || count <= 0) {
            return;
        }
        int64_t skip = std::min(_deficit, count);
        _deficit -= skip;
        append(frames + skip * kMixerChannels, count - skip);
    }
    _arrived.notify_all();
}

void AudioRing::pushSilence(int64_t count, uint64_t generation) {
    std::vector<float> zeros(static_cast<size_t>(std::min<int64_t>(count, kMaxFrames)) * kMixerChannels,
                             0.0f);
    push(zeros.data(), static_cast<int64_t>(zeros.size() / kMixerChannels), generation);
}

void AudioRing::markEnd(uint64_t generation) {
    {
        std::lock_guard lock(_mutex);
        if (generation != _generation) {
            return;
        }
        _ended = true;
    }
    _arrived.notify_all();
}

int64_t AudioRing::buffered() const {
    std::lock_guard lock(_mutex);
    return _size;
}

void AudioRing::setDemandHook(std::function<void()> hook) {
    std::lock_guard lock(_mutex);
    _demand = std::move(hook);
}

void AudioRing::reset(uint64_t generation) {
    {
        std::lock_guard lock(_mutex);
        _generation = generation;
        _head = 0;
        _size = 0;
        _deficit = 0;
        _ended = false;
    }
    _arrived.notify_all();
}

void AudioRing::cancelWaits() {
    {
        std::lock_guard lock(_mutex);
        _cancelled = true;
    }
    _arrived.notify_all();
}

void AudioRing::append(const float* frames, int64_t count) {
    int64_t capacity = static_cast<int64_t>(_data.size()) / kMixerChannels;
    if (_size + count > capacity) {
        // Grow, unwrapping the contents, up to the bound; past it the newest frames are lost.
        int64_t wanted = std::min(kMaxFrames, std::max(capacity * 2, _size + count));
        if (wanted > capacity) {
            std::vector<float> grown(static_cast<size_t>(wanted) * kMixerChannels);
            int64_t kept = _size;
            take(grown.data(), kept);
            _size = kept;
            _head = 0;
            _data.swap(grown);
            capacity = wanted;
        }
        if (_size + count > capacity) {
            trace("media: video sound buffer full, frames dropped");
            count = capacity - _size;
        }
    }
    for (int64_t i = 0; i < count; ++i) {
        int64_t slot = (_head + _size + i) % capacity;
        _data[static_cast<size_t>(slot * 2)] = frames[2 * i];
        _data[static_cast<size_t>(slot * 2 + 1)] = frames[2 * i + 1];
    }
    _size += count;
}

int64_t AudioRing::take(float* out, int64_t count) {
    const int64_t capacity = static_cast<int64_t>(_data.size()) / kMixerChannels;
    int64_t n = std::min(count, _size);
    for (int64_t i = 0; i < n; ++i) {
        int64_t slot = (_head + i) % capacity;
        out[2 * i] = _data[static_cast<size_t>(slot * 2)];
        out[2 * i + 1] = _data[static_cast<size_t>(slot * 2 + 1)];
    }
    _head = (_head + n) % capacity;
    _size -= n;
    return n;
}

void AudioRing::read(float* out, int count) {
    std::unique_lock lock(_mutex);
    if (_size < count && !_ended && _demand) {
        _demand();
    }
    if (_waitForData && _size < count && !_ended && !_cancelled) {
        bool arrived =
            _arrived.wait_for(lock, kReadTimeout, [&] { return _size >= count || _ended || _cancelled; });
        if (!arrived) {
            trace("media: the video decoder is late: its sound has a gap");
        }
    }
    int64_t got = take(out, count);
    std::fill(out + got * kMixerChannels, out + static_cast<int64_t>(count) * kMixerChannels, 0.0f);
    if (!_ended) {
        _deficit += count - got;
    }
}

}  // namespace platform
