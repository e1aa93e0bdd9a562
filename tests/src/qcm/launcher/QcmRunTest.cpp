// Whole runs through the launcher: the series pack on disk, the profile on a temporary storage
// root, the host, the engine with its views faked, the record stored and the close chain.

#include <gtest/gtest.h>

#include <any>
#include <cerrno>
#include <functional>
#include <string>

#include "LauncherFixture.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/media/AudioMixer.h"
#include "platform/storage/AtomicFile.h"
#include "platform/testing/EventRecorder.h"
#include "src/appdata/RecordFiles.h"
#include "src/qcm/MediasLoader.h"

namespace qcm::testing {
namespace {

using appdata::AppData;
using platform::Value;

// Each test drives a real launcher and host and reaches the engine's faked views through the
// fixture's views, while heard collects the events the tests count. The host has to be taken from
// the launcher after a launch, since a close empties launcher->appQcm.
class QcmRunTest : public LauncherFixture {
  protected:
    void SetUp() override {
        LauncherFixture::SetUp();
        buildSerie7();
    }

    // Launches series 7 in mode "base" and lets question 1 arrive.
    void launchSerie7() {
        // The series and mode go into AppData before the launch, because launch() takes no
        // arguments and reads them from there.
        AppData::setSerieIdAndMode(Value(7), "base");
        launch();
        // This check comes before host is copied, as the lines below dereference it at once.
        ASSERT_TRUE(launcher->appQcm) << "the launch failed";
        host = launcher->appQcm;
        // The waiting clip shows over the hidden art until question 1 arrives.
        EXPECT_EQ(host->mcWait->parent(), host->mcConteneur.get());
        // These checks come before settle(), while the media are still outstanding. After it,
        // question 1 is shown, the clip has no parent and the art is visible.
        EXPECT_FALSE(host->mcLib->visible());
        EXPECT_EQ(heard.count(MainQcm::QCM_ENGINE_READY), 0);
        settle();
    }

    MainQcmEngine& engine() { return *host->engine; }

    // Plays every question, giving pAnswers[n - 1] to question n, until the results show (or the
    // run stops moving).
    void playTo(const std::vector<std::string>& pAnswers,
                const std::function<void(int)>& pBeforeAnswer = {}) {
        // Counts the screens already acted on. It starts at 0 although launchSerie7 has already
        // shown question 1, so the first pass finds a size of 1 against 0 and answers that
        // question straight away.
        std::size_t seen = 0;
        // The bound of 100 passes turns a stuck run into a failed check after the loop instead of
        // an endless test. The host's engine is tested first because a close may take it away.
        for (int guard = 0; guard < 100 && host->engine && engine().etatAct != MainQcmEngine::ECRAN_RESULT;
             ++guard) {
            settle();
            h.advance(20);
            // When the timer view waits for its animation to end, the run goes no further until
            // emoPlayed() is called. The fake view plays nothing, so the loop reports the end
            // itself and starts a new pass.
            if (views.timer->listensForEmoPlayed()) {
                views.timer->emoPlayed();
                continue;
            }
            // An unchanged count means no new screen has come, so nothing is pressed. Without this
            // a pass could validate the same screen twice.
            if (views.diapo->shown.size() == seen) {
                continue;
            }
            seen = views.diapo->shown.size();
            // A question needs an answer ticked before it is validated, while a correction screen
            // is only validated. Questions are numbered from 1, so question 3 takes pAnswers[2];
            // at() throws if the list is too short.
            if (engine().etatAct == MainQcmEngine::QUESTION) {
                if (pBeforeAnswer) {
                    pBeforeAnswer(engine().idDiapoAct);
                }
                views.texte->tick(pAnswers.at(static_cast<std::size_t>(engine().idDiapoAct - 1)));
                views.outils->press("validUserRqt");
            } else if (engine().etatAct == MainQcmEngine::REPONSE) {
                views.outils->press("validUserRqt");
            }
        }
    }

    // Number of runs in the profile's "base" history, used both on the profile in memory and on a
    // copy loaded again from disk.
    int historySize(const std::shared_ptr<appdata::CurrentUserData>& pProfile) const {
        return static_cast<int>(pProfile->obStats.get("tabSerieHistoBase").size());
    }

