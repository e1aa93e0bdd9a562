#include "platform/media/SdlAudioDevice.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <type_traits>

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

// The SDL functions the device uses, from SDL2 opened on the first start: a program that never
// opens the sound card (the headless runs, the document tools) never loads SDL and what it
// brings with it. A host that links SDL itself gets the same library, already loaded.
struct SdlAudio {
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_GetError) getError = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
};

Result<SdlAudio> openSdl() {
    // Kept open for the life of the process, like a library linked at start.
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!sdl) {
        const char* why = dlerror();
        return Result<SdlAudio>::failure("audio", std::string("SDL cannot be opened: ") + (why ? why : ""));
    }
    SdlAudio f;
    auto bind = [sdl](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(sdl, name));
        return function != nullptr;
    };
    if (!bind(f.initSubSystem, "SDL_InitSubSystem") || !bind(f.quitSubSystem, "SDL_QuitSubSystem") ||
        !bind(f.getError, "SDL_GetError") || !bind(f.openAudioDevice, "SDL_OpenAudioDevice") ||
        !bind(f.pauseAudioDevice, "SDL_PauseAudioDevice") ||
        !bind(f.closeAudioDevice, "SDL_CloseAudioDevice")) {
        return Result<SdlAudio>::failure("audio", "SDL lacks an audio function");
    }
    return f;
}

const Result<SdlAudio>& sdlAudio() {
    static const Result<SdlAudio> opened = openSdl();
    return opened;
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    stop();
}

Status SdlAudioDevice::start(AudioRenderer* renderer) {
    stop();
    const Result<SdlAudio>& sdl = sdlAudio();
    if (!sdl) {
        return sdl.error();
    }
    routeAlsaMessagesToTheTrace();
    if (sdl->initSubSystem(SDL_INIT_AUDIO) != 0) {
        return Status::failure("audio", std::string("SDL audio: ") + sdl->getError());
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
    _device = sdl->openAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        std::string why = sdl->getError();
        stop();
        return Status::failure("audio", "SDL audio device: " + why);
    }
    sdl->pauseAudioDevice(_device, 0);
    return Status::success();
}

void SdlAudioDevice::stop() {
    if (_device != 0) {
        // Closing waits for a callback in progress, so the renderer is free once this returns.
        sdlAudio()->closeAudioDevice(_device);
        _device = 0;
    }
    if (_subsystemUp) {
        sdlAudio()->quitSubSystem(SDL_INIT_AUDIO);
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
