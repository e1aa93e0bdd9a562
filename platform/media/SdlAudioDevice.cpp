#include "platform/media/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <string>

namespace platform {

SdlAudioDevice::~SdlAudioDevice() {
    stop();
}

Status SdlAudioDevice::start(AudioRenderer* renderer) {
    stop();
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
