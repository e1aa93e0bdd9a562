#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/Library.h"
#include "platform/clip/Loader.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/Headless.h"
#include "src/modules/SurfaceDiapo.h"
#include "src/qcm/MainQcm.h"

namespace modules {
namespace {

// The drawn slides of the content build, lightest first.
std::vector<std::filesystem::path> slidesBySize() {
    std::vector<std::filesystem::path> slides;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(ROADCODE_CONTENT_DIR) + "/media", ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            slides.push_back(entry.path());
        }
    }
    std::sort(slides.begin(), slides.end(), [](const auto& a, const auto& b) {
        return std::filesystem::file_size(a) < std::filesystem::file_size(b);
    });
    return slides;
}

// One zoom (pinch) or pan (drag) step of a slide fitted to the full width of a 1125 x 2436
// handset, through the surface's own touch handling, then the frame drawn. Argument 0: the
// median slide of the content, 1: the heaviest.
void BM_SurfaceZoomPanStep(benchmark::State& state) {
    const bool heaviest = state.range(0) != 0;
    const bool zoom = state.range(1) != 0;
    auto slides = slidesBySize();
    if (slides.empty()) {
        state.SkipWithError("no drawn slides: build the content first");
        return;
    }
    const auto& file = heaviest ? slides.back() : slides[slides.size() / 2];
    platform::testing::Headless h(1125, 2436, 5);
    qcm::MainQcm::reset();
    qcm::MainQcm::ratio = 3;
    qcm::MainQcm::appW = 1125;
    qcm::MainQcm::appH = 2436;
    qcm::MainQcm::isIOS = true;
    qcm::MainQcm::refStage = h.stagePtr();
    platform::Library library;
    (void)library.addFolder(std::string(ROADCODE_SOURCE_DIR) + "/assets/handset");
    auto container = std::make_shared<platform::Sprite>();
    container->setY(44 * 3 + 20 * 3);
    h.stage().addChild(container);
    SurfaceDiapo surface(container, library);
    auto loader = std::make_shared<platform::Loader>();
    auto bytes = platform::FileSystem::readBytes(file.string());
    if (!bytes) {
        state.SkipWithError("unreadable slide");
        return;
    }
    loader->loadBytes(*bytes);
    (void)h.settle();
    if (!surface.showClip(loader, false)) {
        state.SkipWithError("the slide did not load");
        return;
    }
    platform::Renderer renderer;
    renderer.render(h.stage());
    const auto bounds = surface.displayZone()->getBounds(&h.stage());
    const double cx = bounds.x + bounds.width / 2;
    const double cy = bounds.y + bounds.height / 2;
    if (zoom) {
        h.pinch(platform::GesturePhase::Begin, 1, cx, cy);
    } else {
        // Zoomed in first, so that there is room to pan.
        h.pinch(platform::GesturePhase::Begin, 2, cx, cy);
        renderer.render(h.stage());
        h.press(cx, cy);
    }
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        if (zoom) {
            h.pinch(platform::GesturePhase::Update, step < 20 ? 1.01 : 1 / 1.01, cx, cy);
        } else {
            h.move(cx + (step < 20 ? step : 40 - step) * 3.7, cy);
        }
        benchmark::DoNotOptimize(renderer.render(h.stage()));
    }
    state.SetLabel(file.filename().string() + ", " + std::to_string(std::filesystem::file_size(file)) +
                   " bytes");
    qcm::MainQcm::reset();
}
BENCHMARK(BM_SurfaceZoomPanStep)
    ->ArgNames({"heaviest", "zoom"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace
}  // namespace modules
