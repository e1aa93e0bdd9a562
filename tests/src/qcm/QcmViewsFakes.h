/*
 * Replaces the quiz views with in-memory doubles that play no clip, draw no text and count no
 * time. A FakeQcmViews builds each double on request, gives it a reference to its own log and
 * keeps a typed pointer, through which a test reads state or sends an event back to the listeners.
 * Calls thus flow from the quiz into the log, and events from the test into the quiz. The doubles
 * do not own the log, so the factory must outlive them. FakeMediasLoader stands apart: it keeps
 * its own lists and writes nothing to the log.
 */
#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/events/Event.h"
#include "src/modules/IMonit.h"
#include "src/modules/IQcmViews.h"
#include "src/modules/IResultatQcm.h"
#include "src/modules/ISurfaceDiapo.h"
#include "src/modules/ISurfaceTexte.h"
#include "src/modules/ITimerQ.h"
#include "src/modules/events/MonitEvent.h"
#include "src/qcm/MediasLoader.h"
#include "src/qcmdata/Diapo.h"
#include "src/qcmdata/SerieXml.h"

// Recording stand-ins for the six views of a quiz run and for the media loader, for tests of the
// question loop. Every fake writes what it was asked into one shared CallLog, one line per call
// ("diapo.stopClip", "timer.raz false", "bar.disable btQuit", ...), so a test can check both
// what was called and in which order across the views; each also keeps its state (the letters
// ticked, the buttons on the bar, the countdown running) for plain assertions. Events the real
// views send are sent by helper calls (finLecture(), timeOut(), tick(), press(), ...).
namespace qcm::testing {

// Lines are kept in call order and compared as plain text, so a test must spell a line exactly as
// the fake builds it, spaces and shortened numbers included.
class CallLog {
  public:
    void add(std::string pLine) { _lines.push_back(std::move(pLine)); }
    const std::vector<std::string>& lines() const { return _lines; }
    // Lets a test drop the lines of its set-up: later counts concern only what follows, and
    // positions start at 0 again.
    void clear() { _lines.clear(); }
    // The lines that start with pPrefix, in order.
    std::vector<std::string> with(const std::string& pPrefix) const {
        std::vector<std::string> found;
        // rfind with start 0 can match only at the beginning of a line, which makes it a prefix
        // test: "timer." finds "timer.stop" but no line that has it further in. An empty prefix
        // matches every line.
        std::copy_if(_lines.begin(), _lines.end(), std::back_inserter(found),
                     [&](const std::string& line) { return line.rfind(pPrefix, 0) == 0; });
        return found;
    }
    // Whole lines are compared, so "timer.raz" does not count "timer.raz false". Use with() when
    // the tail of a line varies.
    int count(const std::string& pLine) const {
        return static_cast<int>(std::count(_lines.begin(), _lines.end(), pLine));
    }
    bool has(const std::string& pLine) const { return count(pLine) > 0; }
    // Where pLine first appears, or -1.
    int indexOf(const std::string& pLine) const {
        // To check an order, compare two positions after making sure that neither is -1, since a
        // missing line would otherwise seem to come first. For a repeated call, clear the log
        // before it or walk lines().
        auto found = std::find(_lines.begin(), _lines.end(), pLine);
        return found == _lines.end() ? -1 : static_cast<int>(found - _lines.begin());
    }

  private:
    std::vector<std::string> _lines;
};

inline std::string flag(bool pValue) {
    return pValue ? "true" : "false";
}

class FakeSurfaceDiapo : public modules::ISurfaceDiapo {
  public:
    // The arguments of one showClip call. The log line carries only some of them, so the clip
    // itself, the voice-over, the launch time and the wait flag can be checked only here.
    struct Shown {
        platform::DisplayObjectPtr clip;
        bool play;
        double volume;
        std::shared_ptr<platform::Sound> voiceOver;
        bool isVideo;
        std::string videoFileName;
        double launchTime;
        bool waitForVideo;
    };

    // The log is kept as a reference and must live longer than this fake; the container is shared,
    // so it stays alive with the fake.
    FakeSurfaceDiapo(CallLog& pLog, platform::DisplayObjectContainerPtr pContainer)
        : log(pLog), container(std::move(pContainer)) {}

