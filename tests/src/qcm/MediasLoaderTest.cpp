/*
 * Runs the slide loader against a real pack built from the fixture series and checks the entries
 * it keeps and the events it sends. Loading is asynchronous: loadDiapo returns before anything is
 * sent, the slide's entry appears once its rows have arrived, and a "loaded" or "failed" event
 * follows when its media are done. The tests either let all the work land with settle, or stop
 * halfway with landUntil to clear, overlap or destroy a load in progress. The last test changes
 * the pack or the series XML, one cause at a time, and expects a matching failure code on the
 * entry.
 */
#include "QcmPackFixture.h"
#include "platform/clip/MovieClip.h"
#include "platform/testing/EventRecorder.h"
#include "src/qcm/MediasLoader.h"

namespace qcm {
namespace {

using platform::FileSystem;
using Row = appdata::SeriePack::Row;

class MediasLoaderTest : public QcmPackFixture {
  protected:
    // The base builds the pack and parses the series that the requests need, so its SetUp has to
    // be called from here.
    void SetUp() override {
        QcmPackFixture::SetUp();
        listen(*loader);
    }

    // Records "loaded" and "failed <n>" as the loader sends them.
    void listen(MediasLoader& pLoader) {
        pLoader.addEventListener(MediasLoader::DIAPO_LOADED,
                                 [this](platform::Event&) { events.push_back("loaded"); });
        // The failure event carries the slide number as an int, so a failure of slide 3 is
        // recorded as "failed 3".
        pLoader.addEventListener(MediasLoader::DIAPO_LOAD_FAILED, [this](platform::Event& e) {
            events.push_back("failed " + std::to_string(*e.dataAs<int>()));
        });
    }

    // Loads one slide and lets it complete or fail.
    MediasLoader::DiapoElementPtr loadAndSettle(int n,
                                                std::shared_ptr<const qcmdata::SerieXml> xml = nullptr) {
        // Counts are compared instead of contents, so the helper also works in a test that has
        // already recorded events.
        const std::size_t before = events.size();
        loader->loadDiapo(n, xml ? xml : serie);
        EXPECT_EQ(events.size(), before) << "nothing is sent inside the call";
        settle();
        EXPECT_GT(events.size(), before) << "slide " << n << " never came";
        return loader->diapoElement(n);
    }

    static const platform::LoaderInfo& infoOf(const platform::LoaderPtr& l) {
        return *l->contentLoaderInfo();
    }

