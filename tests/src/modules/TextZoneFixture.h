#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/Library.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "platform/text/TextField.h"
#include "src/modules/SurfaceTexte.h"
#include "src/qcm/MainQcm.h"
#include "src/qcmdata/Diapo.h"

namespace modules::testing {

// A run's art container on a headless stage with the text zone of one layout in it, as the
// question loop sets them up, and the text surface over it. The layouts are drawn 320 x 480
// (handset) and 1024 x 768 (tablet) units.
class TextZoneFixture : public ::testing::Test {
  protected:
    using Line = qcmdata::Diapo::Line;

    // Sets the run's layout fields, loads the zone and the letter of the layout and builds the
    // surface; refMskY is where the slide surface would put the top of the text area.
    void make(const std::string& layout, bool landscape = false, double ratio = 1, double refMskY = 250) {
        qcm::MainQcm::reset();
        tablet = layout == "tablet";
        qcm::MainQcm::isTabletLayout = tablet;
        const int w = static_cast<int>((tablet ? 1024 : 320) * ratio);
        const int hgt = static_cast<int>((tablet ? 768 : 480) * ratio);
        resize(landscape ? std::max(w, hgt) : std::min(w, hgt),
               landscape ? std::min(w, hgt) : std::max(w, hgt));
        qcm::MainQcm::ratio = ratio;
        qcm::MainQcm::defaultFont = "HelveticaNeue";
        qcm::MainQcm::defaultBoldFont = "HelveticaNeue-Bold";
        qcm::MainQcm::refMskY = refMskY;
        library = std::make_shared<platform::Library>();
        for (const char* document : {"mc_ZoneTexteCl.svg", "rcLettre.svg"}) {
            load(layout, document);
        }
        auto made = library->createAs<platform::DisplayObjectContainer>("mc_ZoneTexteCl");
        ASSERT_TRUE(made) << made.error().describe();
        zone = *made;
        build(zone);
    }
    // A surface over any zone clip (tests of missing parts hand in their own).
    void build(platform::DisplayObjectContainerPtr pZone) {
        zone = std::move(pZone);
        h.stage().removeChildren();
        lib = std::make_shared<platform::Sprite>();
        h.stage().addChild(lib);
        lib->addChild(zone);
        surface = std::make_shared<SurfaceTexte>(zone, lib, library);
        for (const char* type : {ISurfaceTexte::SHOW_VALID, ISurfaceTexte::UNSHOW_VALID}) {
            events.watch(*zone, type, true);
        }
    }
    void load(const std::string& layout, const std::string& document) {
        const std::string path = std::string(ROADCODE_SOURCE_DIR) + "/assets/" + layout + "/" + document;
        auto bytes = platform::FileSystem::readBytes(path);
        ASSERT_TRUE(bytes) << bytes.error().describe();
        auto added = library->addDocumentBytes(*bytes);
        ASSERT_TRUE(added) << added.error().describe();
    }
    void resize(int w, int hgt) {
        h.stage().setScreenSize(w, hgt);
        qcm::MainQcm::appW = w;
        qcm::MainQcm::appH = hgt;
    }
    void TearDown() override { qcm::MainQcm::reset(); }

    static qcmdata::Diapo slide(std::vector<Line> lines, std::string qTxt = "", std::string brps = "A",
                                int number = 7) {
        qcmdata::Diapo diapo;
        diapo.nodiapo = number;
        diapo.brps = std::move(brps);
        diapo.qTxt = std::move(qTxt);
        diapo.rTxt = "La réponse est expliquée ici.";
        diapo.lines = std::move(lines);
        return diapo;
    }
    // The question as the loop shows it: laid out, in the zone, laid out again for the stage.
    void show(const qcmdata::Diapo& diapo) {
        surface->setData(diapo);
        surface->affQuestion();
        surface->adaptSurfaceToStage(qcm::MainQcm::appW > qcm::MainQcm::appH);
    }

    platform::DisplayObjectContainerPtr pane() const {
        return zone->child<platform::DisplayObjectContainer>("mc_question");
    }
    platform::DisplayObjectContainerPtr letter(char name) const {
        auto question = pane();
        return question ? question->child<platform::DisplayObjectContainer>(std::string("mc") + name)
                        : nullptr;
    }
    std::vector<platform::DisplayObjectContainerPtr> letters() const {
        std::vector<platform::DisplayObjectContainerPtr> found;
        for (char name : std::string("ABCD")) {
            if (auto one = letter(name)) {
                found.push_back(one);
            }
        }
        return found;
    }
    // The pane's text fields in child order.
    std::vector<platform::TextFieldPtr> fields() const {
        std::vector<platform::TextFieldPtr> found;
        for (const platform::DisplayObjectPtr& child : pane()->children()) {
            if (auto field = std::dynamic_pointer_cast<platform::TextField>(child)) {
                found.push_back(field);
            }
        }
        return found;
    }
    bool ticked(char name) const {
        auto one = letter(name);
        return one->getChildByName("mcUserSel")->visible() &&
               one->child<platform::TextField>("lettre")->textColor() == SurfaceTexte::TICKED_COLOR;
    }
    bool marked(char name) const { return letter(name)->getChildByName("fond")->visible(); }
    void pressOn(const platform::DisplayObject& object) {
        const platform::Rectangle box = object.getBounds(nullptr);
        h.tap(box.x + box.width / 2, box.y + box.height / 2);
    }
    void pressLetter(char name) { pressOn(*letter(name)); }
    std::array<bool, 4> answer() const { return surface->reponseSaisie(); }

    platform::testing::Headless h{320, 480, 30};
    std::shared_ptr<platform::Library> library = std::make_shared<platform::Library>();
    platform::DisplayObjectContainerPtr lib;
    platform::DisplayObjectContainerPtr zone;
    std::shared_ptr<SurfaceTexte> surface;
    platform::testing::EventRecorder events;
    bool tablet = false;
};

}  // namespace modules::testing
