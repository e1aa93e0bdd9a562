#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/media/Sound.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/Headless.h"
#include "platform/testing/TempFolder.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/MediasLoader.h"
#include "src/qcmdata/SerieXml.h"
#include "tools/packbuilder/PackBuilder.h"

namespace qcm {
namespace {

using Clock = std::chrono::steady_clock;

// CPU time of the calling thread, in seconds: the loop's own work, without the time the
// machine's other load keeps it waiting.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A clip document of about `bytes` bytes drawn as the content build draws its scenes: 800 x 344,
// 48 frames, filled polygons of 40 points whose positions are keyed along the timeline.
std::string animation(std::size_t bytes) {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:rc=\"urn:roadcode:clip:1\" width=\"800\" "
        "height=\"344\" "
        "rc:frameRate=\"12\" rc:frameCount=\"48\">\n";
    for (int i = 0; svg.size() < bytes; ++i) {
        const double cx = (i * 37) % 760 + 20;
        const double cy = (i * 53) % 300 + 20;
        svg += "<polygon fill=\"#" + std::to_string(100000 + (i * 7919) % 899999) + "\" points=\"";
        for (int p = 0; p < 40; ++p) {
            const double angle = p * 6.2831853 / 40;
            svg += std::to_string(cx + 18 * std::cos(angle)).substr(0, 6) + "," +
                   std::to_string(cy + 12 * std::sin(angle)).substr(0, 6) + " ";
        }
        svg += "\">";
        for (int frame = 6; frame <= 48; frame += 6) {
            svg += "<rc:key frame=\"" + std::to_string(frame) + "\" transform=\"translate(" +
                   std::to_string(frame % 17) + "," + std::to_string(i % 5) + ")\"/>";
        }
        svg += "</polygon>\n";
    }
    return svg + "</svg>\n";
}

// A pack with one question: a 150 KB animation, a 60 KB correction and a 200 KB voice-over.
class BenchPack {
  public:
    BenchPack() {
        const std::string source = folder / "source";
        std::filesystem::create_directories(source);
        platform::FileSystem::writeText(source + "/q1.svg", animation(150 * 1024));
        platform::FileSystem::writeText(source + "/r1ar.svg", animation(60 * 1024));
        std::filesystem::copy_file(ROADCODE_BENCH_VOICE, source + "/v1.mp3");
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<morvanixml><info themes=\"L\"/>"
            "<diapo nodiapo=\"1\" diapoid=\"n7-t1\" themecode=\"L\" brps=\"A\" refdb=\"7\" "
            "q_image=\"s7/q1.svg\" "
            "q_anim=\"\" q_sound=\"s7/v1.mp3\" r_anim=\"s7/r1ar.svg\"><q txt=\"Je passe\" A=\"OUI\" "
            "B=\"NON\"/>"
            "</diapo></morvanixml>";
        platform::FileSystem::writeText(source + "/serie.xml", xml);
        MainQcm::fileDirectory = folder / "packs";
        std::filesystem::create_directories(MainQcm::fileDirectory);
        auto built = tools::PackBuilder::buildSerie(source, MainQcm::fileDirectory + "/s7.db");
        error = built ? "" : built.error().describe();
        serie = std::make_shared<const qcmdata::SerieXml>(qcmdata::SerieXml::parse(xml).value());
    }

