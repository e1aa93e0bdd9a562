/*
 * Finds the series for the selected mode, hosts one quiz run on it and cleans up when the run
 * closes. loadSerieConfAndLaunch keeps the checked series in members, and launchQcm hands them to
 * a new MainQcm once the listeners are attached. From then on the host's events drive the
 * handlers, which store results, open dialogs, move the layout or close the run. A launch that
 * cannot start ends in failLaunch instead, which sends QCM_QUIT and explains the failure. Mode,
 * selected id, dialogs and current section are shared with the rest of the application through
 * AppData.
 */
#include "src/qcm/launcher/QcmLauncher.h"

#include <filesystem>
#include <system_error>

#include "platform/core/TraceLog.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/media/AudioMixer.h"
#include "platform/storage/FileSystem.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/DataError.h"
#include "src/appdata/PackFolder.h"
#include "src/appdata/SeriePack.h"
#include "src/qcm/MainQcmEngine.h"
#include "src/qcmdata/SerieXml.h"
#include "src/shell/Header.h"
#include "src/shell/PopShare.h"
#include "src/shell/Popup.h"
#include "src/shell/SocialShare.h"

namespace qcm {

using appdata::AppData;
using platform::Error;
using platform::Value;

namespace {

constexpr const char* kSoundPreference = "sndEnabled";

// Modes whose series is read from the pack named by AppData::idSerieSelected.
bool isNumbered(const std::string& mode) {
    return mode == "base" || mode == "oral" || mode == "piege" || mode == "recyclage";
}

// Replays whose history entry gives a pack id, so the series is read again from its pack. The mode
// "histo" is not among them because its entry carries the series text itself.
bool isNumberedReplay(const std::string& mode) {
    return mode == "histoS" || mode == "histoO" || mode == "histoP" || mode == "histoR";
}

// For these codes failureText shows the error's own message to the learner, so whatever text is
// put in such an error ends up on screen.
bool isReplayCode(const std::string& code) {
    return code == "no-profile" || code == "no-history-entry" || code == "bad-pack-id" ||
           code == "replay-record-missing" || code == "replay-record-damaged" ||
           code == "replay-question-missing";
}

}  // namespace

QcmLauncher::QcmLauncher(platform::Library& pLibrary, modules::IQcmViews& pViews)
    : _library(pLibrary), _views(pViews), _loop(platform::mainLoop()) {}

QcmLauncher::~QcmLauncher() {
    // The timer, the dialog and the host can all outlast the launcher, the last two being held by
    // shared pointers, so none may keep a way to call back into it.
    _loop.cancel(_shareTimer);
    if (AppData::popupMenuRef) {
        AppData::popupMenuRef->removeEventListenersOf(this);
    }
    if (appQcm) {
        appQcm->removeEventListenersOf(this);
    }
}

void QcmLauncher::loadSerieConfAndLaunch(platform::Event*) {
    platform::Result<LaunchSerie> serie = serieForMode();
    if (!serie) {
        failLaunch(serie.error());
        return;
    }
    // The members change only after the series has passed its checks; a failed request leaves the
    // previous values in place.
    xmlSerieStr = std::move(serie->xml);
    replayRecord = std::move(serie->replayRecord);
    isHisto = serie->isHisto;
    launchQcm();
}

// Chooses the source by mode: drawn from the installed tests, taken from the history, or read from
// a pack. With "histoO", for example, isHisto is set, the answer record comes from the history
// entry and the XML from the pack that the entry names. An unknown mode is an error.
platform::Result<QcmLauncher::LaunchSerie> QcmLauncher::serieForMode() {
    const std::string& mode = AppData::modeSerie;
    LaunchSerie serie;
    if (mode == "thema" || mode == "exam") {
        platform::Result<std::string> drawn =
            mode == "thema" ? AppData::getSerieThema() : AppData::getSerieExam();
        if (!drawn) {
            return drawn.error();
        }
        serie.xml = std::move(*drawn);
    } else if (mode == "histo" || isNumberedReplay(mode)) {
        // Tested before the history is read, so with packs off this error comes first, whatever
        // state the history is in.
        if (isNumberedReplay(mode) && !AppData::mediaDB) {
            return Error{"packs-off", "the series files outside the packs are not shipped"};
        }
        auto special = AppData::getSerieHistoSpecial();
        if (!special) {
            return special.error();
        }
        serie.isHisto = true;
        serie.replayRecord = std::move(special->answerRecord);
        if (mode == "histo") {
            serie.xml = special->serie.asString();
        } else {
            platform::Result<std::string> read = getXMLonDB(special->serie);
            if (!read) {
                return read.error();
            }
            serie.xml = std::move(*read);
        }
    } else if (isNumbered(mode)) {
        if (!AppData::mediaDB) {
            return Error{"packs-off", "the series files outside the packs are not shipped"};
        }
        platform::Result<std::string> read = getXMLonDB(AppData::idSerieSelected);
        if (!read) {
            return read.error();
        }
        serie.xml = std::move(*read);
    } else {
        return Error{"bad-mode", "no series for the mode \"" + mode + "\""};
    }
    // Checking here makes a damaged series fail before launchQcm empties the video folder or
    // creates a host. A null record means that the XML alone is checked.
    platform::Status checked = checkSerie(serie.xml, serie.isHisto ? &serie.replayRecord : nullptr);
    if (!checked) {
        return checked.error();
    }
    return serie;
}

platform::Result<std::string> QcmLauncher::getXMLonDB(const Value& pId) {
    // Only a known pack id reaches a file name.
    platform::Result<std::string> path = appdata::PackFolder::packPath(pId);
    if (!path) {
        return path.error();
    }
    auto pack = appdata::SeriePack::open(*path);
    if (!pack) {
        return pack.error();
    }
    return pack->serieXml();
}

platform::Status QcmLauncher::checkSerie(const std::string& pXml, const Value* pReplayRecord) {
    // The series reader refuses questions that do not run 1 to N, and a series without any.
    auto serie = qcmdata::SerieXml::parse(pXml);
    if (!serie) {
        // The reader's own code is replaced so that failureText can recognise a damaged test; the
        // reader's explanation is kept in the message for the trace.
        return Error{appdata::DataError::BAD_SERIE, serie.error().describe()};
    }
    if (!pReplayRecord) {
        return {};
    }
    // A replay whose record lacks a question would wait at the gap for ever.
    for (int n = 1; n <= serie->size(); ++n) {
        // Records are keyed by the question number in decimal: a series of 40 needs the keys "1"
        // to "40", each holding an object. Extra keys are not looked at.
        if (!pReplayRecord->get(std::to_string(n)).isObject()) {
            return Error{"replay-record-damaged",
                         "the answer record has no entry for question " + std::to_string(n)};
        }
    }
    return {};
}

// Deletes what it can and reports the first failure. An empty path or a folder that does not exist
// counts as success, since there is nothing to delete.
platform::Status QcmLauncher::cleanTmpVideosDir(const std::string& pFolder) {
    if (pFolder.empty() || !platform::FileSystem::isDirectory(pFolder)) {
        return {};
    }
    auto names = platform::FileSystem::list(pFolder);
    if (!names) {
        return names.error();
    }
    platform::Status first;
    for (const std::string& name : *names) {
        if (name == appdata::PackFolder::kNoMediaFile) {
            continue;
        }
        const std::string path = pFolder + "/" + name;
        // With an error code the status query does not throw; an entry whose status cannot be read
        // is simply not a regular file and is skipped.
        std::error_code status;
        // Only files: a folder or a link found there is left alone.
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, status))) {
            continue;
        }
        platform::Status removed = platform::FileSystem::removeFile(path);
        // A later failure does not replace the first, and the loop goes on, so one file that
        // resists does not keep the others.
        if (!removed && first) {
            first = removed;
        }
    }
    return first;
}