    std::shared_ptr<MediasLoader> loader = std::make_shared<MediasLoader>();
    std::vector<std::string> events;
};

TEST_F(MediasLoaderTest, ASlideCompletesOnceEachOfItsElementsIsDone) {
    struct Case {
        int slide;
        bool voiceOver;
        double questionWidth;
    };
    // The two question images differ in width, 80 and 60, so the width tells which slide's picture
    // was really loaded.
    for (const Case& c : {Case{1, true, 80}, Case{2, false, 60}}) {
        SCOPED_TRACE(c.slide);
        events.clear();
        MediasLoader::DiapoElementPtr entry = loadAndSettle(c.slide);
        EXPECT_EQ(events, std::vector<std::string>{"loaded"});
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->isLoaded);
        EXPECT_FALSE(entry->failure);
        EXPECT_FALSE(entry->vignette);
        EXPECT_EQ(loader->currentDiapo, c.slide);
        EXPECT_EQ(infoOf(entry->q).width(), c.questionWidth);
        // The correction has to come out as a movie clip, since its frames are played later; a
        // plain sprite would make the cast null and stop the test here.
        auto correction = std::dynamic_pointer_cast<platform::MovieClip>(entry->r->content());
        ASSERT_TRUE(correction);
        EXPECT_EQ(correction->totalFrames(), 6);
        EXPECT_FALSE(correction->isPlaying()) << "the correction waits until it is shown";
        EXPECT_EQ(static_cast<bool>(entry->qs), c.voiceOver);
        if (entry->qs) {
            EXPECT_GT(entry->qs->length(), 1000) << "the narration is decoded";
        }
    }
}

TEST_F(MediasLoaderTest, AVideoSlideWritesTheTailOfEachBlobOnce) {
    const std::string videos = inPacks("v");
    MediasLoader::DiapoElementPtr entry = loadAndSettle(3);
    ASSERT_TRUE(entry && entry->isLoaded) << events.back();
    EXPECT_FALSE(entry->q->content()) << "no animation for a video";
    EXPECT_FALSE(entry->r->content());
    EXPECT_TRUE(entry->qs && !entry->qs->empty());
    EXPECT_EQ(FileSystem::list(videos).value(), (std::vector<std::string>{"q3.mp4", "r3ar.mp4"}))
        << "nothing else is left in the video folder";
    // Equality with the source files shows that the media bytes alone reach the disk, without what
    // the blob holds in front of them.
    EXPECT_EQ(FileSystem::readBytes(videos + "/q3.mp4").value(), sourceBytes("q3.mp4"));
    EXPECT_EQ(FileSystem::readBytes(videos + "/r3ar.mp4").value(), sourceBytes("r3ar.mp4"));

    // A video already there is kept as it is; the slide still completes.
    ASSERT_TRUE(FileSystem::writeText(videos + "/q3.mp4", "already there").ok());
    // Without this clear the next request would be ignored, because slide 3 still has its entry.
    // The clear must also leave the video file in place: if it were deleted, the reload would
    // write the real video and the marker text would be gone.
    loader->clearDiapo(3);
    EXPECT_FALSE(loader->diapoElement(3));
    entry = loadAndSettle(3);
    ASSERT_TRUE(entry && entry->isLoaded);
    EXPECT_EQ(FileSystem::readText(videos + "/q3.mp4").value(), "already there");
}

TEST_F(MediasLoaderTest, RequestsThatLoadNothing) {
    // A number the series lacks: no entry and no event.
    loader->loadDiapo(9, serie);
    settle();
    EXPECT_TRUE(loader->diapoElements.empty());
    EXPECT_TRUE(events.empty());

    // A slide that has an entry is not loaded again.
    MediasLoader::DiapoElementPtr first = loadAndSettle(1);
    loader->loadDiapo(1, serie);
    settle();
    EXPECT_EQ(loader->diapoElement(1), first);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});

    // A request whose rows have not arrived is dropped by the next one, and by a clear.
    events.clear();
    // Slide 2 gives way to the later requests and slide 3 to its own clear, both before their rows
    // arrive. The single entry counted below is slide 1, loaded earlier: a finished slide is not
    // touched by new requests.
    loader->loadDiapo(2, serie);
    loader->loadDiapo(9, serie);
    loader->loadDiapo(3, serie);
    loader->clearDiapo(3);
    settle();
    EXPECT_EQ(loader->diapoElements.size(), 1u);
    EXPECT_TRUE(events.empty());
    // Each can be asked for afresh.
    EXPECT_TRUE(loadAndSettle(2)->isLoaded);
    EXPECT_TRUE(loadAndSettle(3)->isLoaded);
}

TEST_F(MediasLoaderTest, ClearFreesTheSlideAndALaterLoadReadsItAgain) {
    MediasLoader::DiapoElementPtr first = loadAndSettle(1);
    ASSERT_TRUE(first->isLoaded);
    loader->clearDiapo(1);
    EXPECT_FALSE(loader->diapoElement(1));
    // The test still holds the entry, so an empty content here means that the clear unloaded the
    // media and did not merely drop the entry from the map.
    EXPECT_FALSE(first->q->content());
    EXPECT_FALSE(first->r->content());
    loader->clearDiapo(1);  // nothing left to free
    MediasLoader::DiapoElementPtr second = loadAndSettle(1);
    ASSERT_TRUE(second && second->isLoaded);
    // The comparison is sound because the first entry is still held, so the new one cannot have
    // been given the same address.
    EXPECT_NE(second, first);

    // Cleared while its animations load: nothing of it arrives.
    events.clear();
    loader->clearDiapo(1);
    loader->loadDiapo(1, serie);
    // Stops as soon as the entry exists, which is before its animations are in. Calling settle
    // here would run past that state and the clear would meet a finished slide.
    ASSERT_TRUE(landUntil([&] { return loader->diapoElement(1) != nullptr; }));
    MediasLoader::DiapoElementPtr loading = loader->diapoElement(1);
    loader->clearDiapo(1);
    settle();
    EXPECT_FALSE(loader->diapoElement(1));
    EXPECT_FALSE(loading->isLoaded);
    EXPECT_TRUE(events.empty());
}

