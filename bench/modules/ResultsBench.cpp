#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/clip/Library.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/render/Renderer.h"
#include "platform/testing/Headless.h"
#include "src/modules/ResultatQcm.h"
#include "src/qcm/MainQcm.h"
#include "src/qcmdata/Coaching.h"
#include "src/qcmdata/Config.h"
#include "src/qcmdata/SerieXml.h"
#include "src/qcmdata/User.h"

namespace modules {
namespace {

using qcm::MainQcm;

constexpr int kWidth = 1125;
constexpr int kHeight = 2436;
const char* const kThemes[] = {"L", "C", "R", "U", "D", "P", "M", "S", "E"};

// A 40-question run with 7 faults on a handset of 1125 x 2436 (scale factor 1125 / 320).
struct Results {
    Results() {
        MainQcm::reset();
        MainQcm::ratio = kWidth / 320.0;
        MainQcm::appW = kWidth;
        MainQcm::appH = kHeight;
        MainQcm::defaultFont = "HelveticaNeue";
        MainQcm::defaultBoldFont = "HelveticaNeue-Bold";
        if (!library.addFolder(std::string(ROADCODE_SOURCE_DIR) + "/assets/handset")) {
            std::abort();
        }
        std::string xml = "<morvanixml><info themes=\"L,C,R,U,D,P,M,S,E\"/>";
        user = std::make_shared<qcmdata::User>("Lou");
        user->statistiques = platform::Value::object();
        for (int i = 1; i <= 40; ++i) {
            xml += "<diapo nodiapo=\"" + std::to_string(i) + "\" themecode=\"" + kThemes[(i - 1) % 9] +
                   "\" brps=\"A\"/>";
            platform::Value entry = platform::Value::object();
            entry.set("reponseCorrecte", i % 6 != 0);
            user->statistiques.set(std::to_string(i), entry);
        }
        serie = std::make_shared<qcmdata::SerieXml>(qcmdata::SerieXml::parse(xml + "</morvanixml>").value());
        std::string conf =
            "<conf><infoserie><data cle=\"typeResult\" valeur=\"Série 4\"/></infoserie><setting>"
            "<data cle=\"resultAffThemes\" valeur=\"1\" type=\"Boolean\"/></setting><themesref>";
        for (const char* code : kThemes) {
            conf += std::string("<theme themecode=\"") + code + "\" nom=\"Thème " + code + "\"/>";
        }
        config =
            std::make_shared<qcmdata::Config>(qcmdata::Config::parse(conf + "</themesref></conf>").value());
    }
    ~Results() { MainQcm::reset(); }

    // Builds the screen in the question loop's order and puts it on the stage.
    void show() {
        h.stage().removeChildren();
        clip = library.createAs<platform::DisplayObjectContainer>("ecranResultat").value();
        h.stage().addChild(clip);
        screen = std::make_unique<ResultatQcm>(library, serie, user, clip, config, nullptr, nullptr,
                                               qcmdata::Coaching::advice("base", 7, 0, 0));
        screen->makeGrilleInteractive();
        screen->makeThemes(true);
        screen->makeTotal();
        screen->makeCoaching();
        screen->adaptSurfaceToStage(false);
    }

    platform::testing::Headless h{kWidth, kHeight, 25};
    platform::Library library;
    platform::Renderer renderer;
    std::shared_ptr<qcmdata::User> user;
    std::shared_ptr<qcmdata::SerieXml> serie;
    std::shared_ptr<qcmdata::Config> config;
    std::shared_ptr<platform::DisplayObjectContainer> clip;
    std::unique_ptr<ResultatQcm> screen;
};

// From the question loop's first call to the first frame drawn in full.
void BM_ResultsFirstFrame(benchmark::State& state) {
    Results results;
    for (auto _ : state) {
        results.show();
        results.renderer.render(results.h.stage());
    }
}
BENCHMARK(BM_ResultsFirstFrame)->Unit(benchmark::kMillisecond);

// The frame after a theme band is pressed: the highlight on the band's cells and the switch back
// to the grid pane.
void BM_ThemeBandPressFrame(benchmark::State& state) {
    Results results;
    results.show();
    platform::DisplayObjectContainer& themesTab = *results.screen->part("footerMenu/btTheme");
    platform::Rectangle tab = themesTab.getBounds(&results.h.stage());
    int band = 0;
    for (auto _ : state) {
        state.PauseTiming();
        results.h.tap(tab.x + tab.width / 2, tab.y + tab.height / 2);
        results.renderer.render(results.h.stage());
        const auto& pressed = *results.screen->bands()[static_cast<std::size_t>(++band % 9)].mc;
        platform::Rectangle bounds = pressed.getBounds(&results.h.stage());
        state.ResumeTiming();
        results.h.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        results.renderer.render(results.h.stage());
    }
}
BENCHMARK(BM_ThemeBandPressFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace modules
