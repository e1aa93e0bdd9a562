// The whole application, headless, with its real screens, views and content packs, drawn after
// every frame as the desktop host draws it: the frames of the screen transitions, the time from
// an answer's validation to the next question on screen, and the resident size over quiz runs.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/app/RunningApp.h"
#include "platform/core/ProcessHeap.h"
#include "src/appdata/CurrentUserData.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/MainQcmEngine.h"
#include "src/qcm/MediasLoader.h"
#include "src/qcm/launcher/QcmLauncher.h"
#include "src/rubs/MainMenu.h"
#include "src/tirvel/display/RubManager.h"

namespace appbench {
namespace {

using appdata::AppData;

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

void report(benchmark::State& state, const FrameTimes& times) {
    state.counters["longest_frame_ms"] = times.longestFrameMs;
    state.counters["median_frame_ms"] = percentile(times.drawnFrameMs, 0.5);
    state.counters["p99_frame_ms"] = percentile(times.drawnFrameMs, 0.99);
    state.counters["longest_draw_ms"] = times.longestDrawMs;
    state.counters["frames_drawn"] = times.drawn;
    state.counters["frames_from_pictures"] = times.fromPictures;
    state.counters["pictures_made"] = times.picturesMade;
}

// Lets a transition run to its end: a second and a half of frames, the work it started landed.
FrameTimes runTransition(RunningApp& app) {
    app.advance(1500);
    app.settle();
    app.advance(500);
    return app.takeTimes();
}

std::shared_ptr<rubs::MainMenu> mainMenu(RunningApp& app) {
    return std::dynamic_pointer_cast<rubs::MainMenu>(app.app().mainRubManager()->getCurrentInternalRub());
}

// Every screen change the main menu leads to, there and back (each button, then Back), on the
// handset's largest screen (1125 x 2436); the longest frame of all of them. A second round
// is measured, so that every screen has been drawn once before (its clips built, its text laid
// out); the first round's longest frame is given too, and the median and 99th percentile of
// the frames that drew (the longest one swings with the machine's load). Then a second of
// frames with nothing changing: none of them may draw.
void BM_AppTransitions(benchmark::State& state) {
    RunningApp app("iphonex", static_cast<int>(state.range(0)));
    auto round = [&app] {
        FrameTimes all;
        for (size_t button = 0; button < 4; ++button) {
            auto menu = mainMenu(app);
            if (!menu) {
                RunningApp::fail("not on the main menu");
            }
            app.tapCentre(*menu->button(button));
            FrameTimes there = runTransition(app);
            app.back();
            FrameTimes back = runTransition(app);
            if (std::getenv("BENCH_APP_VERBOSE")) {
                std::fprintf(stderr,
                             "button %zu: there %.2f ms (drawing %.2f, %d pictures), back %.2f ms (drawing "
                             "%.2f, %d pictures)\n",
                             button, there.longestFrameMs, there.longestDrawMs, there.picturesMade,
                             back.longestFrameMs, back.longestDrawMs, back.picturesMade);
            }
            all.merge(there);
            all.merge(back);
        }
        return all;
    };
    double firstRound = 0;
    FrameTimes measured;
    int64_t idleDrawn = 0;
    for (auto _ : state) {
        FrameTimes first = round();
        firstRound = std::max(firstRound, first.longestFrameMs);
        measured.merge(round());
        const int64_t before = app.renderer().framesDrawn();
        app.advance(1000);
        idleDrawn += app.renderer().framesDrawn() - before;
        app.takeTimes();
    }
    report(state, measured);
    state.counters["first_round_longest_frame_ms"] = firstRound;
    state.counters["idle_frames_drawn"] = static_cast<double>(idleDrawn);
}
// threads: the renderer's default (0), or one thread.
BENCHMARK(BM_AppTransitions)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A run of series 1 from its pack, as a learner plays it in exam mode (the profile's
// preference): the pack installed in the pack folder as the download leaves it, the launch
// request sent from the main menu, then each question answered. The learner ticks A and
// validates after `thinkMs` of the question (by then the run has read and decoded the next
// slides), or as soon as it shows (thinkMs 0: the next slide is still being read and decoded).
class QuizRun {
  public:
    QuizRun(RunningApp& app, int series) : _app(app) {
        const std::string pack = "s" + std::to_string(series) + ".db";
        std::error_code ec;
        std::filesystem::copy_file(std::string(ROADCODE_CONTENT_DIR) + "/packs/" + pack,
                                   AppData::fileDirectory + "/" + pack,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            RunningApp::fail("cannot install " + pack + ": " + ec.message());
        }
        if (auto user = AppData::currentUserData()) {
            user->obPref.set("testMode", "exam");
        }
        if (auto launched = hosts::launchTest(app.platform(), std::to_string(series), "base"); !launched) {
            RunningApp::fail("launch: " + launched.error().describe());
        }
        _app.settle();
        for (int guard = 0; guard < 500 && !shown(1); ++guard) {
            _app.frame();
            _app.settle();
        }
        if (!shown(1)) {
            auto quiz = launcher();
            if (quiz && quiz->appQcm && quiz->appQcm->engine) {
                auto& e = *quiz->appQcm->engine;
                std::fprintf(stderr, "state %s, question %d, %zu slides loading\n", e.etatAct.c_str(),
                             e.idDiapoAct, e.medias ? e.medias->diapoElements.size() : 0);
            }
            RunningApp::fail("question 1 did not show");
        }
    }

    // The quiz launcher the shell placed on its display.
    std::shared_ptr<qcm::QcmLauncher> launcher() {
        if (auto display = _app.app().qcmLauncher() ? _app.app().qcmLauncher()->display() : nullptr) {
            return std::dynamic_pointer_cast<qcm::QcmLauncher>(display);
        }
        return nullptr;
    }

    qcm::MainQcmEngine& engine() {
        auto quiz = launcher();
        if (!quiz || !quiz->appQcm || !quiz->appQcm->engine) {
            RunningApp::fail("no quiz is running");
        }
        return *quiz->appQcm->engine;
    }

    // Whether question n is the one on the surface with its media loaded: the run shows a
    // question the moment its media are there (at once when they already are).
    bool shown(int n) {
        auto quiz = launcher();
        if (!quiz || !quiz->appQcm || !quiz->appQcm->engine) {
            return false;
        }
        qcm::MainQcmEngine& e = *quiz->appQcm->engine;
        if (e.etatAct != qcm::MainQcmEngine::QUESTION || e.idDiapoAct != n || !e.medias) {
            return false;
        }
        auto element = e.medias->diapoElements.find(n);
        return element != e.medias->diapoElements.end() && element->second->isLoaded;
    }

    // Answers question n; returns the real milliseconds from the validation to the frame that
    // draws question n + 1 (0 after the last question).
    double answer(int n, int64_t thinkMs) {
        if (thinkMs > 0) {
            _app.advance(thinkMs);
            _app.settle();
        }
        // A video question offers its answers, then the validation, once the video has played.
        auto isLetter = [](const platform::DisplayObject& o) {
            return o.name() == "mcA" && o.stage() && o.visible();
        };
        auto letter = _app.find(isLetter);
        for (int guard = 0; guard < 1000 && !letter; ++guard) {
            _app.frame();
            letter = _app.find(isLetter);
        }
        if (letter) {
            _app.tapCentre(*letter);
        }
        auto valid = engine().gestBoutons->button("btValidUserRqt");
        if (!valid) {
            RunningApp::fail("no validation button");
        }
        for (int guard = 0; guard < 1000 && !valid->stage(); ++guard) {
            _app.frame();
        }
        if (!valid->stage()) {
            RunningApp::fail("question " + std::to_string(n) + " never offered its validation");
        }
        const platform::Rectangle box = valid->getBounds(&_app.stage());
        _app.stage().input().pointerDown(box.x + box.width / 2, box.y + box.height / 2);
        _app.advance(50);
        const auto start = Clock::now();
        _app.stage().input().pointerUp(box.x + box.width / 2, box.y + box.height / 2);
        if (n == engine().diapoTotal) {
            return 0;
        }
        for (int guard = 0; guard < 2000 && !shown(n + 1); ++guard) {
            if (platform::PendingWork::count() > 0) {
                _app.platform().loop().waitForPosted(1000);
            } else {
                _app.frame();
            }
        }
        if (!shown(n + 1)) {
            RunningApp::fail("question " + std::to_string(n + 1) + " did not show");
        }
        // The frame that draws it.
        _app.frame();
        return msSince(start);
    }

    // Plays to the results, then back to the menus.
    void finish(int64_t thinkMs, std::vector<double>* times) {
        const int total = engine().diapoTotal;
        for (int n = 1; n <= total; ++n) {
            const double took = answer(n, thinkMs);
            if (times && n < total) {
                times->push_back(took);
            }
        }
        _app.advance(3000);
        _app.settle();
        _app.back();
        _app.advance(1500);
        _app.settle();
        _app.back();
        _app.advance(1500);
        _app.settle();
        _app.advance(500);
    }

  private:
    RunningApp& _app;
};

void BM_AppValidationToNextQuestion(benchmark::State& state) {
    RunningApp app("iphonex");
    const int64_t thinkMs = state.range(0);
    std::vector<double> times;
    for (auto _ : state) {
        QuizRun run(app, 1);
        run.finish(thinkMs, &times);
    }
    state.counters["median_ms"] = percentile(times, 0.5);
    state.counters["p90_ms"] = percentile(times, 0.9);
    state.counters["longest_ms"] = percentile(times, 1.0);
    state.counters["questions"] = static_cast<double>(times.size());
}
BENCHMARK(BM_AppValidationToNextQuestion)
    ->ArgName("think_ms")
    ->Arg(3000)
    ->Arg(0)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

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

// Ten series played back to back from the menus to the results and back, the resident size
// sampled after each (after the allocator has given back what it keeps of freed memory, and
// before), and the peak.
void BM_AppTenSeries(benchmark::State& state) {
    RunningApp app("iphonex");
    const bool same = state.range(0) != 0;
    std::vector<double> trimmed, raw, inUse, masks;
    for (auto _ : state) {
        for (int series = 1; series <= 10; ++series) {
            QuizRun run(app, same ? 1 : series);
            run.finish(1000, nullptr);
            raw.push_back(residentMb());
            ::malloc_trim(0);
            trimmed.push_back(residentMb());
            inUse.push_back(static_cast<double>(platform::ProcessHeap::usage().inUseBytes) /
                            (1024.0 * 1024.0));
            masks.push_back(static_cast<double>(app.renderer().coverageCache().bytes()) / (1024.0 * 1024.0));
        }
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["rss_after_run1_MB"] = trimmed.front();
    state.counters["rss_after_run2_MB"] = trimmed[1];
    state.counters["rss_after_last_MB"] = trimmed.back();
    state.counters["growth_run2_to_last_MB"] = trimmed.back() - trimmed[1];
    state.counters["growth_untrimmed_run2_to_last_MB"] = raw.back() - raw[1];
    state.counters["pictures_kept"] = static_cast<double>(app.renderer().cachedPictures());
    state.counters["heap_in_use_after_last_MB"] = inUse.back();
    auto print = [](const char* what, const std::vector<double>& values) {
        std::string line = std::string("bench_app: ") + what + " after each run:";
        for (double mb : values) {
            line += " " + std::to_string(static_cast<int>(mb * 10 + 0.5) / 10.0).substr(0, 5);
        }
        std::fprintf(stderr, "%s\n", line.c_str());
    };
    print("resident MB (trimmed)", trimmed);
    // What is allocated and not freed: the resident size less what the allocator keeps free,
    // the libraries and the stacks.
    print("heap in use MB", inUse);
    // Part of it: the renderer's coverage masks, within their budget.
    print("coverage masks MB", masks);
}
// same: series 1 ten times (what one run leaves behind), or series 1 to 10 (new content each
// run). The peak is the process's: run one case alone for its own.
BENCHMARK(BM_AppTenSeries)->ArgName("same")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace appbench
