#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/clip/LoaderInfo.h"
#include "platform/data/Amf3Writer.h"
#include "platform/data/Value.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SilentAudioDevice.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/VideoStream.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/testing/EventRecorder.h"
#include "src/lessons/PopPlayer.h"
#include "src/rubs/CoursManager.h"
#include "src/shell/Header.h"
#include "src/tirvel/chargement/ChargeurMedia.h"
#include "tests/src/shell/AppFixture.h"

namespace lessons {
namespace {

using appdata::AppData;
using platform::StageOrientation;
using rubs::CoursManager;

// The application on a device with silent audio and the built lesson pack in its pack folder.
class PopPlayerTest : public shell::testing::AppFixture {
  protected:
    void open(const std::string& device) {
        CoursManager::resetHandOver();
        prepare(device);
        mixer = std::make_unique<platform::AudioMixer>(
            h->loop(), std::make_unique<platform::SilentAudioDevice>(h->loop()));
        platform::AudioMixer::setCurrent(mixer.get());
        launch();
        ASSERT_TRUE(app) << "no application";
        std::filesystem::copy_file(platform::Path::join(ROADCODE_CONTENT_DIR, "packs/scours.cdb"), packPath(),
                                   std::filesystem::copy_options::overwrite_existing);
        AppData::isCoursDbLoaded = true;
    }
    void TearDown() override {
        CoursManager::resetHandOver();
        AppFixture::TearDown();
        platform::AudioMixer::setCurrent(nullptr);
        mixer.reset();
    }
    std::string packPath() const { return platform::Path::join(AppData::fileDirectory, "scours.cdb"); }
    PopPlayer& player() { return *AppData::popupPlayer; }
    platform::Stage& stage() { return h->stage(); }

    // A lesson frame's tap: the hand-over fields, then show(); the decoding lands.
    void play(const char* type, const std::string& link, const std::string& picture = "") {
        CoursManager::currentMediaType = type;
        CoursManager::currentMediaLink = link;
        CoursManager::currentMediaImgRef = picture;
        player().show();
        ASSERT_TRUE(h->settle());
        h->advance(1);
    }
    bool shown() { return player().parent() == app.get(); }
    bool barShown() { return player().ui()->parent() == &player(); }
    bool pauseShown() { return player().uiBtPause()->parent() == player().ui().get(); }
    bool playShown() { return player().uiBtPlay()->parent() == player().ui().get(); }
    void tapOn(const platform::DisplayObject& object) {
        auto box = object.getBounds(&stage());
        h->tap(box.x + box.width / 2, box.y + box.height / 2);
    }
    double soundPosition() { return player().soundChannel() ? player().soundChannel()->position() : -1; }
    std::shared_ptr<platform::MovieClip> clip() {
        auto loader = player().imgLoader();
        return loader ? std::dynamic_pointer_cast<platform::MovieClip>(loader->cli()->content()) : nullptr;
    }
    // The player as the close button closes it.
    void closePlayer() {
        tapOn(*player().closeButton());
        h->advance(1);
    }

