/*
 * Feeds one reusable stream to either a hardware plane or a software picture, and reports the end
 * of each playing. Arrival on the display selects the surface, at once or after the stage has
 * answered about hardware video, and setUpStream() then joins stream and surface. playVid() may
 * come before that: the stream starts and is attached when the surface is ready. Completion is
 * reached through the deferred launch call or through onStatus(), with _launchFired shared between
 * them. Going to the background saves the position and closes the stream; the return plays the
 * file again and seeks once its buffer is full.
 */
#include "src/modules/VideoQ.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TraceLog.h"
#include "platform/device/NativeApplication.h"
#include "platform/display/Stage.h"
#include "platform/display/StageVideoAvailabilityEvent.h"
#include "platform/media/VideoMetaData.h"
#include "platform/media/VideoStatusEvent.h"
#include "src/qcm/MainQcm.h"

namespace modules {

using platform::Event;
using platform::NativeApplication;
using platform::StageVideoAvailabilityEvent;
using platform::trace;
using platform::VideoStatusEvent;
using qcm::MainQcm;

namespace {

// Within this much of its end, a resumed video starts again, and a video sent to the background
// comes back this much before its end.
constexpr double kEndMarginSeconds = 0.5;

// The handset layout on a system other than iOS makes one player per video slide, on the
// software picture, set up as soon as it is on the display.
bool softwareOnly() {
    return !MainQcm::isTabletLayout && !MainQcm::isIOS;
}

}  // namespace

VideoQ::VideoQ() {
    addEventListener(Event::ADDED_TO_STAGE, this, &VideoQ::onAddedToStage);
}

VideoQ::~VideoQ() {
    cancelLaunch();
    // The application object is shared by the whole program and can outlive this player, so its
    // listeners must go.
    stopListeningToApplication();
    if (ns) {
        ns->close();
    }
    takePictureOff();
}

// The arrival and removal listeners replace each other, so every arrival is matched by one
// removal.
void VideoQ::onAddedToStage(Event&) {
    removeEventListener(Event::ADDED_TO_STAGE, this, &VideoQ::onAddedToStage);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &VideoQ::onRemovedFromStage);
    auto& application = NativeApplication::instance();
    application.addEventListener(Event::ACTIVATE, this, &VideoQ::onActivate);
    application.addEventListener(Event::DEACTIVATE, this, &VideoQ::onDeactivate);
    // Kept apart from stage() so that the availability listener can still be removed later; weak,
    // so the player does not keep the stage alive.
    _stage = stage()->sharedFromThis();
    if (softwareOnly()) {
        setUpStream(false);
        return;
    }
    _waitingAvailability = true;
    stage()->addEventListener(StageVideoAvailabilityEvent::STAGE_VIDEO_AVAILABILITY, this,
                              &VideoQ::onAvailability);
}

void VideoQ::onAvailability(StageVideoAvailabilityEvent& pEvent) {
    if (auto owner = _stage.lock()) {
        owner->removeEventListener(StageVideoAvailabilityEvent::STAGE_VIDEO_AVAILABILITY, this,
                                   &VideoQ::onAvailability);
    }
    _waitingAvailability = false;
    // The listener serves for one answer. Hardware needs both a positive answer and iOS; otherwise
    // the software picture is used.
    setUpStream(pEvent.available() && MainQcm::isIOS);
}

void VideoQ::onRemovedFromStage(Event&) {
    // Must come before _stage is reset, because it reaches the stage through that pointer.
    stopListeningToApplication();
    takePictureOff();
    // From here attach() does nothing until the next set-up. The stream and the picture object are
    // kept for reuse.
    _isSetUp = false;
    _stage.reset();
    removeEventListener(Event::REMOVED_FROM_STAGE, this, &VideoQ::onRemovedFromStage);
    addEventListener(Event::ADDED_TO_STAGE, this, &VideoQ::onAddedToStage);
}

void VideoQ::stopListeningToApplication() {
    auto& application = NativeApplication::instance();
    application.removeEventListener(Event::ACTIVATE, this, &VideoQ::onActivate);
    application.removeEventListener(Event::DEACTIVATE, this, &VideoQ::onDeactivate);
    if (auto owner = _stage.lock(); owner && _waitingAvailability) {
        owner->removeEventListener(StageVideoAvailabilityEvent::STAGE_VIDEO_AVAILABILITY, this,
                                   &VideoQ::onAvailability);
    }
    _waitingAvailability = false;
}

void VideoQ::ensureStream() {
    if (ns) {
        return;
    }
    ns = std::make_shared<platform::VideoStream>();
    ns->setSoundTransform(nsVolume);
    ns->addEventListener(VideoStatusEvent::STATUS, this, &VideoQ::onStatus);
    // stream() hands out shared ownership, so the stream can outlive the player; the token keeps
    // its handler from touching a destroyed object.
    std::weak_ptr<void> life = lifeToken();
    ns->setMetaDataHandler([this, life](const platform::VideoMetaData& data) {
        if (!life.expired()) {
            onMetaData(data);
        }
    });
}

