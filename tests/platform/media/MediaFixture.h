#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SilentAudioDevice.h"

namespace platform::testing {

inline std::string samplePath(const std::string& name) {
    return std::string(ROADCODE_MEDIA_SAMPLES) + "/" + name;
}

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes bytes to a file in the tests' temporary folder and returns its path.
inline std::string writeTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A loop on the virtual clock with a mixer on the silent device, made current for the test.
class MediaFixture : public ::testing::Test {
  protected:
    MediaFixture() {
        auto device = std::make_unique<SilentAudioDevice>(loop);
        silent = device.get();
        mixer = std::make_unique<AudioMixer>(loop, std::move(device));
        AudioMixer::setCurrent(mixer.get());
        setMainLoop(&loop);
    }
    ~MediaFixture() override {
        mixer.reset();
        setMainLoop(nullptr);
    }

    EventLoop loop{std::make_unique<VirtualClock>()};
    SilentAudioDevice* silent = nullptr;
    std::unique_ptr<AudioMixer> mixer;
};

}  // namespace platform::testing