    platform::EventDispatcher& events() override { return _events; }
    bool showClip(const platform::DisplayObjectPtr& pClip, bool pPlay, double pVolume,
                  std::shared_ptr<platform::Sound> pVoiceOver, bool pIsVideo,
                  const std::string& pVideoFileName, double pLaunchTime, bool pWaitForVideo) override {
        // to_string writes six decimals and substr keeps four characters, so 0.5 is logged as
        // "0.50" and 1 as "1.00". The cut does not round: 0.999 gives "0.99". The file name is
        // added only for a video.
        log.add("diapo.showClip play=" + flag(pPlay) + " volume=" + std::to_string(pVolume).substr(0, 4) +
                (pIsVideo ? " video=" + pVideoFileName : std::string()));
        // Recorded before the result is returned, so a refused clip also appears in shown and in
        // the log. The entry shares ownership of the clip and the voice-over, which therefore live
        // at least as long as it does.
        shown.push_back({pClip, pPlay, pVolume, std::move(pVoiceOver), pIsVideo, pVideoFileName, pLaunchTime,
                         pWaitForVideo});
        return acceptClips;
    }
    void playClip(platform::Event* pEvent) override {
        // A call made by an event handler has the event's type at the end of its line, a direct
        // call with null has none. An exact has("diapo.playClip") thus finds only the direct
        // calls.
        log.add("diapo.playClip" + (pEvent ? " " + pEvent->type() : std::string()));
    }
    void pauseClip(platform::Event*) override { log.add("diapo.pauseClip"); }
    void stopClip() override { log.add("diapo.stopClip"); }
    void clearAll() override { log.add("diapo.clearAll"); }
    void cleanQuit() override { log.add("diapo.cleanQuit"); }
    void setVolume(double pVolume) override {
        // Only this call changes the field; the volume given to showClip is kept in its Shown
        // entry and leaves this one alone.
        volume = pVolume;
        log.add("diapo.setVolume " + std::to_string(pVolume).substr(0, 4));
    }
    // Nothing moves this position as time passes. A test that wants a later moment of the
    // voice-over assigns posStats before the quiz asks.
    platform::Value getCurrentPosStats() const override { return posStats; }
    void adaptSurfaceToStage(platform::Event*, bool pLandscape, bool pInverse) override {
        log.add("diapo.adapt " + flag(pLandscape) + " " + flag(pInverse));
    }

    // The views' events.
    void finLecture() { _events.dispatchEvent(platform::Event(FIN_LECTURE)); }
    void videoLaunchTime() { _events.dispatchEvent(platform::Event(ON_VIDEO_LAUNCH_TIME)); }

    CallLog& log;
    platform::DisplayObjectContainerPtr container;
    std::vector<Shown> shown;
    double volume = 1;
    // False makes every showClip fail, as with a holder whose content is not a clip.
    bool acceptClips = true;
    // A voice-over with 4 s left: an answer given now is too early.
    platform::Value posStats = platform::Value::array({"son", 1000, 5000});

  private:
    platform::EventDispatcher _events;
};

class FakeSurfaceTexte : public modules::ISurfaceTexte {
  public:
    // The zone must not be null, because the letter is added to it at once. The body uses the
    // member zone, as pZone has already been moved from.
    FakeSurfaceTexte(CallLog& pLog, platform::DisplayObjectContainerPtr pZone,
                     platform::DisplayObjectContainerPtr pArt)
        : log(pLog),
          zone(std::move(pZone)),
          art(std::move(pArt)),
          letter(std::make_shared<platform::Sprite>()) {
        letter->setName("fakeLetter");
        zone->addChild(letter);
    }

