#pragma once

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/data/Value.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/EventDispatcher.h"
#include "src/modules/IOutils.h"
#include "src/qcm/Listening.h"

namespace platform {
class Event;
class Library;
class MovieClip;
}  // namespace platform

namespace modules {
class IMonit;
class IQcmViews;
class IResultatQcm;
class ISurfaceDiapo;
class ISurfaceTexte;
class ITimerQ;
}  // namespace modules

namespace qcmdata {
class Config;
class DataEchange;
class Diapo;
class SerieXml;
class User;
}  // namespace qcmdata

namespace qcm {

class ConfirmQuit;
class MediasLoader;

// The question loop of one quiz run, from its first question to the end of its last one, and
// then the results screen, the review of answers and the quit paths. The quiz host creates one
// engine per run, preloads, launches, and drops it after "closeQcmNow" or "qcm_quit_and_gostats".
// The engine is an event dispatcher, not a display object: everything it shows lives under the
// host's container.
//
// Its on-screen modules (slide surface, text surface, tool bar, countdown, instructor panel and,
// at the end, the results screen) are made through the IQcmViews factory handed to the
// constructor, which outlives the engine; the library clips it makes itself (header, text zone,
// tool bar, quit confirmation, turn-the-device clips, backgrounds) come from the platform
// Library handed with it. A clip missing from the library is written to the trace log and stood
// in by an empty clip, so a run never fails on art.
//
// Handles: every subscription, deferred call and wait of the engine is a handle it owns. A
// state change cancels the waits it replaces; the tear-down (dropHandles, which quitQCM runs)
// drops them all, and so does the destructor, so nothing calls into a torn-down engine.
//
// Where the engine departs from the letter of its description, on purpose:
// - The countdown restarts on a return from the background only while the question page of the
//   current slide is live (shown, no answer recorded yet); a time-out or a validation of a
//   question that is no longer live is ignored, and the hand-back of the run happens once.
// - A video question sent to the background before its launch time resumes its video on the
//   return, whatever happened earlier in the run; its countdown then starts at "finLecture".
// - A slide whose media fail to load ("diapoLoadFailed", also when it came before the wait)
//   stops the wait, the preload of question 1 included: the engine sends LOAD_FAILED, whose
//   answer is to quit the run (quitQCM: "closeQcmNow", nothing stored).
// - On a return from the background the handset layout sets the slide volume from the tool
//   bar's sound switch as it is now, so the learner's mute is kept.
// - The countdown goes on behind the quit confirmation and the help, as designed.
// - The single-slide mode, which nothing in the application selects, writes to the trace log
//   and closes the run.
// - A run that ends in the handset's landscape layout is handed back (and so stored) at once;
//   only its results wait behind the turn-the-device clip, and the turn to portrait shows them
//   without a second hand-back.
// - A review is in "corrResult" from its start, so Back while its first page's media load goes
//   back to the results, and media arriving after that show nothing.
// - Each step of the quit tear-down is guarded on its own (a failure is traced), and the run is
//   torn down at most once.
//
// The class is written in two halves: the question loop (MainQcmEngine.cpp: construction,
// preload, launch, the question and correction steps, waits, answers, sound, pause and resume,
// the Back key, help and the instructor message) and the end of the run (MainQcmEngineResult.cpp
// and any further source files of that half: results, review, quit, backgrounds, layout per
// orientation).
class MainQcmEngine : public platform::EventDispatcher {
  public:
    // Events dispatched on the engine, without payload unless said.
    static constexpr const char* PRELOAD_OK = "preloadOk";
    static constexpr const char* SEND_STATS = "sendStats";
    static constexpr const char* CLOSE_QCM_NOW = "closeQcmNow";
    static constexpr const char* AFF_FULL_SCREEN = "affFullScreen";
    static constexpr const char* AFF_NORMAL = "affNormal";
    // Listened to by the host; never sent.
    static constexpr const char* ON_QCM_FINISHED = "onQcmFinished";
    // The media of a slide could not be loaded; data: the question number (int). The launcher
    // shows the shell's message and its OK calls quitQCM.
    static constexpr const char* LOAD_FAILED = "qcmDiapoLoadFailed";

