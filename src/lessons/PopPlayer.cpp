#include "src/lessons/PopPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/clip/Library.h"
#include "platform/clip/LoaderInfo.h"
#include "platform/core/TraceLog.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/StageOrientationEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/StageVideo.h"
#include "platform/media/Video.h"
#include "platform/media/VideoStatusEvent.h"
#include "platform/media/VideoStream.h"
#include "platform/render/Bitmap.h"
#include "platform/sqlite/SqlConnection.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "platform/storage/StorageRoots.h"
#include "src/appdata/AppData.h"
#include "src/appdata/PackFolder.h"
#include "src/rubs/CoursManager.h"
#include "src/rubs/CoursMedia.h"
#include "src/shell/ClipParts.h"
#include "src/shell/utils/AppUtils.h"
#include "src/tirvel/chargement/ChargeurMedia.h"

namespace lessons {

using appdata::AppData;
using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::Event;
using platform::MouseEvent;
using platform::StageOrientationEvent;
using rubs::CoursManager;
using rubs::CoursMedia;
using shell::AppUtils;

namespace {

// The rotation listeners run ahead of the shell's listeners for the same reports.
constexpr int kPassPriority = 10;
constexpr double kSlideSeconds = 0.5;
constexpr double kSlideDelaySeconds = 1;
constexpr double kSlideAgainSeconds = 0.4;

bool iphoneX() {
    return AppData::isIphoneX && !AppData::isTabletLayout;
}

void trace(const std::string& what) {
    platform::trace("error: lesson player: " + what);
}

// The name the pack key of a video takes in the pack folder's "v/": one component, the page
// folder and the file name joined by "-". The checked join refuses anything else.
std::string videoFileName(const std::string& pKey) {
    std::string name = pKey;
    std::replace(name.begin(), name.end(), '\\', '-');
    return name;
}

}  // namespace

platform::Result<std::shared_ptr<PopPlayer>> PopPlayer::create(platform::Library& library) {
    auto made = shell::ClipParts::createBound<PopPlayer>(library, kSymbol);
    if (!made) {
        return made.error();
    }
    (*made)->createUi(library);
    if (!(*made)->_ui) {
        return platform::Error{"bad-view", "the lesson player's control buttons are missing"};
    }
    return made;
}

PopPlayer::PopPlayer() = default;

PopPlayer::~PopPlayer() {
    if (_stream) {
        _stream->close();
    }
    if (_picture && _picture->parent()) {
        _picture->parent()->removeChild(_picture.get());
    }
}

void PopPlayer::childrenReady() {
    stop();
    shell::ClipParts parts;
    _fd = parts.find(this, "fd");
    _ct = parts.find<DisplayObjectContainer>(this, "ct");
    _btClose = parts.find(this, "btClosePlayer");
    if (!parts.complete()) {
        trace(std::string("the symbol ") + kSymbol + " has no part \"" + parts.missing() + "\"");
        return;
    }
    _built = true;
    const double r = AppData::ratio;
    AppUtils::changePropRatio(*_btClose);
    _btClose->setY(_btClose->y() + 8 * r + (iphoneX() ? 44 : 0));
    if (auto button = std::dynamic_pointer_cast<DisplayObjectContainer>(_btClose)) {
        button->setMouseChildren(false);
    }
    // It closes on the release, so that the release of the closing tap is this button's and
    // reaches nothing of the screen that shows again.
    _btClose->addEventListener(MouseEvent::MOUSE_UP, this, &PopPlayer::onClosePressed);
    if (AppData::isTabletLayout) {
        AppUtils::changePropRatio(*_fd);
    }
    addEventListener(Event::ADDED_TO_STAGE, this, &PopPlayer::onAddedToStage);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &PopPlayer::onRemovedFromStage);
}

