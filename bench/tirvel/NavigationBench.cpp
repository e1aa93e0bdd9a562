#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/Headless.h"
#include "src/appdata/AppData.h"
#include "src/tirvel/appManager/AppManager.h"
#include "src/tirvel/display/ClassRegistry.h"
#include "src/tirvel/display/RubManager.h"
#include "src/transition/Transitions.h"

namespace tirvel {
namespace {

using appManager::AppManager;
using appManager::HistoryManager;
using display::makeRubPath;
using display::RubManager;
using display::RubNode;

// Three levels below the root, every screen sliding with the application's usual transition.
const char* kThreeLevels = R"(<structure>
  <rubriques classTween="tirvel.display.rubTransition.RubTransitionNull">
    <rub id="3" classRub="tirvel.display.RubManager" classTween="transition.transiAppBase">
      <rub id="1" classRub="tirvel.display.RubManager" classTween="transition.transiAppBase">
        <rub id="1" classRub="tirvel.display.RubManager" classTween="transition.transiAppBase"/>
      </rub>
      <rub id="2" classRub="tirvel.display.RubManager" classTween="transition.transiAppBase">
        <rub id="1" classRub="tirvel.display.RubManager" classTween="transition.transiAppBase"/>
      </rub>
    </rub>
  </rubriques>
  <surrub classTween="tirvel.display.rubTransition.RubTransitionSurRubBase"/>
  <fond classTween="tirvel.display.rubTransition.RubTransitionNull"/>
</structure>)";

struct Trees {
    explicit Trees(const std::string& text) {
        transition::Transitions::registerClasses();
        map = RubNode::parse(text).value();
        main = RubManager::create(map.child("rubriques")).value();
        surrub = RubManager::create(map.child("surrub")).value();
        fond = RubManager::create(map.child("fond")).value();
        app = std::make_shared<AppManager>(main, fond, std::make_shared<HistoryManager>(), surrub);
    }
    RubNode map;
    std::shared_ptr<RubManager> main, surrub, fond;
    std::shared_ptr<AppManager> app;
};

// One recorded move between two cached screens three levels down, the slides' frames run
// outside the timing so that every move starts from screens at rest.
void BM_MoveBetweenCachedScreens(benchmark::State& state) {
    platform::testing::Headless host(750, 1334, 60);
    appdata::AppData::appW = 750;
    Trees trees(kThreeLevels);
    host.stage().addChild(trees.app);
    auto a = makeRubPath({3, 1, 1});
    auto b = makeRubPath({3, 2, 1});
    trees.app->goRub(a);
    trees.app->goRub(b);
    host.advance(1000);
    bool toA = true;
    for (auto _ : state) {
        auto status = trees.app->goRub(toA ? a : b);
        benchmark::DoNotOptimize(status);
        toA = !toA;
        state.PauseTiming();
        host.advance(500);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoveBetweenCachedScreens)->Unit(benchmark::kMicrosecond);

// The same moves back to back, without frames between them: each move interrupts the last.
void BM_MoveBetweenCachedScreensBackToBack(benchmark::State& state) {
    platform::testing::Headless host(750, 1334, 60);
    Trees trees(kThreeLevels);
    host.stage().addChild(trees.app);
    auto a = makeRubPath({3, 1, 1});
    auto b = makeRubPath({3, 2, 1});
    trees.app->goRub(a);
    trees.app->goRub(b);
    bool toA = true;
    for (auto _ : state) {
        auto status = trees.app->goRub(toA ? a : b);
        benchmark::DoNotOptimize(status);
        toA = !toA;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoveBetweenCachedScreensBackToBack)->Unit(benchmark::kMicrosecond);

std::string testMap() {
    std::ifstream in(std::string(ROADCODE_SOURCE_DIR) + "/tests/src/tirvel/display/data/screenmap.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void registerMapClasses(const RubNode& node) {
    for (const RubNode& rub : node.rubs()) {
        std::string name = rub.attribute("classRub");
        if (!display::ClassRegistry::instance().isRegistered(name)) {
            display::ClassRegistry::instance().registerRub<RubManager>(name);
        }
        registerMapClasses(rub);
    }
}

// The longest frame tick while the test map's screens slide, at 60 frames a second: a tour of
// the handset screens with every kind of transition, each frame timed on its own.
void BM_LongestFrameDuringTransitions(benchmark::State& state) {
    platform::testing::Headless host(750, 1334, 60);
    appdata::AppData::appW = 750;
    appdata::AppData::appH = 1334;
    std::string text = testMap();
    Trees trees(text);
    registerMapClasses(trees.map.child("rubriques"));
    registerMapClasses(trees.map.child("surrub"));
    registerMapClasses(trees.map.child("fond"));
    host.stage().addChild(trees.app);
    const std::vector<std::vector<display::RubId>> tour = {{2},    {3, 0}, {3, 1}, {5}, {9},
                                                           {6, 1}, {6, 3}, {1},    {2}};
    double longest = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        for (const auto& ids : tour) {
            auto path = std::make_shared<display::RubPath>(ids);
            trees.app->goRub(path);
            for (int f = 0; f < 30; ++f) {  // half a second: every slide ends
                auto start = std::chrono::steady_clock::now();
                host.advanceFrames(1);
                double us =
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                        .count();
                longest = std::max(longest, us);
                ++frames;
            }
        }
        trees.app->goBack();
        host.advanceFrames(30);
    }
    state.counters["longest_frame_us"] = longest;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_LongestFrameDuringTransitions)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tirvel