    // Run states (etatAct); empty before the launch.
    static constexpr const char* QUESTION = "question";
    static constexpr const char* REPONSE = "reponse";
    static constexpr const char* ECRAN_RESULT = "ecranResult";
    static constexpr const char* CORR_RESULT = "corrResult";

    // The tool bar presets by name: "quest", "rep", "ecranResult", "corrResult", "wait".
    using Presets = std::map<std::string, modules::IOutils::Preset>;

    // Everything the host hands over; the factory and the library outlive the engine. The
    // container should already be on the stage (the modules read the stage's size when they are
    // made); one added later gets the on-stage step when it arrives.
    MainQcmEngine(platform::DisplayObjectContainerPtr pConteneur, platform::DisplayObjectContainerPtr pLib,
                  std::shared_ptr<const qcmdata::Config> pConfig,
                  std::shared_ptr<qcmdata::DataEchange> pGestData,
                  std::shared_ptr<qcmdata::User> pUtilisateur,
                  std::shared_ptr<const qcmdata::SerieXml> pXmlSerie, std::shared_ptr<MediasLoader> pMedias,
                  platform::Library& pLibrary, modules::IQcmViews& pViews, platform::Value pIphoneHisto = {});
    ~MainQcmEngine() override;

    // Mode "normal", "historique" or "diapoUnique"; ends with "preloadOk".
    void preload(const std::string& pMode);
    // The same modes, once the preload has ended.
    void launch(const std::string& pMode);

    // --- The end-of-run half (MainQcmEngineResult.cpp) ---
    // Builds and shows the results screen, once the host has taken the answer record.
    void showStats(const std::string& pText);
    // Shows the background of that library class, or none for "vide".
    void affFond(const std::string& pClassName);
    // Tears the run down (dropHandles among its steps) and sends "closeQcmNow"; the event may
    // be null.
    void quitQCM(platform::Event* pEvent = nullptr);

    // --- Rules of the question loop, pure ---
    // The right letters of a slide's brps: each of its first four characters that is A to D.
    static std::array<bool, 4> rightLetters(std::string_view pBrps);
    // The ticked letters in the order A to D, "" when none is ticked.
    static std::string answerText(const std::array<bool, 4>& pAnswer);
    // The five presets, from the settings outilTjrsCorriger and moniteur.
    static Presets buildPresets(bool pOutilTjrsCorriger, bool pMoniteur);

    // --- State of the run, read by the host and by tests ---
    std::string etatAct;
    int idDiapoAct = 0;
    int diapoTotal = 0;
    int idDiapoLoadAct = 1;
    int idDiapoWait = 0;
    // "q" question step, "r" correction page of the run, "rr" correction page of the review.
    std::string waitType;
    bool isPreloaded = false;
    bool isAppActive = true;
    bool _isVideo = false;
    // The landscape layout is applied (written by the layout).
    bool _orientationLandscape = false;
    bool _corrErrOnly = false;
    bool _corrHistoBack = false;
    platform::Value _iphoneHisto;
    Presets obOutilsPredef;

    // --- What the run holds ---
    platform::DisplayObjectContainerPtr conteneur;
    platform::DisplayObjectContainerPtr lib;
    std::shared_ptr<const qcmdata::Config> config;
    std::shared_ptr<qcmdata::User> utilisateur;
    std::shared_ptr<const qcmdata::SerieXml> xmlSerie;
    std::shared_ptr<MediasLoader> medias;
    std::shared_ptr<qcmdata::DataEchange> gestData;