void PopPlayer::createUi(platform::Library& library) {
    auto rewind = library.createAs<DisplayObjectContainer>(kRewindSymbol);
    auto pause = library.createAs<DisplayObjectContainer>(kPauseSymbol);
    auto play = library.createAs<DisplayObjectContainer>(kPlaySymbol);
    if (!rewind || !pause || !play) {
        trace("the bar's buttons btRewind, btPause and btPlay are not all in the library");
        return;
    }
    const double r = AppData::ratio;
    // The place beside the rewind button is taken before the scaling, so the gap ends up
    // 4 x r x r wide.
    const double beside = (*rewind)->width() + 4 * r;
    (*pause)->setX(beside);
    (*play)->setX(beside);
    for (const auto& button : {*rewind, *pause, *play}) {
        AppUtils::changePropRatio(*button);
        button->setMouseChildren(false);
    }
    _uiBtRewind = *rewind;
    _uiBtPause = *pause;
    _uiBtPlay = *play;
    _ui = std::make_shared<platform::Sprite>();
    _ui->addChild(_uiBtRewind);
    _ui->addChild(_uiBtPause);
    _ui->addEventListener(MouseEvent::CLICK, this, &PopPlayer::onUiEvent, true);
    addChild(_ui);
}

void PopPlayer::show() {
    auto keep = pin();
    dispatchEvent(ON_SHOW_RQT);
}

void PopPlayer::close() {
    auto keep = pin();
    dropStageListeners();
    AppData::setOrientationEnabled(false);
    // The close button shows only in portrait, where the display is normal; the Back key also
    // closes in landscape, and the screens behind come back in the normal display.
    if (!AppData::isTabletLayout && stage()) {
        stage()->setDisplayState(platform::DisplayState::Normal);
    }
    dispatchEvent(ON_CLOSE_RQT);
}

void PopPlayer::onClosePressed(MouseEvent& pEvent) {
    pEvent.stopImmediatePropagation();
    close();
}

std::string PopPlayer::mediaType() const {
    return CoursManager::currentMediaType.value_or("");
}

double PopPlayer::closeBottom() const {
    return _btClose ? _btClose->y() + _btClose->height() : 0;
}

// Opening.

void PopPlayer::onAddedToStage(Event& pEvent) {
    if (pEvent.target() != this || !_built || !stage()) {
        return;
    }
    _stage = stage()->sharedFromThis();
    if (!_stageVideoInited) {
        _fd->setVisible(true);
        if (!AppData::isTabletLayout) {
            _fd->setWidth(stage()->stageWidth());
            _fd->setHeight(stage()->stageHeight());
        }
        _stageVideoInited = true;
    }
    iniMedia();
}

void PopPlayer::iniMedia() {
    const platform::Stage& s = *stage();
    const double r = AppData::ratio;
    _mode = mediaType();
    endSlide();
    listenToStage();
    std::optional<platform::SqlConnection> pack;
    if (AppData::mediaDB) {
        auto opened = CoursMedia::openPack();
        if (opened) {
            pack = std::move(*opened);
        } else {
            trace("the lesson pack: " + opened.error().describe());
        }
    }
    AppData::setOrientationEnabled(true);
    showPause(true);
    placeBarForOpening();
    _btClose->setX(s.stageWidth() - _btClose->width() - 6 * r);
    _toggleOn = false;
    _isSimpleImg = false;
    _imgLoader.reset();
    _fd->setVisible(_mode != "video");
    const std::string link = CoursManager::currentMediaLink.value_or("");
    platform::SqlConnection* db = pack ? &*pack : nullptr;
    if (_mode == "son") {
        setBarShown(true);
        _isMediaFinished = false;
        openSound(db, link);
        const std::string picture = CoursManager::currentMediaImgRef.value_or("");
        if (!picture.empty()) {
            openPicture(db, picture);
        }
    } else if (_mode == "img") {
        setBarShown(false);
        openPicture(db, link);
    } else if (_mode == "video") {
        setBarShown(true);
        _isMediaFinished = false;
        openVideo(db, link);
    } else {
        trace("no medium to play (\"" + _mode + "\")");
    }
    if (pack) {
        pack->close();
    }
}

void PopPlayer::listenToStage() {
    platform::Stage* s = stage();
    if (!s || _listeningToStage) {
        return;
    }
    _listeningToStage = true;
    if (AppData::isIOS) {
        s->addEventListener(StageOrientationEvent::ORIENTATION_CHANGING, this,
                            &PopPlayer::onStageOrientationChanged, false, kPassPriority);
    } else {
        s->addEventListener(StageOrientationEvent::ORIENTATION_CHANGE, this,
                            &PopPlayer::onStageOrientationChangedAndro, false, kPassPriority);
        s->addEventListener(Event::RESIZE, this, &PopPlayer::onResizeSpeAndro, false, kPassPriority);
    }
    s->addEventListener(MouseEvent::CLICK, this, &PopPlayer::onStageTap);
}

