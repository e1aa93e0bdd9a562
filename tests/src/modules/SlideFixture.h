#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/Library.h"
#include "platform/clip/Loader.h"
#include "platform/display/Sprite.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/media/Sound.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "platform/testing/TempFolder.h"
#include "src/modules/SurfaceDiapo.h"
#include "src/modules/VideoQ.h"
#include "src/qcm/MainQcm.h"

namespace modules::testing {

// A clip document of w x h at fps, frames long, drawing body (a blue rectangle over its whole
// stage unless told otherwise).
inline std::string animation(int w, int h, int frames, double fps, std::string body = {}) {
    if (body.empty()) {
        body = "<rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
               "\" fill=\"#3366CC\"/>";
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:rc=\"urn:roadcode:clip:1\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" rc:frameRate=\"" +
           std::to_string(fps) + "\" rc:frameCount=\"" + std::to_string(frames) + "\">" + body + "</svg>";
}

// The slide surface of one layout on a headless stage on the virtual clock, with silent audio,
// the layout's black band and clapperboard, and a pack folder whose "v/" holds the sample video
// (two seconds, 320 x 180) as "q.mp4".
class SlideFixture : public ::testing::Test {
  protected:
    SlideFixture() {
        auto device = std::make_unique<platform::SilentAudioDevice>(h.loop());
        mixer = std::make_unique<platform::AudioMixer>(h.loop(), std::move(device));
        platform::AudioMixer::setCurrent(mixer.get());
        std::filesystem::create_directories(packs / "v");
        std::filesystem::copy_file(std::string(ROADCODE_MEDIA_SAMPLES) + "/clip.mp4", packs / "v/q.mp4");
    }
    ~SlideFixture() override {
        surface.reset();
        h.stage().removeChildren();
        platform::AudioMixer::setCurrent(nullptr);
        qcm::MainQcm::reset();
    }

    // The run's flags as the launcher and the engine set them, and a surface built in a slide
    // container under the quiz header, on the stage.
    void make(const std::string& layout, int width, int height, double ratio, bool ios = false,
              bool iphoneX = false) {
        surface.reset();
        h.stage().removeChildren();
        qcm::MainQcm::reset();
        qcm::MainQcm::isTabletLayout = layout == "tablet";
        qcm::MainQcm::isIOS = ios;
        qcm::MainQcm::isIphoneX = iphoneX;
        qcm::MainQcm::ratio = ratio;
        qcm::MainQcm::appW = width;
        qcm::MainQcm::appH = height;
        qcm::MainQcm::refStage = h.stagePtr();
        qcm::MainQcm::fileDirectory = packs.path();
        h.stage().setScreenSize(width, height);
        library = std::make_unique<platform::Library>();
        const std::string folder = std::string(ROADCODE_SOURCE_DIR) + "/assets/" + layout;
        auto band = platform::FileSystem::readBytes(folder + "/mskNoir.svg");
        ASSERT_TRUE(band) << band.error().describe();
        ASSERT_TRUE(library->addDocumentBytes(*band));
        auto clap = platform::FileSystem::readBytes(folder + "/bitmaps/bmpClap.png");
        ASSERT_TRUE(clap) << clap.error().describe();
        library->addBitmap(SurfaceDiapo::BMP_CLAP, *clap);
        container = std::make_shared<platform::Sprite>();
        container->setY(44 * ratio);
        h.stage().addChild(container);
        surface = std::make_shared<SurfaceDiapo>(container, *library);
        for (const char* type : {SurfaceDiapo::FIN_LECTURE, SurfaceDiapo::ON_VIDEO_LAUNCH_TIME}) {
            events.watch(*surface, type);
        }
    }

    platform::LoaderPtr load(std::vector<uint8_t> bytes) {
        auto loader = std::make_shared<platform::Loader>();
        loader->loadBytes(std::move(bytes));
        auto settled = h.settle();
        EXPECT_TRUE(settled) << settled.error().describe();
        EXPECT_TRUE(loader->content()) << loader->contentLoaderInfo()->errorText();
        return loader;
    }
    platform::LoaderPtr load(const std::string& document) {
        return load(std::vector<uint8_t>(document.begin(), document.end()));
    }
    platform::LoaderPtr loadFile(const std::string& name) {
        auto bytes = platform::FileSystem::readBytes(std::string(ROADCODE_TEST_DATA) + "/" + name);
        EXPECT_TRUE(bytes);
        return load(bytes ? *bytes : std::vector<uint8_t>{});
    }
    // A silent voice-over of the given length.
    static std::shared_ptr<platform::Sound> voice(int ms) {
        std::vector<float> samples(static_cast<size_t>(ms) * platform::kMixerSampleRate / 1000, 0.0f);
        return std::make_shared<platform::Sound>(platform::Sound::fromSamples(std::move(samples), 1));
    }
    // The time of the first recorded event of this type, or -1.
    int64_t firstTime(const std::string& type) const {
        for (size_t i = 0; i < times.size(); ++i) {
            if (typesSeen[i] == type) {
                return times[i];
            }
        }
        return -1;
    }
    // Records the types and times of what the surface sends.
    void timeEvents() {
        for (const char* type : {SurfaceDiapo::FIN_LECTURE, SurfaceDiapo::ON_VIDEO_LAUNCH_TIME}) {
            surface->addEventListener(type, [this](platform::Event& event) {
                typesSeen.push_back(event.type());
                times.push_back(h.now());
            });
        }
    }
    // Runs the video's decoding work until it has caught up with the clock.
    void advance(int64_t ms) {
        for (int64_t done = 0; done < ms; done += 10) {
            h.advance(std::min<int64_t>(10, ms - done));
        }
    }

    platform::testing::Headless h{640, 960, 30};
    std::unique_ptr<platform::AudioMixer> mixer;
    ::TempFolder packs;
    std::unique_ptr<platform::Library> library;
    platform::DisplayObjectContainerPtr container;
    std::shared_ptr<SurfaceDiapo> surface;
    platform::testing::EventRecorder events;
    std::vector<std::string> typesSeen;
    std::vector<int64_t> times;
};

}  // namespace modules::testing