    std::unique_ptr<platform::AudioMixer> mixer;
};

TEST_F(PopPlayerTest, ANarrationPausesResumesWhereItStoodAndPlaysAgainFromItsStart) {
    open("iphone8");
    play("son", "page1\\formes.mp3", "page1\\formes.jpg");
    ASSERT_TRUE(shown());
    EXPECT_TRUE(barShown());
    EXPECT_TRUE(pauseShown());
    ASSERT_TRUE(player().soundChannel());
    // The wide picture fills the width below the close button.
    auto loader = player().imgLoader();
    ASSERT_TRUE(loader && loader->parent() == player().container().get());
    EXPECT_DOUBLE_EQ(loader->scaleX(), 750.0 / 800);
    EXPECT_DOUBLE_EQ(loader->y(), player().closeButton()->y() + player().closeButton()->height() + 10);

    h->advance(1234);
    tapOn(*player().uiBtPause());
    EXPECT_TRUE(playShown());
    EXPECT_NEAR(player().lastSoundPosition(), 1234, 40);
    const int paused = player().lastSoundPosition();
    h->advance(2000);
    tapOn(*player().uiBtPlay());
    EXPECT_TRUE(pauseShown());
    EXPECT_NEAR(soundPosition(), paused, 60) << "play after a pause goes on from the paused position";
    // To its end: play shows, and play starts it again from 0.
    h->advance(60000);
    EXPECT_TRUE(player().isMediaFinished());
    EXPECT_TRUE(playShown());
    tapOn(*player().uiBtPlay());
    EXPECT_FALSE(player().isMediaFinished());
    EXPECT_LT(soundPosition(), 100);
    h->advance(1500);
    tapOn(*player().uiBtRewind());
    EXPECT_LT(soundPosition(), 100);
    EXPECT_TRUE(pauseShown());
    // Closing stops the narration and takes its picture away; the next opening shows only its own.
    closePlayer();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(loader->parent());
    const double stoppedAt = soundPosition();
    h->advance(1000);
    EXPECT_EQ(soundPosition(), stoppedAt);
    play("son", "page22\\vehicules-prioritaires.mp3");
    EXPECT_EQ(player().container()->numChildren(), 0);
    EXPECT_TRUE(pauseShown());
}

TEST_F(PopPlayerTest, EveryOpeningStartsWithPauseShownAndTheBarInView) {
    open("iphone8");
    play("son", "page22\\vehicules-prioritaires.mp3");
    tapOn(*player().uiBtPause());
    closePlayer();
    play("son", "page22\\vehicules-prioritaires.mp3");
    EXPECT_TRUE(pauseShown());
    const auto bar = player().ui()->getBounds(&stage());
    EXPECT_LE(bar.y + bar.height, stage().stageHeight());
    EXPECT_GT(bar.y, stage().stageHeight() / 2);
}

TEST_F(PopPlayerTest, WhatAPictureOrAnAnimationShowsByItsFrames) {
    open("iphone8");
    struct Case {
        const char* link;
        bool simple, bar, whiteBg;
    };
    const Case cases[] = {
        {"page3\\emplacement.jpg", true, false, false},        // a still picture
        {"page6\\fin-interdiction.svg", false, false, false},  // an animation of two frames
        {"page25\\distance.svg", false, true, true},           // one of 48 frames
    };
    for (const Case& c : cases) {
        play("img", c.link);
        ASSERT_TRUE(player().imgLoader() && player().imgLoader()->cli()->content()) << c.link;
        EXPECT_EQ(player().isSimpleImg(), c.simple) << c.link;
        EXPECT_EQ(barShown(), c.bar) << c.link;
        auto white = player().imgLoader()->getChildByName("whiteBg");
        EXPECT_EQ(white != nullptr, c.whiteBg) << c.link;
        if (white) {
            EXPECT_EQ(player().imgLoader()->getChildIndex(white.get()), 0);
            EXPECT_DOUBLE_EQ(white->width(), player().imgLoader()->cli()->width());
        }
        closePlayer();
    }
}

TEST_F(PopPlayerTest, AnAnimationStopsOnItsLastFrameAndPlaysThroughAgain) {
    open("iphone8");
    play("img", "page25\\distance.svg");
    auto animation = clip();
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->totalFrames(), 48);
    h->advance(1000);
    tapOn(*player().uiBtPause());
    const int pausedAt = animation->currentFrame();
    h->advance(1000);
    EXPECT_EQ(animation->currentFrame(), pausedAt);
    tapOn(*player().uiBtPlay());
    // 48 frames at the stage's rate: well within ten seconds.
    h->advance(10000);
    EXPECT_EQ(animation->currentFrame(), 48);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(player().isMediaFinished());
    EXPECT_TRUE(playShown());
    tapOn(*player().uiBtPlay());
    h->advance(200);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_LT(animation->currentFrame(), 48) << "it wraps to the first frame and plays on";
    h->advance(10000);
    EXPECT_EQ(animation->currentFrame(), 48);
    EXPECT_TRUE(playShown());
    tapOn(*player().uiBtRewind());
    EXPECT_TRUE(pauseShown());
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_LE(animation->currentFrame(), 2);
}

TEST_F(PopPlayerTest, WithANarrationTheAnimationRunsByItselfAndTheControlsActOnTheSound) {
    open("iphone8");
    play("son", "page4\\dangers.mp3", "page4\\dangers.svg");
    auto animation = clip();
    ASSERT_TRUE(animation);
    EXPECT_FALSE(player().imgLoader()->getChildByName("whiteBg"));
    h->advance(500);
    tapOn(*player().uiBtPause());
    const double stoppedAt = soundPosition();
    const int frame = animation->currentFrame();
    h->advance(500);
    EXPECT_EQ(soundPosition(), stoppedAt);
    EXPECT_NE(animation->currentFrame(), frame);
    closePlayer();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FALSE(player().imgLoader()->parent());
}

// Handset, on the iOS pass (before the stage turns) and on the Android pass (after it turned).
TEST_F(PopPlayerTest, InLandscapeTheBarSlidesAwayAndAStageTapBringsItBack) {
    for (const char* device : {"iphone8", "android-small"}) {
        open(device);
        const double r = AppData::ratio;
        play("son", "page22\\vehicules-prioritaires.mp3");
        ASSERT_TRUE(h->rotate(StageOrientation::RotatedLeft)) << device;
        h->advance(1);
        EXPECT_EQ(stage().displayState(), platform::DisplayState::FullScreen) << device;
        EXPECT_FALSE(player().closeButton()->visible()) << device;
        EXPECT_TRUE(player().stageTapToggles()) << device;
        const double sW = stage().fullScreenWidth(), sH = stage().fullScreenHeight();
        auto& bar = *player().ui();
        const double restY = sH - bar.height() - 2 * r;
        EXPECT_DOUBLE_EQ(bar.x(), sW - bar.width() - 2 * r) << device;
        EXPECT_DOUBLE_EQ(bar.y(), restY) << device;
        // The first time: after a second, out of view in half a second.
        h->advance(900);
        EXPECT_DOUBLE_EQ(bar.y(), restY) << device;
        h->advance(700);
        EXPECT_DOUBLE_EQ(bar.y(), sH) << device;
        // A tap on the stage brings it back, the next one sends it away again.
        h->tap(sW / 2, sH / 2);
        h->advance(700);
        EXPECT_DOUBLE_EQ(bar.y(), restY) << device;
        // A tap on a bar button acts on the medium and leaves the bar where it is.
        tapOn(*player().uiBtPause());
        h->advance(700);
        EXPECT_TRUE(playShown()) << device;
        EXPECT_DOUBLE_EQ(bar.y(), restY) << device;
        h->tap(sW / 2, sH / 2);
        h->advance(700);
        EXPECT_DOUBLE_EQ(bar.y(), sH) << device;
        // Back to portrait: the normal display, the close button, the bar in place.
        ASSERT_TRUE(h->rotate(StageOrientation::Default)) << device;
        h->advance(1);
        EXPECT_EQ(stage().displayState(), platform::DisplayState::Normal) << device;
        EXPECT_TRUE(player().closeButton()->visible()) << device;
        EXPECT_FALSE(player().stageTapToggles()) << device;
        EXPECT_DOUBLE_EQ(bar.y(), stage().stageHeight() - bar.height() - 2 * r) << device;
        h->advance(2000);
        EXPECT_DOUBLE_EQ(bar.y(), stage().stageHeight() - bar.height() - 2 * r) << device;
        // Later landscapes send it away at once, in 0.4 s.
        ASSERT_TRUE(h->rotate(StageOrientation::RotatedRight)) << device;
        h->advance(450);
        EXPECT_DOUBLE_EQ(bar.y(), stage().fullScreenHeight()) << device;
        TearDown();
    }
}

TEST_F(PopPlayerTest, AStillPictureShowsNoBarInAnyOrientation) {
    open("iphone8");
    play("img", "page3\\emplacement.jpg");
    ASSERT_TRUE(player().isSimpleImg());
    ASSERT_TRUE(h->rotate(StageOrientation::RotatedLeft));
    h->advance(2000);
    h->tap(100, 100);
    h->advance(1000);
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(player().tweenUI());
    // The picture fills the landscape height, centred on its width, at the top.
    auto loader = player().imgLoader();
    const double k = std::min(stage().fullScreenWidth() / 800.0, stage().fullScreenHeight() / 344.0);
    EXPECT_DOUBLE_EQ(loader->scaleX(), k);
    EXPECT_DOUBLE_EQ(loader->y(), 0);
    EXPECT_NEAR(loader->x(), stage().fullScreenWidth() / 2 - 400 * k, 1e-9);
}

// The decisions: what Back, closing and reopening do, and bad media.

TEST_F(PopPlayerTest, BackClosesThePlayerAndNothingBehindMoves) {
    open("android-small");
    auto moved = nav().goRub(std::make_shared<tirvel::display::RubPath>(tirvel::display::RubPath{"10"}));
    ASSERT_TRUE(moved);
    wait();
    const std::string before = AppData::currentRubId.debugString();
    play("son", "page22\\vehicules-prioritaires.mp3");
    ASSERT_TRUE(h->rotate(StageOrientation::RotatedLeft));
    h->key(platform::Keyboard::BACK);
    wait();
    EXPECT_FALSE(shown());
    EXPECT_EQ(AppData::currentRubId.debugString(), before);
    EXPECT_TRUE(app->header()->visible());
    EXPECT_FALSE(AppData::orientationEnabled());
    EXPECT_EQ(stage().displayState(), platform::DisplayState::Normal);
    // The slide is ended: the next opening, in landscape still, has its bar in view.
    play("son", "page22\\vehicules-prioritaires.mp3");
    EXPECT_FALSE(player().stageTapToggles());
    EXPECT_FALSE(player().tweenUI() && player().tweenUI()->isPlaying());
    const auto bar = player().ui()->getBounds(&stage());
    EXPECT_LE(bar.y + bar.height, stage().stageHeight());
}

TEST_F(PopPlayerTest, ItClosesOnTheReleaseWhichReachesNothingBehind) {
    open("iphone8");
    platform::testing::EventRecorder behind;
    behind.watch(*app->appManager(), platform::MouseEvent::MOUSE_UP);
    behind.watch(*app->appManager(), platform::MouseEvent::MOUSE_UP, true);
    play("son", "page22\\vehicules-prioritaires.mp3");
    auto box = player().closeButton()->getBounds(&stage());
    h->press(box.x + box.width / 2, box.y + box.height / 2);
    EXPECT_TRUE(shown());
    h->release(box.x + box.width / 2, box.y + box.height / 2);
    EXPECT_FALSE(shown());
    EXPECT_EQ(behind.records().size(), 0u);
}

TEST_F(PopPlayerTest, ADecodeOfAnEarlierOpeningIsDropped) {
    open("iphone8");
    CoursManager::currentMediaType = "img";
    CoursManager::currentMediaLink = "page25\\distance.svg";
    player().show();
    player().close();
    play("img", "page3\\emplacement.jpg");
    EXPECT_TRUE(player().isSimpleImg());
    EXPECT_FALSE(barShown());
    EXPECT_EQ(player().container()->numChildren(), 1);
    EXPECT_FALSE(player().imgLoader()->getChildByName("whiteBg"));
}

TEST_F(PopPlayerTest, BadMediaLeaveThePlayerEmptyAndTraced) {
    open("iphone8");
    {
        auto db = platform::SqlConnection::openReadWrite(packPath());
        ASSERT_TRUE(db) << db.error().describe();
        platform::Bytes notAnImage(64, 0x5A);
        auto wrapped = platform::Amf3Writer::encode(platform::Value::bytes(notAnImage));
        ASSERT_TRUE(wrapped);
        ASSERT_TRUE(db->execute("INSERT INTO serie VALUES ('page3\\garbage.jpg', 'swf', 64, ?)",
                                {platform::SqlValue(notAnImage)}));
        ASSERT_TRUE(db->execute("INSERT INTO serie VALUES ('page3\\undecodable.jpg', 'swf', 64, ?)",
                                {platform::SqlValue(*wrapped)}));
        ASSERT_TRUE(db->execute("INSERT INTO serie VALUES ('page3\\noise.mp3', 'mp3', 64, ?)",
                                {platform::SqlValue(notAnImage)}));
        // An animation that declares a stage far too large to be shown.
        const std::string huge =
            R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1" )"
            R"(width="40000" height="344" rc:frameCount="3"><rect width="800" height="344"/></svg>)";
        auto hugeWrapped =
            platform::Amf3Writer::encode(platform::Value::bytes(platform::Bytes(huge.begin(), huge.end())));
        ASSERT_TRUE(hugeWrapped);
        ASSERT_TRUE(db->execute("INSERT INTO serie VALUES ('page3\\huge.svg', 'swf', 64, ?)",
                                {platform::SqlValue(*hugeWrapped)}));
    }
    struct Case {
        const char* type;
        const char* link;
        const char* traced;
    };
    const Case cases[] = {
        {"img", "page3\\absent.jpg", "no row"},
        {"img", "page3\\garbage.jpg", "bad-media"},
        {"img", "page3\\undecodable.jpg", "could not be decoded"},
        {"son", "page3\\noise.mp3", "narration page3\\noise.mp3"},
        {"img", "page3\\huge.svg", "declares the size"},
    };
    for (const Case& c : cases) {
        platform::testing::TraceCapture trace;
        play(c.type, c.link);
        EXPECT_TRUE(shown()) << c.link;
        EXPECT_TRUE(trace.contains(c.traced)) << c.link;
        auto loader = player().imgLoader();
        EXPECT_FALSE(loader && loader->visible() && loader->cli()->content()) << c.link;
        EXPECT_FALSE(barShown() && std::string(c.type) == "img") << c.link;
        // The controls of a narration that cannot play do nothing.
        tapOn(*player().uiBtPause());
        closePlayer();
        EXPECT_FALSE(shown()) << c.link;
    }
    // No pack at all: the same, traced once for the pack.
    ASSERT_TRUE(platform::FileSystem::removeFile(packPath()));
    platform::testing::TraceCapture trace;
    play("img", "page3\\emplacement.jpg");
    EXPECT_TRUE(trace.contains("the lesson pack"));
    closePlayer();
    EXPECT_FALSE(shown());
}

// A pack with one video row, stored as the series packs store theirs (the file at the blob's end).
TEST_F(PopPlayerTest, AVideoPlaysFromThePackFolderBeneathTheDisplay) {
    open("iphone8");
    auto video = platform::FileSystem::readBytes(std::string(ROADCODE_MEDIA_SAMPLES) + "/clip.mp4");
    ASSERT_TRUE(video);
    {
        auto db = platform::SqlConnection::openReadWrite(packPath());
        ASSERT_TRUE(db);
        platform::Bytes blob(16, 0);
        blob.insert(blob.end(), video->begin(), video->end());
        ASSERT_TRUE(
            db->execute("INSERT INTO serie VALUES ('page1\\clip.mp4', 'mp4', ?, ?)",
                        {platform::SqlValue(static_cast<int64_t>(video->size())), platform::SqlValue(blob)}));
    }
    play("video", "page1\\clip.mp4");
    h->advance(200);
    ASSERT_TRUE(h->settle());
    h->advance(100);
    const std::string extracted = platform::Path::join(AppData::fileDirectory, "v/page1-clip.mp4");
    auto written = platform::FileSystem::readBytes(extracted);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, *video);
    EXPECT_FALSE(player().backdrop()->visible());
    EXPECT_TRUE(barShown());
    // Its size comes from the decoder: 320 x 180 across the width, below the close button.
    EXPECT_EQ(player().videoMetaData().width, 320);
    const auto rect = player().videoRect();
    EXPECT_EQ(rect.width, stage().stageWidth());
    EXPECT_EQ(rect.height, static_cast<int>(180.0 * stage().stageWidth() / 320));
    EXPECT_EQ(rect.y, player().closeButton()->y() + player().closeButton()->height() + 10);
    tapOn(*player().uiBtPause());
    EXPECT_TRUE(player().stream()->paused());
    tapOn(*player().uiBtPlay());
    EXPECT_FALSE(player().stream()->paused());
    // The sample lasts two seconds.
    for (int i = 0; i < 40 && !player().isMediaFinished(); ++i) {
        ASSERT_TRUE(h->settle());
        h->advance(100);
    }
    EXPECT_TRUE(player().isMediaFinished());
    EXPECT_TRUE(playShown());
    tapOn(*player().uiBtPlay());
    EXPECT_FALSE(player().isMediaFinished());
    EXPECT_LT(player().stream()->time(), 0.5);
    closePlayer();
    EXPECT_FALSE(player().stream()->decoding());
    // The backdrop hidden for the video shows again for the next medium.
    play("img", "page3\\emplacement.jpg");
    EXPECT_TRUE(player().backdrop()->visible());
}