    TempFolder folder;
    std::string error;
    std::shared_ptr<const qcmdata::SerieXml> serie;
};

// From loadDiapo to "diapoLoaded" for the question above. The loop is driven by hand, so that
// the time its callbacks take (loop_ms, the loop thread's CPU time) is told from the time spent
// waiting for the workers (total_ms is wall time).
void loadQuestion(benchmark::State& state) {
    platform::testing::Headless headless;
    BenchPack pack;
    if (!pack.error.empty()) {
        state.SkipWithError(pack.error.c_str());
        return;
    }
    double loopSeconds = 0;
    double totalSeconds = 0;
    for (auto _ : state) {
        auto loader = std::make_shared<MediasLoader>();
        bool loaded = false;
        loader->addEventListener(MediasLoader::DIAPO_LOADED, [&](platform::Event&) { loaded = true; });
        loader->addEventListener(MediasLoader::DIAPO_LOAD_FAILED, [&](platform::Event&) { loaded = true; });
        const auto start = Clock::now();
        const double startCpu = threadSeconds();
        loader->loadDiapo(1, pack.serie);
        loopSeconds += threadSeconds() - startCpu;
        while (!loaded) {
            const double turn = threadSeconds();
            headless.loop().drainPosted();
            loopSeconds += threadSeconds() - turn;
            if (!loaded) {
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        }
        totalSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!loader->diapoElement(1)->isLoaded) {
            state.SkipWithError("the question failed to load");
            return;
        }
        state.PauseTiming();
        loader.reset();
        state.ResumeTiming();
    }
    state.counters["loop_ms"] =
        benchmark::Counter(loopSeconds * 1000 / static_cast<double>(state.iterations()));
    state.counters["total_ms"] =
        benchmark::Counter(totalSeconds * 1000 / static_cast<double>(state.iterations()));
}
BENCHMARK(loadQuestion)->Unit(benchmark::kMillisecond)->UseRealTime();

// The question's 150 KB animation alone through a fresh loader, with the loop time it takes
// (the display objects are built on the loop once the worker has parsed the document).
void loadAnimation(benchmark::State& state) {
    platform::testing::Headless headless;
    const std::string svg = animation(150 * 1024);
    const platform::Bytes bytes(svg.begin(), svg.end());
    double loopSeconds = 0;
    for (auto _ : state) {
        auto loader = std::make_shared<platform::Loader>();
        bool done = false;
        loader->contentLoaderInfo()->addEventListener(platform::Event::COMPLETE,
                                                      [&](platform::Event&) { done = true; });
        loader->loadBytes(bytes);
        while (!done) {
            const double turn = threadSeconds();
            headless.loop().drainPosted();
            loopSeconds += threadSeconds() - turn;
            if (!done) {
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        }
        state.PauseTiming();
        loader.reset();
        state.ResumeTiming();
    }
    state.counters["loop_ms"] =
        benchmark::Counter(loopSeconds * 1000 / static_cast<double>(state.iterations()));
}
BENCHMARK(loadAnimation)->Unit(benchmark::kMillisecond)->UseRealTime();

// The voice-over alone, decoded in full to mixer samples.
void decodeVoiceOver(benchmark::State& state) {
    const platform::Bytes bytes = platform::FileSystem::readBytes(ROADCODE_BENCH_VOICE).value();
    for (auto _ : state) {
        auto sound = platform::Sound::fromMp3(bytes);
        if (!sound) {
            state.SkipWithError(sound.error().describe().c_str());
            return;
        }
        benchmark::DoNotOptimize(sound);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(decodeVoiceOver)->Unit(benchmark::kMillisecond);

// CPU time of the finished child processes, in seconds.
double childSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The FFmpeg command line decoding the same file to 32-bit floats at the mixer's rate and
// channels (the work Sound does) and throwing them away: the whole program, start-up included;
// cpu_ms is the CPU time the command took.
void decodeVoiceOverWithFfmpeg(benchmark::State& state) {
    const std::string command = std::string(ROADCODE_FFMPEG) + " -nostdin -hide_banner -loglevel error -i " +
                                ROADCODE_BENCH_VOICE + " -f f32le -ar 44100 -ac 2 -y /dev/null";
    const double before = childSeconds();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
    state.counters["cpu_ms"] =
        benchmark::Counter((childSeconds() - before) * 1000 / static_cast<double>(state.iterations()));
}
BENCHMARK(decodeVoiceOverWithFfmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
}  // namespace qcm