    void setData(const qcmdata::Diapo& pDiapo) override {
        diapo = pDiapo.nodiapo;
        // A new slide starts with no letter set, and no event is sent for the letters dropped.
        // ticks is left as it was, so it still shows the last affBRPS until the next one.
        reponse = {};
        log.add("texte.setData " + std::to_string(pDiapo.nodiapo));
    }
    void affQuestion(platform::Event*) override { log.add("texte.affQuestion"); }
    void affReponse(platform::Event*) override { log.add("texte.affReponse"); }
    void showNothing() override { log.add("texte.showNothing"); }
    void affBRPS(const std::array<bool, 4>& pAnswer) override {
        ticks = pAnswer;
        log.add("texte.affBRPS " + letters(pAnswer));
    }
    void lockLetters() override { log.add("texte.lockLetters"); }
    void clearAll(bool pExceptUserInput) override {
        // With true the learner's letters survive the clearing; with false they go, again without
        // an "unshowValid" event.
        if (!pExceptUserInput) {
            reponse = {};
        }
        log.add("texte.clearAll " + flag(pExceptUserInput));
    }
    void adaptSurfaceToStage(bool pLandscape, bool pInverse) override {
        log.add("texte.adapt " + flag(pLandscape) + " " + flag(pInverse));
    }
    std::array<bool, 4> reponseSaisie() const override { return reponse; }

    // The learner sets the letters (e.g. "AC"), one press each, as the letters send it.
    void tick(const std::string& pLetters) {
        // pLetters is the whole set wanted, not a list of keys to toggle. Letters already in the
        // right state send nothing. From an empty answer, tick("AC") sends SHOW_VALID twice;
        // tick("C") then removes A and sends it once more, as C remains; tick("") removes C and
        // sends UNSHOW_VALID.
        for (char c : std::string("ABCD")) {
            const bool on = pLetters.find(c) != std::string::npos;
            if (reponse[static_cast<std::size_t>(c - 'A')] != on) {
                reponse[static_cast<std::size_t>(c - 'A')] = on;
                // Computed after the change and inside the loop, so each event reflects the answer
                // as it stands after that one press, and a listener that calls reponseSaisie()
                // reads the same state.
                const bool any = std::any_of(reponse.begin(), reponse.end(), [](bool b) { return b; });
                letter->dispatchEvent(platform::Event(any ? SHOW_VALID : UNSHOW_VALID));
            }
        }
    }
    // Fixed width, one place per letter: A and C set gives "A-C-", nothing set gives "----". This
    // is the form to expect after "texte.affBRPS ".
    static std::string letters(const std::array<bool, 4>& pSet) {
        std::string text;
        for (std::size_t i = 0; i < 4; ++i) {
            text += pSet[i] ? static_cast<char>('A' + i) : '-';
        }
        return text;
    }

    CallLog& log;
    platform::DisplayObjectContainerPtr zone;
    platform::DisplayObjectContainerPtr art;
    // A letter clip inside the zone, the sender of "showValid" and "unshowValid".
    std::shared_ptr<platform::Sprite> letter;
    // Written by tick() and emptied by setData() and clearAll(false); this is what the quiz reads
    // back as the answer.
    std::array<bool, 4> reponse{};
    // The letters last passed to affBRPS, kept apart from the learner's own answer.
    std::array<bool, 4> ticks{};
    int diapo = 0;
};

class FakeOutils : public modules::IOutils {
  public:
    // The two start values come from the caller of the factory, so a test can check what was
    // passed on; sound and playing start as true whatever the level is.
    FakeOutils(CallLog& pLog, std::shared_ptr<platform::MovieClip> pClip, bool pAlwaysCorrect, int pLevel)
        : log(pLog), clip(std::move(pClip)), tjCorrTick(pAlwaysCorrect), level(pLevel) {}