// iPhone X: the close button clears the notch, the bar the home indicator, by the fixed offsets
// of the opening and of the iOS pass.
TEST_F(PopPlayerTest, OnAnIphoneXTheControlsClearTheNotchAndTheHomeIndicator) {
    open("iphonex");
    const double r = AppData::ratio;
    play("son", "page22\\vehicules-prioritaires.mp3");
    // The symbol's close button stands at y 4: scaled, 8 x r lower, then 44 px more.
    EXPECT_DOUBLE_EQ(player().closeButton()->y(), 4 * r + 8 * r + 44);
    auto& bar = *player().ui();
    EXPECT_DOUBLE_EQ(bar.x(), stage().stageWidth() - bar.width() - 2 * r);
    EXPECT_DOUBLE_EQ(bar.y(), stage().stageHeight() - bar.height() - 2 * r - 34);
    ASSERT_TRUE(h->rotate(StageOrientation::RotatedLeft));
    h->advance(1);
    EXPECT_DOUBLE_EQ(bar.x(), stage().fullScreenWidth() - bar.width() - 2 * r - 68);
    EXPECT_DOUBLE_EQ(bar.y(), stage().fullScreenHeight() - bar.height() - 2 * r - 21);
    ASSERT_TRUE(h->rotate(StageOrientation::Default));
    h->advance(1);
    EXPECT_DOUBLE_EQ(bar.x(), stage().stageWidth() - bar.width() - 2 * r - 22);
    EXPECT_DOUBLE_EQ(bar.y(), stage().stageHeight() - bar.height() - 2 * r - 44);
}

