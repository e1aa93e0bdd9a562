// A quiz launch and whole runs through the launcher, headless, with the views faked: the time
// from the launch request to question 1 on the slide surface, and what a run leaves behind in
// memory and in listeners once it is closed.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/clip/Library.h"
#include "platform/core/TraceLog.h"
#include "platform/device/NativeApplication.h"
#include "platform/display/Stage.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/Headless.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/RecordFiles.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/MainQcmEngine.h"
#include "src/qcm/launcher/QcmLauncher.h"
#include "src/shell/Popup.h"
#include "tests/src/qcm/QcmViewsFakes.h"
#include "tools/packbuilder/PackBuilder.h"

namespace {

using appdata::AppData;
using Clock = std::chrono::steady_clock;

constexpr int kQuestions = 40;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The resident size now, from /proc/self/statm, in MB.
double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The application around the quiz: storage, profile, a 40-question series pack built by the pack
// builder, the handset library and the shell's dialog.
class Application {
  public:
    Application() {
        // The configuration and the media loader trace every run; only the figures matter here.
        platform::TraceLog::setEchoToStderr(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "roadcode-bench-run-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::abort();
        }
        root = pattern;
        platform::StorageRoots roots(root, root + "/installed");
        (void)roots.create();
        platform::setStorageRoots(roots);
        AppData::reset();
        qcm::MainQcm::reset();
        AppData::refStage = h.stagePtr();
        AppData::appW = h.stage().stageWidth();
        AppData::appH = h.stage().stageHeight();
        AppData::ratio = 1;
        AppData::defaultFont = "HelveticaNeue";
        AppData::defaultBoldFont = "HelveticaNeue-Bold";
        const std::string packs = root + "/packs";
        (void)platform::FileSystem::createDirectories(packs + "/v");
        AppData::fileDirectory = packs;
        (void)AppData::createUser("Lou", "");
        (void)AppData::setCurrentUserData(1);
        AppData::mediaDB = true;
        // The records are written as in the application, without waiting for the disk.
        appdata::RecordFiles::setDurability(platform::AtomicFile::Durability::NoSync);
        buildPack(packs + "/s7.db");
        (void)library.addFolder(std::string(ROADCODE_SOURCE_DIR) + "/assets/handset");
        auto stand = platform::FileSystem::readBytes(std::string(ROADCODE_SOURCE_DIR) +
                                                     "/tests/src/qcm/data/engine-clips.svg");
        (void)library.addDocumentBytes(*stand);
        auto popup = shell::Popup::create(library);
        if (popup) {
            AppData::popupMenuRef = *popup;
        }
    }