// The order of the tests matters: a replay code with an empty message falls through to the general
// text at the end, so the dialog is never blank.
QcmLauncher::Message QcmLauncher::failureText(const Error& pError) {
    if (isReplayCode(pError.code) && !pError.message.empty()) {
        return {"Test indisponible", pError.message};
    }
    if (pError.code == "not-enough-questions" || pError.code == "no-theme") {
        return {"Test indisponible",
                "Les tests installés n'ont pas assez de questions pour composer ce test. Téléchargez "
                "d'autres séries pour continuer."};
    }
    if (pError.code == appdata::DataError::BAD_SERIE) {
        return {"Test endommagé",
                "Ce test est endommagé et ne peut pas être lancé. Téléchargez-le à nouveau depuis "
                "la liste des tests."};
    }
    return {"Test indisponible",
            "Ce test n'a pas pu être ouvert. Téléchargez-le à nouveau depuis la liste des tests."};
}

void QcmLauncher::failLaunch(const Error& pError) {
    platform::trace("error: quiz launch in mode " + AppData::modeSerie + ": " + pError.describe());
    const bool thema = AppData::modeSerie == "thema";
    if (thema) {
        // The theme screen keeps the learner's ticks when it shows again.
        AppData::noIniThema = true;
    }
    dispatchEvent(QCM_QUIT);
    // In the theme mode the learner gets the same text for every cause; the actual error is found
    // only in the trace.
    showMessage(thema ? Message{kThemaTitle, kThemaText} : failureText(pError));
}

