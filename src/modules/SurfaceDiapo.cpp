/*
 * Shows one slide at a time, either a loaded animation or picture or a video in a VideoQ player,
 * with or without a voice-over, and reports when it plays, pauses and ends. showClip() clears the
 * slide before, sets up the new one and may start it through playClip(), which starts the voice,
 * the timeline or the video according to the slide's flags. The ends of these arrive at
 * onClipFinished(), which sends FIN_LECTURE or first starts a voice-over that was waiting for the
 * video. A pause leaves _sonLastPos, _pausedClips and _introInterrupted behind for the next play
 * to go on from.
 */
#include "src/modules/SurfaceDiapo.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/clip/AnimatedGif.h"
#include "platform/clip/LoaderInfo.h"
#include "platform/core/TraceLog.h"
#include "platform/display/Stage.h"
#include "platform/media/SoundMixer.h"
#include "platform/runtime/Platform.h"
#include "platform/storage/Path.h"
#include "src/appdata/PackFolder.h"
#include "src/modules/VideoQ.h"
#include "src/qcm/MainQcm.h"

namespace modules {

using platform::Event;
using platform::trace;
using qcm::MainQcm;

namespace {

// The display's frame rate while nothing moves, and while a video plays or its intro runs.
constexpr double kRestFrameRate = 5;
constexpr double kVideoFrameRate = 30;
// The frame rate an animation may give the stage.
constexpr double kMinAnimationRate = 1;
constexpr double kMaxAnimationRate = 60;
// The clapperboard shows this long before the video starts, and fades over this many frames.
constexpr int64_t kIntroMs = 1500;
constexpr double kIntroFadeFrames = 30;
// The base size before the first slide.
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 400;

// The handset layout on a system other than iOS makes one player per video slide.
bool playerPerSlide() {
    return !MainQcm::isTabletLayout && !MainQcm::isIOS;
}

// Every clip inside pRoot, nested at any depth.
void collectClips(const platform::DisplayObjectContainer& pRoot, std::vector<platform::MovieClipPtr>& pOut) {
    for (const auto& child : pRoot.children()) {
        if (auto clip = std::dynamic_pointer_cast<platform::MovieClip>(child)) {
            pOut.push_back(clip);
        }
        // Tested as well as the clip case, not instead of it, since a clip can hold further clips.
        // The root itself is not collected.
        if (auto group = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(child)) {
            collectClips(*group, pOut);
        }
    }
}

}  // namespace

SurfaceDiapo::SurfaceDiapo(const platform::DisplayObjectContainerPtr& pContainer,
                           const platform::Library& pLibrary)
    : _container(pContainer), _sonChannel(std::make_shared<platform::SoundChannel>()) {
    const double r = MainQcm::ratio;
    _maxScale = (MainQcm::isTabletLayout ? 1.5 : 0.8) * r;
    _adjustScale = 900 * r;
    _diapoWidthMax = MainQcm::appW * _maxScale;
    _diapoHeightMax = MainQcm::appH * _maxScale;
    buildTree(pLibrary);
    // Here one player is made and kept for the surface's whole life; in the other layout
    // showVideoHolder() makes one when a video slide needs it.
    if (!playerPerSlide()) {
        makePlayer();
    }
    hookTouch();
}

// Pending loop calls, the voice and the listeners are released before the layers, since they lead
// back to this object. A layer is removed only if it still belongs to the container.
SurfaceDiapo::~SurfaceDiapo() {
    cancelIntro();
    platform::mainLoop().cancel(_stillEndCall);
    stopVoice();
    endDrag();
    if (qcmVideo) {
        listenToPlayer(false);
    }
    // The layers go with the surface, its player and the player's picture with them.
    for (const platform::DisplayObjectPtr& layer :
         {platform::DisplayObjectPtr(_mskVideo), platform::DisplayObjectPtr(_zoneAffIphone), _mskDiapo,
          platform::DisplayObjectPtr(_mskLeft), platform::DisplayObjectPtr(_mskRight)}) {
        if (layer && layer->parent() == _container.get()) {
            _container->removeChild(layer.get());
        }
    }
}

// Tries the container's own stage, then the shared reference, then the running platform. The
// result can be null, so callers test it.
platform::Stage* SurfaceDiapo::stage() const {
    if (_container && _container->stage()) {
        return _container->stage();
    }
    if (auto stage = MainQcm::refStage.lock()) {
        return stage.get();
    }
    return platform::Platform::exists() ? &platform::Platform::current().stage() : nullptr;
}

void SurfaceDiapo::setStageFrameRate(double pFps) const {
    if (auto* s = stage()) {
        s->setFrameRate(pFps);
    }
}

double SurfaceDiapo::animationFrameRate() const {
    // A missing rate (0 or less) becomes the rest rate of 5; a declared 0.5 is raised to 1 and 120
    // is lowered to 60.
    double rate = _frameRate > 0 ? _frameRate : kRestFrameRate;
    return std::clamp(rate, kMinAnimationRate, kMaxAnimationRate);
}

// Returns an empty string, after logging, when the folder or the name is refused.
std::string SurfaceDiapo::videoPath() const {
    // The name comes from the pack: it must name a file of the video folder and nothing else.
    auto folder = platform::Path::childOf(MainQcm::fileDirectory, appdata::PackFolder::kVideoFolder);
    if (!folder) {
        trace("SurfaceDiapo: no video folder: " + folder.error().describe());
        return {};
    }
    auto path = platform::Path::childOf(*folder, videoFileName);
    if (!path) {
        trace("SurfaceDiapo: the video name \"" + videoFileName +
              "\" is refused: " + path.error().describe());
        return {};
    }
    return *path;
}

bool SurfaceDiapo::showClip(const platform::DisplayObjectPtr& pClip, bool pPlay, double pVolume,
                            std::shared_ptr<platform::Sound> pVoiceOver, bool pIsVideo,
                            const std::string& pVideoFileName, double pLaunchTime, bool pWaitForVideo) {
    // This has to run before any field is set: clearAll() reads _isVideo, the voice and the clip
    // of the slide being left to know what to stop. If the new picture is then refused, the old
    // slide is already gone.
    clearAll();
    if (playerPerSlide()) {
        dropHandsetPlayer();
    }
    if (pIsVideo) {
        showVideoHolder();
    } else if (!showPicture(std::dynamic_pointer_cast<platform::Loader>(pClip))) {
        return false;
    }
    // An empty voice-over is none: the slide's own rule decides its end.
    _son = pVoiceOver && !pVoiceOver->empty() ? std::move(pVoiceOver) : nullptr;
    _sonLastPos = 0;
    _sonVolumeAct = pVolume;
    _sonSTr = platform::SoundTransform{};
    _sonSTr.volume = pVolume;
    _isAvm1 = false;
    _isStill = false;
    qVideoLT = pLaunchTime;
    waitVideoQFinished = pWaitForVideo;
    _isVideo = pIsVideo;
    if (pIsVideo) {
        videoFileName = pVideoFileName;
    } else {
        const auto& content = _clipAct->content();
        _isAvm1 = std::dynamic_pointer_cast<platform::AnimatedGif>(content) != nullptr;
        // Only a slide without voice-over has its timeline watched; with one, the end of the voice
        // ends the slide and _clipActContent stays null.
        if (!_isAvm1 && !hasVoice()) {
            _clipActContent = std::dynamic_pointer_cast<platform::MovieClip>(content);
            // Content that is not a MovieClip has no timeline, so playTimeline() gives it an end
            // of its own.
            _isStill = _clipActContent == nullptr;
            watchAnimationEnd();
        }
    }
    if (pPlay) {
        // The event's type tells playClip() that this is a first start, so a video begins with
        // playVid() or the intro instead of being resumed.
        Event iniPlay(INI_PLAY);
        playClip(&iniPlay);
    }
    fitFirst();
    adaptSurfaceToStage(nullptr, MainQcm::appW > MainQcm::appH);
    return true;
}

// Refuses a missing or empty loader before it changes anything; otherwise it adds the picture to
// _zoneAff, centred on that layer's origin.
bool SurfaceDiapo::showPicture(const platform::LoaderPtr& pLoader) {
    if (!pLoader || !pLoader->content()) {
        trace("SurfaceDiapo: the slide has no loaded animation");
        return false;
    }
    const auto& info = *pLoader->contentLoaderInfo();
    const platform::Rectangle& drawn = info.bounds();
    double width = info.width();
    double height = info.height();
    double left = 0;
    double top = 0;
    // An animation that declares no stage is fitted by what it draws.
    if (width <= 0 || height <= 0) {
        width = drawn.width;
        height = drawn.height;
        left = drawn.x;
        top = drawn.y;
    }
    if (width <= 0 || height <= 0) {
        trace("SurfaceDiapo: the slide's animation has no size");
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    _clipAct = pLoader;
    _baseDiapoWidth = static_cast<int>(std::lround(width));
    _baseDiapoHeight = static_cast<int>(std::lround(height));
    _frameRate = info.frameRate();
    // An 800 by 600 stage gives (-400, -300). A drawn box starting at x = 50 and 200 wide gives x
    // = -150, so it spans -100 to 100 around the origin.
    const double x = -left - width / 2;
    const double y = -top - height / 2;
    _mskVideo->setVisible(true);
    _bmpClap->setVisible(false);
    // Art that covers less than the declared stage gets a black ground of the stage's size. It is
    // added before the loader and so lies behind the picture.
    if (drawn.width < width || drawn.height < height) {
        auto ground = std::make_shared<platform::Shape>();
        ground->graphics().beginFill(0x000000);
        ground->graphics().drawRect(left, top, width, height);
        ground->graphics().endFill();
        ground->setX(x);
        ground->setY(y);
        _zoneAff->addChild(ground);
    }
    pLoader->setX(x);
    pLoader->setY(y);
    _zoneAff->addChild(pLoader);
    return true;
}

void SurfaceDiapo::showVideoHolder() {
    if (playerPerSlide()) {
        makePlayer();
    }
    _mskVideo->setVisible(false);
    _baseDiapoWidth = kVideoWidth;
    _baseDiapoHeight = kVideoHeight;
}

void SurfaceDiapo::makePlayer() {
    qcmVideo = std::make_shared<VideoQ>();
    qcmVideo->setVolume(_sonVolumeAct);
    // Index 0 puts the player beneath the layer's other children.
    _zoneAffIphone->addChildAt(qcmVideo, 0);
}

// Undoes makePlayer(): the listener goes first, then the player is hidden, closed, taken off its
// layer and released. Does nothing when there is no player.
void SurfaceDiapo::dropHandsetPlayer() {
    if (!qcmVideo) {
        return;
    }
    listenToPlayer(false);
    qcmVideo->show(false);
    qcmVideo->close();
    _zoneAffIphone->removeChild(qcmVideo.get());
    qcmVideo.reset();
}

void SurfaceDiapo::watchAnimationEnd() {
    if (!_clipActContent) {
        return;
    }
    // The clip holds this action, so a strong pointer to the clip inside it would keep the clip
    // alive for good.
    std::weak_ptr<platform::MovieClip> weak = _clipActContent;
    _clipActContent->setFrameAction(_clipActContent->totalFrames(), [weak] {
        if (auto clip = weak.lock()) {
            // Stopped first, so that a listener that plays it again is not undone.
            clip->stop();
            clip->dispatchEvent(Event(FIN_LECTURE));
        }
    });
    _clipActContent->addEventListener(FIN_LECTURE, this, &SurfaceDiapo::onAnimationEnd);
}

void SurfaceDiapo::playClip(Event* pEvent) {
    // The rate drops to rest first, and the branches below raise it again only for what moves.
    setStageFrameRate(kRestFrameRate);
    if (_isAvm1) {
        if (hasVoice()) {
            playVoice();
        }
    } else {
        // A voice-over that has to wait for the question video is not started here;
        // onClipFinished() starts it when the player reports its end.
        if (hasVoice() && !waitVideoQFinished) {
            playVoice();
            if (isPicture()) {
                setStageFrameRate(animationFrameRate());
            }
        } else if (isPicture()) {
            playTimeline();
        }
        if (_isVideo) {
            startVideo(pEvent && pEvent->type() == INI_PLAY);
        }
    }
    // Applied after the starts above, because playVoice() may have put a new channel in place.
    setVolume(_sonVolumeAct);
    dispatchEvent(Event(PLAY));
}

void SurfaceDiapo::playVoice() {
    // Takes the listener off the old channel too, so that its completion cannot end the slide a
    // second time.
    stopVoice();
    // Starts from where pauseClip() left off, or from 0 on a new slide and after a finished one.
    auto channel = _son->play(_sonLastPos, 0, _sonSTr);
    if (!channel) {
        trace("SurfaceDiapo: the voice-over cannot play: no sound channel");
        return;
    }
    _sonChannel = channel;
    _sonChannel->setSoundTransform(_sonSTr);
    _sonChannel->addEventListener(Event::SOUND_COMPLETE, this, &SurfaceDiapo::onVoiceComplete);
}

void SurfaceDiapo::stopVoice() {
    if (_sonChannel) {
        _sonChannel->removeEventListener(Event::SOUND_COMPLETE, this, &SurfaceDiapo::onVoiceComplete);
        _sonChannel->stop();
    }
}

void SurfaceDiapo::playTimeline() {
    setStageFrameRate(animationFrameRate());
    if (_isStill) {
        // A still picture has no frames to wait for: it ends once it is played.
        platform::mainLoop().cancel(_stillEndCall);
        // Put off to a later turn, so that playClip() has sent PLAY before FIN_LECTURE goes out.
        // Cancelling the earlier call first keeps two quick plays from ending the slide twice.
        _stillEndCall = platform::mainLoop().callLater(
            0,
            [this] {
                _stillEndCall = 0;
                onClipFinished();
            },
            lifeToken());
        return;
    }
    if (!_clipActContent) {
        return;
    }
    _clipActContent->play();
    // Only the nested clips that were running at the pause go on; those the art itself had stopped
    // stay stopped.
    for (auto& weak : _pausedClips) {
        if (auto clip = weak.lock()) {
            clip->play();
        }
    }
    _pausedClips.clear();
}

void SurfaceDiapo::pauseTimeline() {
    platform::mainLoop().cancel(_stillEndCall);
    _stillEndCall = 0;
    if (!_clipActContent) {
        return;
    }
    // The art's nested clips stop with the slide and go on with it; the sounds its frames
    // started stop for good.
    std::vector<platform::MovieClipPtr> nested;
    // The running clips have to be noted before stopAll(), after which none would pass the
    // isPlaying() test. A second pause in a row finds nothing running and leaves the list as it
    // is.
    collectClips(*_clipActContent, nested);
    for (const auto& clip : nested) {
        if (clip->isPlaying()) {
            _pausedClips.push_back(clip);
        }
    }
    _clipActContent->stopAll();
}

// Chooses among three starts: an interrupted intro runs again, a first start plays from the launch
// settings (after the intro if the voice-over waits for the video), and any other play resumes the
// video where it was paused.
void SurfaceDiapo::startVideo(bool pStart) {
    if (!qcmVideo) {
        trace("SurfaceDiapo: no video player");
        return;
    }
    listenToPlayer(true);
    if (_introInterrupted) {
        // The intro was cut short by the background: it runs again, and the video after it.
        _introInterrupted = false;
        runIntro();
        return;
    }
    if (pStart) {
        if (waitVideoQFinished) {
            runIntro();
        } else {
            qcmVideo->playVid(videoPath(), qVideoLT);
        }
        return;
    }
    setStageFrameRate(kVideoFrameRate);
    qcmVideo->resumeVid();
}

void SurfaceDiapo::runIntro() {
    cancelIntro();
    // The fade is counted in frames: 30 frames last about one second at 30 frames per second, but
    // would take six at the rest rate of 5.
    setStageFrameRate(kVideoFrameRate);
    _mskVideo->setAlpha(1);
    _mskVideo->setVisible(true);
    _bmpClap->setVisible(true);
    platform::TweenOptions options;
    options.duration = kIntroFadeFrames;
    options.useSeconds = false;
    options.easing = platform::Easing::quadOut;
    // The fade is made paused and waits for startIntroVideo(), so the clapperboard stays opaque
    // for its 1.5 seconds and then fades while the video starts beneath it.
    options.paused = true;
    std::weak_ptr<void> life = lifeToken();
    options.onComplete = [this, life] {
        // The token has expired once the surface is gone, and the members below must not be
        // touched then.
        if (!life.expired()) {
            _mskVideo->setVisible(false);
            _mskVideo->setAlpha(1);
            _tweenRef.reset();
        }
    };
    _tweenRef = platform::Tween::to(_mskVideo, {{"alpha", 0, 1}}, options);
    _introCall = platform::mainLoop().callLater(
        kIntroMs,
        [this] {
            _introCall = 0;
            startIntroVideo();
        },
        lifeToken());
}

void SurfaceDiapo::startIntroVideo() {
    setStageFrameRate(kVideoFrameRate);
    if (_tweenRef) {
        _tweenRef->play();
    }
    if (qcmVideo) {
        qcmVideo->playVid(videoPath(), qVideoLT);
    }
}

// Can be called at any stage of the intro, or with none running. It puts the cover's opacity back
// but leaves its visibility to the caller.
void SurfaceDiapo::cancelIntro() {
    if (_introCall != 0) {
        platform::mainLoop().cancel(_introCall);
        _introCall = 0;
    }
    if (_tweenRef) {
        _tweenRef->stop();
        _tweenRef.reset();
    }
    if (_mskVideo) {
        _mskVideo->setAlpha(1);
    }
}

// The player can outlast a slide, so the surface listens from startVideo() until the video is
// stopped or cleared; a completion outside that span does not reach onClipFinished().
void SurfaceDiapo::listenToPlayer(bool pListen) {
    if (!qcmVideo) {
        return;
    }
    if (pListen) {
        qcmVideo->addEventListener(VideoQ::ON_VIDEO_PLAY_COMPLETE, this, &SurfaceDiapo::onPlayerComplete);
    } else {
        qcmVideo->removeEventListener(VideoQ::ON_VIDEO_PLAY_COMPLETE, this, &SurfaceDiapo::onPlayerComplete);
    }
}

void SurfaceDiapo::pauseClip(Event*) {
    if (hasVoice()) {
        // Read before stopClip() stops the channel; playVoice() starts again from this position.
        _sonLastPos = _sonChannel->position();
    }
    stopClip();
    dispatchEvent(Event(PAUSE));
}

void SurfaceDiapo::stopClip() {
    // A call still pending means the video has not begun, so the flag makes startVideo() run the
    // whole intro again rather than resume a video that never started.
    if (_introCall != 0) {
        // Sent to the background during the intro: the next play runs it again.
        cancelIntro();
        _mskVideo->setVisible(false);
        _introInterrupted = true;
    }
    if (hasVoice()) {
        stopVoice();
    } else if (isPicture() && !_isAvm1) {
        pauseTimeline();
    }
    if (_isVideo && qcmVideo) {
        qcmVideo->pauseVid();
        listenToPlayer(false);
    }
}

// Brings the surface back to an empty state, going by the flags of the slide that was shown.
// Calling it with nothing shown does no harm beyond the same resets.
void SurfaceDiapo::clearAll() {
    cancelIntro();
    _introInterrupted = false;
    platform::mainLoop().cancel(_stillEndCall);
    _stillEndCall = 0;
    if (hasVoice()) {
        stopVoice();
        _son.reset();
    }
    // A fresh channel rather than null, because setVolume() and pauseClip() use _sonChannel
    // without testing it.
    _sonChannel = std::make_shared<platform::SoundChannel>();
    if (_isVideo && qcmVideo) {
        qcmVideo->pauseVid();
        listenToPlayer(false);
        qcmVideo->show(false);
        if (playerPerSlide()) {
            qcmVideo->close();
        }
    }
    if (_clipActContent) {
        _clipActContent->removeEventListener(FIN_LECTURE, this, &SurfaceDiapo::onAnimationEnd);
        // Nested clips stopped by a pause are set running again before the list is dropped, so the
        // animation does not keep frozen parts if it is shown another time.
        for (auto& weak : _pausedClips) {
            if (auto clip = weak.lock()) {
                clip->play();
            }
        }
        _clipActContent->gotoAndStop(1);
        _clipActContent.reset();
    }
    _pausedClips.clear();
    _zoneAff->removeChildren();
    _bmpClap->setVisible(false);
}

void SurfaceDiapo::cleanQuit() {
    cancelIntro();
    if (qcmVideo) {
        qcmVideo->close();
    }
}

void SurfaceDiapo::setVolume(double pVolume) {
    _sonVolumeAct = pVolume;
    _sonSTr.volume = pVolume;
    // One rule for every kind of slide: the global mixer (the animations' own sounds with it)
    // and the voice-over, which so plays at the square of the level.
    platform::SoundMixer::setVolume(pVolume);
    // A level of 0.5 thus reaches the voice-over as 0.25, half from the mixer and half from the
    // channel.
    _sonChannel->setSoundTransform(_sonSTr);
    if (qcmVideo) {
        qcmVideo->setVolume(pVolume);
    }
}

// The first element names the kind of slide and decides what follows: position and length for
// "son", two zeros for "movieAVM1", and frame, frame count and stage rate for "movie". The
// voice-over is tested first, so a video slide that has one reports the voice and not the video.
// The array is empty for a video without a player.
platform::Value SurfaceDiapo::getCurrentPosStats() const {
    using platform::Value;
    if (hasVoice()) {
        return Value::array({"son", _sonChannel->position(), _son->length()});
    }
    if (_isVideo) {
        if (!qcmVideo) {
            return Value::array();
        }
        auto position = qcmVideo->getCurrentTimeAndDuration();
        return Value::array({"son", position.time, position.duration});
    }
    if (_isAvm1) {
        return Value::array({"movieAVM1", 0, 0});
    }
    auto* s = stage();
    double rate = s ? s->frameRate() : 0;
    if (!_clipActContent) {
        // A still picture, having no timeline, counts as frame 1 of 1.
        return Value::array({"movie", 1, 1, rate});
    }
    return Value::array({"movie", _clipActContent->currentFrame(), _clipActContent->totalFrames(), rate});
}

void SurfaceDiapo::onVoiceComplete(Event&) {
    onClipFinished();
}

void SurfaceDiapo::onAnimationEnd(Event&) {
    onClipFinished();
}

void SurfaceDiapo::onPlayerComplete(Event&) {
    onClipFinished();
}

void SurfaceDiapo::onClipFinished(Event*) {
    // The usual end: the position returns to 0, so that a replay starts the voice from its
    // beginning.
    if (!waitVideoQFinished) {
        _sonLastPos = 0;
        dispatchEvent(Event(FIN_LECTURE));
        return;
    }
    // The question video reached its launch time (or its end): the voice-over starts now and
    // its end ends the slide; without one, the slide ends here.
    qVideoLT = -1;
    // Cleared before the voice starts, so that the voice's own completion takes the branch above
    // and ends the slide. A video slide with a waiting voice-over therefore passes here twice:
    // ON_VIDEO_LAUNCH_TIME the first time, FIN_LECTURE the second.
    waitVideoQFinished = false;
    if (hasVoice()) {
        playVoice();
    }
    dispatchEvent(Event(ON_VIDEO_LAUNCH_TIME));
    // With no voice to follow, both events go out in the same call, the launch event first.
    if (!hasVoice()) {
        _sonLastPos = 0;
        dispatchEvent(Event(FIN_LECTURE));
    }
}

}  // namespace modules
