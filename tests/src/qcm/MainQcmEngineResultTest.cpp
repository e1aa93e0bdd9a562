// The end of a run: hand-back, results, review, quit, and the layout per orientation.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "QcmEngineFixture.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/testing/EventRecorder.h"
#include "src/qcm/ConfirmQuit.h"

namespace qcm::testing {
namespace {

using platform::StageOrientation;
using platform::Value;

class MainQcmEngineResultTest : public QcmEngineFixture {
  protected:
    // The engine built and answered to the end, with the host's part played: on "sendStats"
    // the results are asked for at once.
    void buildAndWire() {
        build();
        for (const char* document :
             {"fondQcmBase.svg", "fondQcmResultat.svg", "fondEcranResult.svg", "ecranResultat.svg"}) {
            addDocument(std::string(ROADCODE_SOURCE_DIR) + "/assets/" + layout + "/" + document);
        }
        for (const char* type : {MainQcm::LANDSCAPE_DISABLE, MainQcm::QCM_SHOW_SHARE, MainQcm::GO_LANDSCAPE,
                                 MainQcm::GO_DEFAULT}) {
            sent.watch(*container, type);
        }
        sent.watch(*engine, MainQcm::QCM_QUIT_AND_GOSTATS);
        engine->addEventListener(MainQcmEngine::SEND_STATS, [this](platform::Event&) {
            resultsAtHandBack = views.result != nullptr;
            engine->showStats("");
        });
    }

    // Answers question n with pAnswers[n - 1] (the right letters are "A"), through emoticons and
    // correction pages, until the run ends.
    void playTo(const std::vector<std::string>& pAnswers) {
        for (int guard = 0;
             guard < 60 && engine->etatAct != MainQcmEngine::ECRAN_RESULT && !engine->mcTourneMoi->parent();
             ++guard) {
            const int n = engine->idDiapoAct;
            if (!medias->diapoElements.count(n) || !medias->diapoElements[n]->isLoaded) {
                medias->arrive(n);
            }
            if (views.timer->listensForEmoPlayed()) {
                views.timer->emoPlayed();
            } else if (engine->etatAct == MainQcmEngine::QUESTION) {
                answer(pAnswers.at(static_cast<std::size_t>(n - 1)));
            } else if (engine->etatAct == MainQcmEngine::REPONSE) {
                views.outils->press("validUserRqt");
            }
            h.advance(20);
        }
    }

    // Question 1 on screen, with the host's part played.
    void startWired() {
        buildAndWire();
        engine->preload("normal");
        medias->arrive(1);
        engine->launch("normal");
    }

    // Five questions whose right letter is A, answered with the given letters.
    void finishRun(const std::vector<std::string>& pAnswers) {
        slides = std::vector<SlideSpec>(pAnswers.size(), SlideSpec{"A"});
        startWired();
        playTo(pAnswers);
    }

    // The media of the page asked for arrive and its deferred steps run.
    void pageArrives() {
        if (!medias->diapoElements.count(engine->idDiapoAct) ||
            !medias->diapoElements[engine->idDiapoAct]->isLoaded) {
            medias->arrive(engine->idDiapoAct);
        }
        h.advance(30);
    }

    std::set<int> held() const {
        std::set<int> ids;
        for (const auto& [id, element] : medias->diapoElements) {
            ids.insert(id);
        }
        return ids;
    }

    // A new run in the same test.
    void fresh() {
        if (container) {
            h.stage().removeChild(container);
        }
        TearDown();
        SetUp();
        sent.clear();
        resultsAtHandBack = true;
    }

    bool resultsShown() const {
        return engine->mcEcranResultat && engine->mcEcranResultat->parent() == art.get();
    }