void PopPlayer::dropStageListeners() {
    _toggleOn = false;
    auto s = _stage.lock();
    if (!s || !_listeningToStage) {
        return;
    }
    _listeningToStage = false;
    s->removeEventListener(StageOrientationEvent::ORIENTATION_CHANGING, this,
                           &PopPlayer::onStageOrientationChanged);
    s->removeEventListener(StageOrientationEvent::ORIENTATION_CHANGE, this,
                           &PopPlayer::onStageOrientationChangedAndro);
    s->removeEventListener(Event::RESIZE, this, &PopPlayer::onResizeSpeAndro);
    s->removeEventListener(MouseEvent::CLICK, this, &PopPlayer::onStageTap);
}

void PopPlayer::placeBarForOpening() {
    const platform::Stage& s = *stage();
    const auto at =
        PlayerLayout::barPosition({static_cast<double>(s.stageWidth()), static_cast<double>(s.stageHeight())},
                                  {_ui->width(), _ui->height()}, AppData::ratio, 0, iphoneX() ? 34 : 0);
    _ui->setX(at.x);
    _ui->setY(at.y);
}

void PopPlayer::showPause(bool pPause) {
    const auto& shown = pPause ? _uiBtPause : _uiBtPlay;
    const auto& hidden = pPause ? _uiBtPlay : _uiBtPause;
    if (hidden->parent() == _ui.get()) {
        _ui->removeChild(hidden.get());
    }
    if (shown->parent() != _ui.get()) {
        _ui->addChild(shown);
    }
}

void PopPlayer::setBarShown(bool pShown) {
    if (pShown && _ui->parent() != this) {
        addChild(_ui);
    } else if (!pShown && _ui->parent() == this) {
        removeChild(_ui.get());
    }
}

// The media.

void PopPlayer::openSound(platform::SqlConnection* pPack, const std::string& pLink) {
    _snd.reset();
    _sndChan.reset();
    platform::Result<platform::Sound> sound = platform::Error{"no-pack", "the lesson pack is not open"};
    if (pPack) {
        auto bytes = CoursMedia::readRow(*pPack, pLink);
        if (!bytes) {
            trace("narration " + pLink + ": " + bytes.error().describe());
            return;
        }
        sound = platform::Sound::fromMp3(*bytes);
    } else if (!AppData::mediaDB) {
        sound = platform::Sound::fromFile(platform::storageRoots().inInstalled(pLink));
    }
    if (!sound) {
        trace("narration " + pLink + ": " + sound.error().describe());
        return;
    }
    _snd = std::move(*sound);
    playSoundFrom(0);
}

void PopPlayer::playSoundFrom(double pMs) {
    if (!_snd) {
        return;
    }
    if (_sndChan) {
        _sndChan->removeEventListener(Event::SOUND_COMPLETE, this, &PopPlayer::onPlaybackComplete);
    }
    _sndChan = _snd->play(pMs);
    if (!_sndChan) {
        trace("no sound channel is free for the narration");
        return;
    }
    _sndChan->addEventListener(Event::SOUND_COMPLETE, this, &PopPlayer::onPlaybackComplete);
}

void PopPlayer::stopSound() {
    if (!_sndChan) {
        return;
    }
    _sndChan->removeEventListener(Event::SOUND_COMPLETE, this, &PopPlayer::onPlaybackComplete);
    _sndChan->stop();
}