void VideoQ::setUpStream(bool pHardware) {
    auto owner = std::static_pointer_cast<platform::Stage>(_stage.lock());
    if (!owner) {
        return;
    }
    _isStageVideo = false;
    sv.reset();
    if (pHardware && !owner->videoPlanes().empty()) {
        sv = std::dynamic_pointer_cast<platform::StageVideo>(owner->videoPlanes().front());
        _isStageVideo = sv != nullptr;
    }
    // Also reached when the first plane is not of the expected type: the cast gives null and
    // software takes over.
    if (!_isStageVideo && !vid) {
        vid = std::make_shared<platform::Video>();
        vid->setSmoothing(true);
    }
    ensureStream();
    // attach() tests this flag, so it must be set first. The placement follows because a position
    // may have been given before any surface existed.
    _isSetUp = true;
    attach();
    applyPlacement();
}

void VideoQ::attach() {
    if (!_isSetUp || !ns) {
        return;
    }
    if (_isStageVideo) {
        sv->attachStream(ns);
        return;
    }
    vid->attachStream(ns);
    // attach() runs on each playing and each return to the foreground; the parent test keeps a
    // picture already in place from being added again.
    if (auto owner = std::static_pointer_cast<platform::Stage>(_stage.lock());
        owner && vid->parent() != owner.get()) {
        owner->addChildAt(vid, 0);
    }
}

void VideoQ::detach() {
    if (sv) {
        sv->attachStream(nullptr);
    }
    if (vid) {
        vid->attachStream(nullptr);
    }
}

void VideoQ::takePictureOff() {
    if (vid && vid->parent()) {
        vid->parent()->removeChild(vid.get());
    }
}

void VideoQ::playVid(const std::string& pPath, double pLaunchTime) {
    currentVideoPath = pPath;
    resumeAfterReactivate = false;
    isVideoActive = true;
    isPlaying = true;
    _launchFired = false;
    // The previous file's length must not be used for the new one; 0 means unknown until the
    // metadata arrives.
    videoDuration = 0;
    ensureStream();
    attach();
    timeLaunchAction = pLaunchTime;
    cancelLaunch();
    if (pPath.empty()) {
        // No file to play (a refused name): the slide ends as a video that cannot play.
        trace("VideoQ: no video file to play");
        ns->close();
        // Going through the main loop lets playVid() return before the completion is sent.
        armLaunch(0);
        return;
    }
    ns->play(pPath);
    // 0 is a real launch time and completes almost at once; only -1 leaves the completion to the
    // video's end.
    if (timeLaunchAction > -1) {
        armLaunch(timeLaunchAction);
    }
}

void VideoQ::pauseVid() {
    isPlaying = false;
    if (ns) {
        ns->pause();
    }
    cancelLaunch();
}

void VideoQ::resumeVid(bool) {
    if (!ns) {
        return;
    }
    // After a return from the background the stream plays again from the start until its
    // buffer is full; the video stands where it was sent away.
    double seconds = resumeAfterReactivate ? currentVideoPosition : ns->time();
    // Launch times are in milliseconds, stream times in seconds. With a launch at 8000 and the
    // video at 3 s, 3000 is below 8000 and the call is armed for the remaining 5000.
    if (timeLaunchAction > -1 && !_launchFired && seconds * 1000 < timeLaunchAction) {
        armLaunch(timeLaunchAction - seconds * 1000);
    }
    // For a 20 s video standing at 19.6 s, 20.1 reaches the length and it restarts. After a
    // background return this is skipped, since onStatus() will do the seek.
    if (!resumeAfterReactivate && videoDuration > 0 && seconds + kEndMarginSeconds >= videoDuration) {
        ns->seek(0);
    }
    isPlaying = true;
    ns->resume();
}

// True only marks the video as active. After false, onDeactivate() saves no position and
// onActivate() replays nothing.
void VideoQ::show(bool pState) {
    isVideoActive = pState;
    if (pState) {
        return;
    }
    cancelLaunch();
    resumeAfterReactivate = false;
    if (ns) {
        ns->close();
    }
    if (vid) {
        vid->clear();
    }
    if (sv) {
        sv->clear();
    }
}

// Unlike show(false), this keeps isVideoActive and the path, which onActivate() needs to play the
// file again.
void VideoQ::close() {
    detach();
    if (ns) {
        ns->close();
    }
    if (softwareOnly() && vid) {
        vid->clear();
    }
    takePictureOff();
}

VideoQ::TimeAndDuration VideoQ::getCurrentTimeAndDuration() const {
    TimeAndDuration result;
    double time = ns ? ns->time() : 0;
    // Seconds become whole milliseconds, so 12.5 gives 12500. Negative values are raised to 0
    // first, because they cannot be converted to an unsigned type.
    result.time = static_cast<uint32_t>(std::max(0.0, time * 1000));
    result.duration = static_cast<uint32_t>(std::max(0.0, videoDuration * 1000));
    return result;
}