    platform::EventDispatcher& events() override { return _events; }
    void iniBtByObConf(const Preset& pPreset, bool pResetState) override {
        std::string on;
        for (const auto& [name, value] : pPreset) {
            // The preset is merged into the bar: a button it does not name keeps its former state.
            // The log line lists only the names switched on, so check one switched off with
            // isOn().
            onBar[name] = value;
            if (value) {
                on += " " + name;
            }
        }
        // pResetState alters only this line; onBar is updated the same way in both cases.
        log.add("bar.preset" + on + (pResetState ? "" : " (keep state)"));
    }
    void enableBtByName(const std::string& pName) override {
        onBar[pName] = true;
        log.add("bar.enable " + pName);
    }
    void disableBtByName(const std::string& pName) override {
        onBar[pName] = false;
        log.add("bar.disable " + pName);
    }
    void switchPlay(bool pPlaying) override {
        playing = pPlaying;
        log.add("bar.switchPlay " + flag(pPlaying));
    }
    void switchTexteQuestion(bool pQuestion) override {
        log.add("bar.switchTexteQuestion " + flag(pQuestion));
    }
    void switchFS(bool pFullScreen) override { log.add("bar.switchFS " + flag(pFullScreen)); }
    void switchSound(bool pOn) override {
        sound = pOn;
        // The switch knows two levels, 4 for on and 0 for off, so a level set earlier is not
        // restored: starting from 2, off and on again gives 4.
        level = pOn ? 4 : 0;
        log.add("bar.switchSound " + flag(pOn));
    }
    void adaptSurfaceToStage(bool pLandscape, bool pInverse) override {
        log.add("bar.adapt " + flag(pLandscape) + " " + flag(pInverse));
    }
    platform::DisplayObjectPtr button(const std::string& pName) const override {
        // Null unless the test has put an object under this name in buttons; being on the bar in
        // onBar does not create one.
        auto found = buttons.find(pName);
        return found == buttons.end() ? nullptr : found->second;
    }
    int volumeAct() const override { return level; }
    bool tjCorr() const override { return tjCorrTick; }
    bool soundEnabled() const override { return sound; }

    bool isOn(const std::string& pName) const {
        // A button that was never named counts as off. Using find rather than operator[] keeps the
        // query from adding it to the map.
        auto found = onBar.find(pName);
        return found != onBar.end() && found->second;
    }
    // A press on a button of the bar: its event, as the real bar sends it. The sound switch
    // also sets the level, as the bar does.
    void press(const std::string& pType) {
        // The state changes before the event leaves, so a listener that reads volumeAct() or
        // soundEnabled() gets the new value. Nothing is logged here: a "bar." line comes only from
        // a call made by the quiz.
        if (pType == "soundEnabled" || pType == "soundDisabled") {
            sound = pType == "soundEnabled";
            level = sound ? 4 : 0;
        }
        _events.dispatchEvent(platform::Event(pType));
    }

    CallLog& log;
    std::shared_ptr<platform::MovieClip> clip;
    std::map<std::string, bool> onBar;
    std::map<std::string, platform::DisplayObjectPtr> buttons;
    bool tjCorrTick;
    int level;
    bool sound = true;
    bool playing = true;

  private:
    platform::EventDispatcher _events;
};

class FakeTimerQ : public modules::ITimerQ {
  public:
    // pSeconds is only kept for checking. No countdown runs, and time is up when the test calls
    // timeOut().
    FakeTimerQ(CallLog& pLog, std::shared_ptr<platform::MovieClip> pIndicator, int pSeconds)
        : log(pLog), indicator(std::move(pIndicator)), seconds(pSeconds) {}

    platform::EventDispatcher& events() override { return _events; }
    void start() override {
        running = true;
        // Counts each start over the fake's life, and neither stop() nor raz() resets it. It can
        // therefore show a restart that running alone would hide.
        ++starts;
        log.add("timer.start");
    }
    void stop() override {
        running = false;
        log.add("timer.stop");
    }
    void raz(bool pDropEmoticon) override {
        // The countdown ends whichever flag is passed. The line is "timer.raz" for true and
        // "timer.raz false" for false, so an exact search tells the two apart.
        running = false;
        log.add(std::string("timer.raz") + (pDropEmoticon ? "" : " false"));
    }
    void playEmoGood() override { log.add("timer.playEmoGood"); }
    void playEmoBad() override { log.add("timer.playEmoBad"); }
    void showMcLastSecond(bool pVisible) override { log.add("timer.showMcLastSecond " + flag(pVisible)); }
    void adaptSurfaceToStage(bool pLandscape, bool pInverse) override {
        log.add("timer.adapt " + flag(pLandscape) + " " + flag(pInverse));
    }

    // Sent even when running is false, and running is not changed by it. This lets a test check
    // how a late event is treated.
    void timeOut() { _events.dispatchEvent(platform::Event(TIME_OUT)); }
    void emoPlayed() { _events.dispatchEvent(platform::Event(ON_EMO_PLAYED)); }
    // Shows whether a handler is registered at this moment, so a test can check that one was added
    // or taken away without firing the event.
    bool listensForTimeOut() const { return _events.hasEventListener(TIME_OUT); }
    bool listensForEmoPlayed() const { return _events.hasEventListener(ON_EMO_PLAYED); }

