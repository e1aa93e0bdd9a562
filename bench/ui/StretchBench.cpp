#include <benchmark/benchmark.h>

#include "platform/render/BitmapData.h"
#include "src/tirvel/outils/ScaleTool.h"

namespace tirvel::outils {
namespace {

// A button background of 60 x 88 pixels stretched to a 640 px bar, by repeating the middle
// column or by stretching it.
void BM_Scale3H(benchmark::State& state) {
    auto source = platform::BitmapData::create(60, 88, true, 0xFF5FB6EA).value();
    bool stretch = state.range(0) != 0;
    for (auto _ : state) {
        auto made = ScaleTool::scale3H(*source, 640, -1, -1, stretch);
        benchmark::DoNotOptimize(made);
    }
}
BENCHMARK(BM_Scale3H)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A 100 px footer tile repeated to 640 px.
void BM_ScaleH(benchmark::State& state) {
    auto source = platform::BitmapData::create(100, 98, true, 0xFF5FB6EA).value();
    for (auto _ : state) {
        auto made = ScaleTool::scaleH(*source, 640);
        benchmark::DoNotOptimize(made);
    }
}
BENCHMARK(BM_ScaleH)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tirvel::outils
