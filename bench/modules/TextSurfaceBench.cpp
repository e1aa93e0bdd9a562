#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/clip/Library.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/render/Renderer.h"
#include "platform/testing/Headless.h"
#include "src/modules/SurfaceTexte.h"
#include "src/qcm/MainQcm.h"
#include "src/qcmdata/Diapo.h"

namespace modules {
namespace {

using qcm::MainQcm;

constexpr int kWidth = 1125;
constexpr int kHeight = 2436;

// The text zone of a handset run of 1125 x 2436 (scale factor 1125 / 320) and a question with a
// lead text, a yes/no line, a two-line answer and an alternative.
struct TextZone {
    TextZone() {
        MainQcm::reset();
        MainQcm::ratio = kWidth / 320.0;
        MainQcm::appW = kWidth;
        MainQcm::appH = kHeight;
        MainQcm::defaultBoldFont = "HelveticaNeue-Bold";
        MainQcm::refMskY = 1000;
        auto library = std::make_shared<platform::Library>();
        if (!library->addFolder(std::string(ROADCODE_SOURCE_DIR) + "/assets/handset")) {
            std::abort();
        }
        auto lib = std::make_shared<platform::Sprite>();
        h.stage().addChild(lib);
        zone = library->createAs<platform::DisplayObjectContainer>("mc_ZoneTexteCl").value();
        lib->addChild(zone);
        surface = std::make_unique<SurfaceTexte>(zone, lib, library);
        diapo.nodiapo = 12;
        diapo.brps = "CD";
        diapo.qTxt = "Vous suivez un cycliste sur une route étroite.";
        diapo.rTxt = "Le cycliste roule au milieu de sa voie : attendez un endroit dégagé.";
        diapo.lines = {{"Je peux dépasser ce cycliste :", {"OUI", "NON", "", ""}},
                       {"Dans ce virage, je dois :",
                        {"", "", "ralentir fortement bien avant d'arriver au virage", "[OU]m'arrêter"}}};
    }
    ~TextZone() { MainQcm::reset(); }

    // A question page as the loop shows it: laid out, put in the zone, laid out for the stage.
    void show() {
        surface->setData(diapo);
        surface->affQuestion();
        surface->adaptSurfaceToStage(false);
    }

    platform::testing::Headless h{kWidth, kHeight, 30};
    platform::Renderer renderer;
    platform::DisplayObjectContainerPtr zone;
    std::unique_ptr<SurfaceTexte> surface;
    qcmdata::Diapo diapo;
};

// The two layouts of a question page (setData and the re-layout after the slide shows).
void BM_QuestionPageLayout(benchmark::State& state) {
    TextZone zone;
    for (auto _ : state) {
        zone.show();
    }
}
BENCHMARK(BM_QuestionPageLayout)->Unit(benchmark::kMillisecond);

// A question page from setData to its first full frame.
void BM_QuestionPageFirstFrame(benchmark::State& state) {
    TextZone zone;
    for (auto _ : state) {
        zone.show();
        zone.renderer.render(zone.h.stage());
    }
}
BENCHMARK(BM_QuestionPageFirstFrame)->Unit(benchmark::kMillisecond);

// The frame after a press on a letter: the tick toggles and the signal goes out.
void BM_LetterPressFrame(benchmark::State& state) {
    TextZone zone;
    zone.show();
    zone.renderer.render(zone.h.stage());
    auto letter = zone.zone->child<platform::DisplayObjectContainer>("mc_question")->getChildByName("mcC");
    const platform::Rectangle box = letter->getBounds(nullptr);
    for (auto _ : state) {
        zone.h.tap(box.x + box.width / 2, box.y + box.height / 2);
        zone.renderer.render(zone.h.stage());
    }
}
BENCHMARK(BM_LetterPressFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace modules