void PopPlayer::openPicture(platform::SqlConnection* pPack, const std::string& pLink) {
    const platform::Stage& s = *stage();
    auto loader = std::make_shared<tirvel::chargement::ChargeurMedia>(
        s.stageWidth(), s.stageHeight() - 20 * AppData::ratio, true, true);
    loader->setMouseEnabled(false);
    loader->setMouseChildren(false);
    _imgLoader = loader;
    _ct->addChild(loader);
    if (!AppData::mediaDB) {
        loader->addEventListener(Event::COMPLETE, this, &PopPlayer::onImgLoaded);
        loader->addEventListener(tirvel::chargement::ChargeurMedia::ON_NOT_FOUND, this,
                                 &PopPlayer::onImgError);
        if (auto started = loader->load(pLink); !started) {
            trace(started.error().describe());
        }
        return;
    }
    if (!pPack) {
        return;
    }
    auto bytes = CoursMedia::readPicture(*pPack, pLink);
    if (!bytes) {
        trace("picture " + pLink + ": " + bytes.error().describe());
        return;
    }
    loader->cli()->addEventListener(Event::COMPLETE, this, &PopPlayer::onImgLoaded);
    loader->cli()->addEventListener(platform::LoaderInfo::IO_ERROR, this, &PopPlayer::onImgError);
    loader->cli()->loader()->loadBytes(std::move(*bytes));
}

bool PopPlayer::pictureLoaded() const {
    return _imgLoader && _imgLoader->parent() == _ct.get() && _imgLoader->cli()->content() &&
           _imgLoader->visible();
}

std::shared_ptr<platform::MovieClip> PopPlayer::animation() const {
    if (!_imgLoader) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<platform::MovieClip>(_imgLoader->cli()->content());
}

void PopPlayer::onImgError(Event& pEvent) {
    if (!_imgLoader ||
        (pEvent.currentTarget() != _imgLoader.get() && pEvent.currentTarget() != _imgLoader->cli().get())) {
        return;
    }
    trace("a picture or animation could not be decoded: " + _imgLoader->cli()->errorText());
}

void PopPlayer::onImgLoaded(Event& pEvent) {
    // Only the loader of this opening is heard: a decode of an earlier one is dropped.
    if (!_imgLoader ||
        (pEvent.currentTarget() != _imgLoader.get() && pEvent.currentTarget() != _imgLoader->cli().get())) {
        return;
    }
    auto keep = pin();
    const auto& info = _imgLoader->cli();
    const double w = info->width();
    const double h = info->height();
    if (!(w > 0) || !(h > 0) || w > kMaxDeclaredSide || h > kMaxDeclaredSide) {
        trace("a picture or animation declares the size " + std::to_string(w) + " x " + std::to_string(h));
        _imgLoader->setVisible(false);
        return;
    }
    auto bitmap = std::dynamic_pointer_cast<platform::Bitmap>(info->content());
    if (bitmap) {
        bitmap->setSmoothing(true);
    }
    _imgLoader->setY(20 * AppData::ratio + (iphoneX() ? 44 : 0));
    if (_mode == "img") {
        auto clip = animation();
        if (clip && info->frameCount() > 2) {
            auto white = std::make_shared<platform::Shape>();
            white->setName("whiteBg");
            white->graphics().beginFill(0xFFFFFF);
            white->graphics().drawRect(0, 0, w, h);
            white->graphics().endFill();
            white->setX(info->content()->x());
            white->setY(info->content()->y());
            _imgLoader->addChildAt(white, 0);
            std::weak_ptr<void> life = lifeToken();
            std::weak_ptr<platform::MovieClip> weakClip = clip;
            clip->setFrameAction(info->frameCount(), [this, life, weakClip] {
                if (!life.expired() && weakClip.lock() == animation()) {
                    onMovieFinished();
                }
            });
            setBarShown(true);
        } else if (bitmap) {
            _isSimpleImg = true;
        }
    }
    const platform::Stage& s = *stage();
    if (!AppData::isIOS) {
        onStageOrientationChangedAndro(pEvent);
    } else if (s.stageWidth() > s.stageHeight()) {
        fitAndPlace({static_cast<double>(s.stageWidth()), static_cast<double>(s.stageHeight())}, true,
                    20 * AppData::ratio);
    } else {
        fitAndPlace({static_cast<double>(s.stageWidth()), static_cast<double>(s.stageHeight())}, false, 0);
    }
}

void PopPlayer::onPlaybackComplete(Event& pEvent) {
    if (pEvent.currentTarget() != _sndChan.get()) {
        return;
    }
    _sndChan->removeEventListener(Event::SOUND_COMPLETE, this, &PopPlayer::onPlaybackComplete);
    mediumEnded();
}