// Without a dialog the text goes to the trace and the caller is not told. A caller that waits for
// the learner's answer must therefore check for the dialog itself, as onLoadFailed does.
void QcmLauncher::showMessage(const Message& pMessage) {
    if (!AppData::popupMenuRef) {
        platform::trace("error: no dialog to say: " + pMessage.text);
        return;
    }
    AppData::popupMenuRef->show(pMessage.title, "", "Ok", pMessage.text, false, true);
}

void QcmLauncher::launchQcm() {
    // The configuration first, so that a launch that cannot start deletes nothing.
    auto conf = AppData::getXmlSerieConf();
    if (!conf) {
        failLaunch(conf.error());
        return;
    }
    const std::string folder = appdata::PackFolder::isReady() ? AppData::fileDirectory : std::string();
    // Nothing is deleted while the pack folder is not chosen.
    auto videos = appdata::PackFolder::entryPath(appdata::PackFolder::kVideoFolder);
    if (videos) {
        // A failed cleanup is only traced; leftover videos do not prevent the launch.
        platform::Status cleaned = cleanTmpVideosDir(*videos);
        if (!cleaned) {
            platform::trace("error: emptying the video folder: " + cleaned.error().describe());
        }
    }
    // Remembered because showHelp overwrites AppData::currentRubId during the run; closeQcm puts
    // this value back.
    currentRubId = AppData::currentRubId;
    confString = conf->toString();

    appQcm = std::make_shared<MainQcm>(_library, _views);
    // Attached before ini, so that an event sent while the run is being built is not missed.
    listenToHost();
    std::shared_ptr<platform::Stage> stage = AppData::refStage.lock();
    // If the application's stage is gone, the launcher's own is used; with neither, the size falls
    // back to AppData::appW and appH.
    platform::Stage* onStage = stage ? stage.get() : this->stage();
    // The run's views and layout follow the layout library the application loaded.
    MainQcm::isTabletLayout = AppData::isTabletLayout;
    MainQcm::setAppDim(onStage ? onStage->stageWidth() : static_cast<int>(AppData::appW),
                       onStage ? onStage->stageHeight() : static_cast<int>(AppData::appH), AppData::ratio,
                       AppData::defaultFont, AppData::defaultBoldFont);
    if (appQcm->parent() != this) {
        addChild(appQcm);
    }
    std::shared_ptr<appdata::CurrentUserData> profile = AppData::currentUserData();
    if (profile) {
        const Value& sound = profile->obPref.get(kSoundPreference);
        // A profile that has never stored the preference starts with sound on.
        MainQcm::sndPrefVolumeStatus = sound.isUndefined() ? true : sound.asBool(true);
    } else {
        platform::trace("error: reading the sound preference: no active profile");
        MainQcm::sndPrefVolumeStatus = true;
    }
    // The flag is only ever raised here, so once set it stays set for later runs.
    if (AppData::isDesktopDebug) {
        MainQcm::isDesktopDebug = true;
    }
    // The local pointer keeps the host alive until ini returns, even if an event sent during ini
    // makes closeQcm empty appQcm.
    const std::shared_ptr<MainQcm> host = appQcm;
    platform::Status started = host->ini(confString, xmlSerieStr, isHisto ? replayRecord : Value(),
                                         AppData::mediaDB, AppData::isKindle, folder);
    // Cleared whatever the outcome, so the old replayRecord is not handed to a later run unless a
    // new replay sets the flag again.
    isHisto = false;
    // If appQcm no longer holds this host, closeQcm has already removed it and sent the quit
    // event, and a second one would follow from failLaunch.
    if (!started && appQcm == host) {
        // Nothing of the run was built: drop the host and close as a failed launch.
        host->removeEventListenersOf(this);
        removeChild(host);
        appQcm.reset();
        failLaunch(started.error());
    }
}