TEST_F(MediasLoaderTest, InterleavedRequestsEachCompleteTheirOwnSlide) {
    // The question flow: the next slide is asked for while the current one's animations load.
    loader->loadDiapo(1, serie);
    ASSERT_TRUE(landUntil([&] { return loader->diapoElement(1) != nullptr; }));
    // Slide 1 already has its entry at this point, so this request does not drop it; a request
    // still waiting for its rows would have been dropped.
    loader->loadDiapo(2, serie);
    settle();
    ASSERT_EQ(events, (std::vector<std::string>{"loaded", "loaded"}));

    // The review: Previous and Next pressed while slides load, each press clearing every slide
    // but the one left, the one shown and the one after it.
    const std::vector<int> presses = {3, 2, 1, 2, 3, 2, 3};
    int shown = 2;
    // For the first press, shown is 2 and target 3, so only slide 1 is cleared. For the third,
    // shown is 2 and target 1, so slide 3 is cleared while it may still be loading.
    for (int target : presses) {
        for (int n = 1; n <= 3; ++n) {
            if (n != shown && n != target && n != target + 1) {
                loader->clearDiapo(n);
            }
        }
        loader->loadDiapo(target, serie);
        headless.loop().waitForPosted(1);  // some of the work lands between two presses
        shown = target;
    }
    settle();

    // Expected question widths for slides 1 to 3. Slide 3 is a video with no animation loaded,
    // hence 0.
    const double widths[] = {80, 60, 0};
    for (const auto& [n, entry] : loader->diapoElements) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(entry->isLoaded) << "no entry is left that never loads";
        EXPECT_FALSE(entry->failure);
        EXPECT_EQ(infoOf(entry->q).width(), widths[n - 1]) << "each slide holds its own media";
    }
    EXPECT_TRUE(loader->diapoElement(shown));
    // How many slides finish before being cleared depends on timing, so the number of events is
    // left open and only a failure among them is ruled out.
    EXPECT_EQ(std::count(events.begin(), events.end(), "loaded"), static_cast<long>(events.size()));
}

TEST_F(MediasLoaderTest, DestroyedWhileLoading) {
    loader->loadDiapo(1, serie);
    ASSERT_TRUE(landUntil([&] { return loader->diapoElement(1) != nullptr; }));
    // Two loads are pending when the loader goes: the animations of slide 1 and the rows of slide
    // 3. Holding the entry keeps it alive beyond the loader, and the completions that land
    // afterwards must still send nothing.
    MediasLoader::DiapoElementPtr held = loader->diapoElement(1);
    loader->loadDiapo(3, serie);
    loader.reset();
    settle();
    EXPECT_TRUE(events.empty());
}