void PopPlayer::onMovieFinished() {
    if (auto clip = animation()) {
        clip->stop();
    }
    mediumEnded();
}

void PopPlayer::mediumEnded() {
    _isMediaFinished = true;
    showPause(false);
}

void PopPlayer::openVideo(platform::SqlConnection* pPack, const std::string& pLink) {
    std::string path;
    if (!AppData::mediaDB) {
        path = platform::storageRoots().inInstalled(pLink);
    } else {
        if (!pPack) {
            return;
        }
        auto video = CoursMedia::readVideo(*pPack, pLink);
        if (!video) {
            trace("video " + pLink + ": " + video.error().describe());
            return;
        }
        auto folder = platform::Path::childOf(AppData::fileDirectory, appdata::PackFolder::kVideoFolder);
        auto file = folder ? platform::Path::childOf(*folder, videoFileName(pLink)) : folder;
        if (!file) {
            trace("video " + pLink + ": " + file.error().describe());
            return;
        }
        // The extracted file can be made again from the pack: it is not flushed to disk.
        if (auto written =
                platform::AtomicFile::replace(*file, *video, platform::AtomicFile::Durability::NoSync);
            !written) {
            trace("video " + pLink + ": " + written.error().describe());
            return;
        }
        path = *file;
    }
    if (!_stream) {
        _stream = std::make_shared<platform::VideoStream>();
        _stream->addEventListener(platform::VideoStatusEvent::STATUS, this, &PopPlayer::onPlayStatus);
        std::weak_ptr<void> life = lifeToken();
        _stream->setMetaDataHandler([this, life](const platform::VideoMetaData& data) {
            if (!life.expired()) {
                onVideoMetaData(data);
            }
        });
    }
    platform::Stage& s = *stage();
    if (!_plane && !_picture) {
        if (!s.videoPlanes().empty()) {
            _plane = std::dynamic_pointer_cast<platform::StageVideo>(s.videoPlanes().front());
        }
        if (!_plane) {
            _picture = std::make_shared<platform::Video>();
            _picture->setSmoothing(true);
        }
    }
    if (_plane) {
        _plane->attachStream(_stream);
    } else {
        _picture->attachStream(_stream);
        s.addChildAt(_picture, 0);
    }
    _videoMetaData = {};
    _stream->play(path);
}

void PopPlayer::onVideoMetaData(const platform::VideoMetaData& pData) {
    _videoMetaData = pData;
    if (const platform::Stage* s = stage()) {
        const PlayerLayout::StageSize size{
            static_cast<double>(s->stageWidth()), static_cast<double>(s->stageHeight()),
            static_cast<double>(s->fullScreenWidth()), static_cast<double>(s->fullScreenHeight())};
        placeVideo(PlayerLayout::androidPassSize(AppData::isTabletLayout, size), size.width > size.height);
    }
}

void PopPlayer::onPlayStatus(platform::VideoStatusEvent& pEvent) {
    if (_mode != "video" || !stage()) {
        return;
    }
    if (pEvent.code == platform::VideoStatusEvent::FAILED) {
        trace("the video cannot be played: " + pEvent.detail);
        mediumEnded();
    } else if (pEvent.code == platform::VideoStatusEvent::COMPLETE) {
        mediumEnded();
    }
}

PlayerLayout::Rect PopPlayer::videoRect() const {
    if (_plane) {
        const auto& v = _plane->viewPort();
        return {v.x, v.y, v.width, v.height};
    }
    if (_picture && _picture->parent()) {
        return {_picture->x(), _picture->y(), _picture->width(), _picture->height()};
    }
    return {};
}

// Layout passes.

void PopPlayer::onStageOrientationChanged(StageOrientationEvent& pEvent) {
    const platform::StageOrientation after = pEvent.afterOrientation;
    if (after == platform::StageOrientation::Unknown || !stage()) {
        return;
    }
    const platform::Stage& s = *stage();
    const bool toPortrait = platform::isPortrait(after);
    const PlayerLayout::StageSize size{
        static_cast<double>(s.stageWidth()), static_cast<double>(s.stageHeight()),
        static_cast<double>(s.fullScreenWidth()), static_cast<double>(s.fullScreenHeight()),
        static_cast<double>(s.statusBarHeight())};
    layOut(PlayerLayout::iosPassSize(toPortrait, size, AppData::isTabletLayout), !toPortrait, true);
}

