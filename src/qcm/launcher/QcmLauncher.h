#pragma once

#include <memory>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/core/Result.h"
#include "platform/data/Value.h"
#include "platform/display/Sprite.h"
#include "src/qcm/MainQcm.h"

namespace platform {
class Event;
class Library;
}  // namespace platform

namespace modules {
class IQcmViews;
}  // namespace modules

namespace qcm {

// Turns a launch request into a running quiz and stores its results: where the application
// meets the quiz engine. The shell makes one launcher per launch, adds it to the display, counts
// waitForIt up for two frames, listens for QCM_QUIT, QCM_QUIT_AND_GOSTATS and SHOW_HELP, and
// calls loadSerieConfAndLaunch. The launcher's only child is the run's host.
//
// The series comes by the data store's modeSerie: the pack "s<id>.db" of a numbered series
// (its xml row), a thematic test or a mock exam the store draws, or for the five replay modes
// the store's rebuilt series or the recorded series' pack, with the stored answer record. Before
// a host exists the series is checked: it parses, its questions run 1 to N with N at least 1,
// and a replay's answer record holds an entry for each of them. Any failure there is a failed
// launch: QCM_QUIT is sent at once (the shell brings its screens back), no host is made, no
// video is deleted, and the shell's dialog tells the learner why (failureText).
//
// A finished normal run is stored in the active profile inside the host's hand-back, before
// its results are built; a store that fails is written to the trace log and the learner is
// told through the shared dialog, and the results still show. A replay and a quit run store
// nothing. At the close the screen path and the global volume are restored, the sound
// preference is written when it changed, the share timer is cancelled and the host dropped,
// and the close event is sent again on the launcher. When a question's media cannot be loaded,
// the dialog says so and its "Ok" quits the run (nothing stored).
class QcmLauncher : public platform::Sprite {
  public:
    static constexpr const char* SHOW_HELP = "qcmShowHelpRequest";
    static constexpr const char* QCM_QUIT = MainQcm::QCM_QUIT;
    static constexpr const char* QCM_QUIT_AND_GOSTATS = MainQcm::QCM_QUIT_AND_GOSTATS;

    static constexpr const char* kShareTitle = "Partage ton résultat";
    static constexpr int64_t kShareDelayMs = 200;
    static constexpr const char* kLoadFailedText =
        "Une question de ce test n'a pas pu être chargée : le test s'arrête. Téléchargez-le à nouveau "
        "depuis la liste des tests.";
    static constexpr const char* kThemaTitle = "Ajouter un autre thème";
    static constexpr const char* kThemaText =
        "Certains thèmes ont un nombre limité de questions. Selectionner un ou plusieurs thème "
        "supplémentaire pour continuer.";

    // What a launch takes: the series XML and, for a replay, the stored answer record.
    struct LaunchSerie {
        std::string xml;
        platform::Value replayRecord;
        bool isHisto = false;
    };

    // The library of the layout and the views factory are handed to every host it makes; both
    // outlive the launcher.
    QcmLauncher(platform::Library& pLibrary, modules::IQcmViews& pViews);
    ~QcmLauncher() override;

    // Frames counted by the shell before it calls loadSerieConfAndLaunch.
    int waitForIt = 0;
    // The host of the current run, or none.
    std::shared_ptr<MainQcm> appQcm;
    std::string xmlSerieStr;
    std::string confString;
    // The stored answer record of a replay.
    platform::Value replayRecord;
    // True while a replay is being launched.
    bool isHisto = false;
    // The screen path saved at the launch.
    platform::Value currentRubId;

    // Gets the series for the selected mode and starts the run, or closes at once with a
    // message (see above). Also runs without an event.
    void loadSerieConfAndLaunch(platform::Event* pEvent = nullptr);

    // The series of the selected mode, checked. Errors: the data store's codes, and
    // "packs-off" (media not in packs), "bad-pack-id", "bad-serie", "replay-record-damaged".
    static platform::Result<LaunchSerie> serieForMode();
    // The series XML of a numbered series from its pack's first xml row.
    static platform::Result<std::string> getXMLonDB(const platform::Value& pId);
    // The series parses with questions 1 to N (N at least 1) and, given a replay record, that
    // record holds an entry for each of them. Errors: "bad-serie", "replay-record-damaged".
    static platform::Status checkSerie(const std::string& pXml, const platform::Value* pReplayRecord);
    // Deletes the regular files of the folder but ".nomedia"; nothing when it does not exist.
    // Returns the first failure, after trying every file.
    static platform::Status cleanTmpVideosDir(const std::string& pFolder);
    // The dialog's title and text for a failed launch.
    struct Message {
        std::string title;
        std::string text;
    };
    static Message failureText(const platform::Error& pError);

  private:
    void launchQcm();
    void failLaunch(const platform::Error& pError);
    void listenToHost();
    void sendStats(platform::Event& pEvent);
    void showHelp(platform::Event& pEvent);
    void showSocialShare(platform::Event& pEvent);
    void enableDisableLandscape(platform::Event& pEvent);
    void goLandscape(platform::Event& pEvent);
    void goDefault(platform::Event& pEvent);
    void closeQcm(platform::Event& pEvent);
    void onLoadFailed(platform::Event& pEvent);
    void quitAfterMessage(platform::Event& pEvent);
    void saveSoundPreference();
    static void showMessage(const Message& pMessage);

    platform::Library& _library;
    modules::IQcmViews& _views;
    platform::EventLoop& _loop;
    platform::CallHandle _shareTimer = 0;
};

}  // namespace qcm
