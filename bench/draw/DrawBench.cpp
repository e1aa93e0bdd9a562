#include <benchmark/benchmark.h>

#include <memory>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "src/bitmapData/BitmapManager.h"
#include "src/bitmapData/SampleIt.h"
#include "src/tirvel/dessin/vecto/VectoDrawer.h"

namespace {

using bitmapData::BitmapManager;

// A photo-sized picture with some detail, so that smoothing has work to do.
platform::BitmapDataPtr picture() {
    auto b = platform::BitmapData::create(1024, 768, false, 0xFFFFFFFF).value();
    for (int y = 0; y < b->height(); ++y) {
        for (int x = 0; x < b->width(); ++x) {
            b->setPixel(x, y, static_cast<uint32_t>((x * 7) ^ (y * 13)) & 0xFFFFFF);
        }
    }
    return b;
}

void BM_ResizeOneStep(benchmark::State& state) {
    auto source = picture();
    double ratio = static_cast<double>(state.range(0)) / 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BitmapManager::resizeBitmapData(*source, ratio));
    }
}
BENCHMARK(BM_ResizeOneStep)->Arg(60)->Arg(30)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ResampleByHalvings(benchmark::State& state) {
    auto source = picture();
    double ratio = static_cast<double>(state.range(0)) / 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BitmapManager::resampleBitmapData(*source, ratio));
    }
}
BENCHMARK(BM_ResampleByHalvings)->Arg(60)->Arg(30)->Arg(10)->Unit(benchmark::kMillisecond);

// A thumbnail of a screen-sized sprite of 40 shapes.
void BM_SampleOfAScreen(benchmark::State& state) {
    auto screen = std::make_shared<platform::Sprite>();
    for (int i = 0; i < 40; ++i) {
        auto shape = std::make_shared<platform::Shape>();
        shape->graphics().lineStyle(2, 0x333333);
        shape->graphics().beginFill(0x3498DB + static_cast<uint32_t>(i) * 0x0A0305, 0.8);
        shape->graphics().drawRoundRect((i % 5) * 150, (i / 5) * 160, 140, 150, 20);
        screen->addChild(shape);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(bitmapData::SampleIt::createSample(*screen, 150, 267));
    }
}
BENCHMARK(BM_SampleOfAScreen)->Unit(benchmark::kMillisecond);

// One stroke of 200 pointer moves, as the controller feeds them to the drawer.
void BM_Stroke(benchmark::State& state, const char* tool) {
    tirvel::dessin::vecto::DrawConf conf;
    tirvel::dessin::vecto::VectoDrawer drawer;
    for (auto _ : state) {
        auto shape = std::make_shared<platform::Shape>();
        drawer.start(tool, conf, {0, 0}, shape);
        for (int i = 1; i <= 200; ++i) {
            drawer.drawTo(i * 2.0, (i % 17) * 3.0);
        }
        drawer.stop();
        benchmark::DoNotOptimize(shape->graphics().bounds());
    }
}
BENCHMARK_CAPTURE(BM_Stroke, freehand, "freehand");
BENCHMARK_CAPTURE(BM_Stroke, rectangle, "rectangle");
BENCHMARK_CAPTURE(BM_Stroke, arrow, "arrow");

}  // namespace