void PopPlayer::onStageOrientationChangedAndro(Event&) {
    const platform::Stage* s = stage();
    if (!s) {
        return;
    }
    const PlayerLayout::StageSize size{
        static_cast<double>(s->stageWidth()), static_cast<double>(s->stageHeight()),
        static_cast<double>(s->fullScreenWidth()), static_cast<double>(s->fullScreenHeight())};
    layOut(PlayerLayout::androidPassSize(AppData::isTabletLayout, size), size.width > size.height, false);
}

void PopPlayer::onResizeSpeAndro(Event& pEvent) {
    onStageOrientationChangedAndro(pEvent);
}

void PopPlayer::layOut(const PlayerLayout::Size& pSpace, bool pLandscape, bool pIosPass) {
    platform::Stage* s = stage();
    if (!s || !_built) {
        return;
    }
    auto keep = pin();
    const bool tablet = AppData::isTabletLayout;
    const double r = AppData::ratio;
    _fd->setWidth(pSpace.width);
    _fd->setHeight(pSpace.height);
    // Going full screen resizes the stage, which runs the Android pass again from inside this
    // one: that inner pass finds the state already set and lays out for the same size.
    if (!tablet) {
        s->setDisplayState(pLandscape ? platform::DisplayState::FullScreen : platform::DisplayState::Normal);
    } else if (pIosPass && !pLandscape) {
        s->setDisplayState(platform::DisplayState::Normal);
    }
    _btClose->setX(pSpace.width - _btClose->width() - 6 * r);
    _btClose->setVisible(tablet || !pLandscape);
    if (pLandscape) {
        fitAndPlace(pSpace, true, tablet && pIosPass ? 20 * r : 0);
    } else {
        fitAndPlace(pSpace, false, 0);
    }
    placeVideo(pSpace, pLandscape);
    if (_isSimpleImg) {
        return;
    }
    const bool offsets = pIosPass && iphoneX();
    const PlayerLayout::Size bar{_ui->width(), _ui->height()};
    if (!pLandscape) {
        if (_tweenUI) {
            _tweenUI->stop();
        }
        const auto at = PlayerLayout::barPosition(pSpace, bar, r, offsets ? 22 : 0, offsets ? 44 : 0);
        _ui->setX(at.x);
        _ui->setY(at.y);
        _toggleOn = false;
        return;
    }
    const auto at = PlayerLayout::barPosition(pSpace, bar, r, offsets ? 68 : 0, offsets ? 21 : 0);
    _ui->setX(at.x);
    _ui->setY(at.y);
    _toggleOn = true;
    startSlide(pSpace.height);
}

void PopPlayer::fitAndPlace(const PlayerLayout::Size& pSpace, bool pLandscape, double pLandscapeY) {
    if (!pictureLoaded()) {
        return;
    }
    const auto& info = _imgLoader->cli();
    // What shows is the content's own stage (the white backdrop's size): an animation's
    // drawings that wait beyond it, hidden or far off, take no part in its place.
    const auto p = PlayerLayout::place({info->width(), info->height()}, pSpace, pLandscape, pLandscapeY,
                                       _imgLoader->y(), closeBottom());
    if (p.scale <= 0) {
        return;
    }
    _imgLoader->setScaleX(p.scale);
    _imgLoader->setScaleY(p.scale);
    _imgLoader->setX(p.x);
    _imgLoader->setY(p.y);
}

void PopPlayer::placeVideo(const PlayerLayout::Size& pSpace, bool pLandscape) {
    if (_mode != "video") {
        return;
    }
    const auto rect = PlayerLayout::videoViewport(
        {static_cast<double>(_videoMetaData.width), static_cast<double>(_videoMetaData.height)}, pSpace,
        pLandscape, closeBottom());
    if (!(rect.width > 0)) {
        return;
    }
    if (_plane) {
        if (auto placed = _plane->setViewPort({rect.x, rect.y, rect.width, rect.height}); !placed) {
            trace("the video's place: " + placed.error().describe());
        }
    } else if (_picture) {
        _picture->setX(rect.x);
        _picture->setY(rect.y);
        _picture->setWidth(rect.width);
        _picture->setHeight(rect.height);
    }
}