    // Shared with the launcher, so the host stays readable here after the launcher has let go of
    // it. Empty until a launch succeeds.
    std::shared_ptr<MainQcm> host;
};

TEST_F(QcmRunTest, AFinishedRunIsStoredBeforeItsResultsAndTheCloseChainIsHeard) {
    // Taken before the launch, to be compared after the close: a finished run must leave the
    // learner in the section they came from.
    const Value rubId = AppData::currentRubId;
    launchSerie7();
    ASSERT_EQ(views.diapo->shown.size(), 1u) << "question 1 shows once its media arrived";
    EXPECT_EQ(heard.count(MainQcm::QCM_ENGINE_READY), 1);
    EXPECT_EQ(host->mcWait->parent(), nullptr);
    EXPECT_TRUE(host->mcLib->visible());
    // When the host asks for the store, the record is on disk and no results screen exists.
    bool checkedOrder = false;
    // The checks sit inside the listener because only that moment shows the order: the history
    // already holds 1 run and views.result is still empty. If the event never came they would not
    // run at all, which is why checkedOrder is tested afterwards.
    host->addEventListener(MainQcm::QCM_SENDS_STATS_REQUEST, [&](platform::Event&) {
        checkedOrder = true;
        EXPECT_FALSE(views.result);
        EXPECT_EQ(historySize(AppData::currentUserData()), 1);
    });

    playTo({"B", "B", "AC"});

    ASSERT_EQ(engine().etatAct, MainQcmEngine::ECRAN_RESULT);
    EXPECT_TRUE(checkedOrder);
    EXPECT_EQ(heard.count(MainQcm::QCM_SENDS_STATS_REQUEST), 1);
    ASSERT_TRUE(views.result);
    EXPECT_FALSE(popupShows());

    // Read back from disk with the application's own reader.
    auto stored = appdata::CurrentUserData::load(1, "Lou");
    ASSERT_TRUE(stored) << stored.error().describe();
    ASSERT_EQ(historySize(*stored), 1);
    const Value& entry = (*stored)->obStats.get("tabSerieHistoBase").at(0);
    EXPECT_EQ(entry.get("s").asInt(), 7);
    // The answers live in a file of their own, named after the history entry's dateRea, so reading
    // it also proves that the entry and the file agree on that key.
    auto answers =
        appdata::RecordFiles::read("u/1/histoqcm/" + std::to_string(entry.get("dateRea").asInt64()));
    ASSERT_TRUE(answers) << answers.error().describe();
    // Answers are keyed by question number as text. Question 2 was given "B" and is stored as
    // wrong, so the file holds a real marking and not just a copy of what was ticked.
    EXPECT_TRUE(answers->get("1").get("reponseCorrecte").asBool());
    EXPECT_FALSE(answers->get("2").get("reponseCorrecte").asBool());
    EXPECT_EQ(answers->get("3").get("reponseUtilisateur").asString(), "AC");

    // The results' quit: torn down, washed, released, and the shell hears the close.
    mixer.setVolume(0.25);
    views.result->press(modules::IResultatQcm::ON_QUIT);
    EXPECT_EQ(heard.count(QcmLauncher::QCM_QUIT), 1);
    EXPECT_EQ(launcher->numChildren(), 0);
    EXPECT_FALSE(launcher->appQcm);
    EXPECT_EQ(AppData::currentRubId.debugString(), rubId.debugString());
    EXPECT_EQ(mixer.volume(), 1);
    // The profile's first run writes the sound preference.
    auto reread = appdata::CurrentUserData::load(1, "Lou");
    EXPECT_TRUE((*reread)->obPref.get("sndEnabled").asBool());
    EXPECT_EQ(historySize(*reread), 1);
    // Lets anything the closed run left queued come due while the fixture still exists, so a late
    // callback would show up here.
    settle();
    h.advance(100);
}

TEST_F(QcmRunTest, AQuitRunAndAReplayStoreNothing) {
    launchSerie7();
    // Quit only opens a confirmation; the run ends when that dialog sends QUIT_QCM, which the test
    // sends in its place.
    views.outils->press("quit");
    ASSERT_TRUE(engine().mcConfirmQuit);
    engine().mcConfirmQuit->dispatchEvent(platform::Event(ConfirmQuit::QUIT_QCM));
    EXPECT_EQ(heard.count(QcmLauncher::QCM_QUIT), 1);
    EXPECT_EQ(heard.count(MainQcm::QCM_SENDS_STATS_REQUEST), 0);
    EXPECT_EQ(historySize(AppData::currentUserData()), 0);

    // A replay of a recorded run of series 7 opens on its results, inside the launch.
    recordRun(Value(7), "base", 3);
    // Drops the events of the run just quit, so that the exact list compared below holds the
    // replay's events alone.
    heard.clear();
    AppData::setSerieIdAndMode(Value(0), "histoS");
    launch();
    ASSERT_TRUE(launcher->appQcm);
    host = launcher->appQcm;
    // No settle() comes between launch() and this check: the results must already be there when
    // the launch returns.
    EXPECT_EQ(engine().etatAct, MainQcmEngine::ECRAN_RESULT);
    EXPECT_EQ(host->mcWait->parent(), nullptr);
    EXPECT_EQ(heard.count(MainQcm::QCM_ENGINE_READY), 0) << "a replay launches inside its ini";
    EXPECT_FALSE(launcher->isHisto);
    views.result->press(modules::IResultatQcm::ON_GO_STATS);
    EXPECT_EQ(heard.types(), (std::vector<std::string>{QcmLauncher::QCM_QUIT_AND_GOSTATS}));
    // The history was empty before recordRun, so the single entry is the recorded run and the
    // replay has added none.
    EXPECT_EQ(historySize(AppData::currentUserData()), 1);
}

TEST_F(QcmRunTest, TheRunTakesTheApplicationsLayout) {
    // The views and the engine read the run's layout flag: a tablet run lays out as a tablet.
    AppData::isTabletLayout = true;
    // Set to the opposite of the application's flag, so that true after the launch can only come
    // from the launch itself.
    MainQcm::isTabletLayout = false;
    AppData::setSerieIdAndMode(Value(7), "base");
    launch();
    ASSERT_TRUE(launcher->appQcm);
    EXPECT_TRUE(MainQcm::isTabletLayout);
    // The flag is static and outlives the fixture object, so it is put back for whatever runs
    // next.
    AppData::isTabletLayout = false;
}

TEST_F(QcmRunTest, AStoreThatFailsIsToldAndTheResultsStillShow) {
    launchSerie7();
    // Every write fails from the last answer on: the record cannot be stored.
    playTo({"B", "A", "AC"}, [](int pN) {
        // The hook runs before the answer is ticked, so questions 1 and 2 are played with working
        // storage, and every write step after that returns EIO.
        if (pN == 3) {
            platform::AtomicFile::setFaultHook([](platform::AtomicFile::Step) { return EIO; });
        }
    });
    // The fault hook is global, so it is lifted before the assertions: a fatal one would leave the
    // test with writes still failing.
    platform::AtomicFile::setFaultHook({});
    EXPECT_EQ(engine().etatAct, MainQcmEngine::ECRAN_RESULT);
    ASSERT_TRUE(popupShows());
    auto* text = AppData::popupMenuRef->ct()->child<platform::TextField>("tfDescription").get();
    EXPECT_NE(text->text().find("n'a pas pu être enregistré"), std::string::npos);
}

TEST_F(QcmRunTest, MediaThatCannotBeLoadedAreToldAndTheirOkQuitsTheRun) {
    launchSerie7();
    // The failure is sent by hand on the engine, so the test needs no broken media and covers only
    // how the launcher reacts.
    engine().dispatchEvent(platform::Event(MainQcmEngine::LOAD_FAILED, std::any(2)));
    ASSERT_TRUE(popupShows());
    auto* text = AppData::popupMenuRef->ct()->child<platform::TextField>("tfDescription").get();
    EXPECT_EQ(text->text(), QcmLauncher::kLoadFailedText);
    EXPECT_EQ(heard.count(QcmLauncher::QCM_QUIT), 0) << "the run waits for the learner";
    AppData::popupMenuRef->dispatchEvent(platform::Event(shell::Popup::ON_VALID));
    EXPECT_EQ(heard.count(QcmLauncher::QCM_QUIT), 1);
    EXPECT_EQ(heard.count(MainQcm::QCM_SENDS_STATS_REQUEST), 0);
    EXPECT_FALSE(launcher->appQcm);
    // The dialog serves other callers afterwards without quitting anything.
    AppData::popupMenuRef->dispatchEvent(platform::Event(shell::Popup::ON_VALID));
    EXPECT_EQ(heard.count(QcmLauncher::QCM_QUIT), 1);
}

TEST_F(QcmRunTest, TheLauncherRelaysRotationHelpAndShare) {
    launchSerie7();
    platform::DisplayObjectContainer& container = *host->mcConteneur;

    // The help target travels in this static and not in the event, so it has to be set before the
    // event is sent. The launcher then makes it the current section.
    MainQcm::helpID = Value::array({"12", "2"});
    container.dispatchEvent(platform::Event(MainQcm::QCM_SHOW_HELP));
    EXPECT_EQ(heard.count(QcmLauncher::SHOW_HELP), 1);
    EXPECT_EQ(AppData::currentRubId.debugString(), MainQcm::helpID.debugString());

    container.dispatchEvent(platform::Event(MainQcm::LANDSCAPE_DISABLE));
    EXPECT_FALSE(AppData::orientationEnabled());
    EXPECT_FALSE(h.rotate(platform::StageOrientation::RotatedLeft)) << "the shell's veto holds";
    container.dispatchEvent(platform::Event(MainQcm::LANDSCAPE_ENABLE));
    EXPECT_TRUE(AppData::orientationEnabled());

    AppData::isIOS7p = true;
    AppData::headerMenuRef->currentHeigth = 64;
    container.dispatchEvent(platform::Event(MainQcm::GO_LANDSCAPE));
    // In landscape the host moves up by the header's height less 20: with a height of 64 it lands
    // at -44.
    EXPECT_EQ(host->y(), -64 + 20);
    container.dispatchEvent(platform::Event(MainQcm::GO_DEFAULT));
    EXPECT_EQ(host->y(), 0);
    AppData::isTabletLayout = true;
    container.dispatchEvent(platform::Event(MainQcm::GO_LANDSCAPE));
    EXPECT_EQ(host->y(), 0) << "the tablet's host stays at the top";
    AppData::isTabletLayout = false;

    // The share popup waits; its 200 ms call dies with the run.
    platform::testing::TraceCapture trace;
    container.dispatchEvent(platform::Event(MainQcm::QCM_SHOW_SHARE));
    ASSERT_TRUE(AppData::popupShareRef->stage());
    EXPECT_TRUE(AppData::popupShareRef->waiting());
    // Only 100 of the 200 ms pass before the quit; the 500 ms after it go well beyond the due
    // time, so a call that survived the run would have left its trace.
    h.advance(100);
    engine().quitQCM(nullptr);
    h.advance(500);
    EXPECT_FALSE(trace.contains("DO_FB_POST"));
    // The help request had left {"12", "2"} as the current section; the close must replace it.
    EXPECT_EQ(AppData::currentRubId.debugString(), Value::array({"6", "1"}).debugString());
}

TEST_F(QcmRunTest, TheSoundSwitchBecomesThePreferenceAtTheClose) {
    // startsOn is what the run must begin with, and switchedOn is what the learner leaves it at.
    // An absent preference starts with the sound on.
    struct Case {
        const char* what;
        Value stored;  // undefined: absent
        bool switchedOn;
        bool startsOn;
    };
    const Case cases[] = {
        {"first run, sound left on", Value(), true, true},
        {"first run, sound switched off", Value(), false, true},
        {"sound off before, switched on", Value(false), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto profile = AppData::currentUserData();
        // The previous case's close wrote this preference, so it is removed first; otherwise the
        // second case would not be a first run.
        profile->obPref.remove("sndEnabled");
        if (!c.stored.isUndefined()) {
            profile->obPref.set("sndEnabled", c.stored);
        }
        ASSERT_TRUE(profile->changePrefs().ok());
        heard.clear();
        launchSerie7();
        EXPECT_EQ(MainQcm::sndPrefVolumeStatus, c.startsOn);
        // The switch is set on the faked tool bar only; the close has to read it from there and
        // store it.
        views.outils->sound = c.switchedOn;
        engine().quitQCM(nullptr);
        ASSERT_EQ(heard.count(QcmLauncher::QCM_QUIT), 1);
        auto reread = appdata::CurrentUserData::load(1, "Lou");
        ASSERT_TRUE(reread);
        // The type is checked as well, since asBool also gives an answer for values that are not
        // booleans.
        EXPECT_TRUE((*reread)->obPref.get("sndEnabled").isBoolean());
        EXPECT_EQ((*reread)->obPref.get("sndEnabled").asBool(), c.switchedOn);
        // The next case launches on the same fixture, so work left by this run is finished first.
        settle();
        h.advance(20);
    }
}

}  // namespace
}  // namespace qcm::testing