void QcmLauncher::listenToHost() {
    MainQcm& host = *appQcm;
    // Both ways of quitting share one handler, which passes the event type on so that listeners
    // can still tell them apart.
    host.addEventListener(MainQcm::QCM_QUIT, this, &QcmLauncher::closeQcm);
    host.addEventListener(MainQcm::QCM_QUIT_AND_GOSTATS, this, &QcmLauncher::closeQcm);
    host.addEventListener(MainQcm::QCM_SENDS_STATS_REQUEST, this, &QcmLauncher::sendStats);
    host.addEventListener(MainQcm::QCM_LOAD_FAILED, this, &QcmLauncher::onLoadFailed);
    // Registered for both values of capture, to hear the host itself as well as objects inside it.
    // Hearing one event twice does no harm, because the handler just sets a state from the event's
    // type.
    for (bool capture : {true, false}) {
        host.addEventListener(MainQcm::LANDSCAPE_ENABLE, this, &QcmLauncher::enableDisableLandscape, capture);
        host.addEventListener(MainQcm::LANDSCAPE_DISABLE, this, &QcmLauncher::enableDisableLandscape,
                              capture);
    }
    host.addEventListener(MainQcm::GO_LANDSCAPE, this, &QcmLauncher::goLandscape, true);
    host.addEventListener(MainQcm::GO_DEFAULT, this, &QcmLauncher::goDefault, true);
    host.addEventListener(MainQcm::QCM_SHOW_HELP, this, &QcmLauncher::showHelp, true);
    host.addEventListener(MainQcm::QCM_SHOW_SHARE, this, &QcmLauncher::showSocialShare, true);
}

// Runs as a listener of the host, so appQcm is set here. A missing profile is turned into a failed
// status to share the error path below; the history is marked for redrawing in either case, and
// the run stays open.
void QcmLauncher::sendStats(platform::Event&) {
    std::shared_ptr<appdata::CurrentUserData> profile = AppData::currentUserData();
    platform::Status stored =
        profile ? profile->pushStats(appQcm->statsToRecord, AppData::modeSerie, AppData::idSerieSelected)
                : platform::Status::failure("no-profile", "no active profile");
    AppData::redrawHisto = true;
    if (!stored) {
        platform::trace("error: storing the finished test: " + stored.error().describe());
        showMessage({"Résultat non enregistré",
                     "Le résultat de ce test n'a pas pu être enregistré : il n'apparaîtra pas dans "
                     "l'historique."});
    }
}

void QcmLauncher::onLoadFailed(platform::Event&) {
    std::shared_ptr<shell::Popup> popup = AppData::popupMenuRef;
    // The run is left once the learner has answered the dialog, by either button. Without a dialog
    // no answer would ever come, so the run is left at once; the event passed is a mere
    // placeholder that quitAfterMessage ignores.
    if (!popup) {
        platform::Event none("none");
        quitAfterMessage(none);
        return;
    }
    popup->addEventListener(shell::Popup::ON_VALID, this, &QcmLauncher::quitAfterMessage);
    popup->addEventListener(shell::Popup::ON_ABORT, this, &QcmLauncher::quitAfterMessage);
    showMessage({"Test interrompu", kLoadFailedText});
}