VideoQ::Placement VideoQ::setPosAndSize(double pX, double pY, double pW, double) {
    currentX = pX;
    currentY = pY;
    currentWidth = pW;
    _placed = true;
    applyPlacement();
    // The nominal size is returned even when the file's proportions differ: a width of 640 gives
    // 275.
    return {pW, pW * kNominalRatio};
}

void VideoQ::applyPlacement() {
    if (!_placed || !ns) {
        return;
    }
    const auto& meta = ns->metaData();
    // Guards the division below and waits for the metadata; onMetaData() and the STARTED status
    // call again. A 1920 by 1080 file at width 640 then gets a height of 360.
    if (meta.width <= 0 || meta.height <= 0) {
        return;
    }
    double height = std::round(currentWidth * meta.height / meta.width);
    if (_isStageVideo) {
        auto placed = sv->setViewPort({currentX, currentY, currentWidth, height});
        if (!placed) {
            trace("VideoQ: the video plane cannot be placed: " + placed.error().describe());
        }
        return;
    }
    if (vid) {
        vid->setX(currentX);
        vid->setY(currentY);
        vid->setWidth(currentWidth);
        vid->setHeight(height);
    }
}

void VideoQ::setVolume(double pVolume) {
    // Stored even without a stream, so that ensureStream() can apply it to one made later.
    nsVolume.volume = pVolume;
    if (ns) {
        ns->setSoundTransform(nsVolume);
    }
}

void VideoQ::dispatchVideoComplete() {
    dispatchEvent(Event(ON_VIDEO_PLAY_COMPLETE));
}

void VideoQ::armLaunch(double pDelayMs) {
    // At most one call is pending, so arming again replaces the earlier delay.
    cancelLaunch();
    auto delay = static_cast<int64_t>(std::llround(std::max(0.0, pDelayMs)));
    toLaunch = platform::mainLoop().callLater(
        delay,
        [this] {
            // Both fields are set before the event goes out, because a listener may call playVid()
            // at once; setting them afterwards would overwrite the new playing's state.
            toLaunch = 0;
            _launchFired = true;
            dispatchVideoComplete();
        },
        lifeToken());
}

void VideoQ::cancelLaunch() {
    if (toLaunch != 0) {
        platform::mainLoop().cancel(toLaunch);
        toLaunch = 0;
    }
}

void VideoQ::onMetaData(const platform::VideoMetaData& pData) {
    videoDuration = pData.duration;
    applyPlacement();
}

void VideoQ::onStatus(VideoStatusEvent& pEvent) {
    const std::string& code = pEvent.code;
    if (code == VideoStatusEvent::STARTED) {
        applyPlacement();
    } else if (code == VideoStatusEvent::BUFFER_FULL && resumeAfterReactivate) {
        // Cleared before the seek, since the seek can fill the buffer again and would otherwise
        // repeat this branch.
        resumeAfterReactivate = false;
        ns->seek(currentVideoPosition);
        ns->resume();
        // A video paused before it went to the background comes back at its position but stays
        // paused.
        if (!isPlaying) {
            ns->pause();
        } else if (timeLaunchAction > -1 && !_launchFired && currentVideoPosition * 1000 < timeLaunchAction) {
            armLaunch(timeLaunchAction - currentVideoPosition * 1000);
        }
    } else if (code == VideoStatusEvent::COMPLETE) {
        // With a launch time set, the end of the file sends nothing, even if it comes first.
        if (timeLaunchAction == -1) {
            dispatchVideoComplete();
        }
    } else if (code == VideoStatusEvent::FAILED) {
        trace("VideoQ: " + currentVideoPath + " cannot be played: " + pEvent.detail);
        // Nothing else would end the slide: the completion comes now, and only once.
        if (!_launchFired) {
            cancelLaunch();
            // Set here too, so that a later resume of this playing cannot arm the launch call
            // again.
            _launchFired = true;
            dispatchVideoComplete();
        }
    } else if (code != VideoStatusEvent::BUFFER_FULL) {
        trace("VideoQ: stream status " + code);
    }
}

void VideoQ::onDeactivate(Event&) {
    if (isVideoActive && ns) {
        double time = ns->time();
        if (videoDuration > 0) {
            // A 20 s video left at 19.9 s is stored as 19.5, so something remains to play on
            // return.
            time = std::min(time, std::max(0.0, videoDuration - kEndMarginSeconds));
        }
        currentVideoPosition = time;
        resumeAfterReactivate = true;
        cancelLaunch();
    }
    // Comes last because the position must be read while the stream is still open.
    close();
}

void VideoQ::onActivate(Event&) {
    attach();
    if (isVideoActive && ns && !currentVideoPath.empty()) {
        // Calls the stream directly: playVid() would clear resumeAfterReactivate and _launchFired,
        // losing the saved position and allowing a second completion.
        ns->play(currentVideoPath);
    }
}

}  // namespace modules