    CallLog& log;
    std::shared_ptr<platform::MovieClip> indicator;
    int seconds;
    bool running = false;
    int starts = 0;

  private:
    platform::EventDispatcher _events;
};

class FakeMonit : public modules::IMonit {
  public:
    // The panel exists from the start, so display() returns the same object before and after
    // openMonit().
    explicit FakeMonit(CallLog& pLog) : log(pLog), panel(std::make_shared<platform::Sprite>()) {}

    platform::EventDispatcher& events() override { return _events; }
    platform::DisplayObjectPtr display() override { return panel; }
    void setType(const std::string& pMode) override {
        type = pMode;
        log.add("monit.setType " + pMode);
    }
    void openMonit(platform::Event*) override {
        // Only makes the panel visible; placing it on the stage is left to whoever called
        // display().
        panel->setVisible(true);
        log.add("monit.openMonit");
    }
    void onResult(bool pSent) override {
        // One entry per answer, in order, so a failed sending followed by a good one reads {false,
        // true}.
        results.push_back(pSent);
        log.add("monit.onResult " + flag(pSent));
    }

    // Plays the user sending pMess: the listeners get a MonitEvent with the text, and the quiz's
    // reply comes back through onResult().
    void send(const std::string& pMess) {
        modules::events::MonitEvent event(modules::events::MonitEvent::ON_SENDMESS_PRESSED, pMess);
        _events.dispatchEvent(event);
    }

    CallLog& log;
    std::shared_ptr<platform::Sprite> panel;
    std::string type;
    std::vector<bool> results;

  private:
    platform::EventDispatcher _events;
};

class FakeResultatQcm : public modules::IResultatQcm {
  public:
    explicit FakeResultatQcm(CallLog& pLog) : log(pLog) {}

    platform::EventDispatcher& events() override { return _events; }
    void makeGrilleInteractive() override { log.add("result.makeGrilleInteractive"); }
    void makeThemes(bool pAddBands) override { log.add("result.makeThemes " + flag(pAddBands)); }
    void makeTotal() override { log.add("result.makeTotal"); }
    void makeCoaching() override { log.add("result.makeCoaching"); }
    void adaptSurfaceToStage(bool pLandscape) override { log.add("result.adapt " + flag(pLandscape)); }
    void makeOutro() override { log.add("result.makeOutro"); }
    // Set cell before press(), since a listener may ask for it while the event is being handled.
    int diapoHistoBack() const override { return cell; }

    // A press on the screen: its event, as the real screen sends it.
    void press(const std::string& pType) { _events.dispatchEvent(platform::Event(pType)); }

    CallLog& log;
    int cell = 0;

  private:
    platform::EventDispatcher _events;
};

// The factory: makes the fakes and keeps them, so a test reaches each one.
class FakeQcmViews : public modules::IQcmViews {
  public:
    std::shared_ptr<modules::ISurfaceDiapo> makeSurfaceDiapo(
        const platform::DisplayObjectContainerPtr& pSlideContainer) override {
        // A second request replaces the kept pointer, so the test then sees the newer fake; the
        // older one lives on only while someone else holds it. The pointer is null until the first
        // request, and the log runs on across both.
        diapo = std::make_shared<FakeSurfaceDiapo>(log, pSlideContainer);
        return diapo;
    }
    std::shared_ptr<modules::ISurfaceTexte> makeSurfaceTexte(
        const platform::DisplayObjectContainerPtr& pTextZone,
        const platform::DisplayObjectContainerPtr& pArtContainer) override {
        texte = std::make_shared<FakeSurfaceTexte>(log, pTextZone, pArtContainer);
        return texte;
    }
    std::shared_ptr<modules::IOutils> makeOutils(const std::shared_ptr<platform::MovieClip>& pToolBarClip,
                                                 bool pAlwaysCorrect, int pLevel) override {
        outils = std::make_shared<FakeOutils>(log, pToolBarClip, pAlwaysCorrect, pLevel);
        return outils;
    }
    std::shared_ptr<modules::ITimerQ> makeTimerQ(const std::shared_ptr<platform::MovieClip>& pIndicator,
                                                 int pAnswerSeconds) override {
        timer = std::make_shared<FakeTimerQ>(log, pIndicator, pAnswerSeconds);
        return timer;
    }
    std::shared_ptr<modules::IMonit> makeMonit() override {
        monit = std::make_shared<FakeMonit>(log);
        return monit;
    }
    // Of all the arguments only the clip and the advice text are kept; the unnamed ones are
    // ignored, so a test cannot check them here.
    std::shared_ptr<modules::IResultatQcm> makeResultatQcm(
        std::shared_ptr<const qcmdata::SerieXml>, std::shared_ptr<qcmdata::User>,
        const std::shared_ptr<platform::MovieClip>& pResultsClip, std::shared_ptr<const qcmdata::Config>,
        std::shared_ptr<qcm::MediasLoader>, const platform::DisplayObjectContainerPtr&,
        const std::string& pAdviceText) override {
        resultsClip = pResultsClip;
        advice = pAdviceText;
        result = std::make_shared<FakeResultatQcm>(log);
        return result;
    }