    std::shared_ptr<modules::ISurfaceDiapo> playerDiapo;
    std::shared_ptr<modules::ISurfaceTexte> playerTexte;
    std::shared_ptr<modules::IOutils> gestBoutons;
    std::shared_ptr<modules::ITimerQ> gestTimer;
    std::shared_ptr<modules::IMonit> mcMonit;
    std::shared_ptr<ConfirmQuit> mcConfirmQuit;
    std::shared_ptr<modules::IResultatQcm> gestResult;

    std::shared_ptr<platform::MovieClip> bgHeader;
    std::shared_ptr<platform::MovieClip> _mcIndic;
    std::shared_ptr<platform::MovieClip> _mcZoneTexte;
    std::shared_ptr<platform::MovieClip> _mcOutils;
    platform::DisplayObjectContainerPtr mcAfficheur;
    platform::DisplayObjectPtr mcFond;
    std::shared_ptr<platform::MovieClip> mcEcranResultat;
    platform::DisplayObjectPtr mcTourneMoi;
    platform::DisplayObjectPtr mcTourneMoiBack;

  private:
    // --- Question half (MainQcmEngine.cpp) ---
    void makeClips();
    void makeModules();
    void makeOverlays();
    void layOutHeader();
    void wireEvents();
    std::shared_ptr<platform::MovieClip> createClip(const char* pClassName);
    void onAddedToStage(platform::Event& pEvent);
    void onStageStep();

    void onPreloadLoaded(platform::Event& pEvent);
    void onPreloadComplete(bool pFromHistory);
    void closeSingleSlideMode();

    // The question step for question n.
    void affQuestion(int pN);
    void showQuestion(int pN, const qcmdata::Diapo& pDiapo);
    // The correction step; its review form's own steps are in the end-of-run half.
    void affReponse(int pN, bool pReview);
    void showAnswerClip(const qcmdata::Diapo& pDiapo);
    // Hands the loaded clip to the slide surface, or its loader when that fails.
    void showOnSurface(const platform::DisplayObjectPtr& pClip, const platform::DisplayObjectPtr& pHolder,
                       bool pWithVoiceOver, const qcmdata::Diapo& pDiapo, bool pVideo,
                       const std::string& pFile, double pLaunchTime);
    void onAnswerFinLecture(platform::Event& pEvent);

    // True when the media of n are ready (and the loading view left); otherwise starts the wait
    // and returns false.
    bool checkDiapoLoaded(int pN);
    void showLoadingView();
    void leaveLoadingView();
    void waitOnDiapoLoaded(platform::Event& pEvent);
    void onWaitLoadFailed(platform::Event& pEvent);
    void stopWaiting();
    void reportLoadFailed(int pN);

    void declencheTimerQuest(platform::Event* pEvent = nullptr);
    void onVideoLaunchTime(platform::Event& pEvent);
    void onUserValid(platform::Event& pEvent);
    void validQuestion();
    void validReponse();
    void onQuestionTimeOut(platform::Event& pEvent);
    void onEmoPlayed(platform::Event& pEvent);
    void goNextQuestion();
    void recordSlide(const qcmdata::Diapo& pDiapo, const std::array<bool, 4>& pAnswer, bool pRight);
    const qcmdata::Diapo* diapoOf(int pN) const;
    bool setting(std::string_view pKey) const;

    void soundSwitch(platform::Event& pEvent);
    void onVolumeChange(platform::Event& pEvent);
    void onActivate(platform::Event& pEvent);
    void onDeactivate(platform::Event& pEvent);
    void onNativeKeyEvent(platform::Event& pEvent);
    void openConfirmQuit(platform::Event* pEvent = nullptr);
    void makeAide(platform::Event* pEvent = nullptr);
    void sendMailToMonit(platform::Event& pEvent);
    void onRetourMonit(platform::Event& pEvent);
    void relay(platform::Event& pEvent);

    // Runs pFn pDelayMs from now, as a handle of the engine.
    void defer(int64_t pDelayMs, platform::EventLoop::Callback pFn);
    // Drops every subscription, deferred call and wait of the engine.
    void dropHandles();