TEST_F(MediasLoaderTest, EachCauseOfFailureFailsItsSlide) {
    // Rewrites the pack with one row altered. It reads the rows from the pack now on disk, so it
    // has to run after freshPacks; a filename that matches no row leaves the content as it was.
    auto withRow = [this](const std::string& filename, const std::function<void(Row&)>& change) {
        std::vector<Row> rows = packRows();
        for (Row& row : rows) {
            if (row.filename == filename) {
                change(row);
            }
        }
        writePack("s7.db", rows);
    };
    auto withoutRow = [this](const std::string& filename) {
        std::vector<Row> rows = packRows();
        std::erase_if(rows, [&](const Row& row) { return row.filename == filename; });
        writePack("s7.db", rows);
    };
    // One cause of failure. A case spoils the pack through change, or the series text through from
    // and to; change is null and from is empty when not used.
    struct Case {
        const char* what;
        int slide;
        std::function<void()> change;  // on the pack folder
        std::string from, to;          // in the series XML
        const char* code;
    };
    const Case cases[] = {
        {"no pack folder", 1, [] { MainQcm::fileDirectory.clear(); }, "", "", "no-pack-folder"},
        {"a pack that does not open", 1, [&] { std::filesystem::remove(inPacks("s7.db")); }, "", "",
         "cant-open"},
        {"a failed query", 1, [&] { writePack("s7.db", {}, "CREATE TABLE serie (filename TEXT)"); }, "", "",
         "no-such-column"},
        {"a pack whose serie is a view", 1,
         [&] { writePack("s7.db", {}, "CREATE VIEW serie AS SELECT 'q1.svg' AS filename"); }, "", "",
         "bad-pack"},
        {"a name with no row", 1, [&] { withoutRow("r1ar.svg"); }, "", "", "missing-row"},
        {"a row of the wrong type", 1, [&] { withRow("r1ar.svg", [](Row& r) { r.filetype = "mp3"; }); }, "",
         "", "bad-row-type"},
        {"two rows for one name", 2,
         [&] {
             // Copies the last row under the name q2.svg, which gives that name two rows while the
             // others stay valid.
             std::vector<Row> rows = packRows();
             rows.push_back(rows.back());
             rows.back().filename = "q2.svg";
             writePack("s7.db", rows);
         },
         "", "", "duplicate-row"},
        {"one file as question and correction", 2, nullptr, "s7/r2ar.svg", "s7/q2.svg", "same-file"},
        {"the voice-over as the question", 1, nullptr, "s7/v1.mp3", "s7/q1.svg", "same-file"},
        {"a video that cannot be written", 3, [&] { FileSystem::writeText(inPacks("v"), "a file"); }, "", "",
         "not-directory"},
        {"an undecodable voice-over", 1,
         [&] { withRow("v1.mp3", [](Row& r) { r.filedata = platform::Bytes(400, 7); }); }, "", "",
         "not-audio"},
        {"a blob that is no AMF3 byte array", 1,
         [&] { withRow("q1.svg", [](Row& r) {
                   r.filedata = {0x06, 0x07, 'a', 'b', 'c'};
               }); }, "", "",
         "bad-row"},
        {"a length outside the blob", 3,
         [&] {
             // One byte more than the whole blob, the smallest length that cannot fit in it.
             withRow("r3ar.mp4",
                     [](Row& r) { r.filelength = static_cast<std::int64_t>(r.filedata.size()) + 1; });
         },
         "", "", "bad-row"},
        {"an animation that cannot be read", 1,
         [&] { withRow("r1ar.svg", [](Row& r) { r.filedata = amf3Bytes("no picture at all"); }); }, "", "",
         "load-failed"},
        {"the lesson pack", 1, nullptr, "refdb=\"7\"", "refdb=\"cours\"", "bad-pack-id"},
        {"an unknown pack", 1, nullptr, "refdb=\"7\"", "refdb=\"../7\"", "bad-pack-id"},
        {"a name that leaves the pack folder", 1, nullptr, "s7/q1.svg", "s7/../q1.svg", "bad-name"},
        {"no question media", 2, nullptr, "q_image=\"s7/q2.svg\"", "q_image=\"\"", "bad-name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: freshPacks undoes the previous case, including a cleared
        // fileDirectory, and only then may change spoil the new pack. A new loader is needed too,
        // since the old one keeps its failed entry and would ignore a request for the same slide.
        freshPacks();
        loader = std::make_shared<MediasLoader>();
        events.clear();
        listen(*loader);
        if (c.change) {
            c.change();
        }
        // Only the first match is replaced. In the first "same-file" case, r2ar.svg becomes
        // q2.svg, so slide 2 names one file for both question and correction.
        auto xml = c.from.empty() ? serie : serieWith(c.from, c.to);
        MediasLoader::DiapoElementPtr entry = loadAndSettle(c.slide, xml);
        // Exactly one event is expected, even though the other elements of the slide may load well
        // or fail after the first failure.
        EXPECT_EQ(events, std::vector<std::string>{"failed " + std::to_string(c.slide)});
        ASSERT_TRUE(entry);
        EXPECT_FALSE(entry->isLoaded);
        ASSERT_TRUE(entry->failure);
        EXPECT_EQ(entry->failure->code, c.code) << entry->failure->describe();
        // The failure stays on the entry for a wait that starts later; asking again changes nothing.
        loader->loadDiapo(c.slide, xml);
        settle();
        EXPECT_EQ(events.size(), 1u);
        EXPECT_EQ(loader->diapoElement(c.slide), entry);
    }
}

}  // namespace
}  // namespace qcm
