#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/clip/Library.h"
#include "platform/render/Renderer.h"
#include "platform/testing/Headless.h"
#include "platform/tween/Tween.h"
#include "src/appdata/AppData.h"
#include "src/shell/Footer.h"
#include "src/shell/Header.h"

namespace shell {
namespace {

using appdata::AppData;

// The tablet chrome on an iPad-sized stage (1536 x 2048, scale factor 2), drawn once in full;
// each benchmark then measures the frames that one change of the chrome costs.
struct Chrome {
    Chrome() {
        AppData::reset();
        AppData::isTabletLayout = true;
        AppData::ratio = 2;
        AppData::appW = 1536;
        AppData::appH = 2048;
        AppData::defaultFont = "HelveticaNeue";
        AppData::defaultBoldFont = "HelveticaNeue-Bold";
        if (!library.addFolder(std::string(ROADCODE_SOURCE_DIR) + "/assets/tablet")) {
            std::abort();
        }
        header = Header::create(library).value();
        footer = Footer::create(library).value();
        h.stage().addChild(header);
        h.stage().addChild(footer);
        header->setHeaderBt("3.0");
        header->setData("Accueil", "Les séries");
        footer->setFooter("1");
        renderer.render(h.stage());
    }
    ~Chrome() { AppData::reset(); }

    platform::testing::Headless h{1536, 2048, 60};
    platform::Library library;
    platform::Renderer renderer;
    std::shared_ptr<Header> header;
    std::shared_ptr<Footer> footer;
};

void BM_HeaderTitleChange(benchmark::State& state) {
    Chrome chrome;
    const char* titles[2] = {"Les séries", "Test thématique"};
    int frame = 0;
    double area = 0;
    for (auto _ : state) {
        chrome.header->setData("Accueil", titles[++frame % 2]);
        platform::RenderStats stats = chrome.renderer.render(chrome.h.stage());
        area = stats.damage.width * stats.damage.height;
    }
    state.counters["damagePixels"] = area;
    state.counters["stagePixels"] = 1536.0 * 2048.0;
}
BENCHMARK(BM_HeaderTitleChange)->Unit(benchmark::kMicrosecond);

// One frame of the start button's fade-in: a tween step at 60 frames a second, then the render.
void BM_FooterStartButtonTweenFrame(benchmark::State& state) {
    Chrome chrome;
    double area = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 18 == 0) {
            state.PauseTiming();
            chrome.footer->showBtStart(false);
            chrome.footer->showBtStart(true);
            state.ResumeTiming();
        }
        chrome.h.advance(16);
        platform::RenderStats stats = chrome.renderer.render(chrome.h.stage());
        area = stats.damage.width * stats.damage.height;
    }
    state.counters["damagePixels"] = area;
}
BENCHMARK(BM_FooterStartButtonTweenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shell