// Tablet: the close button shows in every orientation, the display never goes full screen, and
// the stage it turns to keeps its status bar: the controls stay on the screen both ways.
TEST_F(PopPlayerTest, ATabletKeepsItsCloseButtonAndTheNormalDisplay) {
    open("ipad");
    play("son", "page1\\formes.mp3", "page1\\formes.jpg");
    const auto inView = [&](const platform::DisplayObject& object) {
        const auto box = object.getBounds(&stage());
        return box.x >= 0 && box.y >= 0 && box.x + box.width <= stage().stageWidth() &&
               box.y + box.height <= stage().stageHeight();
    };
    ASSERT_TRUE(h->rotate(StageOrientation::RotatedLeft));
    h->advance(1);
    EXPECT_TRUE(player().closeButton()->visible());
    EXPECT_EQ(stage().displayState(), platform::DisplayState::Normal);
    EXPECT_DOUBLE_EQ(player().imgLoader()->y(), 20 * AppData::ratio);
    EXPECT_TRUE(player().stageTapToggles());
    EXPECT_TRUE(inView(*player().ui()));
    EXPECT_TRUE(inView(*player().closeButton()));
    ASSERT_TRUE(h->rotate(StageOrientation::Default));
    h->advance(1);
    EXPECT_TRUE(inView(*player().ui()));
    EXPECT_TRUE(inView(*player().closeButton()));
    EXPECT_DOUBLE_EQ(player().imgLoader()->width(), stage().stageWidth());
    closePlayer();
    EXPECT_FALSE(shown());
}

