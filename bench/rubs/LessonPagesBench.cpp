#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/rubs/StartedApp.h"
#include "platform/device/Capabilities.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/NativeServices.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Path.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/Headless.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/AppData.h"
#include "src/rubs/CoursContenu.h"
#include "src/rubs/CoursManager.h"
#include "src/rubs/CoursPage.h"
#include "src/rubs/ScreenClasses.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/Main.h"
#include "src/shell/MainApp.h"
#include "src/tirvel/appManager/AppManager.h"

namespace rubs {
namespace {

using appdata::AppData;

// The application started with the built lesson pack in its pack folder.
struct LessonApp : StartedApp {
    LessonApp() {
        std::error_code failed;
        std::filesystem::copy_file(platform::Path::join(ROADCODE_CONTENT_DIR, "packs/scours.cdb"),
                                   platform::Path::join(AppData::fileDirectory, "scours.cdb"),
                                   std::filesystem::copy_options::overwrite_existing, failed);
        if (failed) {
            std::abort();
        }
        AppData::isCoursDbLoaded = true;
    }
    ~LessonApp() { CoursManager::resetHandOver(); }
    // The thumbnails of the page shown that have their picture decoded.
    int thumbnailsShown() {
        auto pages = std::dynamic_pointer_cast<CoursContenu>(
            launcher->app()->mainRubManager()->getCurrentInternalRub());
        auto page = pages ? std::dynamic_pointer_cast<CoursPage>(pages->getCurrentInternalRub()) : nullptr;
        int shown = 0;
        for (const auto& frame : page ? page->frames() : std::vector<CoursPage::Frame>{}) {
            auto holder = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(frame.thumbnail);
            if (holder && holder->numChildren() > 0 && holder->getChildAt(0)->width() > 0) {
                ++shown;
            }
        }
        return shown;
    }
    void tapFooter(const char* button) {
        auto footer = AppData::footerCoursRef;
        auto box = footer->getChildByName(button)->getBounds(&h->stage());
        h->tap(box.x + box.width / 2, box.y + box.height / 2);
    }
};

// From the move to a page of four frames (four thumbnails read from the pack and decoded) to
// the first frame drawn with its pictures.
void BM_LessonPageOfFourPicturesToFirstFrame(benchmark::State& state) {
    LessonApp app;
    CoursManager::idPageSelected = {"11"};
    for (auto _ : state) {
        state.PauseTiming();
        app.go({2});
        app.renderer.render(app.h->stage());
        state.ResumeTiming();
        app.request({"10"});
        if (!app.h->settle()) {
            state.SkipWithError("the thumbnails did not land");
            return;
        }
        app.h->advance(16);
        app.renderer.render(app.h->stage());
        state.PauseTiming();
        // The page of the directions: three pictures and a text.
        if (app.thumbnailsShown() != 3) {
            state.SkipWithError("the first frame lacks the page's pictures");
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LessonPageOfFourPicturesToFirstFrame)->Unit(benchmark::kMillisecond);

// A Prev/Next page slide between two pages of pictures and text: the tap on the footer's
// button, then every frame of the 0.4 s slide (a 16 ms tick and its drawing) until the pages
// rest. The time is the whole slide's; the counters give its median frame and its longest (the
// one that makes the moving pages' pictures). The new page's thumbnails land before the first
// frame, outside the time.
void BM_LessonPageSlide(benchmark::State& state) {
    constexpr int kFrames = 28;
    LessonApp app;
    CoursManager::idPageSelected = {"11", "12"};
    app.go({"10"});
    app.h->settle();
    app.renderer.render(app.h->stage());
    bool next = true;
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        app.h->advance(1500);
        app.h->settle();
        app.renderer.render(app.h->stage());
        state.ResumeTiming();
        app.tapFooter(next ? "btNext" : "btPrev");
        next = !next;
        state.PauseTiming();
        app.h->settle();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            app.h->advance(16);
            app.renderer.render(app.h->stage());
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_frame_ms"] = frames[frames.size() / 2];
        state.counters["longest_frame_ms"] = frames.back();
    }
}
BENCHMARK(BM_LessonPageSlide)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubs
