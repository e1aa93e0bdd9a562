#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QcmViewsFakes.h"
#include "platform/clip/Library.h"
#include "platform/device/NativeApplication.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/storage/FileSystem.h"
#include "platform/testing/EventRecorder.h"
#include "platform/testing/Headless.h"
#include "src/qcm/MainQcm.h"
#include "src/qcm/MainQcmEngine.h"
#include "src/qcmdata/Config.h"
#include "src/qcmdata/DataEchange.h"
#include "src/qcmdata/SerieXml.h"
#include "src/qcmdata/User.h"

namespace qcm::testing {

// One question of a test series: its right letters, and a video name when it is a video question.
struct SlideSpec {
    std::string brps = "A";
    std::string video;
    int qLT = -1;
};

// A quiz run on the virtual clock with the views faked: the host's container on a headless
// stage, the art container inside it, the layout's library (its quiz clips plus stand-ins for the
// views' own clips), a series, a configuration and the engine. Settings are given as a map of
// keys to values ("1" on, "0" off, or a number); a test changes `settings`, `slides` or the
// layout before start().
class QcmEngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        MainQcm::reset();
        MainQcm::setAppDim(320, 480, 1, "HelveticaNeue", "HelveticaNeue-Bold");
    }
    void TearDown() override {
        engine.reset();
        MainQcm::reset();
    }

    // The layout of the run; its library is loaded at start().
    void useLayout(const std::string& pLayout) {
        layout = pLayout;
        MainQcm::isTabletLayout = pLayout == "tablet";
    }

    std::string configText() const {
        std::string text =
            "<conf><infoserie><data cle=\"internaltype\" valeur=\"base\"/></infoserie><setting>";
        for (const auto& [key, value] : settings) {
            const char* type = key == "tempsReponseGlobal" ? "int"
                               : key == "moniteurMode"     ? "String"
                                                           : "Boolean";
            text += "<data cle=\"" + key + "\" valeur=\"" + value + "\" type=\"" + type + "\"/>";
        }
        text +=
            "</setting><echangemethodes><data cle=\"sendToMoniteur\" serveur=\"sendToMoniteur\"/>"
            "<data cle=\"getUserStats\" serveur=\"getUserStats\"/></echangemethodes></conf>";
        return text;
    }

    std::string serieText() const {
        std::string text = "<morvanixml><info themes=\"L\"/>";
        int n = 0;
        for (const SlideSpec& slide : slides) {
            ++n;
            const std::string id = std::to_string(n);
            const std::string image = slide.video.empty() ? "s1/q" + id + ".svg" : "s1/" + slide.video;
            text += "<diapo nodiapo=\"" + id + "\" diapoid=\"d" + id + "\" themecode=\"L\" brps=\"" +
                    slide.brps + "\" refdb=\"1\" q_image=\"" + image + "\" r_anim=\"s1/r" + id + "ar.svg\"" +
                    (slide.qLT >= 0 ? " qLT=\"" + std::to_string(slide.qLT) + "\"" : std::string()) +
                    " q_txt=\"Question " + id +
                    "\"><q txt=\"Je\" A=\"passe\" B=\"m'arrête\" C=\"ralentis\" " +
                    "D=\"klaxonne\"/></diapo>";
        }
        return text + "</morvanixml>";
    }

    void loadLibrary() {
        library = std::make_unique<platform::Library>();
        const std::string folder = std::string(ROADCODE_SOURCE_DIR) + "/assets/" + layout + "/";
        for (const char* document :
             {"mcHeaderBg.svg", "ConfirmQuit.svg", "mcTournicoton.svg", "mcTournicotonBack.svg"}) {
            addDocument(folder + document);
        }
        addDocument(std::string(ROADCODE_SOURCE_DIR) + "/tests/src/qcm/data/engine-clips.svg");
    }
    void addDocument(const std::string& pPath) {
        auto bytes = platform::FileSystem::readBytes(pPath);
        ASSERT_TRUE(bytes) << bytes.error().describe();
        auto added = library->addDocumentBytes(*bytes);
        ASSERT_TRUE(added) << pPath << ": " << added.error().describe();
    }

    // Builds the engine with the container on the stage, as the host does.
    void build() {
        loadLibrary();
        auto parsedConfig = qcmdata::Config::parse(configText());
        ASSERT_TRUE(parsedConfig) << parsedConfig.error().describe();
        config = std::make_shared<qcmdata::Config>(std::move(*parsedConfig));
        auto parsedSerie = qcmdata::SerieXml::parse(serieText());
        ASSERT_TRUE(parsedSerie) << parsedSerie.error().describe();
        serie = std::make_shared<qcmdata::SerieXml>(std::move(*parsedSerie));
        user = std::make_shared<qcmdata::User>("Lou");
        medias = std::make_shared<FakeMediasLoader>();
        gestData = std::make_shared<qcmdata::DataEchange>(gateway, "qcmService", h.loop());
        gestData->_methodesRef = {{"sendToMoniteur", "sendToMoniteur"}, {"getUserStats", "getUserStats"}};
        MainQcm::refStage = h.stagePtr();
        container = std::make_shared<platform::Sprite>();
        art = std::make_shared<platform::Sprite>();
        container->addChild(art);
        if (onStageAtBuild) {
            h.stage().addChild(container);
        }
        engine = std::make_shared<MainQcmEngine>(container, art, config, gestData, user, serie, medias,
                                                 *library, views, history);
        for (const char* type :
             {MainQcmEngine::PRELOAD_OK, MainQcmEngine::SEND_STATS, MainQcmEngine::CLOSE_QCM_NOW,
              MainQcmEngine::LOAD_FAILED, MainQcmEngine::AFF_FULL_SCREEN, MainQcmEngine::AFF_NORMAL}) {
            sent.watch(*engine, type);
        }
        for (const char* type : {MainQcm::LANDSCAPE_ENABLE, MainQcm::QCM_SHOW_HELP}) {
            sent.watch(*container, type);
        }
    }

    // Built, preloaded with question 1 arrived, and launched: question 1 is on screen.
    void start() {
        build();
        engine->preload("normal");
        medias->arrive(1);
        engine->launch("normal");
    }

    // The slide's reading ends: the countdown starts.
    void finishReading() { views.diapo->finLecture(); }

    // The learner ticks the letters and validates.
    void answer(const std::string& pLetters) {
        views.texte->tick(pLetters);
        views.outils->press("validUserRqt");
    }

    const platform::Value& record(int pN) const { return user->statistiques.get(std::to_string(pN)); }

    platform::testing::Headless h{320, 480, 30};
    std::string layout = "handset";
    std::map<std::string, std::string> settings = {{"tempsReponseGlobal", "20"}};
    std::vector<SlideSpec> slides = {{"A"}, {"B"}, {"CA"}};
    // No gateway: an instructor message fails at once.
    std::string gateway;
    platform::Value history;
    // The host builds the engine with its container on the stage; off it, the engine lays out
    // only what it does at construction until the container arrives.
    bool onStageAtBuild = true;

    FakeQcmViews views;
    std::unique_ptr<platform::Library> library;
    std::shared_ptr<qcmdata::Config> config;
    std::shared_ptr<qcmdata::SerieXml> serie;
    std::shared_ptr<qcmdata::User> user;
    std::shared_ptr<FakeMediasLoader> medias;
    std::shared_ptr<qcmdata::DataEchange> gestData;
    std::shared_ptr<platform::Sprite> container;
    std::shared_ptr<platform::Sprite> art;
    std::shared_ptr<MainQcmEngine> engine;
    platform::testing::EventRecorder sent;
};

}  // namespace qcm::testing