// An animation is placed by its own stage: drawings that wait far beyond it (here a tall bar
// 30,000 px to its left) neither shrink it nor move it out of view.
TEST_F(PopPlayerTest, AnAnimationIsPlacedByItsStageNotByWhatLiesBeyondIt) {
    open("ipad");
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1" width="800" height="344" )"
        R"(rc:frameRate="12" rc:frameCount="3"><rect width="800" height="344" fill="#6FB3E8"/>)"
        R"(<rect x="-30000" y="-2000" width="100" height="60000" fill="#333333"/></svg>)";
    {
        auto db = platform::SqlConnection::openReadWrite(packPath());
        ASSERT_TRUE(db) << db.error().describe();
        auto wrapped =
            platform::Amf3Writer::encode(platform::Value::bytes(platform::Bytes(svg.begin(), svg.end())));
        ASSERT_TRUE(wrapped);
        ASSERT_TRUE(db->execute(
            "INSERT INTO serie VALUES ('page3\\strays.svg', 'swf', ?, ?)",
            {platform::SqlValue(static_cast<int64_t>(svg.size())), platform::SqlValue(*wrapped)}));
    }
    play("img", "page3\\strays.svg");
    auto loader = player().imgLoader();
    ASSERT_TRUE(loader && clip()) << "the fixture animation is decoded";
    const double portraitK = stage().stageWidth() / 800.0;
    EXPECT_DOUBLE_EQ(loader->scaleX(), portraitK);
    EXPECT_DOUBLE_EQ(loader->x(), 0);
    ASSERT_TRUE(h->rotate(StageOrientation::RotatedLeft));
    h->advance(1);
    const double k = std::min(stage().stageWidth() / 800.0, stage().stageHeight() / 344.0);
    EXPECT_DOUBLE_EQ(loader->scaleX(), k);
    EXPECT_DOUBLE_EQ(loader->x(), stage().stageWidth() / 2 - 400 * k);
}

}  // namespace
}  // namespace lessons