    ~Application() {
        AppData::reset();
        platform::setStorageRoots(platform::StorageRoots());
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void buildPack(const std::string& pOutput) {
        const std::string source = root + "/serie";
        const std::string fixture = std::string(ROADCODE_SOURCE_DIR) + "/tests/src/qcm/data/serie7/";
        std::filesystem::create_directories(source);
        std::filesystem::copy_file(fixture + "q1.svg", source + "/q1.svg");
        std::filesystem::copy_file(fixture + "r1ar.svg", source + "/r1ar.svg");
        std::string xml = "<morvanixml><info themes=\"L\"/>";
        for (int n = 1; n <= kQuestions; ++n) {
            const std::string id = std::to_string(n);
            const std::string voice = "v" + id + ".mp3";
            std::filesystem::copy_file(std::string(ROADCODE_MEDIA_SAMPLES) + "/narration.mp3",
                                       source + "/" + voice);
            xml += "<diapo nodiapo=\"" + id + "\" diapoid=\"b" + id +
                   "\" themecode=\"L\" brps=\"A\" refdb=\"7\" q_image=\"s7/q1.svg\" q_sound=\"s7/" + voice +
                   "\" r_anim=\"s7/r1ar.svg\" q_txt=\"Question " + id +
                   "\"><q txt=\"Je\" A=\"passe\" B=\"cède\"/></diapo>";
        }
        (void)platform::FileSystem::writeText(source + "/serie.xml", xml + "</morvanixml>");
        auto built = tools::PackBuilder::buildSerie(source, pOutput);
        if (!built) {
            std::fprintf(stderr, "pack: %s\n", built.error().describe().c_str());
            std::abort();
        }
    }

    // The shell's part of a launch request: the pack check, a launcher on the stage, two frames
    // for its waiting screen (timed apart), then the launch. Returns the time of the frames.
    double launch() {
        AppData::setSerieIdAndMode(platform::Value(7), "base");
        if (!AppData::checkDbSerie(platform::Value(7))) {
            std::abort();
        }
        launcher = std::make_shared<qcm::QcmLauncher>(library, views);
        h.stage().addChild(launcher);
        const auto frames = Clock::now();
        h.advanceFrames(2);
        const double frameMs = msSince(frames);
        launcher->loadSerieConfAndLaunch();
        return frameMs;
    }

    // Lets the work land until question 1 shows.
    void untilFirstQuestion() {
        while (!views.diapo || views.diapo->shown.empty()) {
            if (!h.loop().waitForPosted(10000)) {
                std::abort();
            }
        }
    }

    // Answers every question right as soon as it shows, until the results.
    void playRun() {
        std::size_t seen = 0;
        for (int guard = 0; guard < 20 * kQuestions; ++guard) {
            auto& engine = *launcher->appQcm->engine;
            if (engine.etatAct == qcm::MainQcmEngine::ECRAN_RESULT) {
                return;
            }
            (void)h.settle();
            if (views.timer->listensForEmoPlayed()) {
                views.timer->emoPlayed();
                continue;
            }
            if (views.diapo->shown.size() != seen && engine.etatAct == qcm::MainQcmEngine::QUESTION) {
                seen = views.diapo->shown.size();
                views.texte->tick("A");
                views.outils->press("validUserRqt");
            }
        }
        std::abort();
    }

    void close() {
        if (launcher->appQcm) {
            launcher->appQcm->engine->quitQCM(nullptr);
        }
        h.stage().removeChild(launcher);
        launcher.reset();
        (void)h.settle();
        h.advance(50);
    }

    std::size_t listeners() {
        return h.stage().listenerCount() + platform::NativeApplication::instance().listenerCount();
    }

    platform::testing::Headless h{320, 480, 30};
    std::string root;
    platform::Library library;
    qcm::testing::FakeQcmViews views;
    std::shared_ptr<qcm::QcmLauncher> launcher;
};

void BM_LaunchToFirstQuestion(benchmark::State& state) {
    Application app;
    double total = 0;
    double frames = 0;
    for (auto _ : state) {
        app.views = {};
        const auto start = Clock::now();
        frames += app.launch();
        app.untilFirstQuestion();
        const double took = msSince(start);
        total += took;
        state.SetIterationTime(took / 1000.0);
        state.PauseTiming();
        app.close();
        state.ResumeTiming();
    }
    state.counters["launch_ms"] = benchmark::Counter(total - frames, benchmark::Counter::kAvgIterations);
    state.counters["frame_waits_ms"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LaunchToFirstQuestion)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_TwentyWholeRuns(benchmark::State& state) {
    Application app;
    const std::size_t before = app.listeners();
    double afterFirst = 0;
    double afterLast = 0;
    double rawFirst = 0;
    double rawLast = 0;
    double leftListeners = 0;
    int runs = 0;
    for (auto _ : state) {
        app.views = {};
        app.launch();
        app.untilFirstQuestion();
        app.playRun();
        app.views.result->press(modules::IResultatQcm::ON_QUIT);
        app.close();
        ++runs;
        leftListeners =
            std::max(leftListeners, static_cast<double>(app.listeners()) - static_cast<double>(before));
        const double raw = residentMb();
        // What the allocator keeps of freed memory (worker arenas, fragments) is given back
        // first, so that only what the runs still hold is compared.
        ::malloc_trim(0);
        const double trimmed = residentMb();
        if (runs == 1) {
            afterFirst = trimmed;
            rawFirst = raw;
        }
        afterLast = trimmed;
        rawLast = raw;
    }
    state.counters["rss_after_run1_MB"] = afterFirst;
    state.counters["rss_after_last_MB"] = afterLast;
    state.counters["rss_growth_MB"] = afterLast - afterFirst;
    state.counters["rss_growth_untrimmed_MB"] = rawLast - rawFirst;
    state.counters["peak_MB"] = peakMb();
    state.counters["listeners_left"] = leftListeners;
}
BENCHMARK(BM_TwentyWholeRuns)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
