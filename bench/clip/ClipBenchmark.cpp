// Speed of the clip module on documents of the sizes the application ships and loads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/clip/ClipParser.h"
#include "platform/clip/Library.h"
#include "platform/clip/Loader.h"
#include "platform/clip/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/testing/Headless.h"

namespace platform {
namespace {

const char* kHead = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:rc="urn:roadcode:clip:1")";

// A drawn child: a rounded panel, a curved path and a label, as layout clips have.
std::string child(int i) {
    std::string n = std::to_string(i);
    return "<g rc:name=\"c" + n + "\" transform=\"translate(" + n +
           " 4)\">"
           "<rect width=\"120\" height=\"30\" rx=\"6\" fill=\"url(#g)\" stroke=\"#333333\" "
           "stroke-width=\"1.5\"/>"
           "<path d=\"M4 4 C 20 0 40 30 60 10 S 90 0 110 20 L110 26 Q60 34 4 26 Z\" fill=\"#099DFF\" "
           "fill-opacity=\"0.5\"/><text rc:name=\"tf\" x=\"8\" y=\"20\" font-size=\"12\" "
           "fill=\"#FFFFFF\">Label " +
           n + "</text></g>";
}

std::string library(int symbols, int childrenEach) {
    std::string doc = std::string(kHead) +
                      "><defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#fff\"/>"
                      "<stop offset=\"1\" stop-color=\"#ccc\"/></linearGradient>";
    for (int s = 0; s < symbols; ++s) {
        doc += "<symbol id=\"s" + std::to_string(s) + "\" rc:class=\"mcSymbol" + std::to_string(s) + "\">";
        for (int c = 0; c < childrenEach; ++c) {
            doc += child(c);
        }
        doc += "</symbol>";
    }
    return doc + "</defs></svg>";
}

// A question animation: 60 frames, children on spans and moved by keys.
std::string animation(size_t targetBytes) {
    std::string doc =
        std::string(kHead) +
        " width=\"800\" height=\"400\" rc:frameRate=\"25\" rc:frameCount=\"60\"><defs><linearGradient "
        "id=\"g\"><stop offset=\"0\" stop-color=\"#fff\"/><stop offset=\"1\" stop-color=\"#ccc\"/>"
        "</linearGradient></defs><rc:frame index=\"60\"><rc:stop/></rc:frame>";
    for (int i = 0; doc.size() < targetBytes; ++i) {
        int first = 1 + i % 30;
        doc +=
            "<g rc:frames=\"" + std::to_string(first) + "-" + std::to_string(first + 30) + "\">" + child(i);
        for (int k = first + 2; k <= first + 30; k += 4) {
            doc += "<rc:key frame=\"" + std::to_string(k) + "\" transform=\"translate(" +
                   std::to_string(k * 3) + " " + std::to_string(i % 300) + ")\"/>";
        }
        doc += "</g>";
    }
    return doc + "</svg>";
}

std::span<const uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

void ParseAndBuildLibrary(benchmark::State& state) {
    std::string doc = library(80, 12);
    for (auto _ : state) {
        Library lib;
        if (!lib.addDocumentBytes(bytesOf(doc)).ok()) {
            state.SkipWithError("library refused");
            break;
        }
        for (int s = 0; s < 80; ++s) {
            benchmark::DoNotOptimize(lib.create("mcSymbol" + std::to_string(s)));
        }
    }
    state.counters["bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(ParseAndBuildLibrary)->Unit(benchmark::kMillisecond);

void InstantiateFortyChildren(benchmark::State& state) {
    Library lib;
    std::string doc =
        std::string(kHead) + "><defs><linearGradient id=\"g\"/><symbol id=\"big\" rc:class=\"big\">";
    for (int c = 0; c < 40; ++c) {
        doc += "<rect rc:name=\"r" + std::to_string(c) + "\" x=\"" + std::to_string(c) +
               "\" width=\"10\" height=\"10\" rx=\"2\" fill=\"#123456\" stroke=\"#000\"/>";
    }
    doc += "</symbol></defs></svg>";
    if (!lib.addDocumentBytes(bytesOf(doc)).ok()) {
        state.SkipWithError("library refused");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(lib.create("big"));
    }
}
BENCHMARK(InstantiateFortyChildren)->Unit(benchmark::kMicrosecond);

void LoadQuestionAnimation(benchmark::State& state) {
    testing::Headless headless(800, 600, 25);
    std::string doc = animation(200 * 1024);
    std::vector<uint8_t> bytes(doc.begin(), doc.end());
    for (auto _ : state) {
        auto loader = std::make_shared<Loader>();
        bool complete = false;
        loader->contentLoaderInfo()->addEventListener(Event::COMPLETE, [&](Event&) { complete = true; });
        loader->loadBytes(bytes);
        while (!complete && headless.loop().waitForPosted(5000)) {
        }
        if (!complete) {
            state.SkipWithError("no complete event");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(LoadQuestionAnimation)->Unit(benchmark::kMillisecond);

// The loop time of dropping a loader while its worker is decoding a 1 MB animation (a slide
// cleared mid-load); the iteration time is the destruction alone.
void DestroyLoaderMidDecode(benchmark::State& state) {
    testing::Headless headless(800, 600, 25);
    std::string doc = animation(1024 * 1024);
    std::vector<uint8_t> bytes(doc.begin(), doc.end());
    for (auto _ : state) {
        auto loader = std::make_shared<Loader>();
        loader->loadBytes(bytes);
        // Long enough for a worker to be inside the parse, far from its end.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        auto start = std::chrono::steady_clock::now();
        loader.reset();
        auto took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        if (!headless.settle().ok()) {
            state.SkipWithError("the dropped decode never finished");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(DestroyLoaderMidDecode)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

// A frame tick of a busy screen: 500 clips in 50 groups of 10 on the stage, each with a child
// moved by keys and a nested clip of its own; 50 of them play, the others rest. No renderer: the
// figure is what the timelines, the frame notice and the tweens cost.
void FrameTickFiveHundredClipsFiftyPlaying(benchmark::State& state) {
    testing::Headless headless(750, 1334, 30);
    std::string doc = std::string(kHead) +
                      "><defs><symbol id=\"dot\" rc:class=\"dot\" rc:frameCount=\"12\"><circle r=\"3\">"
                      "<rc:key frame=\"6\" transform=\"translate(4 0)\"/></circle></symbol>"
                      "<symbol id=\"m\" rc:class=\"mcMover\" rc:frameCount=\"24\"><rect width=\"10\" "
                      "height=\"10\"><rc:key frame=\"1\" transform=\"translate(0 0)\"/><rc:key frame=\"12\" "
                      "transform=\"translate(20 0)\"/></rect><use href=\"#dot\"/></symbol></defs></svg>";
    Library lib;
    if (!lib.addDocumentBytes(bytesOf(doc)).ok()) {
        state.SkipWithError("library refused");
        return;
    }
    for (int g = 0; g < 50; ++g) {
        auto group = std::make_shared<Sprite>();
        for (int i = 0; i < 10; ++i) {
            auto clip = lib.createAs<MovieClip>("mcMover");
            if (!clip) {
                state.SkipWithError("no clip");
                return;
            }
            if (i != 0) {
                clip.value()->stopAll();
            }
            group->addChild(clip.value());
        }
        headless.stage().addChild(group);
    }
    headless.platform().tick();
    for (auto _ : state) {
        headless.platform().tick();
    }
}
BENCHMARK(FrameTickFiveHundredClipsFiftyPlaying)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