    bool resultsAtHandBack = true;
};

TEST_F(MainQcmEngineResultTest, TheRunIsHandedBackOnceThenItsResultsAreBuiltAndShown) {
    finishRun({"A", "B", "A"});
    ASSERT_EQ(engine->etatAct, MainQcmEngine::ECRAN_RESULT);
    EXPECT_EQ(sent.count(MainQcmEngine::SEND_STATS), 1);
    EXPECT_FALSE(resultsAtHandBack) << "the results are built only after the hand-back";
    EXPECT_TRUE(resultsShown());
    EXPECT_EQ(h.stage().frameRate(), 25);
    EXPECT_EQ(sent.count(MainQcm::LANDSCAPE_DISABLE), 1);
    // Built in the order the results screen needs, with the advice of the recorder.
    const std::vector<std::string> order = {"result.makeGrilleInteractive", "result.makeThemes false",
                                            "result.makeTotal", "result.makeCoaching"};
    int at = -1;
    for (const std::string& line : order) {
        const int found = views.log.indexOf(line);
        EXPECT_GT(found, at) << line;
        at = found;
    }
    EXPECT_TRUE(medias->diapoElements.empty()) << "every question's media went before the results";
    ASSERT_TRUE(engine->mcFond);
    EXPECT_EQ(container->getChildIndex(engine->mcFond.get()), 0);
    // A later hand-back request changes nothing.
    engine->showStats("");
    EXPECT_EQ(sent.count(MainQcmEngine::SEND_STATS), 1);
}

TEST_F(MainQcmEngineResultTest, ReviewNavigation) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        std::string start;       // "all", "err" or a grid cell
        std::string moves;       // "<" previous, ">" next
        std::vector<int> pages;  // the page after the start and after each move; 0: back on the results
    };
    const Case cases[] = {
        {"every answer: previous on 1 stays", {"A", "B", "A", "B", "A"}, "all", "<>><", {1, 1, 2, 3, 2}},
        {"every answer: next on N ends", {"A", "B", "A", "B", "A"}, "5", ">", {5, 0}},
        {"grid cell 4, then previous", {"A", "B", "A", "B", "A"}, "4", "<<", {4, 3, 2}},
        {"wrong answers: previous on the first stays, next skips",
         {"A", "B", "A", "B", "A"},
         "err",
         "<>>",
         {2, 2, 4, 0}},
        {"a single wrong answer", {"A", "A", "B", "A", "A"}, "err", "<>", {3, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        finishRun(c.answers);
        ASSERT_EQ(engine->etatAct, MainQcmEngine::ECRAN_RESULT);
        if (c.start == "all") {
            views.result->press(modules::IResultatQcm::CORR_ALL);
        } else if (c.start == "err") {
            views.result->press(modules::IResultatQcm::CORR_ERR);
        } else {
            views.result->cell = std::stoi(c.start);
            views.result->press(modules::IResultatQcm::ON_BACKTODIAPO);
        }
        pageArrives();
        ASSERT_EQ(engine->etatAct, MainQcmEngine::CORR_RESULT);
        EXPECT_EQ(engine->idDiapoAct, c.pages[0]);
        EXPECT_FALSE(resultsShown());
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            views.outils->press(c.moves[i] == '<' ? "diapPrec" : "diapSuiv");
            pageArrives();
            const int page = c.pages[i + 1];
            if (page == 0) {
                EXPECT_EQ(engine->etatAct, MainQcmEngine::ECRAN_RESULT);
                EXPECT_TRUE(resultsShown());
                continue;
            }
            EXPECT_EQ(engine->idDiapoAct, page) << "move " << i;
            // At most the page left, the page shown and the one asked for in advance are held.
            EXPECT_LE(held().size(), 3u);
            EXPECT_TRUE(held().contains(page));
        }
    }
}

TEST_F(MainQcmEngineResultTest, AReviewMoveKeepsThePageLeftThePageShownAndTheNextOne) {
    finishRun({"A", "B", "A", "B", "A"});
    views.result->press(modules::IResultatQcm::CORR_ALL);
    pageArrives();
    EXPECT_EQ(held(), (std::set<int>{1, 2}));
    const struct {
        const char* move;
        std::set<int> held;
    } moves[] = {{"diapSuiv", {1, 2, 3}}, {"diapSuiv", {2, 3, 4}}, {"diapPrec", {1, 2, 3}}};
    for (const auto& step : moves) {
        views.outils->press(step.move);
        pageArrives();
        EXPECT_EQ(held(), step.held) << step.move << " to " << engine->idDiapoAct;
    }
}

TEST_F(MainQcmEngineResultTest, BackOnAReviewPageReturnsToTheResultsEvenWhileItsMediaLoad) {
    finishRun({"A", "B", "A"});
    views.result->press(modules::IResultatQcm::CORR_ALL);
    ASSERT_FALSE(medias->diapoElements[1]->isLoaded) << "the first page waits for its media";
    EXPECT_EQ(engine->etatAct, MainQcmEngine::CORR_RESULT);
    h.key(platform::Keyboard::BACK);
    EXPECT_EQ(engine->etatAct, MainQcmEngine::ECRAN_RESULT);
    EXPECT_TRUE(resultsShown());
    EXPECT_EQ(sent.count(MainQcmEngine::CLOSE_QCM_NOW), 0);
    // The page's media arriving later show nothing over the results.
    const std::size_t shown = views.diapo->shown.size();
    medias->arrive(1);
    h.advance(50);
    EXPECT_EQ(views.diapo->shown.size(), shown);
    EXPECT_TRUE(resultsShown());
    // Back on the results quits at once.
    h.key(platform::Keyboard::BACK);
    EXPECT_EQ(sent.count(MainQcmEngine::CLOSE_QCM_NOW), 1);
}

TEST_F(MainQcmEngineResultTest, TheQuitPathsTearDownStepByStep) {
    struct Case {
        const char* what;
        const char* press;  // on the results screen; null: the confirmation before the end
        const char* closing;
    };
    const Case cases[] = {
        {"results' quit", modules::IResultatQcm::ON_QUIT, MainQcmEngine::CLOSE_QCM_NOW},
        {"results' statistics", modules::IResultatQcm::ON_GO_STATS, MainQcm::QCM_QUIT_AND_GOSTATS},
        {"confirmation during the questions", nullptr, MainQcmEngine::CLOSE_QCM_NOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        if (c.press) {
            finishRun({"A", "B", "A"});
        } else {
            slides = std::vector<SlideSpec>(3, SlideSpec{"A"});
            startWired();
        }
        // A step that fails is written to the trace log; the others run and the close is sent.
        class BrokenPlayer : public FakeSurfaceDiapo {
          public:
            using FakeSurfaceDiapo::FakeSurfaceDiapo;
            void cleanQuit() override { throw std::runtime_error("the video player is gone"); }
        };
        engine->playerDiapo = std::make_shared<BrokenPlayer>(views.log, nullptr);
        platform::testing::TraceCapture trace;
        views.outils->sound = false;
        sent.clear();
        if (c.press) {
            views.result->press(c.press);
        } else {
            engine->mcConfirmQuit->dispatchEvent(platform::Event(ConfirmQuit::QUIT_QCM));
        }
        EXPECT_TRUE(trace.contains("the video player is gone"));
        EXPECT_EQ(sent.types(), (std::vector<std::string>{MainQcm::LANDSCAPE_DISABLE, c.closing}));
        EXPECT_FALSE(MainQcm::sndPrefVolumeStatus) << "the sound switch is handed back";
        EXPECT_EQ(sent.count(MainQcmEngine::SEND_STATS), 0);
        EXPECT_TRUE(medias->diapoElements.empty());
        // Nothing of the stage or the application reaches the engine any more.
        EXPECT_FALSE(h.stage().hasEventListener(platform::Event::RESIZE));
        h.key(platform::Keyboard::BACK);
        EXPECT_EQ(sent.count(c.closing), 1);
    }
}

TEST_F(MainQcmEngineResultTest, HelpAndShareFromTheResults) {
    finishRun({"A", "B", "A"});
    MainQcm::helpID = Value::array({"12", "5"});  // left by the themes tab
    views.result->press(modules::IResultatQcm::QCM_SHOW_HELP);
    EXPECT_EQ(MainQcm::helpID.at(1).asString(), "5");
    MainQcm::helpID = Value::array({"12", "1"});
    views.result->press(modules::IResultatQcm::QCM_SHOW_HELP);
    EXPECT_EQ(MainQcm::helpID.at(1).asString(), "4");
    EXPECT_EQ(sent.count(MainQcm::QCM_SHOW_HELP), 2);
    views.result->press(modules::IResultatQcm::QCM_SHOW_SHARE);
    EXPECT_EQ(sent.count(MainQcm::QCM_SHOW_SHARE), 1);
}

TEST_F(MainQcmEngineResultTest, AReplayOpensOnItsResultsAndHandsNothingBack) {
    settings["historique"] = "1";
    history = Value::object();
    for (int n = 1; n <= 3; ++n) {
        Value entry = Value::object();
        entry.set("idDiapoInterne", Value("d" + std::to_string(n)));
        entry.set("reponseCorrecte", Value(n != 2));
        entry.set("reponseUtilisateur", Value(n != 2 ? "A" : "B"));
        history.set(std::to_string(n), entry);
    }
    buildAndWire();
    engine->preload("historique");
    EXPECT_TRUE(engine->isPreloaded);
    EXPECT_TRUE(views.result) << "built at preload";
    engine->launch("historique");
    EXPECT_EQ(engine->etatAct, MainQcmEngine::ECRAN_RESULT);
    views.result->press(modules::IResultatQcm::CORR_ERR);
    pageArrives();
    EXPECT_EQ(engine->idDiapoAct, 2);
    views.outils->press("diapSuiv");
    EXPECT_EQ(engine->etatAct, MainQcmEngine::ECRAN_RESULT);
    EXPECT_EQ(sent.count(MainQcmEngine::SEND_STATS), 0);
}

// --- Layout per orientation ---

TEST_F(MainQcmEngineResultTest, AHandsetTurnedDuringAQuestionGoesFullScreenWithoutItsHeader) {
    slides = std::vector<SlideSpec>(3, SlideSpec{"A"});
    startWired();
    auto fd = engine->bgHeader->getChildByName("fd");
    auto icons = engine->bgHeader->getChildByName("ctIco");
    ASSERT_TRUE(h.rotate(StageOrientation::RotatedLeft));
    EXPECT_TRUE(engine->_orientationLandscape);
    EXPECT_EQ(h.stage().displayState(), platform::DisplayState::FullScreen);
    EXPECT_EQ(MainQcm::appW, h.stage().stageWidth());
    EXPECT_GT(MainQcm::appW, MainQcm::appH);
    EXPECT_GE(sent.count(MainQcm::GO_LANDSCAPE), 1);
    if (fd) {
        EXPECT_FALSE(fd->visible());
    }
    if (icons) {
        EXPECT_FALSE(icons->visible());
    }
    for (const char* button : {"btQuit", "btResultat", "btSwitchSound"}) {
        EXPECT_FALSE(views.outils->isOn(button)) << button;
    }
    // Back does nothing on a question in the handset's landscape layout.
    h.key(platform::Keyboard::BACK);
    EXPECT_FALSE(engine->mcConfirmQuit->visible());

    ASSERT_TRUE(h.rotate(StageOrientation::Default));
    EXPECT_FALSE(engine->_orientationLandscape);
    EXPECT_EQ(h.stage().displayState(), platform::DisplayState::Normal);
    EXPECT_GE(sent.count(MainQcm::GO_DEFAULT), 1);
    if (fd) {
        EXPECT_TRUE(fd->visible());
    }
    EXPECT_TRUE(views.outils->isOn("btQuit"));
    EXPECT_TRUE(views.outils->isOn("btSwitchSound"));
}

TEST_F(MainQcmEngineResultTest, ARunEndingInLandscapeIsStoredAtOnceAndShowsItsResultsInPortrait) {
    slides = std::vector<SlideSpec>(2, SlideSpec{"A"});
    startWired();
    ASSERT_TRUE(h.rotate(StageOrientation::RotatedRight));
    playTo({"A", "B"});

    EXPECT_EQ(sent.count(MainQcmEngine::SEND_STATS), 1) << "a finished test is stored before the turn";
    EXPECT_NE(engine->etatAct, MainQcmEngine::ECRAN_RESULT);
    EXPECT_FALSE(resultsShown());
    ASSERT_EQ(engine->mcTourneMoi->parent(), container.get());
    EXPECT_EQ(container->getChildIndex(engine->mcTourneMoi.get()), container->numChildren() - 1);
    EXPECT_EQ(sent.count(MainQcm::LANDSCAPE_DISABLE), 0) << "the learner must be able to turn";

    ASSERT_TRUE(h.rotate(StageOrientation::Default));
    EXPECT_EQ(engine->etatAct, MainQcmEngine::ECRAN_RESULT);
    EXPECT_TRUE(resultsShown());
    EXPECT_EQ(engine->mcTourneMoi->parent(), nullptr);
    EXPECT_EQ(sent.count(MainQcmEngine::SEND_STATS), 1) << "never handed back twice";

    // A review that ends in landscape waits for portrait behind the other clip.
    views.result->press(modules::IResultatQcm::CORR_ERR);
    pageArrives();
    ASSERT_TRUE(h.rotate(StageOrientation::RotatedLeft));
    views.outils->press("diapSuiv");
    EXPECT_EQ(engine->mcTourneMoiBack->parent(), container.get());
    EXPECT_FALSE(resultsShown());
    ASSERT_TRUE(h.rotate(StageOrientation::Default));
    EXPECT_TRUE(resultsShown());
    EXPECT_EQ(engine->mcTourneMoiBack->parent(), nullptr);
}

TEST_F(MainQcmEngineResultTest, ATabletTurnChangesOnlySizes) {
    useLayout("tablet");
    slides = std::vector<SlideSpec>(3, SlideSpec{"A"});
    h.stage().setScreenSize(768, 1024);
    start();
    const std::map<std::string, bool> bar = views.outils->onBar;
    ASSERT_TRUE(h.rotate(StageOrientation::RotatedLeft));
    EXPECT_EQ(h.stage().displayState(), platform::DisplayState::Normal);
    EXPECT_EQ(MainQcm::appW, 1024);
    EXPECT_EQ(views.outils->onBar, bar);
    EXPECT_EQ(container->y(), 0);
    if (auto fd = engine->bgHeader->getChildByName("fd")) {
        EXPECT_TRUE(fd->visible());
        EXPECT_EQ(fd->width(), 1024 + 1);
    }
}

TEST_F(MainQcmEngineResultTest, AResizeToNothingKeepsTheLastSize) {
    start();
    const int w = MainQcm::appW;
    const int hgt = MainQcm::appH;
    h.stage().setScreenSize(0, 480);
    EXPECT_EQ(MainQcm::appW, w);
    EXPECT_EQ(MainQcm::appH, hgt);
    h.stage().setScreenSize(320, 480);
}

TEST_F(MainQcmEngineResultTest, AnIosTurnIsLaidOutFromTheSizeBeforeItAndANoticeOfNoSizeIsIgnored) {
    MainQcm::isIOS = true;
    startWired();
    ASSERT_TRUE(h.rotate(StageOrientation::RotatedLeft));
    // Heard before the stage turns: the new width is the old height and the status bar.
    EXPECT_EQ(MainQcm::appW, 480 + 20);
    EXPECT_EQ(MainQcm::appH, 320);
    EXPECT_EQ(sent.count(MainQcm::GO_LANDSCAPE), 1);
    ASSERT_TRUE(h.rotate(StageOrientation::Default));
    EXPECT_EQ(sent.count(MainQcm::GO_DEFAULT), 1);

    const int w = MainQcm::appW;
    const int hgt = MainQcm::appH;
    h.stage().setScreenSize(0, 0);
    sent.clear();
    h.rotate(StageOrientation::RotatedRight);
    EXPECT_EQ(MainQcm::appW, w);
    EXPECT_EQ(MainQcm::appH, hgt);
    EXPECT_EQ(sent.count(MainQcm::GO_LANDSCAPE), 0) << "nothing is laid out into no room";
}

TEST_F(MainQcmEngineResultTest, ANotchedHandsetInPortraitStartsTheSlidesUnderItsHeader) {
    MainQcm::isIOS = true;
    MainQcm::ios7rustine = true;
    MainQcm::isIphoneX = true;
    MainQcm::ratio = 2;
    h.stage().setScreenSize(640, 960);
    startWired();
    ASSERT_TRUE(h.rotate(StageOrientation::RotatedLeft));
    ASSERT_TRUE(h.rotate(StageOrientation::Default));
    EXPECT_FALSE(engine->_orientationLandscape);
    EXPECT_DOUBLE_EQ(engine->mcAfficheur->y(), engine->bgHeader->height());
    ASSERT_TRUE(engine->mcConfirmQuit->ct());
    EXPECT_DOUBLE_EQ(engine->mcConfirmQuit->ct()->y(), 88 * 2);
}

TEST_F(MainQcmEngineResultTest, BackgroundsFillTheApplication) {
    buildAndWire();
    MainQcm::ratio = 2;
    MainQcm::appW = 640;
    MainQcm::appH = 960;
    engine->affFond("fondQcmBase");
    ASSERT_TRUE(engine->mcFond);
    EXPECT_EQ(container->getChildIndex(engine->mcFond.get()), 0);
    auto fd =
        std::dynamic_pointer_cast<platform::DisplayObjectContainer>(engine->mcFond)->getChildByName("fd");
    ASSERT_TRUE(fd);
    EXPECT_EQ(fd->width(), 640);
    EXPECT_EQ(fd->height(), 960);
    engine->affFond("fondEcranResult");
    EXPECT_EQ(container->getChildIndex(engine->mcFond.get()), 0);
    const int children = container->numChildren();
    engine->affFond("vide");
    EXPECT_FALSE(engine->mcFond);
    EXPECT_EQ(container->numChildren(), children - 1);
}

}  // namespace
}  // namespace qcm::testing