void QcmLauncher::quitAfterMessage(platform::Event&) {
    if (AppData::popupMenuRef) {
        // The dialog is shared with other messages, so the listeners go after the first answer;
        // otherwise the answer to an unrelated message would quit a later run.
        AppData::popupMenuRef->removeEventListenersOf(this);
    }
    if (appQcm && appQcm->engine) {
        appQcm->engine->quitQCM(nullptr);
    }
}

void QcmLauncher::showHelp(platform::Event&) {
    AppData::currentRubId = MainQcm::helpID;
    dispatchEvent(SHOW_HELP);
}

void QcmLauncher::showSocialShare(platform::Event&) {
    if (AppData::popupShareRef) {
        AppData::popupShareRef->show(kShareTitle, true);
    } else {
        platform::trace("error: no share popup");
    }
    // Cancelling the pending call first means that several requests within the delay lead to a
    // single share. The share is scheduled even when there is no popup to show.
    _loop.cancel(_shareTimer);
    _shareTimer = _loop.callLater(
        kShareDelayMs, [] { shell::SocialShare::showSocialShare(shell::SocialShare::DO_FB_POST); },
        lifeToken());
}

void QcmLauncher::enableDisableLandscape(platform::Event& pEvent) {
    AppData::setOrientationEnabled(pEvent.type() == MainQcm::LANDSCAPE_ENABLE);
}

void QcmLauncher::goLandscape(platform::Event&) {
    if (AppData::isTabletLayout || !appQcm) {
        return;
    }
    const int header = AppData::headerMenuRef ? AppData::headerMenuRef->currentHeigth : 0;
    // Moves the host up by the header's height so that it covers the header's place, less 20
    // scaled units when isIOS7p is set. A header of 50 at ratio 2 then gives -50 + 40 = -10;
    // without a header the first term is 0. goDefault undoes the shift.
    appQcm->setY(-header + (AppData::isIOS7p ? 20 * AppData::ratio : 0));
}

void QcmLauncher::goDefault(platform::Event&) {
    if (AppData::isTabletLayout || !appQcm) {
        return;
    }
    appQcm->setY(0);
}

void QcmLauncher::closeQcm(platform::Event& pEvent) {
    // Copied now, because the event is sent on under this type after the host has been released.
    const std::string type = pEvent.type();
    AppData::currentRubId = currentRubId;
    if (platform::AudioMixer* mixer = platform::AudioMixer::current()) {
        // The mixer goes back to full volume even when the learner has muted the quiz; the muted
        // state survives in the preference saved next.
        mixer->setVolume(1);
    }
    saveSoundPreference();
    _loop.cancel(_shareTimer);
    _shareTimer = 0;
    if (AppData::popupMenuRef) {
        AppData::popupMenuRef->removeEventListenersOf(this);
    }
    if (appQcm) {
        // Emptying appQcm first lets handlers that test it see that the run is over. The quit
        // event goes out last, when nothing of the run is attached any more, so a listener can
        // start a new run straight away.
        std::shared_ptr<MainQcm> host = std::move(appQcm);
        host->removeEventListenersOf(this);
        if (host->parent() == this) {
            removeChild(host);
        }
    }
    dispatchEvent(type);
}

void QcmLauncher::saveSoundPreference() {
    std::shared_ptr<appdata::CurrentUserData> profile = AppData::currentUserData();
    if (!profile) {
        platform::trace("error: writing the sound preference: no active profile");
        return;
    }
    const Value& stored = profile->obPref.get(kSoundPreference);
    // Nothing is written when the stored boolean already matches. A missing or non-boolean
    // preference is always written, even when sound is on.
    if (stored.isBoolean() && stored.asBool() == MainQcm::sndPrefVolumeStatus) {
        return;
    }
    profile->obPref.set(kSoundPreference, MainQcm::sndPrefVolumeStatus);
    // If writing fails, the new value still holds in the profile's memory, and the failure is only
    // traced so that closing can go on.
    platform::Status written = profile->changePrefs();
    if (!written) {
        platform::trace("error: writing the sound preference: " + written.error().describe());
    }
}

}  // namespace qcm
