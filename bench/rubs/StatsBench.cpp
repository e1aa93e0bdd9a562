#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/rubs/StartedApp.h"
#include "platform/device/Capabilities.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/NativeServices.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/storage/StorageRoots.h"
#include "platform/testing/Headless.h"
#include "platform/testing/TempFolder.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/rubs/ScreenClasses.h"
#include "src/rubs/StatsProgress.h"
#include "src/shell/LayoutAssets.h"
#include "src/shell/Main.h"
#include "src/shell/MainApp.h"
#include "src/tirvel/appManager/AppManager.h"

namespace rubs {
namespace {

using appdata::AppData;
using platform::Value;

// The application started with a profile holding 1,000 recorded tests.
struct App : StartedApp {
    App() {
        Value history = Value::array();
        for (int i = 0; i < 1000; ++i) {
            Value e = Value::object();
            e.set("typeserie", i % 4 == 0 ? "exam" : i % 4 == 1 ? "thema" : "base");
            e.set("s", 1 + i % 45);
            e.set("fautes", i % 13);
            e.set("intitule", "Série " + std::to_string(1 + i % 45));
            e.set("dateRea", 1.5e12 + i * 8.64e7);
            history.push(std::move(e));
        }
        AppData::currentUserData()->obStats.set("tabSerieHistoBase", history);
    }
};

// From the entry into the statistics (the history rebuilt from 1,000 tests, 100 rows drawn) to
// the first full frame.
void BM_HistoryOpenToFirstFrame(benchmark::State& state) {
    App app;
    for (auto _ : state) {
        state.PauseTiming();
        app.go({2});
        app.renderer.render(app.h->stage());
        AppData::redrawHisto = true;
        state.ResumeTiming();
        app.request({6});
        app.h->advance(16);
        app.renderer.render(app.h->stage());
        state.PauseTiming();
        app.h->advance(1500);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryOpenToFirstFrame)->Unit(benchmark::kMillisecond);

// The progress graph drawn from the same 1,000 tests.
void BM_ProgressGraphOver1000Tests(benchmark::State& state) {
    App app;
    app.go({6});
    app.go({6, 2});
    tirvel::display::IRubPtr at = app.launcher->app()->mainRubManager();
    at = at->getCurrentInternalRub();
    auto graph = std::dynamic_pointer_cast<StatsProgress>(at ? at->getCurrentInternalRub() : nullptr);
    if (!graph) {
        state.SkipWithError("no progress graph");
        return;
    }
    for (auto _ : state) {
        graph->setSize(AppData::appW, AppData::appH);
        app.renderer.render(app.h->stage());
    }
}
BENCHMARK(BM_ProgressGraphOver1000Tests)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rubs