    // --- End-of-run half (MainQcmEngineResult.cpp and its further files) ---
    // After the last question of the run; like every step that changes the state, it cancels
    // the wait it replaces (stopWaiting).
    void onQcmFinished();
    // The hand-back: the loading view, then "sendStats" once per run.
    void sendStats();
    void makeEcranResult();
    void affResult();
    void affQCMresult();
    // The review form's own steps of the correction step (neighbour request, state, preset,
    // indicator, emoticon), run once the media of n are ready.
    void affReponseReviewHead(int pN);
    void onCorrAll(platform::Event& pEvent);
    void onCorrErr(platform::Event& pEvent);
    void onBackToDiapo(platform::Event& pEvent);
    void historyBack(platform::Event& pEvent);
    void historyForward(platform::Event& pEvent);
    void finCorrection();
    void onUserPressBackToResult(platform::Event* pEvent = nullptr);
    void makeSocial(platform::Event& pEvent);
    void onGoStats(platform::Event& pEvent);
    void onQuitFromResult(platform::Event& pEvent);
    void onResultHelp(platform::Event& pEvent);
    void startReview(int pFirst, bool pErrOnly, bool pFromCell);
    // The next wrong answer after question k, the previous one before it; 0 when there is none.
    int nextWrongAfter(int pK) const;
    int prevWrongBefore(int pK) const;
    // Releases the media of every question but the ones kept.
    void releaseAllBut(std::initializer_list<int> pKeep);
    // Stops waiting for a review page's media and drops its deferred steps.
    void cancelReviewWait();
    // Puts a turn-the-device clip on top, centred on the full screen, and hides the indicator.
    void showTurnClip(const platform::DisplayObjectPtr& pClip);
    // The guarded steps of the quit and the statistics close.
    void tearDown();
    // Layout per orientation.
    void setDefaultOrientation(bool pInverse = true);
    void setLandscapeOrientation(bool pInverse = true);
    void onStageOrientationChanged(platform::Event& pEvent);
    void onStageOrientationChangedAndro(platform::Event* pEvent = nullptr);
    void onFullScreen(platform::Event& pEvent);
    struct HeaderParts {
        platform::DisplayObjectPtr fd, title, icons, strip, circle;
    };
    HeaderParts headerParts() const;
    void layOutTablet(bool pLandscape, bool pInverse);
    void layOutModules(bool pLandscape, bool pInverse);
    void layOutOverlays();
    // The background's fill at the application width and the given height, when there is one.
    void layOutBackground(double pHeight);

    platform::Library& _library;
    modules::IQcmViews& _views;
    platform::EventLoop& _loop;

    // Wired once at construction, for the run.
    std::vector<Listening> _wired;
    // The on-stage step, while the container waits for the stage.
    Listening _addedToStage;
    // The stage and the application, from the on-stage step to the tear-down.
    std::vector<Listening> _stageListening;
    Listening _preloadLoaded;
    Listening _preloadFailed;
    Listening _waitLoaded;
    Listening _waitFailed;
    Listening _finLecture;
    Listening _videoLaunch;
    // Made at the first countdown start; it stays for the rest of the run.
    Listening _timeOut;
    Listening _emoPlayed;
    Listening _answerFinLecture;
    Listening _retourMonit;
    Listening _retourMonitError;
    std::vector<platform::CallHandle> _deferred;

    // The question page of idDiapoAct is shown and its answer not yet recorded.
    bool _questionLive = false;
    // The current question is a video whose launch time has not come yet.
    bool _beforeLaunchTime = false;
    // The loading view is shown.
    bool _loadingView = false;
    bool _handedBack = false;
    bool _loadFailedSent = false;
    bool _torn = false;
    // The run ended in the handset's landscape layout: it is stored, its results show at the
    // turn to portrait.
    bool _resultsAwaitPortrait = false;
};

}  // namespace qcm