    // Shared by reference with the fakes made above, which is why the factory has to outlive them.
    CallLog log;
    std::shared_ptr<FakeSurfaceDiapo> diapo;
    std::shared_ptr<FakeSurfaceTexte> texte;
    std::shared_ptr<FakeOutils> outils;
    std::shared_ptr<FakeTimerQ> timer;
    std::shared_ptr<FakeMonit> monit;
    std::shared_ptr<FakeResultatQcm> result;
    std::shared_ptr<platform::MovieClip> resultsClip;
    std::string advice;
};

// The media loader without packs: a request makes the slide's entry, not loaded; the test says
// when its media arrive (arrive) or fail (fail), and the loader then sends what the real one does.
class FakeMediasLoader : public qcm::MediasLoader {
  public:
    void loadDiapo(int pId, std::shared_ptr<const qcmdata::SerieXml> pXML) override {
        // Noted even for a repeated request or a slide the series lacks, so this list shows what
        // was asked, not what got an entry.
        requests.push_back(pId);
        currentDiapo = pId;
        currentXML = pXML;
        // An existing entry is left alone, so media marked by ready() before the request stay
        // loaded. Without a series, or for an unknown slide, no entry is made.
        if (pXML && pXML->diapo(pId) && !diapoElements.count(pId)) {
            diapoElements[pId] = std::make_shared<DiapoElement>();
        }
    }
    void clearDiapo(int pId) override {
        // Only a slide that had an entry is noted: clearing slide 3 twice in a row adds one 3 to
        // cleared.
        if (diapoElements.erase(pId) > 0) {
            cleared.push_back(pId);
        }
    }

    // The media of slide pId are ready (the entry is made when it was not requested).
    void arrive(int pId) {
        // operator[] adds a null pointer for an unknown slide, and the check below fills it. The
        // entry is marked before the event goes out, so a listener already finds it loaded.
        auto& entry = diapoElements[pId];
        if (!entry) {
            entry = std::make_shared<DiapoElement>();
        }
        entry->isLoaded = true;
        dispatchEvent(platform::Event(DIAPO_LOADED));
    }
    // Ready already, without the event: what a wait finds when the media came first.
    void ready(int pId) {
        auto& entry = diapoElements[pId];
        if (!entry) {
            entry = std::make_shared<DiapoElement>();
        }
        entry->isLoaded = true;
    }
    void fail(int pId, bool pSendEvent = true) {
        auto& entry = diapoElements[pId];
        if (!entry) {
            entry = std::make_shared<DiapoElement>();
        }
        // isLoaded is not touched, so a slide can fail after it was ready. Pass false for
        // pSendEvent to leave a failure that is found on the entry, without any event.
        entry->failure = platform::Error{"test", "the pack row is missing"};
        if (pSendEvent) {
            // The slide's number travels in the event as an int, so a listener must read it as an
            // int; DIAPO_LOADED carries no number.
            dispatchEvent(platform::Event(DIAPO_LOAD_FAILED, std::any(pId)));
        }
    }

    std::vector<int> requests;
    std::vector<int> cleared;
};

}  // namespace qcm::testing