// The bar's slide in landscape.

void PopPlayer::startSlide(double pBelow) {
    if (!_tweenUI) {
        platform::TweenOptions options;
        options.easing = platform::Easing::cubicInOut;
        options.delay = kSlideDelaySeconds;
        options.paused = true;
        std::weak_ptr<void> life = lifeToken();
        options.onUpdate = [this, life] {
            if (!life.expired()) {
                _slideMoved = true;
            }
        };
        _tweenUI = platform::Tween::to(_ui, "y", pBelow, kSlideSeconds, options);
    }
    if (_slideMoved) {
        _tweenUI->setDelay(0);
        _tweenUI->setDuration(kSlideAgainSeconds);
        _tweenUI->restart();
    } else {
        _tweenUI->play();
    }
}

void PopPlayer::endSlide() {
    if (_tweenUI) {
        _tweenUI->stop();
    }
}

void PopPlayer::onStageTap(MouseEvent&) {
    if (!_toggleOn || !_tweenUI) {
        return;
    }
    if (_tweenUI->isReversed()) {
        _tweenUI->play();
    } else {
        _tweenUI->reverse();
    }
}

// Controls.

void PopPlayer::onUiEvent(MouseEvent& pEvent) {
    // A tap on the bar goes no further: it never toggles the bar.
    pEvent.stopPropagation();
    auto keep = pin();
    const platform::EventDispatcher* target = pEvent.target();
    if (target == _uiBtPause.get()) {
        pauseMedium();
        showPause(false);
    } else if (target == _uiBtPlay.get()) {
        playMedium();
        showPause(true);
    } else if (target == _uiBtRewind.get()) {
        rewindMedium();
        showPause(true);
    }
}

void PopPlayer::pauseMedium() {
    if (_mode == "son") {
        if (_sndChan) {
            _lastSoundPosition = static_cast<int>(std::trunc(_sndChan->position()));
        }
        stopSound();
    } else if (_mode == "img") {
        if (auto clip = animation()) {
            clip->stop();
        }
    } else if (_mode == "video" && _stream) {
        _stream->pause();
    }
}

void PopPlayer::playMedium() {
    if (_mode == "son") {
        if (_isMediaFinished) {
            _isMediaFinished = false;
            playSoundFrom(0);
        } else {
            playSoundFrom(_lastSoundPosition);
        }
    } else if (_mode == "img") {
        if (auto clip = animation()) {
            clip->play();
        }
    } else if (_mode == "video" && _stream) {
        if (_isMediaFinished) {
            _isMediaFinished = false;
            _stream->seek(0);
        }
        _stream->resume();
    }
}

void PopPlayer::rewindMedium() {
    if (_mode == "son") {
        stopSound();
        playSoundFrom(0);
        _isMediaFinished = false;
    } else if (_mode == "img") {
        if (auto clip = animation()) {
            clip->gotoAndPlay(1);
        }
    } else if (_mode == "video" && _stream) {
        _stream->seek(0);
        _stream->resume();
        _isMediaFinished = false;
    }
}

// Closing.

void PopPlayer::onRemovedFromStage(Event& pEvent) {
    if (pEvent.target() == this) {
        teardown();
    }
}

void PopPlayer::teardown() {
    auto keep = pin();
    dropStageListeners();
    endSlide();
    if (_mode == "video") {
        if (_stream) {
            _stream->close();
        }
        if (_plane) {
            _plane->attachStream(nullptr);
            _plane->clear();
        }
        if (_picture) {
            _picture->attachStream(nullptr);
            _picture->clear();
            if (_picture->parent()) {
                _picture->parent()->removeChild(_picture.get());
            }
        }
        return;
    }
    if (_mode == "son") {
        stopSound();
        _snd.reset();
    }
    if (!_imgLoader) {
        return;
    }
    if (auto clip = animation()) {
        clip->stop();
    }
    _imgLoader->removeEventListenersOf(this);
    _imgLoader->cli()->removeEventListenersOf(this);
    if (_imgLoader->parent() == _ct.get()) {
        _ct->removeChild(_imgLoader.get());
        _imgLoader->close();
    }
}

}  // namespace lessons
