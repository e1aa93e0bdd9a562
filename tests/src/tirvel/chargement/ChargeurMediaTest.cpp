/*
 * Loads pictures, an animation and a missing file through ChargeurMedia and checks the notices it
 * sends and the scale it ends with. load() only starts the work: the results arrive while the
 * host's loop runs, so tests call load(), then waitForEnd(), then read the recorder. A load ends
 * in either COMPLETE or ON_NOT_FOUND. The fixture writes one 800 x 600 picture, and the picture
 * scales follow from that size.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/MovieClip.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "src/tirvel/chargement/ChargeurMedia.h"

namespace tirvel::chargement {
namespace {

using platform::Event;
using platform::LoaderInfo;

const std::string kAnimation = std::string(ROADCODE_TEST_DATA) + "/stage400x300.svg";

class Loading : public ::testing::Test {
  protected:
    // Fitting inherits this, so it runs for that suite as well as for Loading and must be able to
    // rebuild the folder that the other suite's teardown removed.
    static void SetUpTestSuite() {
        // One folder per process: the test cases run as separate processes side by side.
        folder =
            std::filesystem::path(::testing::TempDir()) / ("chargeur-media-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        picture = (folder / "800x600.png").string();
        // 800 x 600 is the size behind the expected picture scales; changing it means recomputing
        // each FitCase.
        auto data = platform::BitmapData::create(800, 600, false, 0xFF10D16D).value();
        ASSERT_TRUE(data->writePng(picture).ok());
    }

    static void TearDownTestSuite() {
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    platform::testing::Headless host{320, 480};
    platform::testing::EventRecorder notices;
    static inline std::filesystem::path folder;
    static inline std::string picture;

    // A side of -1 means no limit on that side. The recorder is attached before the object is
    // returned, so not even the first notice of a load is missed.
    std::shared_ptr<ChargeurMedia> make(double w = -1, double h = -1, bool smooth = true, bool over = false) {
        auto media = std::make_shared<ChargeurMedia>(w, h, smooth, over);
        for (const char* type : {Event::OPEN, LoaderInfo::PROGRESS, Event::INIT, Event::COMPLETE,
                                 LoaderInfo::IO_ERROR, ChargeurMedia::ON_NOT_FOUND}) {
            notices.watch(*media, type);
        }
        return media;
    }

    // Runs the loop until one of the two final notices has come (or a few seconds passed).
    void waitForEnd(size_t alreadySeen = 0) {
        // At most 100 waits of 50 each. Running out of time is not reported here, so callers check
        // the notice counts themselves.
        for (int i = 0; i < 100; ++i) {
            // Success and failure are added together because either one ends a load. alreadySeen
            // is the number of loads that had ended before, for tests that load twice without
            // clearing the recorder.
            size_t ends = static_cast<size_t>(notices.count(Event::COMPLETE) +
                                              notices.count(ChargeurMedia::ON_NOT_FOUND));
            if (ends > alreadySeen) {
                return;
            }
            host.loop().waitForPosted(50);
        }
    }
};

struct FitCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    double boxW, boxH;
    // Whether the picture may grow beyond its own size to fill the box.
    bool overSize;
    // Expected on both axes, as fitting keeps the proportions.
    double scale;
};

class Fitting : public Loading, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Fitting, APictureFitsItsBoxByItsPixelSize) {
    const FitCase& c = GetParam();
    auto media = make(c.boxW, c.boxH, true, c.overSize);
    ASSERT_TRUE(media->load(picture).ok());
    waitForEnd();
    ASSERT_EQ(notices.count(Event::COMPLETE), 1);
    EXPECT_DOUBLE_EQ(media->scaleX(), c.scale);
    EXPECT_DOUBLE_EQ(media->scaleY(), c.scale);
}

// The smaller of the two side ratios wins: a 400 x 400 box gives min(400 / 800, 400 / 600) = 0.5.
// For 1600 x 1600 the minimum is 2, held at 1 unless overSize is set. A missing height leaves only
// the width: 200 / 800 = 0.25.
INSTANTIATE_TEST_SUITE_P(ChargeurMedia, Fitting,
                         ::testing::Values(FitCase{"SmallerBoxHalves", 400, 400, false, 0.5},
                                           FitCase{"LargerBoxKeepsItsSize", 1600, 1600, false, 1},
                                           FitCase{"LargerBoxWithOverSizeDoubles", 1600, 1600, true, 2},
                                           FitCase{"NarrowSideDecides", 1600, 300, true, 0.5},
                                           FitCase{"NoBoxNoFitting", -1, -1, true, 1},
                                           FitCase{"NoHeightTheWidthDecides", 200, -1, false, 0.25}),
                         [](const ::testing::TestParamInfo<FitCase>& param) { return param.param.name; });

TEST_F(Loading, AnAnimationFitsByItsDeclaredStageNotItsDrawing) {
    auto media = make(200, 200, true, true);
    ASSERT_TRUE(media->load(kAnimation).ok());
    waitForEnd();
    ASSERT_EQ(notices.count(Event::COMPLETE), 1);
    EXPECT_DOUBLE_EQ(media->scaleX(), 0.5);  // min(200 / 400, 200 / 300)
    EXPECT_NE(std::dynamic_pointer_cast<platform::MovieClip>(media->cli()->content()), nullptr);
}

TEST_F(Loading, NoticesComeFromTheObjectInOrderAndPicturesAreSmoothed) {
    auto media = make();
    ASSERT_TRUE(media->load(picture).ok());
    waitForEnd();
    EXPECT_EQ(notices.types(), (std::vector<std::string>{"open", "progress", "init", "complete"}));
    for (const auto& record : notices.records()) {
        // Listeners must see the media object as the target, not the inner loader's info.
        EXPECT_EQ(record.target, media.get());
    }
    auto bitmap = std::dynamic_pointer_cast<platform::Bitmap>(media->cli()->content());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->smoothing());
    EXPECT_EQ(media->numChildren(), 1);  // the inner loader, with the picture inside it

    auto rough = make(-1, -1, false);
    ASSERT_TRUE(rough->load(picture).ok());
    // The first load's end is still in the recorder, so the wait must look for a second one.
    waitForEnd(1);
    auto roughBitmap = std::dynamic_pointer_cast<platform::Bitmap>(rough->cli()->content());
    ASSERT_NE(roughBitmap, nullptr);
    EXPECT_FALSE(roughBitmap->smoothing());
}

TEST_F(Loading, AMissingFileSendsNotFoundThenTheNextLoadForwardsAgain) {
    platform::testing::TraceCapture trace;
    auto media = make(400, 400);
    // A missing file is no error at the call: load() succeeds and the failure comes later as a
    // notice.
    ASSERT_TRUE(media->load("/nonexistent/picture.png").ok());
    waitForEnd();
    EXPECT_EQ(notices.count(ChargeurMedia::ON_NOT_FOUND), 1);
    EXPECT_EQ(notices.count(Event::COMPLETE), 0);
    EXPECT_EQ(notices.count(LoaderInfo::IO_ERROR), 0);  // the failure itself is not sent on
    EXPECT_TRUE(trace.contains("ioError: "));

    // Clearing resets the counts, so the next waitForEnd() can't stop at the earlier failure.
    notices.clear();
    ASSERT_TRUE(media->load(picture).ok());
    waitForEnd();
    EXPECT_EQ(notices.count(Event::COMPLETE), 1);
    EXPECT_DOUBLE_EQ(media->scaleX(), 0.5);
}

TEST_F(Loading, ACallersOwnListenerOnTheInfoDoesNotStopTheForwarding) {
    auto media = make(400, 400);
    int own = 0;
    // Registered on the inner info, where the events start, next to whatever the media object
    // listens with itself.
    media->cli()->addEventListener(Event::INIT, [&](Event&) { ++own; });
    ASSERT_TRUE(media->load(picture).ok());
    waitForEnd();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(notices.count(Event::COMPLETE), 1);
    EXPECT_DOUBLE_EQ(media->scaleX(), 0.5);
}

TEST_F(Loading, BytesLoadedThroughTheInnerLoaderAreLeftToTheCaller) {
    std::ifstream in(picture, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto media = make(400, 400);
    int completes = 0;
    media->cli()->addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    // Going round media->load() means nothing is forwarded and nothing is fitted, although the
    // object has a box.
    media->cli()->loader()->loadBytes(bytes);
    // Waits on the local counter, because waitForEnd() would look for notices that don't come in
    // this case.
    for (int i = 0; i < 100 && completes == 0; ++i) {
        host.loop().waitForPosted(50);
    }
    ASSERT_EQ(completes, 1);
    EXPECT_TRUE(notices.records().empty());
    EXPECT_DOUBLE_EQ(media->scaleX(), 1);
    media->resize(400, 400);  // the caller fits it
    EXPECT_DOUBLE_EQ(media->scaleX(), 0.5);
}

TEST_F(Loading, CloseStopsALoadUnderWayAndStopsWhatWasLoaded) {
    auto media = make();
    ASSERT_TRUE(media->load(kAnimation).ok());
    waitForEnd();
    // The test keeps its own pointer to the clip, so it can still be examined after close() has
    // emptied the loader.
    auto clip = std::dynamic_pointer_cast<platform::MovieClip>(media->cli()->content());
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->isPlaying());
    media->close();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(media->cli()->content(), nullptr);

    notices.clear();
    ASSERT_TRUE(media->load(picture).ok());
    // Closed before the loop has had a turn, so the load is still under way.
    media->close();
    // Leaves time for a late notice to show up; checking at once would prove nothing.
    for (int i = 0; i < 10; ++i) {
        host.loop().waitForPosted(20);
    }
    EXPECT_TRUE(notices.records().empty());
    media->close();  // closing again, with nothing there, is harmless
}

TEST_F(Loading, ResizeWithoutContentOrBoxDoesNothing) {
    auto media = make();
    // 3 is a value no fitting here would produce, so any rescale would show.
    media->setScaleX(3);
    media->resize(100, 100);  // nothing loaded: no nominal size
    EXPECT_DOUBLE_EQ(media->scaleX(), 3);
    media->setScaleX(3);
    // Without arguments the box from the constructor applies, and make() gave none.
    media->resize();
    EXPECT_DOUBLE_EQ(media->scaleX(), 3);
}

TEST_F(Loading, WithoutALoopTheLoadFailsAtOnce) {
    auto media = make();
    platform::setMainLoop(nullptr);
    auto status = media->load(picture);
    // Put back before the assertions, since a failing ASSERT returns at once and would leave the
    // process without a loop.
    platform::setMainLoop(&host.loop());
    ASSERT_FALSE(status.ok());
    // rfind with position 0 tests whether the message starts with this prefix.
    EXPECT_EQ(status.error().message.rfind("Erreur chargement : ", 0), 0u);
}

}  // namespace
}  // namespace tirvel::chargement
