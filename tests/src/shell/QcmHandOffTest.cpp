/*
 * Checks how the shell hands the display to a test run and takes it back, with a fake launcher in
 * place of the real one. A request either creates a launcher, which starts on the third frame
 * behind the waiting screen, or leads through dialogs and the download popup when packs are
 * missing. The launcher's events then close the run, open the statistics or show the help. The
 * tests follow this frame by frame and compare child order, titles, frame rate and status bar
 * colour, so the number of frames between two steps matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QcmRunFixture.h"
#include "platform/device/NativeServices.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/testing/EventRecorder.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/DownloadBytes.h"
#include "src/shell/Footer.h"
#include "src/shell/Header.h"
#include "src/shell/MenuLeft.h"
#include "src/shell/PopHelp.h"
#include "src/tirvel/appManager/AppManager.h"
#include "src/tirvel/appManager/HistoryManager.h"

namespace shell {
namespace {

using appdata::AppData;
using appdata::PopLoad;
using shell::testing::FakeQcmLauncher;
using tirvel::display::makeRubPath;

class QcmHandOffTest : public shell::testing::QcmRunFixture {
  protected:
    std::string title() { return app->header()->title()->text(); }
    // A dash stands for a hidden back button, which keeps it apart from a visible one with an
    // empty label.
    std::string backLabel() {
        return app->header()->backButton()->visible() ? app->header()->backLabel()->text() : "-";
    }
    std::string lastStatusBarCall() {
        std::string last;
        // The list holds all recorded native calls in order, so the last match is the colour now
        // in force. Without any match the result is empty.
        for (const std::string& call : platform::NativeServices::instance().calls()) {
            if (call.starts_with("setStatusBarColor")) {
                last = call;
            }
        }
        return last;
    }
    static std::string path() { return AppData::currentRubId.debugString(); }
    void go(const tirvel::display::RubPathPtr& to) {
        ASSERT_TRUE(nav().goRub(to));
        wait();
    }
    // A series started from the test hub and played until the test ends it.
    std::shared_ptr<FakeQcmLauncher> startRun() {
        // The pack comes before the request, which would otherwise offer a download. Four frames
        // cover the start on the third and the removal of the waiting screen on the next, so the
        // launcher returned is already playing.
        addPack("12");
        request(12, "base");
        frames(4);
        return launcherMade();
    }
};

TEST_F(QcmHandOffTest, TheRunStartsOnTheThirdFrameBehindTheWaitingScreen) {
    start("iphone8");
    addPack("12");
    request(12, "base");
    auto launcher = launcherMade();
    ASSERT_TRUE(launcher);
    ASSERT_TRUE(app->qcmLauncher());
    // Preparing: the launcher under the waiting screen, the header says what happens.
    EXPECT_EQ(launcher->frames, 0);
    // While the run is prepared the waiting screen is the top child and the launcher's view lies
    // directly under it, out of sight.
    EXPECT_EQ(app->getChildAt(app->numChildren() - 1), app->waitScreen());
    EXPECT_EQ(app->getChildAt(app->numChildren() - 2), launcher->view);
    EXPECT_EQ(title(), "Chargement");
    EXPECT_FALSE(app->header()->backButton()->visible());
    auto fd = app->waitScreen()->getChildByName("fd");
    // The dimmed part begins at the header's lower edge, so the title stays readable above it.
    EXPECT_EQ(fd->y(), app->header()->currentHeigth);
    // After two frames nothing has started and the screens are still on display; the third makes
    // the change.
    frames(2);
    EXPECT_EQ(launcher->launches, 0);
    EXPECT_TRUE(app->appManager()->parent());
    frames(1);
    // Playing: the launcher alone on top of hidden chrome, the screens off the display.
    EXPECT_EQ(launcher->launches, 1);
    // The launcher has received two frames when it is started, so the starting frame is not passed
    // to it beforehand.
    EXPECT_EQ(launcher->framesAtLaunch, 2);
    EXPECT_FALSE(app->appManager()->parent());
    EXPECT_FALSE(app->header()->visible());
    EXPECT_FALSE(app->background()->visible());
    EXPECT_FALSE(app->footerCours()->visible());
    EXPECT_EQ(app->getChildAt(app->numChildren() - 1), launcher->view);
    // The stage runs at 5 frames a second during the run and gets the rate of the device's menus
    // back at the close.
    EXPECT_EQ(h->stage().frameRate(), 5);
    EXPECT_EQ(lastStatusBarCall(), "setStatusBarColor 0x000000");
    // The waiting screen stays for the frame of the start, and goes on the next.
    EXPECT_EQ(app->waitScreen()->parent(), app.get());
    frames(1);
    EXPECT_FALSE(app->waitScreen()->parent());
    EXPECT_TRUE(app->runOnDisplay());
}

TEST_F(QcmHandOffTest, TheCloseRestoresTheMenusInTheirOrder) {
    struct Case {
        const char* device;
        double menuRate;
    };
    for (const Case& c :
         {Case{"iphone8", 30}, Case{"iphonex", 60}, Case{"ipad", 60}, Case{"android-tablet", 60}}) {
        start(c.device);
        const bool tablet = app->tabletLayout();
        // A screen that stays as it is when it shows again (the test hub picks a tab).
        go(makeRubPath({"5"}));
        // Title, back label and path are noted before the run, since the close has to bring back
        // exactly these.
        const std::string titleBefore = title();
        const std::string backBefore = backLabel();
        const std::string pathBefore = path();
        auto launcher = startRun();
        ASSERT_TRUE(launcher) << c.device;
        if (tablet) {
            EXPECT_FALSE(app->menuLeft()->visible()) << c.device;
        }
        launcher->send("qcm_quit_back_to_main");
        EXPECT_FALSE(app->qcmLauncher()) << c.device;
        EXPECT_FALSE(launcher->view->parent()) << c.device;
        // From the bottom: background, screens, lesson footer, ..., header, bottom bar.
        EXPECT_EQ(app->getChildAt(0), app->background()) << c.device;
        EXPECT_EQ(app->getChildAt(1), app->appManager()) << c.device;
        EXPECT_EQ(app->getChildAt(2), app->footerCours()) << c.device;
        EXPECT_EQ(app->getChildAt(app->numChildren() - 2), app->header()) << c.device;
        EXPECT_EQ(app->getChildAt(app->numChildren() - 1), app->footer()) << c.device;
        EXPECT_TRUE(app->header()->visible() && app->appManager()->visible() && app->background()->visible());
        // The lesson footer was hidden for the run but is not shown again, because screen 5 is no
        // lesson page.
        EXPECT_FALSE(app->footerCours()->visible()) << c.device;
        EXPECT_EQ(title(), titleBefore) << c.device;
        EXPECT_EQ(backLabel(), backBefore) << c.device;
        EXPECT_EQ(path(), pathBefore) << c.device;
        EXPECT_EQ(h->stage().frameRate(), c.menuRate) << c.device;
        EXPECT_EQ(lastStatusBarCall(), "setStatusBarColor 0x5FB6EA") << c.device;
        if (tablet) {
            EXPECT_TRUE(app->menuLeft()->visible()) << c.device;
        }
        // The launcher goes once the turn of its close is over.
        launcher.reset();
        // The launcher must survive the turn in which it sent its close event, because its own
        // code is still running then. One step later it has to be gone.
        EXPECT_TRUE(launcherMade()) << c.device;
        h->advance(1);
        EXPECT_FALSE(launcherMade()) << c.device;
        // Called by hand so that each device starts with a closed application. GoogleTest calls it
        // once more after the test body, so it must bear being run twice.
        TearDown();
    }
}

TEST_F(QcmHandOffTest, ResultsAskingForTheStatisticsLeadBackToTheLaunchingScreen) {
    for (const char* device : {"iphone8", "ipad"}) {
        start(device);
        go(makeRubPath({"5"}));
        const tirvel::display::RubNode launching = app->screenMap().returnRubData(*makeRubPath({"5"}));
        // The label expected on the back button is the screen's backtitle, or its maintitle when
        // it has none.
        const std::string launchingLabel = launching.hasAttribute("backtitle")
                                               ? launching.attribute("backtitle")
                                               : launching.attribute("maintitle");
        auto launcher = startRun();
        ASSERT_TRUE(launcher);
        launcher->send("qcm_quit_and_gostats");
        wait();
        // The tablet builds the path from strings and the handset from numbers, so the expected
        // value has to follow the layout.
        const platform::Value stats =
            app->tabletLayout() ? platform::Value::array({"6", "1"}) : platform::Value::array({6, 1});
        EXPECT_EQ(path(), stats.debugString()) << device;
        EXPECT_EQ(backLabel(), launchingLabel) << device;
        EXPECT_FALSE(h->key(platform::Keyboard::BACK)) << device;
        wait();
        // Back leads straight from the statistics to screen 5: the run is no stop of its own in
        // the history.
        EXPECT_EQ(path(), platform::Value::array({"5"}).debugString()) << device;
        TearDown();
    }
}

TEST_F(QcmHandOffTest, HelpDuringTheRunShowsOverItAndTheHeaderComesBackAfter) {
    start("iphone8");
    go(makeRubPath({"3"}));
    // The lambda is called at once. It opens and closes the help on the launching screen to learn
    // its key, which must be the same again after the run.
    const std::string keyBefore = [&] {
        platform::Event ask(Header::ON_GOHELP_REQUEST);
        app->header()->dispatchEvent(ask);
        std::string key = app->popupHelp()->currentKey();
        platform::Event close(PopHelp::ON_CLOSE_RQT);
        app->popupHelp()->dispatchEvent(close);
        return key;
    }();
    auto launcher = startRun();
    ASSERT_TRUE(launcher);
    // The help takes its key from the global path, so the test sets it to the quiz screen as a
    // playing launcher would. 12 and 2 give 12_2.
    AppData::currentRubId = platform::Value::array({"12", "2"});
    launcher->send("qcmShowHelpRequest");
    // During the run the launcher's view is the top child, so the help has to go above it to be
    // seen.
    EXPECT_EQ(app->getChildAt(app->numChildren() - 1), app->popupHelp());
    EXPECT_EQ(app->popupHelp()->currentKey(), "12_2");
    platform::Event close(PopHelp::ON_CLOSE_RQT);
    app->popupHelp()->dispatchEvent(close);
    // The launcher puts the launching screen's path back before it says the run is over.
    AppData::currentRubId = platform::Value::array({"3"});
    launcher->send("qcm_quit_back_to_main");
    platform::Event help(Header::ON_GOHELP_REQUEST);
    app->header()->dispatchEvent(help);
    // The key matches the one from before the run, so no trace of the quiz path is left in the
    // help.
    EXPECT_EQ(app->popupHelp()->currentKey(), keyBefore);
}

// A thematic test that cannot be drawn: the launcher closes from inside its own start and then
// shows its message over the menus.
TEST_F(QcmHandOffTest, ACloseInsideTheStartLeavesTheMenusAsTheCloseSetThem) {
    start("iphone8");
    bool aliveAfterClose = false;
    // The hook runs inside the launcher's start, so the close arrives while the shell is still in
    // the middle of starting it.
    onLaunch = [&](FakeQcmLauncher& launcher) {
        launcher.send("qcm_quit_back_to_main");
        // The launcher is read after its own close event. It must still exist at this point, with
        // its view and its count of 2 frames intact.
        aliveAfterClose = launcher.view && launcher.frames == 2;
        AppData::popupMenuRef->show("Ajouter un autre thème", "", "Ok",
                                    "Certains thèmes ont un nombre limité de questions. Selectionner un ou "
                                    "plusieurs thème supplémentaire pour continuer.",
                                    false, true);
    };
    // Five packs with pack 1 among them let the thematic test start without a download prompt.
    addPack("1");
    addPack("2");
    addPack("3");
    addPack("4");
    addPack("5");
    request(1, "thema");
    frames(3);
    EXPECT_TRUE(aliveAfterClose);
    // Closing from within the start must not lead the shell to make a second launcher.
    EXPECT_EQ(launchersMade(), 1);
    EXPECT_FALSE(app->qcmLauncher());
    EXPECT_TRUE(app->appManager()->parent());
    // The shell returns from the start after the menus were restored. If it then went on with its
    // settings for a run, the rate would be 5 and the status bar black.
    EXPECT_EQ(h->stage().frameRate(), 30);
    EXPECT_EQ(lastStatusBarCall(), "setStatusBarColor 0x5FB6EA");
    EXPECT_EQ(dialogText("tfTitre"), "Ajouter un autre thème");
    // The waiting screen goes on the next frame; the message stays over the menus.
    frames(1);
    EXPECT_FALSE(app->waitScreen()->parent());
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(app->getChildAt(app->numChildren() - 1), app->popup());
    EXPECT_FALSE(launcherMade());
}

TEST_F(QcmHandOffTest, ASecondRequestWhileARunIsUnderWayIsIgnored) {
    start("iphone8");
    addPack("12");
    request(12, "base");
    frames(1);
    // The second request comes while the run is being prepared, the third while it is playing.
    // Both are dropped, and once the close has been sent a request is accepted again, even in the
    // same frame.
    request(12, "base");
    EXPECT_EQ(launchersMade(), 1);
    frames(3);
    request(12, "base");
    EXPECT_EQ(launchersMade(), 1);
    EXPECT_EQ(launcherMade()->launches, 1);
    launcherMade()->send("qcm_quit_back_to_main");
    request(12, "base");
    EXPECT_EQ(launchersMade(), 2);
}

// The download prompts, step by step as the learner answers them.
TEST_F(QcmHandOffTest, ThePromptStateMachine) {
    struct Case {
        const char* what;
        // With base the id names one series and one pack is enough; exam and thema draw on several
        // packs.
        const char* mode;
        platform::Value id;
        // Packs in the folder before the first step. An entry such as 7 damaged writes a file with
        // unusable content under the name of pack 7.
        std::vector<std::string> packs;
        // "request", "add N" (a pack arrives in the folder), "complete", "error" (the download
        // popup's outcomes), "abort" (its close button), "loadAll" (its load-all button's
        // purpose), "confirm", "cancel" (the dialog's buttons), "lessons" (the lesson section).
        std::vector<std::string> steps;
        bool launched;
        const char* dialog;  // the dialog's title on top, or "" for none
        const char* confirm;
        // Whether the download popup is still on display at the end, be it under a dialog or on
        // its own.
        bool download;
        // The value left in refCurrentDL, which decides what a completed or failed download leads
        // to: test for one series, autoAll for loading all packs, LaunchAfterComplete once that is
        // done, cours for the lessons.
        const char* purpose;
        platform::Value path;
    };
    using V = platform::Value;
    const V menu = V::array({"2"});
    // A mock exam needs pack 1 and at least four others: 1, 2, 3 and 4 still ask, and with p1
    // added the test starts. A thematic test with 2 to 6 has five packs but lacks pack 1, so it
    // asks too. Loading all packs ends in a dialog, and the test starts on its confirm button
    // after the packs are checked again. A single series starts as soon as its pack is complete,
    // without a dialog.
    const Case cases[] = {
        {"a missing series pack offers its download",
         "base",
         7,
         {},
         {"request"},
         false,
         "",
         "",
         true,
         "test",
         menu},
        {"a downloaded pack starts the run",
         "base",
         7,
         {},
         {"request", "add 7", "complete"},
         true,
         "",
         "",
         false,
         "test",
         menu},
        {"a failed download asks over the popup",
         "base",
         7,
         {},
         {"request", "error"},
         false,
         "Erreur chargement",
         "Reprendre",
         true,
         "test",
         menu},
        {"Reprendre offers the popup again",
         "base",
         7,
         {},
         {"request", "error", "confirm"},
         false,
         "",
         "",
         true,
         "test",
         menu},
        {"Annuler after a failure removes the popup",
         "base",
         7,
         {},
         {"request", "error", "cancel"},
         false,
         "",
         "",
         false,
         "test",
         menu},
        {"the close button of a series download only removes it",
         "base",
         7,
         {},
         {"request", "abort"},
         false,
         "",
         "",
         false,
         "test",
         menu},
        {"a damaged pack is offered again",
         "base",
         7,
         {"7 damaged"},
         {"request"},
         false,
         "",
         "",
         true,
         "test",
         menu},
        {"a mock exam with pack 1 and three others asks first",
         "exam",
         1,
         {"1", "2", "3", "4"},
         {"request"},
         false,
         "Chargement",
         "Charger",
         false,
         "autoAll",
         menu},
        {"a mock exam with pack 1 and four others starts",
         "exam",
         1,
         {"1", "2", "3", "4", "p1"},
         {"request"},
         true,
         "",
         "",
         false,
         "",
         menu},
        {"a thematic test without pack 1 asks first",
         "thema",
         1,
         {"2", "3", "4", "5", "6"},
         {"request"},
         false,
         "Chargement",
         "Charger",
         false,
         "autoAll",
         menu},
        {"Annuler on the first dialog starts nothing",
         "exam",
         1,
         {},
         {"request", "cancel"},
         false,
         "",
         "",
         false,
         "autoAll",
         menu},
        {"Charger starts the load-all",
         "exam",
         1,
         {},
         {"request", "confirm"},
         false,
         "",
         "",
         true,
         "autoAll",
         menu},
        {"a completed load-all asks to start",
         "exam",
         1,
         {},
         {"request", "confirm", "add 1", "add 2", "add 3", "add 4", "add 5", "complete"},
         false,
         "Chargement",
         "Démarrer",
         false,
         "LaunchAfterComplete",
         menu},
        {"Démarrer starts the test",
         "exam",
         1,
         {},
         {"request", "confirm", "add 1", "add 2", "add 3", "add 4", "add 5", "complete", "confirm"},
         true,
         "",
         "",
         false,
         "LaunchAfterComplete",
         menu},
        {"Démarrer with packs still missing asks again",
         "exam",
         1,
         {},
         {"request", "confirm", "complete", "confirm"},
         false,
         "Chargement",
         "Charger",
         false,
         "autoAll",
         menu},
        {"a failed load-all resumes on Reprendre",
         "exam",
         1,
         {},
         {"request", "confirm", "error", "confirm"},
         false,
         "",
         "",
         true,
         "autoAll",
         menu},
        {"load-all from a one-series popup ends in the success dialog",
         "base",
         7,
         {},
         {"request", "loadAll", "add 7", "complete"},
         false,
         "Chargement",
         "Démarrer",
         false,
         "LaunchAfterComplete",
         menu},
        {"the lesson pack offers its download",
         "base",
         7,
         {},
         {"lessons"},
         false,
         "",
         "",
         true,
         "cours",
         V::array({"4"})},
        {"the close button of a lesson download leaves the lessons",
         "base",
         7,
         {},
         {"lessons", "abort"},
         false,
         "",
         "",
         false,
         "cours",
         menu},
        {"Annuler after a failed lesson download leaves the lessons",
         "base",
         7,
         {},
         {"lessons", "error", "cancel"},
         false,
         "",
         "",
         false,
         "cours",
         menu},
        {"a completed lesson download stays in the lessons",
         "base",
         7,
         {},
         {"lessons", "complete"},
         false,
         "",
         "",
         false,
         "cours",
         V::array({"4"})},
    };
    for (const Case& c : cases) {
        start("iphone8");
        for (const std::string& pack : c.packs) {
            if (pack.ends_with(" damaged")) {
                // The name ends at the space, so 7 damaged writes the file of pack 7. Its content
                // is no pack, and the request must offer the download as if the file were absent.
                ASSERT_TRUE(
                    platform::FileSystem::writeText(packFile(pack.substr(0, pack.find(' '))), "not a pack"));
            } else {
                addPack(pack);
            }
        }
        // Gives each row its own series and mode from the outset, including the rows that begin in
        // the lessons and make no request.
        AppData::setSerieIdAndMode(c.id, c.mode);
        for (const std::string& step : c.steps) {
            if (step == "request") {
                request(c.id, c.mode);
            } else if (step.starts_with("add ")) {
                // The number follows the four characters of the word and its space, so add 7 gives
                // 7.
                addPack(step.substr(4));
            } else if (step == "complete") {
                downloadSends(PopLoad::ON_COMPLETE);
            } else if (step == "error") {
                downloadSends(PopLoad::ON_ERROR);
            } else if (step == "abort") {
                // The close is a real press on the popup's button, whereas the end of a download
                // is sent as an event, since no download runs to its end here.
                press(*app->popupDL(), "bt0");
            } else if (step == "loadAll") {
                // Sets the purpose directly instead of pressing the load-all button, which is
                // enough to change what the next completion leads to.
                AppData::refCurrentDL = "autoAll";
            } else if (step == "confirm") {
                pressDialog("bt1");
            } else if (step == "cancel") {
                pressDialog("bt0");
            } else if (step == "lessons") {
                go(makeRubPath({"4"}));
            }
            // One frame passes after each step, so that what a step sets off has a turn before the
            // next answer.
            frames(1);
        }
        // A run starts on the third frame after its request, so four more frames bring even a
        // launch from the last step to its end state.
        frames(4);
        EXPECT_EQ(launchersMade() > 0, c.launched) << c.what;
        // A dialog that is shown must be the top child, above the download popup if both are
        // there. With no dialog the check below passes.
        const bool dialogOnTop = dialogShown() && app->getChildAt(app->numChildren() - 1) == app->popup();
        EXPECT_EQ(dialogShown() ? dialogText("tfTitre") : "", c.dialog) << c.what;
        EXPECT_TRUE(!dialogShown() || dialogOnTop) << c.what;
        if (dialogShown()) {
            EXPECT_EQ(dialogText("bt1"), c.confirm) << c.what;
            EXPECT_EQ(dialogText("bt0"), "Annuler") << c.what;
        }
        EXPECT_EQ(downloadShown(), c.download) << c.what;
        EXPECT_EQ(AppData::refCurrentDL, c.purpose) << c.what;
        // Leaving the lessons is a move between screens, so the path is compared after the move
        // has had time to finish.
        wait();
        EXPECT_EQ(path(), c.path.debugString()) << c.what;
        TearDown();
    }
}

TEST_F(QcmHandOffTest, TheDialogsSayWhatTheyMean) {
    start("iphone8");
    // No pack has been added, so the exam opens the first dialog, and confirming it starts the
    // load of all packs.
    request(1, "exam");
    EXPECT_EQ(dialogText("tfDescription"),
              "Au premier lancement, il est nécessaire de charger les tests disponibles.");
    pressDialog("bt1");
    downloadSends(PopLoad::ON_ERROR);
    EXPECT_EQ(
        dialogText("tfDescription"),
        "Le chargement a été interrompu, vérifier votre connexion et l'espace de stockage disponible sur "
        "votre appareil");
    pressDialog("bt0");
    // The cancel before this ended the first attempt, so the new request has to begin again with
    // the first dialog.
    request(1, "exam");
    pressDialog("bt1");
    downloadSends(PopLoad::ON_COMPLETE);
    // The success text depends on the completion event alone: no pack was added, and the packs are
    // not checked until the dialog is confirmed.
    EXPECT_EQ(dialogText("tfDescription"), "Chargement terminé avec succès");
}

// The replay of a recorded series needs that series' pack, and asks for it again after a
// failed download.
TEST_F(QcmHandOffTest, AReplayAsksForTheRecordedSeriesPack) {
    start("iphone8");
    auto profile = AppData::currentUserData();
    ASSERT_TRUE(profile);
    platform::Value entry = platform::Value::object();
    // The recorded history has a single entry, for series 12, so a replay of it has to ask for
    // that pack, although the request itself carries the id 0.
    entry.set("s", 12);
    platform::Value history = platform::Value::array({entry});
    profile->obStats.set("tabSerieHistoBase", history);
    request(0, "histoS");
    ASSERT_TRUE(downloadShown());
    auto urlOffered = [&] {
        // Starting the download reveals its address, and closing the popup ends it again. The
        // popup is therefore gone after each call, and the next check needs a new request. Without
        // a download the result is empty, which fails the search for the name.
        press(*app->popupDL(), "bt1");
        const auto& dl = app->popupDL()->currentDownload();
        std::string url = dl ? dl->url() : "";
        press(*app->popupDL(), "bt0");
        return url;
    };
    const std::string stem = PopLoad::obRefDb().at("12");
    EXPECT_NE(urlOffered().find(stem), std::string::npos);
    request(0, "histoS");
    downloadSends(PopLoad::ON_ERROR);
    // The retry must still know that the replay needs pack 12, so the same name is looked for in
    // the address offered now.
    pressDialog("bt1");
    ASSERT_TRUE(downloadShown());
    EXPECT_NE(urlOffered().find(stem), std::string::npos);
}

}  // namespace
}  // namespace shell
