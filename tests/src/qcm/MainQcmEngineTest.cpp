#include <gtest/gtest.h>

#include "QcmEngineFixture.h"
#include "platform/data/RemotingEnvelope.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/net/HttpStream.h"
#include "platform/text/TextField.h"
#include "src/modules/IResultatQcm.h"
#include "src/qcm/ConfirmQuit.h"
#include "tools/contentserver/ContentServer.h"

namespace qcm {
namespace {

using platform::Value;
using testing::QcmEngineFixture;
using testing::SlideSpec;

TEST(MainQcmEngineRulesTest, AnswersAreCheckedAgainstTheRightLetters) {
    struct Case {
        const char* brps;
        const char* ticked;
        bool right;
    };
    const Case cases[] = {
        {"CA", "AC", true},
        {"CA", "A", false},
        {"CA", "ABC", false},
        {"B", "B", true},
        {"B", "", false},
        {"ABCD", "ABCD", true},
        {"D", "d", false},
        // Only the first four characters count, and only the letters A to D among them.
        {"A-xB", "AB", true},
        {"ABCDA", "ABCD", true},
        {"BBBBC", "B", true},
    };
    for (const Case& c : cases) {
        std::array<bool, 4> answer{};
        for (char letter : std::string(c.ticked)) {
            if (letter >= 'A' && letter <= 'D') {
                answer[static_cast<std::size_t>(letter - 'A')] = true;
            }
        }
        EXPECT_EQ(answer == MainQcmEngine::rightLetters(c.brps), c.right) << c.brps << " / " << c.ticked;
    }
    EXPECT_EQ(MainQcmEngine::answerText({true, false, true, false}), "AC");
    EXPECT_EQ(MainQcmEngine::answerText({}), "");
}

TEST(MainQcmEngineRulesTest, PresetsTakeTheTickAndTheInstructorFromTheSettings) {
    for (bool tick : {false, true}) {
        for (bool monit : {false, true}) {
            auto presets = MainQcmEngine::buildPresets(tick, monit);
            ASSERT_EQ(presets.size(), 5u);
            for (const auto& [name, preset] : presets) {
                EXPECT_EQ(preset.size(), 13u) << name;
                EXPECT_FALSE(preset.at("btValidUserRqt")) << name;
                EXPECT_FALSE(preset.at("mcVolume")) << name;
            }
            EXPECT_EQ(presets["quest"]["btCocheTjCorr"], tick);
            EXPECT_EQ(presets["rep"]["btCocheTjCorr"], tick);
            EXPECT_FALSE(presets["corrResult"]["btCocheTjCorr"]);
            EXPECT_EQ(presets["rep"]["btMonit"], monit);
            EXPECT_EQ(presets["corrResult"]["btMonit"], monit);
            EXPECT_FALSE(presets["quest"]["btMonit"]);
        }
    }
    auto presets = MainQcmEngine::buildPresets(false, false);
    for (const auto& [button, on] : presets["wait"]) {
        EXPECT_EQ(on, button == "btAide") << button;
    }
    for (const auto& [button, on] : presets["ecranResult"]) {
        EXPECT_FALSE(on) << button;
    }
}

class MainQcmEngineTest : public QcmEngineFixture {};

TEST_F(MainQcmEngineTest, ConstructionBuildsTheRunInOrder) {
    settings["moniteurMode"] = "demo";
    build();
    ASSERT_EQ(art->numChildren(), 4);
    EXPECT_EQ(art->getChildAt(0)->name(), "mcAfficheur");
    EXPECT_EQ(art->getChildAt(1), engine->bgHeader);
    EXPECT_EQ(art->getChildAt(2), engine->_mcZoneTexte);
    EXPECT_EQ(art->getChildAt(3), engine->_mcOutils);
    EXPECT_EQ(engine->_mcIndic->name(), "mcIndic");
    EXPECT_EQ(engine->_mcIndic->parent(), engine->bgHeader.get());
    EXPECT_EQ(views.timer->seconds, 20);
    EXPECT_EQ(views.timer->indicator, engine->_mcIndic);
    EXPECT_EQ(views.monit->type, "demo");
    EXPECT_FALSE(views.monit->panel->visible());
    EXPECT_FALSE(engine->mcConfirmQuit->visible());
    EXPECT_EQ(engine->mcConfirmQuit->parent(), container.get());
    EXPECT_EQ(engine->diapoTotal, 3);
    EXPECT_EQ(engine->idDiapoLoadAct, 1);
    EXPECT_EQ(engine->etatAct, "");
    // Placed at 44 + 2 when made, then at 44 by the portrait layout of the on-stage step.
    EXPECT_DOUBLE_EQ(engine->mcAfficheur->y(), 44);
}

TEST_F(MainQcmEngineTest, PreloadAndLaunchShowTheFirstQuestion) {
    MainQcm::sndPrefVolumeStatus = false;
    build();
    engine->preload("normal");
    EXPECT_EQ(medias->requests, std::vector<int>{1});
    EXPECT_EQ(sent.count(MainQcmEngine::PRELOAD_OK), 0);
    medias->arrive(1);
    EXPECT_EQ(sent.count(MainQcmEngine::PRELOAD_OK), 1);
    EXPECT_TRUE(engine->isPreloaded);
    EXPECT_FALSE(views.outils->sound);
    EXPECT_EQ(views.outils->level, 0);

    engine->launch("normal");
    EXPECT_EQ(sent.count(MainQcm::LANDSCAPE_ENABLE), 1);
    EXPECT_EQ(h.stage().frameRate(), 5);
    EXPECT_EQ(engine->etatAct, "question");
    EXPECT_EQ(engine->idDiapoAct, 1);
    EXPECT_EQ(views.texte->diapo, 1);
    ASSERT_EQ(views.diapo->shown.size(), 1u);
    EXPECT_TRUE(views.diapo->shown[0].play);
    EXPECT_EQ(views.diapo->shown[0].volume, 0);
    EXPECT_TRUE(views.outils->isOn("btQuit"));
    EXPECT_FALSE(views.outils->isOn("btNextQ"));
    // The media window: question 2 is asked for as question 1 shows.
    EXPECT_EQ(medias->requests, (std::vector<int>{1, 2}));
    EXPECT_EQ(engine->idDiapoLoadAct, 2);
}

// What follows a validation, by configuration, for question 1 of 3 and for the last one.
TEST_F(MainQcmEngineTest, FlowAfterAnAnswerFollowsTheConfiguration) {
    struct Case {
        const char* name;
        bool corrFinUniq, suivanteAuto, tick;
        std::vector<SlideSpec> series;
        int question;  // the one answered
        const char* letters;
        // "next": the next question at once; "face": ticks and face, then the next question on
        // the face's end; "correction": face and correction page; "end": the end of the run.
        const char* then;
        const char* face;
    };
    const Case cases[] = {
        {"right, tick off", false, false, false, {{"A"}, {"B"}, {"C"}}, 1, "A", "face", "timer.playEmoGood"},
        {"right, tick on",
         false,
         false,
         true,
         {{"A"}, {"B"}, {"C"}},
         1,
         "A",
         "correction",
         "timer.playEmoGood"},
        {"wrong", false, false, false, {{"A"}, {"B"}, {"C"}}, 1, "B", "correction", "timer.playEmoBad"},
        {"wrong, straight on", false, true, false, {{"A"}, {"B"}, {"C"}}, 1, "B", "face", "timer.playEmoBad"},
        {"end-only correction", true, false, true, {{"A"}, {"B"}, {"C"}}, 1, "B", "next", ""},
        {"last, right, tick off", false, false, false, {{"A"}, {"B"}, {"C"}}, 3, "C", "end", ""},
        {"last, end-only correction", true, false, false, {{"A"}, {"B"}, {"C"}}, 3, "A", "end", ""},
        {"last, wrong", false, false, false, {{"A"}, {"B"}, {"C"}}, 3, "A", "correction", "timer.playEmoBad"},
        {"one-question series", false, false, false, {{"D"}}, 1, "D", "end", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings["corrFinUniq"] = c.corrFinUniq ? "1" : "0";
        settings["questionSuivanteAuto"] = c.suivanteAuto ? "1" : "0";
        settings["outilTjrsCorrigerDefault"] = c.tick ? "1" : "0";
        slides = c.series;
        views = {};
        sent.clear();
        start();
        for (int n = 1; n < c.question; ++n) {
            medias->ready(n + 1);
            answer(c.series[static_cast<std::size_t>(n - 1)].brps);
            if (engine->etatAct == "reponse") {
                views.outils->press("validUserRqt");
            } else if (engine->idDiapoAct == n) {
                views.timer->emoPlayed();
            }
        }
        ASSERT_EQ(engine->idDiapoAct, c.question);
        medias->ready(c.question + 1);
        views.log.clear();
        answer(c.letters);
        const std::string then = c.then;
        EXPECT_EQ(sent.count(MainQcmEngine::SEND_STATS), then == "end" ? 1 : 0);
        if (*c.face) {
            EXPECT_TRUE(views.log.has(c.face));
        } else {
            EXPECT_TRUE(views.log.with("timer.playEmo").empty());
        }
        if (then == "next") {
            EXPECT_EQ(engine->idDiapoAct, c.question + 1);
            EXPECT_TRUE(views.log.with("texte.affBRPS").empty());
        } else if (then == "face") {
            EXPECT_EQ(engine->idDiapoAct, c.question);
            EXPECT_TRUE(views.log.has("diapo.stopClip"));
            EXPECT_EQ(views.log.with("texte.affBRPS").size(), 1u);
            views.timer->emoPlayed();
            EXPECT_EQ(engine->idDiapoAct, c.question + 1);
            EXPECT_EQ(engine->etatAct, "question");
        } else if (then == "correction") {
            EXPECT_EQ(engine->etatAct, "reponse");
            EXPECT_TRUE(views.outils->isOn("btNextQ"));
            EXPECT_FALSE(views.outils->isOn("btValidUserRqt"));
            // Next ends the page.
            views.outils->press("validUserRqt");
            if (c.question == static_cast<int>(c.series.size())) {
                EXPECT_EQ(sent.count(MainQcmEngine::SEND_STATS), 1);
            } else {
                EXPECT_EQ(engine->idDiapoAct, c.question + 1);
            }
        }
        engine.reset();
    }
}

TEST_F(MainQcmEngineTest, RecordsOfAnAnswerATimeOutAndACorrectionPage) {
    start();
    medias->ready(2);
    finishReading();
    EXPECT_EQ(views.timer->starts, 1);
    answer("B");  // question 1 wants A
    auto names = [](const Value& entry) {
        std::vector<std::string> keys;
        for (const auto& member : entry.members()) {
            keys.push_back(member.name);
        }
        return keys;
    };
    const std::vector<std::string> answered = {
        "idDiapoInterne",         "themecode",       "brps",      "reponseUtilisateur",
        "reponseUtilisateurBool", "reponseCorrecte", "badEcouteQ"};
    EXPECT_EQ(names(record(1)), answered);
    EXPECT_EQ(record(1).get("idDiapoInterne").asString(), "d1");
    EXPECT_EQ(record(1).get("reponseUtilisateur").asString(), "B");
    EXPECT_TRUE(
        record(1).get("reponseUtilisateurBool").strictEquals(Value::array({false, true, false, false})));
    EXPECT_FALSE(record(1).get("reponseCorrecte").asBool());
    // The voice-over had 4 s left: too early.
    EXPECT_TRUE(record(1).get("badEcouteQ").asBool());
    // The correction page shows the recorded ticks.
    EXPECT_EQ(views.texte->ticks, (std::array<bool, 4>{false, true, false, false}));

    // Next on the correction page, with the letters as the page left them (none): the correction
    // was not read to its end.
    views.outils->press("validUserRqt");
    EXPECT_TRUE(record(1).get("badEcouteR").asBool());
    EXPECT_EQ(engine->idDiapoAct, 2);

    medias->ready(3);
    finishReading();
    views.timer->timeOut();
    EXPECT_EQ(views.log.count("texte.lockLetters"), 2);
    const std::vector<std::string> timedOut(answered.begin(), answered.end() - 1);
    EXPECT_EQ(names(record(2)), timedOut);
    EXPECT_EQ(record(2).get("reponseUtilisateur").asString(), "");
    EXPECT_TRUE(
        record(2).get("reponseUtilisateurBool").strictEquals(Value::array({false, false, false, false})));
    EXPECT_FALSE(record(2).get("reponseCorrecte").asBool());
    EXPECT_TRUE(views.log.has("timer.playEmoBad"));
    EXPECT_EQ(engine->etatAct, "reponse");
}

TEST_F(MainQcmEngineTest, TheValidateButtonFollowsTheLetters) {
    start();
    EXPECT_FALSE(views.outils->isOn("btValidUserRqt"));
    views.texte->tick("B");
    EXPECT_TRUE(views.outils->isOn("btValidUserRqt"));
    views.texte->tick("BD");
    views.texte->tick("");
    EXPECT_FALSE(views.outils->isOn("btValidUserRqt"));
}

TEST_F(MainQcmEngineTest, TheMediaWindowAndTheWaits) {
    start();
    // Question 2 has not arrived at Next: the loading view with help alone.
    answer("A");
    views.log.clear();
    views.timer->emoPlayed();
    EXPECT_EQ(engine->idDiapoAct, 2);
    EXPECT_EQ(engine->etatAct, "question");  // waiting is not a state
    EXPECT_EQ(engine->idDiapoWait, 2);
    EXPECT_FALSE(engine->_mcZoneTexte->visible());
    EXPECT_TRUE(views.log.has("timer.showMcLastSecond false"));
    EXPECT_TRUE(views.log.has("diapo.clearAll"));
    for (const auto& [button, on] : views.outils->onBar) {
        EXPECT_EQ(on, button == "btAide") << button;
    }
    EXPECT_EQ(views.diapo->shown.size(), 1u);
    // Another question's media arriving: the wait goes on.
    medias->arrive(5);
    EXPECT_EQ(views.diapo->shown.size(), 1u);
    medias->arrive(2);
    EXPECT_TRUE(engine->_mcZoneTexte->visible());
    EXPECT_TRUE(views.log.has("timer.showMcLastSecond true"));
    EXPECT_EQ(views.diapo->shown.size(), 2u);
    EXPECT_TRUE(views.outils->isOn("btQuit"));
    // n - 1 released, n + 1 asked for.
    EXPECT_EQ(medias->cleared, std::vector<int>{1});
    EXPECT_EQ(medias->requests, (std::vector<int>{1, 2, 3}));
    // A question already there: no wait.
    medias->ready(3);
    answer("B");
    views.timer->emoPlayed();
    EXPECT_EQ(engine->idDiapoAct, 3);
    EXPECT_EQ(views.diapo->shown.size(), 3u);
    EXPECT_EQ(medias->cleared, (std::vector<int>{1, 2}));
    // The request for N + 1 finds no slide.
    EXPECT_EQ(medias->requests.back(), 4);
    EXPECT_FALSE(medias->diapoElements.count(4));
}

TEST_F(MainQcmEngineTest, AFailedLoadStopsTheWaitAndAsksToQuit) {
    struct Case {
        const char* name;
        bool beforeTheWait;
    };
    for (const Case& c : {Case{"failure during the wait", false}, Case{"failure before the wait", true}}) {
        SCOPED_TRACE(c.name);
        views = {};
        sent.clear();
        start();
        if (c.beforeTheWait) {
            medias->fail(2);
        }
        answer("A");
        views.timer->emoPlayed();
        if (!c.beforeTheWait) {
            medias->fail(3);  // another question's failure does not end this wait
            EXPECT_EQ(sent.count(MainQcmEngine::LOAD_FAILED), 0);
            medias->fail(2);
        }
        ASSERT_EQ(sent.count(MainQcmEngine::LOAD_FAILED), 1);
        EXPECT_EQ(std::any_cast<int>(sent.records()[sent.records().size() - 1].copy->data), 2);
        EXPECT_FALSE(medias->hasEventListener(MediasLoader::DIAPO_LOADED));
        // The launcher's OK quits the run; nothing is stored.
        engine->quitQCM();
        EXPECT_EQ(sent.count(MainQcmEngine::CLOSE_QCM_NOW), 1);
        EXPECT_EQ(sent.count(MainQcmEngine::SEND_STATS), 0);
        engine.reset();
    }
    // The preload of question 1.
    views = {};
    sent.clear();
    build();
    engine->preload("normal");
    medias->fail(1);
    EXPECT_EQ(sent.count(MainQcmEngine::LOAD_FAILED), 1);
    EXPECT_EQ(sent.count(MainQcmEngine::PRELOAD_OK), 0);
}

TEST_F(MainQcmEngineTest, PauseAndResume) {
    auto& app = platform::NativeApplication::instance();
    start();
    medias->ready(2);
    // Before the reading ends: on the return the countdown starts at once.
    app.systemDeactivated();
    EXPECT_TRUE(views.log.has("timer.raz false"));
    EXPECT_TRUE(views.log.has("diapo.stopClip"));
    EXPECT_FALSE(engine->isAppActive);
    app.systemActivated();
    EXPECT_EQ(views.timer->starts, 1);
    EXPECT_TRUE(views.timer->running);
    // During the countdown: it restarts from zero.
    app.systemDeactivated();
    EXPECT_FALSE(views.timer->running);
    app.systemActivated();
    EXPECT_EQ(views.timer->starts, 2);

    // Answered, the face playing: the state is still "question" but the page is no longer
    // live, so the return starts no countdown and a late time-out records nothing.
    answer("A");
    app.systemDeactivated();
    app.systemActivated();
    EXPECT_EQ(views.timer->starts, 2);
    views.timer->timeOut();
    EXPECT_TRUE(record(1).get("reponseCorrecte").asBool());
    EXPECT_EQ(engine->idDiapoAct, 1);
    // A second validation while the face plays is ignored too.
    views.outils->press("validUserRqt");
    EXPECT_TRUE(record(1).get("reponseCorrecte").asBool());
    views.timer->emoPlayed();
    EXPECT_EQ(engine->idDiapoAct, 2);

    // On a correction page nothing restarts.
    answer("C");
    ASSERT_EQ(engine->etatAct, "reponse");
    const int starts = views.timer->starts;
    app.systemDeactivated();
    app.systemActivated();
    EXPECT_EQ(views.timer->starts, starts);
}

TEST_F(MainQcmEngineTest, AVideoQuestionResumesItsVideoBeforeItsLaunchTime) {
    auto& app = platform::NativeApplication::instance();
    slides = {{"A"}, {"B", "q2.mp4", 1500}, {"C", "q3.mp4"}};
    start();
    medias->ready(2);
    medias->ready(3);
    // A countdown has run earlier in the run.
    finishReading();
    answer("A");
    views.timer->emoPlayed();
    ASSERT_EQ(engine->idDiapoAct, 2);
    const auto& shown = views.diapo->shown.back();
    EXPECT_TRUE(shown.isVideo);
    EXPECT_TRUE(shown.waitForVideo);
    EXPECT_EQ(shown.videoFileName, "q2.mp4");
    EXPECT_EQ(shown.launchTime, 1500);
    EXPECT_TRUE(views.log.has("texte.showNothing"));

    views.log.clear();
    const int starts = views.timer->starts;
    app.systemDeactivated();
    app.systemActivated();
    EXPECT_TRUE(views.log.has("diapo.playClip null"));
    EXPECT_EQ(views.timer->starts, starts);
    // The launch time shows the text; the countdown waits for the end of the reading.
    views.diapo->videoLaunchTime();
    EXPECT_TRUE(views.log.has("texte.affQuestion"));
    EXPECT_EQ(views.timer->starts, starts);
    finishReading();
    EXPECT_EQ(views.timer->starts, starts + 1);
    // After the launch time a return restarts the countdown instead.
    views.log.clear();
    app.systemDeactivated();
    app.systemActivated();
    EXPECT_FALSE(views.log.has("diapo.playClip null"));
    EXPECT_EQ(views.timer->starts, starts + 2);
}

TEST_F(MainQcmEngineTest, SoundFollowsTheSwitchAlsoOnTheReturn) {
    auto& app = platform::NativeApplication::instance();
    for (const char* layout : {"handset", "tablet"}) {
        SCOPED_TRACE(layout);
        useLayout(layout);
        views = {};
        MainQcm::sndPrefVolumeStatus = true;
        start();
        views.outils->press("soundDisabled");
        EXPECT_EQ(views.diapo->volume, 0);
        views.outils->press("soundEnabled");
        EXPECT_EQ(views.diapo->volume, 1);
        views.outils->level = 2;
        views.outils->press("volumeChange");
        EXPECT_EQ(views.diapo->volume, 0.5);
        // Muted during the run: the return keeps it muted (handset), leaves it (tablet).
        views.outils->press("soundDisabled");
        views.diapo->volume = 0.75;
        app.systemDeactivated();
        app.systemActivated();
        EXPECT_EQ(views.diapo->volume, std::string(layout) == "handset" ? 0 : 0.75);
        // Each new slide plays at the bar's level.
        medias->ready(2);
        answer("A");
        views.timer->emoPlayed();
        EXPECT_EQ(views.diapo->shown.back().volume, 0);
        engine.reset();
    }
}

TEST_F(MainQcmEngineTest, TheBackKeyByStateAndLayout) {
    struct Case {
        const char* layout;
        bool landscape;
        const char* state;  // "" before the launch, "wait" while waiting for media
        bool confirmation;
    };
    const Case cases[] = {
        {"handset", false, "", true},         {"handset", false, "question", true},
        {"handset", false, "reponse", true},  {"handset", false, "wait", true},
        {"handset", true, "question", false}, {"handset", true, "reponse", false},
        {"tablet", false, "question", true},  {"tablet", true, "question", true},
        {"tablet", true, "wait", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + (c.landscape ? " landscape " : " portrait ") + c.state);
        useLayout(c.layout);
        views = {};
        const std::string state = c.state;
        if (state.empty()) {
            build();
        } else {
            start();
        }
        if (state == "reponse") {
            answer("D");
        } else if (state == "wait") {
            answer("A");
            views.timer->emoPlayed();
            ASSERT_EQ(engine->idDiapoWait, 2);
        }
        engine->_orientationLandscape = c.landscape;
        bool laterListenerHeard = false;
        auto& app = platform::NativeApplication::instance();
        const auto later = app.addEventListener(platform::KeyboardEvent::KEY_DOWN,
                                                [&](platform::Event&) { laterListenerHeard = true; });
        const bool proceed = h.key(platform::Keyboard::BACK);
        app.removeEventListener(later);
        EXPECT_FALSE(proceed);
        EXPECT_FALSE(app.exitRequested());
        EXPECT_EQ(engine->mcConfirmQuit->visible(), c.confirmation);
        EXPECT_EQ(laterListenerHeard, std::string(c.layout) == "tablet");
        engine.reset();
    }
}

TEST_F(MainQcmEngineTest, TheQuitConfirmationAndTheTearDown) {
    start();
    finishReading();
    views.outils->press("quit");
    ASSERT_TRUE(engine->mcConfirmQuit->visible());
    // It sits on top of the container, and the countdown goes on behind it.
    EXPECT_EQ(container->getChildAt(container->numChildren() - 1), engine->mcConfirmQuit);
    EXPECT_TRUE(views.timer->running);
    auto ct = engine->mcConfirmQuit->ct();
    auto tap = [this](const platform::DisplayObject& part) {
        platform::Rectangle bounds = part.getBounds(&h.stage());
        h.tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    };
    tap(*ct->getChildByName("btNon"));
    EXPECT_FALSE(engine->mcConfirmQuit->visible());
    EXPECT_EQ(sent.count(MainQcmEngine::CLOSE_QCM_NOW), 0);
    views.outils->press("quit");
    tap(*ct->getChildByName("tfTitre"));
    EXPECT_TRUE(engine->mcConfirmQuit->visible());
    tap(*ct->getChildByName("btOui"));
    EXPECT_EQ(sent.count(MainQcmEngine::CLOSE_QCM_NOW), 1);
    EXPECT_EQ(sent.count(MainQcmEngine::SEND_STATS), 0);

    // Torn down: nothing reaches the engine any more.
    views.log.clear();
    views.timer->timeOut();
    views.outils->press("validUserRqt");
    views.diapo->finLecture();
    medias->arrive(2);
    platform::NativeApplication::instance().systemDeactivated();
    platform::NativeApplication::instance().systemActivated();
    EXPECT_TRUE(views.log.lines().empty());
    EXPECT_FALSE(views.timer->listensForTimeOut());
    EXPECT_FALSE(medias->hasEventListener(MediasLoader::DIAPO_LOADED));
}

TEST_F(MainQcmEngineTest, TheConfirmationIsStyledForTheRun) {
    MainQcm::setAppDim(640, 960, 2, "HelveticaNeue", "HelveticaNeue-Bold");
    // The layout of the on-stage step takes the application size from the stage.
    h.stage().setScreenSize(640, 960);
    build();
    auto& confirm = *engine->mcConfirmQuit;
    EXPECT_EQ(confirm.fd()->width(), 640);
    EXPECT_EQ(confirm.fd()->height(), 960);
    auto ct = confirm.ct();
    auto title = ct->child<platform::TextField>("tfTitre");
    EXPECT_EQ(title->textColor(), ConfirmQuit::kTitleColor);
    EXPECT_EQ(title->getTextFormat().size.value_or(0), 34);
    EXPECT_EQ(title->getTextFormat().font.value_or(""), "HelveticaNeue-Bold");
    EXPECT_EQ(ct->child<platform::TextField>("tfDescription")->getTextFormat().font.value_or(""),
              "HelveticaNeue");
    auto yes = ct->child<platform::DisplayObjectContainer>("btOui");
    EXPECT_FALSE(yes->mouseChildren());
    auto fill = yes->child<platform::DisplayObjectContainer>("fd")->getChildByName("fd");
    EXPECT_EQ(fill->colorTransform().color(), ConfirmQuit::kYesColor);
    EXPECT_EQ(ct->getChildByName("box")->scaleX(), 2);
}

TEST_F(MainQcmEngineTest, HelpByState) {
    start();
    views.outils->press("aide");
    EXPECT_TRUE(MainQcm::helpID.strictEquals(Value::array({"12", "1"})));
    EXPECT_EQ(sent.count(MainQcm::QCM_SHOW_HELP), 1);
    answer("B");
    views.outils->press("aide");
    EXPECT_TRUE(MainQcm::helpID.strictEquals(Value::array({"12", "2"})));
    // The header's help button too.
    auto help = engine->bgHeader->child<platform::DisplayObjectContainer>("ctIco")->getChildByName("btHelp");
    help->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
    EXPECT_EQ(sent.count(MainQcm::QCM_SHOW_HELP), 3);
}

TEST_F(MainQcmEngineTest, TheInstructorMessage) {
    start();
    answer("B");
    views.monit->send("Pourquoi B ?");
    // No gateway is configured: the panel shows the failure on the next turn of the loop.
    EXPECT_TRUE(views.monit->results.empty());
    h.advance(1);
    EXPECT_EQ(views.monit->results, std::vector<bool>{false});
}

TEST_F(MainQcmEngineTest, TheSingleSlideModeCloses) {
    build();
    engine->preload("diapoUnique");
    EXPECT_EQ(sent.count(MainQcmEngine::CLOSE_QCM_NOW), 1);
    EXPECT_EQ(sent.count(MainQcmEngine::PRELOAD_OK), 0);
}

TEST_F(MainQcmEngineTest, TheToolBarsRelays) {
    start();
    views.outils->press("affFullScreen");
    views.outils->press("affNormal");
    EXPECT_EQ(sent.count(MainQcmEngine::AFF_FULL_SCREEN), 1);
    EXPECT_EQ(sent.count(MainQcmEngine::AFF_NORMAL), 1);
    views.outils->press("pause");
    views.outils->press("play");
    views.outils->press("repText");
    views.outils->press("questText");
    views.outils->press("monit");
    for (const char* line : {"diapo.pauseClip", "diapo.playClip", "texte.affReponse", "monit.openMonit"}) {
        EXPECT_TRUE(views.log.has(line)) << line;
    }
}

TEST_F(MainQcmEngineTest, TheHeaderAndSlideContainerAtConstruction) {
    struct Case {
        const char* layout;
        bool ios7, notched;
        double slideY, stripHeight;
        bool stripShown;
    };
    const Case cases[] = {
        {"handset", false, false, 46, 20, false}, {"handset", true, false, 66, 20, true},
        {"handset", true, true, 110, 44, true},   {"tablet", true, false, 46, 20, true},
        {"tablet", false, false, 46, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + (c.ios7 ? " iOS 7" : "") + (c.notched ? " notched" : ""));
        useLayout(c.layout);
        MainQcm::ios7rustine = c.ios7;
        MainQcm::isIphoneX = c.notched;
        views = {};
        onStageAtBuild = false;
        build();
        EXPECT_DOUBLE_EQ(engine->mcAfficheur->y(), c.slideY);
        auto strip = engine->bgHeader->getChildByName("ios7Status");
        auto fd = engine->bgHeader->getChildByName("fd");
        auto icons = engine->bgHeader->getChildByName("ctIco");
        EXPECT_EQ(strip->visible(), c.stripShown);
        EXPECT_DOUBLE_EQ(fd->width(), MainQcm::appW + 1);
        EXPECT_DOUBLE_EQ(fd->y(), c.ios7 ? c.stripHeight : 0);
        EXPECT_DOUBLE_EQ(icons->x(), std::round(fd->width() - icons->width() - 10));
        EXPECT_DOUBLE_EQ(engine->_mcIndic->x(), std::round(icons->x() - engine->_mcIndic->width()));
        if (c.notched) {
            EXPECT_DOUBLE_EQ(strip->height(), c.stripHeight);
            EXPECT_EQ(strip->colorTransform().color(), 0xFFFFFFu);
        }
        engine.reset();
        MainQcm::ios7rustine = false;
        MainQcm::isIphoneX = false;
    }
}

// On iOS the run is laid out before the stage turns, for the size the stage turns to: with a
// status bar that the stage keeps in normal display (the handset's portrait, the tablet's both
// orientations), a turn and back leaves the run laid out for the stage it had.
TEST_F(MainQcmEngineTest, OnIosTheRunIsLaidOutForTheStageItTurnsTo) {
    using platform::StageOrientation;
    for (const char* layout : {"handset", "tablet"}) {
        SCOPED_TRACE(layout);
        useLayout(layout);
        views = {};
        MainQcm::isIOS = true;
        MainQcm::ios7rustine = true;
        h.stage().setDisplayState(platform::DisplayState::Normal);
        h.stage().setScreenSize(320, 480, 20);
        start();
        MainQcm::appW = h.stage().stageWidth();
        MainQcm::appH = h.stage().stageHeight();
        for (StageOrientation turn : {StageOrientation::RotatedLeft, StageOrientation::Default,
                                      StageOrientation::RotatedRight, StageOrientation::UpsideDown}) {
            ASSERT_TRUE(h.rotate(turn));
            EXPECT_EQ(MainQcm::appW, h.stage().stageWidth()) << platform::orientationName(turn);
            EXPECT_EQ(MainQcm::appH, h.stage().stageHeight()) << platform::orientationName(turn);
        }
        EXPECT_EQ(h.stage().stageHeight(), 460);
        engine.reset();
        h.rotate(StageOrientation::Default);
    }
}

TEST_F(MainQcmEngineTest, AHolderIsHandedOverWhenItsClipIsRefused) {
    build();
    views.diapo->acceptClips = false;
    engine->preload("normal");
    medias->arrive(1);
    engine->launch("normal");
    ASSERT_EQ(views.diapo->shown.size(), 2u);
    EXPECT_EQ(views.diapo->shown[1].clip, medias->diapoElements.at(1)->q);
}

TEST_F(MainQcmEngineTest, TheHandsetLandscapeLayoutTakesButtonsOff) {
    start();
    engine->_orientationLandscape = true;
    medias->ready(2);
    answer("A");
    views.log.clear();
    views.timer->emoPlayed();
    EXPECT_TRUE(views.log.has("bar.disable btResultat"));
    EXPECT_FALSE(views.outils->isOn("btQuit"));
    answer("D");
    ASSERT_EQ(engine->etatAct, "reponse");
    EXPECT_FALSE(views.outils->isOn("btQuit"));
    EXPECT_TRUE(views.outils->isOn("btNextQ"));
}

TEST_F(MainQcmEngineTest, TheRunIsHandedBackOnce) {
    slides = {{"A"}};
    start();
    answer("A");
    EXPECT_EQ(sent.count(MainQcmEngine::SEND_STATS), 1);
    // Late events of the ended question change nothing.
    views.timer->timeOut();
    views.outils->press("validUserRqt");
    views.timer->emoPlayed();
    platform::NativeApplication::instance().systemDeactivated();
    platform::NativeApplication::instance().systemActivated();
    EXPECT_EQ(sent.count(MainQcmEngine::SEND_STATS), 1);
    EXPECT_TRUE(record(1).get("reponseCorrecte").asBool());
}

// The instructor message goes to the remote service with the question's record, and the answer
// reaches the panel; the local content server plays the service.
TEST_F(MainQcmEngineTest, TheInstructorMessageThroughALocalGateway) {
    tools::ContentServer server;
    auto started = server.start();
    if (!started.ok()) {
        GTEST_SKIP() << "the content server did not start: " << started.error().describe();
    }
    platform::HttpStream::setExtraCaFile(server.caFile());
    for (bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken" : "refused");
        Value etat = Value::object();
        etat.set("etat", taken);
        auto bytes = platform::RemotingEnvelope::encodeReply("/1", {false, etat, ""});
        ASSERT_TRUE(bytes.ok());
        ASSERT_TRUE(platform::FileSystem::writeBytes(server.root() + "/gateway", *bytes).ok());
        gateway = server.url("/gateway");
        views = {};
        start();
        answer("BD");
        const std::size_t before = server.requests().size();
        views.monit->send("Pourquoi pas B ?");
        for (int i = 0; i < 50 && views.monit->results.empty(); ++i) {
            (void)h.loop().settle(5000);
            h.advance(10);
        }
        ASSERT_EQ(views.monit->results, std::vector<bool>{taken});
        auto log = server.requests();
        ASSERT_EQ(log.size(), before + 1);
        std::string body = tools::ContentServer::postedBody(log.back());
        auto request = platform::RemotingEnvelope::decodeRequest(
            std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
        ASSERT_TRUE(request.ok()) << request.error().describe();
        EXPECT_EQ(request->procedure, "qcmService.sendToMoniteur");
        ASSERT_EQ(request->arguments.size(), 1u);
        Value expected = Value::object();
        expected.set("mess", "Pourquoi pas B ?");
        expected.set("idDiapoAff", 1);
        expected.set("idDiapoInterne", "d1");
        expected.set("themecode", "L");
        expected.set("brps", "A");
        expected.set("userReponse", "BD");
        EXPECT_TRUE(request->arguments[0].strictEquals(expected)) << request->arguments[0].debugString();
        engine.reset();
    }
    platform::HttpStream::setExtraCaFile("");
}

}  // namespace
}  // namespace qcm
