#include "platform/media/SoundDecoder.h"

#include "platform/core/EventLoop.h"
#include "platform/core/PendingWork.h"
#include "platform/core/TraceLog.h"
#include "platform/core/WorkerPool.h"
#include "platform/media/AudioDecoder.h"

namespace platform {

SoundDecoder::~SoundDecoder() {
    cancel();
}

void SoundDecoder::cancel() {
    _token.reset();
}

bool SoundDecoder::decode(std::vector<uint8_t> bytes, Done done) {
    return decode(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), std::move(done));
}

bool SoundDecoder::decode(std::shared_ptr<const std::vector<uint8_t>> bytes, Done done) {
    cancel();
    if (!hasMainLoop() || !bytes) {
        trace("media: no event loop to deliver a sound on; nothing decoded");
        return false;
    }
    _token = std::make_shared<char>(0);
    std::weak_ptr<char> token = _token;
    std::shared_ptr<PostBox> box = mainLoop().postBox();
    auto ticket = PendingWork::begin("sound");
    // The completion clears busy() before it hands the result over, so the handler may start
    // the next decode on this same decoder.
    auto deliver = [this, token, done = std::move(done)](Result<Sound> sound) {
        if (token.lock() == _token) {
            _token.reset();
        }
        done(std::move(sound));
    };
    WorkerPool::shared().run([bytes = std::move(bytes), box, token, ticket,
                              deliver = std::move(deliver)]() mutable {
        // Skipped when cancelled before the worker reached it. The handler is always posted
        // back, run or not, so that what it holds is released on the loop, not here.
        Result<Sound> sound = Result<Sound>::failure("cancelled");
        if (!token.expired()) {
            auto decoded = AudioDecoder::decode(*bytes, AudioDecoder::Accept::Mp3);
            sound =
                decoded ? Result<Sound>(Sound(std::move(decoded).value())) : Result<Sound>(decoded.error());
        }
        box->post(
            [deliver = std::move(deliver), sound = std::move(sound), ticket = std::move(ticket)]() mutable {
                if (!sound) {
                    trace("media: a sound cannot be decoded: " + sound.error().describe());
                }
                deliver(std::move(sound));
            },
            token);
    });
    return true;
}

}  // namespace platform
