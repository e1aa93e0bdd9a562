#include "platform/media/SdlAudioDevice.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/core/TraceLog.h"

namespace platform {
namespace {

// ALSA writes its complaints (no card, no default device: eight lines on a machine without
// sound) straight to standard error. They belong in the trace log.
void traceAlsaMessage(const char* file, int line, const char* function, int err, const char* format, ...) {
    (void)file;
    (void)line;
    (void)function;
    (void)err;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    trace(std::string("media: ALSA: ") + text);
}

// SDL loads ALSA itself when it needs it; the handler is set on that same library, if present.
void routeAlsaMessagesToTheTrace() {
    static std::once_flag once;
    std::call_once(once, [] {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) {
            return;
        }
        auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler) {
            setHandler(&traceAlsaMessage);
        }
        // Kept loaded: the handler must stay set for as long as SDL may use ALSA.
    });
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    stop();
}

Status SdlAudioDevice::start(AudioRenderer* renderer) {
    stop();
    routeAlsaMessagesToTheTrace();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return Status::failure("audio", std::string("SDL audio: ") + SDL_GetError());
    }
    _subsystemUp = true;
    _renderer = renderer;
    SDL_AudioSpec want{};
    want.freq = kMixerSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixerChannels;
    want.samples = kBlockFrames;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, so the mixer's format holds.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        std::string why = SDL_GetError();
        stop();
        return Status::failure("audio", "SDL audio device: " + why);
    }
    SDL_PauseAudioDevice(_device, 0);
    return Status::success();
}

void SdlAudioDevice::stop() {
    if (_device != 0) {
        // Closing waits for a callback in progress, so the renderer is free once this returns.
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    if (_subsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemUp = false;
    }
    _renderer = nullptr;
}

void SdlAudioDevice::callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    int frames = length / static_cast<int>(sizeof(float) * kMixerChannels);
    device->_renderer->render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform
