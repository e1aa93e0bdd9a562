#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/Script.h"
#include "hosts/common/ScriptRunner.h"
#include "platform/clip/Loader.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/media/SoundDecoder.h"
#include "platform/render/Renderer.h"
#include "platform/sqlite/AsyncSqlConnection.h"
#include "platform/testing/Headless.h"
#include "platform/text/TextField.h"
#include "src/appdata/PackCheck.h"
#include "src/appdata/SeriePack.h"

namespace hosts {
namespace {

using platform::Result;
using platform::SqlRows;

// A quiz slide as the media loader makes one: the pack's first animation and first narration,
// read through the asynchronous connection, then decoded on the workers; the narration plays
// and its length is shown once it is known. Every step completes on the loop at a time the
// workers decide, so a screenshot without settle would race them.
class PackSlide {
  public:
    explicit PackSlide(platform::Stage& stage) : _stage(stage) {
        _label->setWidth(300);
        _label->setY(360);
        _stage.addChild(_loader);
        _stage.addChild(_label);
    }

    void start(const std::string& pack) {
        _db.openReadOnly(
            pack, [](platform::Status) {}, appdata::PackCheck::limits());
        _db.query(std::string(kFirstRowOfType), {"swf"}, [this](Result<SqlRows> rows) {
            if (auto media = mediaOf(rows)) {
                _loader->loadBytes(std::move(*media));
            }
        });
        _db.query(std::string(kFirstRowOfType), {"mp3"}, [this](Result<SqlRows> rows) {
            if (auto media = mediaOf(rows)) {
                _voice.decode(std::move(*media), [this](Result<platform::Sound> sound) {
                    if (sound) {
                        _channel = sound->play();
                        _label->setText("narration " + std::to_string(static_cast<int>(sound->length())) +
                                        " ms");
                    }
                });
            }
        });
    }

  private:
    static constexpr std::string_view kFirstRowOfType =
        "SELECT filename, filetype, filelength, filedata FROM serie WHERE filetype = ?1 ORDER BY rowid LIMIT "
        "1";

    static std::optional<platform::Bytes> mediaOf(const Result<SqlRows>& rows) {
        if (!rows || rows->rows.empty()) {
            ADD_FAILURE() << "no row: " << (rows ? "empty" : rows.error().describe());
            return std::nullopt;
        }
        appdata::SeriePack::Row row{rows->at(0, "filename").text(), rows->at(0, "filetype").text(),
                                    rows->at(0, "filelength").toInt(), rows->at(0, "filedata").bytes()};
        auto media = appdata::SeriePack::mediaOf(row);
        if (!media) {
            ADD_FAILURE() << media.error().describe();
            return std::nullopt;
        }
        return std::move(*media);
    }

    platform::Stage& _stage;
    platform::AsyncSqlConnection _db;
    platform::LoaderPtr _loader = std::make_shared<platform::Loader>();
    platform::SoundDecoder _voice;
    std::shared_ptr<platform::TextField> _label = std::make_shared<platform::TextField>();
    std::shared_ptr<platform::SoundChannel> _channel;
};

// The pixels of the screenshot a script takes of the slide.
std::vector<uint8_t> screenshotOfSlide(const std::string& script) {
    platform::testing::Headless host(800, 400, 25);
    platform::AudioMixer mixer(host.loop(), std::make_unique<platform::SilentAudioDevice>(host.loop()));
    platform::AudioMixer::setCurrent(&mixer);
    std::vector<uint8_t> pixels;
    {
        PackSlide slide(host.stage());
        slide.start(std::string(ROADCODE_CONTENT_DIR) + "/packs/s1.db");
        platform::Renderer renderer;
        ScriptRunner::Hooks hooks;
        hooks.screenshot = [&](const std::string&) {
            renderer.render(host.stage());
            const uint8_t* p = renderer.pixels();
            pixels.assign(p, p + static_cast<size_t>(renderer.stride()) * renderer.height());
            return true;
        };
        ScriptRunner runner(host.platform(), hooks);
        auto status = runner.run(*parseScript(script));
        EXPECT_TRUE(status.ok()) << status.error().describe();
        host.stage().removeChildren();
    }
    platform::AudioMixer::setCurrent(nullptr);
    return pixels;
}

TEST(PackScript, SettledScriptGivesTheSamePictureOnEveryRun) {
    const std::string script = "settle\nwait 400\nscreenshot slide\n";
    const std::vector<uint8_t> first = screenshotOfSlide(script);
    ASSERT_FALSE(first.empty());
    // The animation and the narration's label were drawn: the picture is not blank.
    ASSERT_NE(std::count(first.begin(), first.end(), 0), static_cast<std::ptrdiff_t>(first.size()));
    for (int run = 2; run <= 20; ++run) {
        ASSERT_EQ(screenshotOfSlide(script), first) << "run " << run << " differs";
    }
}

}  // namespace
}  // namespace hosts
