/*
 * Runs a Loader through whole loads and checks its events, its info and its content. A load call
 * only starts the work; settle() waits for the worker and delivers its result on the headless
 * loop, after which the test reads the outcome. The bytes decide the content: a MovieClip for a
 * clip document, an AnimatedGif, or a Bitmap for a still picture. A good load ends with init and
 * complete, a failed one with ioError, and a closed one sends nothing.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/clip/AnimatedGif.h"
#include "platform/clip/Loader.h"
#include "platform/clip/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/render/Bitmap.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"

namespace platform {
namespace {

// A file that cannot be opened gives an empty vector, with no failure at this point.
std::vector<uint8_t> bytesOf(const std::string& name) {
    std::ifstream in(std::string(ROADCODE_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Watching starts before any load, so the list of recorded types shows the full order of
        // these five events.
        for (const char* type : {"open", "progress", "init", "complete", "ioError"}) {
            recorder.watch(*loader->contentLoaderInfo(), type);
        }
    }

    // Waits for the worker's result and runs it on the loop.
    void settle() {
        // A failed assertion in this helper leaves only the helper; the calling test goes on.
        auto landed = headless.settle();
        ASSERT_TRUE(landed.ok()) << landed.error().describe();
    }

    testing::Headless headless{400, 300, 30};
    LoaderPtr loader = std::make_shared<Loader>();
    // Declared after the loader, so it is destroyed while the info object that it watches still
    // exists.
    testing::EventRecorder recorder;
};

const std::vector<std::string> kCompleted{"open", "progress", "init", "complete"};

TEST_F(LoaderTest, ClipDocumentIsTheDrivableCurrentFormat) {
    loader->loadBytes(bytesOf("example.svg"));
    EXPECT_TRUE(recorder.types().empty()) << "a load never completes inside the call";
    settle();
    EXPECT_EQ(recorder.types(), kCompleted);
    const LoaderInfo& info = *loader->contentLoaderInfo();
    EXPECT_EQ(info.kind(), MediaKind::ClipDocument);
    EXPECT_EQ(info.width(), 200);
    EXPECT_EQ(info.height(), 120);
    EXPECT_EQ(info.frameRate(), 12);
    EXPECT_EQ(info.frameCount(), 8);
    EXPECT_EQ(info.bounds(), (Rectangle{0, 0, 200, 120}));
    EXPECT_EQ(info.bytesTotal(), bytesOf("example.svg").size());
    auto clip = std::dynamic_pointer_cast<MovieClip>(loader->content());
    ASSERT_TRUE(clip);
    // The content is not just referenced: it is also the loader's first child in the display list.
    EXPECT_EQ(loader->getChildAt(0), clip);
    // The label "fin" stands for frame 8, the last one, so a jump by name and a frame number lead
    // to the same place.
    ASSERT_TRUE(clip->gotoAndStop("fin").ok());
    EXPECT_EQ(clip->currentFrame(), 8);
    EXPECT_TRUE(clip->getChildByName("btSwitch"));
}

TEST_F(LoaderTest, GifIsTheOlderFormatThatPlaysByItself) {
    headless.stage().addChild(loader);
    loader->loadBytes(bytesOf("anim.gif"));
    settle();
    EXPECT_EQ(recorder.types(), kCompleted);
    const LoaderInfo& info = *loader->contentLoaderInfo();
    EXPECT_EQ(info.kind(), MediaKind::AnimatedGif);
    EXPECT_EQ(info.width(), 4);
    EXPECT_EQ(info.height(), 3);
    // A GIF has a delay for each picture and no common rate, so the rate is reported as 0.
    EXPECT_EQ(info.frameRate(), 0);
    EXPECT_EQ(info.frameCount(), 3);
    auto gif = std::dynamic_pointer_cast<AnimatedGif>(loader->content());
    ASSERT_TRUE(gif);
    EXPECT_FALSE(std::dynamic_pointer_cast<MovieClip>(loader->content())) << "no timeline to drive";
    // Delays 100, 200 and 300 ms; the file asks for two more plays after the first.
    const struct {
        int64_t ms;
        int frame;
    } steps[] = {{99, 0}, {1, 1}, {200, 2}, {300, 0}, {600, 0}, {600, 2}, {1000, 2}};
    // Opaque red, green and blue as ARGB, indexed by the picture expected at each step.
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (const auto& s : steps) {
        headless.advance(s.ms);
        EXPECT_EQ(gif->frameIndex(), s.frame) << "after " << s.ms << " ms more";
        EXPECT_EQ(gif->bitmapData()->getPixel32(1, 1), colours[s.frame]);
    }
    EXPECT_FALSE(gif->isRunning());
}

TEST_F(LoaderTest, StillPicturesAreBitmapsOfTheirPixelSize) {
    const struct {
        const char* file;
        MediaKind kind;
        int width, height;
    } cases[] = {{"pixel.png", MediaKind::Png, 3, 2}, {"photo.jpg", MediaKind::Jpeg, 4, 3}};
    for (const auto& c : cases) {
        // The same loader is used for both pictures, so earlier events are cleared before the
        // types are compared.
        recorder.clear();
        loader->loadBytes(bytesOf(c.file));
        settle();
        EXPECT_EQ(recorder.types(), kCompleted) << c.file;
        const LoaderInfo& info = *loader->contentLoaderInfo();
        EXPECT_EQ(info.kind(), c.kind) << c.file;
        EXPECT_EQ(info.width(), c.width) << c.file;
        EXPECT_EQ(info.height(), c.height) << c.file;
        EXPECT_EQ(info.frameCount(), 1) << c.file;
        EXPECT_EQ(info.frameRate(), 0) << c.file;
        auto bitmap = std::dynamic_pointer_cast<Bitmap>(loader->content());
        ASSERT_TRUE(bitmap) << c.file;
        EXPECT_EQ(bitmap->bitmapData()->width(), c.width) << c.file;
    }
    // The name says nothing: a PNG under a ".svg" name is still a picture.
    std::string misnamed = ::testing::TempDir() + "/picture.svg";
    {
        auto png = bytesOf("pixel.png");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the loader opens it.
        std::ofstream(misnamed, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), png.size());
    }
    loader->load(misnamed);
    settle();
    EXPECT_EQ(loader->contentLoaderInfo()->kind(), MediaKind::Png);
}

TEST_F(LoaderTest, UnloadAndStopHaltsTheContent) {
    headless.stage().addChild(loader);
    loader->loadBytes(bytesOf("anim.gif"));
    settle();
    // This pointer keeps the picture alive after the unload, so that its state can still be read.
    auto gif = std::dynamic_pointer_cast<AnimatedGif>(loader->content());
    loader->unloadAndStop();
    EXPECT_FALSE(loader->content());
    EXPECT_EQ(loader->numChildren(), 0);
    EXPECT_FALSE(gif->isRunning());
    headless.advance(1000);
    // A running GIF would have moved on, as its first delay is 100 ms. An index of 0 after a full
    // second shows that it was halted and not merely removed.
    EXPECT_EQ(gif->frameIndex(), 0);

    loader->loadBytes(bytesOf("example.svg"));
    settle();
    auto clip = std::dynamic_pointer_cast<MovieClip>(loader->content());
    ASSERT_TRUE(clip);
    headless.advanceFrames(3);
    EXPECT_EQ(clip->currentFrame(), 3);
    // Fetched before the unload, because the test has to show that nested clips stop along with
    // the outer one.
    auto face = clip->child<MovieClip>("face");
    loader->unloadAndStop();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FALSE(face->isPlaying());
}

TEST_F(LoaderTest, CloseStopsALoadWithNoEventAfter) {
    loader->loadBytes(bytesOf("example.svg"));
    loader->close();
    // The worker may still finish after close(), so the test waits for it and then lets another
    // 100 ms pass to catch a late event.
    settle();
    headless.advance(100);
    EXPECT_TRUE(recorder.types().empty());
    EXPECT_FALSE(loader->content());
}

TEST_F(LoaderTest, DroppingOrReplacingALoadMidwayDeliversOnlyTheLatest) {
    // Dropped with no wait: the worker finishes alone and its result goes nowhere.
    auto dropped = std::make_shared<Loader>();
    dropped->loadBytes(bytesOf("example.svg"));
    dropped.reset();
    loader->loadBytes(bytesOf("example.svg"));
    loader->loadBytes(bytesOf("pixel.png"));
    settle();
    // Two calls give one set of events. Even the "open" of the replaced load is not sent, so a
    // listener sees just the load that counts.
    EXPECT_EQ(recorder.types(), kCompleted);
    EXPECT_EQ(loader->contentLoaderInfo()->kind(), MediaKind::Png);
}

TEST_F(LoaderTest, LoadsFromAFile) {
    loader->load(std::string(ROADCODE_TEST_DATA) + "/example.svg");
    settle();
    EXPECT_EQ(recorder.types(), kCompleted);
    EXPECT_EQ(loader->contentLoaderInfo()->kind(), MediaKind::ClipDocument);
}

TEST_F(LoaderTest, BadInputGivesAnIoErrorAndATraceLine) {
    // The pieces join into a well-formed document whose svg element has no width, height or
    // viewBox. The parser accepts a document without a stage as a set of symbols, but the loader
    // needs a stage for its content.
    std::vector<uint8_t> noStage = {'<', 's', 'v', 'g', ' ', 'x', 'm', 'l', 'n', 's', '=', '"'};
    std::string body = "http://www.w3.org/2000/svg\"><rect width=\"1\" height=\"1\"/></svg>";
    noStage.insert(noStage.end(), body.begin(), body.end());
    auto truncatedGif = bytesOf("anim.gif");
    // The first 40 bytes still hold the signature, so the data is taken for a GIF and fails later,
    // while it is decoded.
    truncatedGif.resize(40);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {
        {"malformed document", bytesOf("malformed/truncated.svg"), "malformed"},
        {"script", bytesOf("malformed/script.svg"), "script"},
        {"use cycle", bytesOf("malformed/use-cycle.svg"), "cycle"},
        {"no stage", noStage, "stage"},
        {"truncated gif", truncatedGif, "GIF"},
        {"unknown bytes", {'h', 'e', 'l', 'l', 'o'}, "not a clip"},
        {"empty", {}, "not a clip"},
    };
    for (const auto& c : cases) {
        recorder.clear();
        // A new capture for each case, so a trace line from an earlier case cannot satisfy the
        // check below.
        testing::TraceCapture trace;
        loader->loadBytes(c.bytes);
        settle();
        // The progress event comes even when the bytes turn out to be unusable; init and complete
        // do not.
        EXPECT_EQ(recorder.types(), (std::vector<std::string>{"open", "progress", "ioError"})) << c.what;
        ASSERT_FALSE(recorder.records().empty());
        // The same event class as the file streams and the HTTP stream send.
        const auto* error = dynamic_cast<const IoErrorEvent*>(recorder.records().back().copy.get());
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->code, "format") << c.what;
        EXPECT_NE(error->text.find(c.text), std::string::npos) << c.what << ": " << error->text;
        EXPECT_EQ(loader->contentLoaderInfo()->errorText(), error->text);
        EXPECT_TRUE(trace.contains(c.text)) << c.what;
        EXPECT_FALSE(loader->content()) << c.what;
    }
    recorder.clear();
    loader->load(std::string(ROADCODE_TEST_DATA) + "/no-such-file.svg");
    settle();
    EXPECT_EQ(recorder.types(), (std::vector<std::string>{"open", "progress", "ioError"}));
    const auto* missing = dynamic_cast<const IoErrorEvent*>(recorder.records().back().copy.get());
    ASSERT_TRUE(missing);
    // A file that cannot be read has the code "io", while bytes that were read but not understood
    // have "format". The events are the same in both cases, so the code is what tells them apart.
    EXPECT_EQ(missing->code, "io");
}

}  // namespace
}  // namespace platform
