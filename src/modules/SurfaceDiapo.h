#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clip/Loader.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/EventLoop.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "platform/render/Bitmap.h"
#include "platform/tween/Tween.h"
#include "src/modules/ISurfaceDiapo.h"

namespace platform {
class Library;
class MouseEvent;
class Stage;
class TransformGestureEvent;
}  // namespace platform

namespace modules {

class VideoQ;

// The upper half of the quiz player: the slide of the current question or correction, shown
// and played in the container clip the engine hands over ("mcAfficheur"), with its voice-over
// or its video, zoom and pan by touch, and the layout that tells the text zone where to start
// (MainQcm::refMskY).
//
// Kinds of slide and what ends them ("finLecture"): a current-format animation without
// voice-over at its last frame; any slide with a voice-over at the voice-over's end; a video at
// the player's completion (for a question video, the voice-over then starts at the launch time,
// with "ON_VIDEO_LAUNCH_TIME", and its end brings "finLecture"); an older-format animation
// without voice-over never ends. An empty voice-over counts as none.
//
// Everything it starts later (the clapperboard's delayed start, the fade, the player's calls)
// is cancelled by clearAll, cleanQuit and its destruction: nothing runs for a slide that is
// gone. A failure on the voice-over, the player or the animation is logged and leaves the
// surface as it was.
class SurfaceDiapo : public platform::EventDispatcher, public ISurfaceDiapo {
  public:
    static constexpr const char* PLAY = "play";
    static constexpr const char* PAUSE = "pause";
    static constexpr const char* INI_PLAY = "iniPlay";
    // Name of the clapperboard bitmap and of the black band's symbol in the layout library.
    static constexpr const char* BMP_CLAP = "bmpClap";
    static constexpr const char* MSK_NOIR = "mskNoir";
    // Base size of every video slide.
    static constexpr int kVideoWidth = 1280;
    static constexpr int kVideoHeight = 550;

    // Builds the surface in pContainer with the black band and the clapperboard of pLibrary
    // (a missing one is logged and replaced by a plain black band or no picture).
    SurfaceDiapo(const platform::DisplayObjectContainerPtr& pContainer, const platform::Library& pLibrary);
    ~SurfaceDiapo() override;

    platform::EventDispatcher& events() override { return *this; }

    bool showClip(const platform::DisplayObjectPtr& pClip, bool pPlay, double pVolume = 1,
                  std::shared_ptr<platform::Sound> pVoiceOver = nullptr, bool pIsVideo = false,
                  const std::string& pVideoFileName = {}, double pLaunchTime = -1,
                  bool pWaitForVideo = false) override;
    void playClip(platform::Event* pEvent = nullptr) override;
    void pauseClip(platform::Event* pEvent = nullptr) override;
    void stopClip() override;
    void clearAll() override;
    void cleanQuit() override;
    void setVolume(double pVolume) override;
    platform::Value getCurrentPosStats() const override;
    void adaptSurfaceToStage(platform::Event* pEvent = nullptr, bool pLandscape = false,
                             bool pInverse = false) override;
    // The end of a voice-over, of a soundless animation, or the player's completion.
    void onClipFinished(platform::Event* pEvent = nullptr);

    // What the layout and the tests read.
    const std::shared_ptr<platform::Sprite>& backdrop() const { return _mskVideo; }
    const std::shared_ptr<platform::Bitmap>& clapperboard() const { return _bmpClap; }
    const std::shared_ptr<platform::Sprite>& holder() const { return _zoneAffIphone; }
    const std::shared_ptr<platform::Sprite>& displayZone() const { return _zoneAff; }
    const platform::DisplayObjectPtr& blackBand() const { return _mskDiapo; }
    const std::shared_ptr<platform::Shape>& leftMask() const { return _mskLeft; }
    const std::shared_ptr<platform::Shape>& rightMask() const { return _mskRight; }
    const std::shared_ptr<VideoQ>& videoPlayer() const { return qcmVideo; }
    // The voice-over's channel now or last played; a silent one before.
    const std::shared_ptr<platform::SoundChannel>& voiceChannel() const { return _sonChannel; }
    double viewWidth() const { return _diapoWidthMax; }
    double viewHeight() const { return _diapoHeightMax; }
    // The current zoom of the display zone.
    double zoom() const;
    bool introPending() const { return _introCall != 0; }

  private:
    struct Limits {
        double smin;
        double smax;
    };

    // Media (SurfaceDiapo.cpp).
    bool hasVoice() const { return _son != nullptr; }
    bool isPicture() const { return !_isVideo; }
    bool showPicture(const platform::LoaderPtr& pLoader);
    void showVideoHolder();
    void dropHandsetPlayer();
    void makePlayer();
    void watchAnimationEnd();
    void playVoice();
    void stopVoice();
    void playTimeline();
    void pauseTimeline();
    void startVideo(bool pStart);
    void runIntro();
    void startIntroVideo();
    void cancelIntro();
    void listenToPlayer(bool pListen);
    void setStageFrameRate(double pFps) const;
    double animationFrameRate() const;
    std::string videoPath() const;
    platform::Stage* stage() const;
    void onVoiceComplete(platform::Event& pEvent);
    void onAnimationEnd(platform::Event& pEvent);
    void onPlayerComplete(platform::Event& pEvent);

    // Layout, zoom and pan (SurfaceDiapoLayout.cpp).
    void buildTree(const platform::Library& pLibrary);
    void fitFirst();
    void layoutHandset(bool pLandscape);
    void layoutTablet(bool pLandscape);
    void placeClapperboard(double pWidth, double pViewHeight);
    void returnDestCorr(double pX, double pY);
    Limits handsetLimits() const;
    Limits tabletLimits() const;
    Limits zoomLimits() const;
    void zoomAround(double pScale, double pLocalX, double pLocalY);
    void setZoom(double pScale);
    void hookTouch();
    void onGestureZoom(platform::TransformGestureEvent& pEvent);
    void onZoneDown(platform::MouseEvent& pEvent);
    void onZoneMove(platform::MouseEvent& pEvent);
    void onZoneUp(platform::MouseEvent& pEvent);
    void onStageUp(platform::MouseEvent& pEvent);
    void onBandAdded(platform::Event& pEvent);
    void endDrag();
    void redrawNow() const;

    platform::DisplayObjectContainerPtr _container;
    std::shared_ptr<platform::Sprite> _mskVideo;
    std::shared_ptr<platform::Shape> _mskVideoFond;
    std::shared_ptr<platform::Bitmap> _bmpClap;
    std::shared_ptr<platform::Sprite> _zoneAffIphone;
    std::shared_ptr<platform::Sprite> _zoneAff;
    platform::DisplayObjectPtr _mskDiapo;
    std::shared_ptr<platform::Shape> _mskLeft;
    std::shared_ptr<platform::Shape> _mskRight;

    // The slide on show.
    platform::LoaderPtr _clipAct;
    // The timeline the surface drives: a current-format animation without voice-over.
    platform::MovieClipPtr _clipActContent;
    // A still picture without voice-over: it ends as soon as it plays.
    bool _isStill = false;
    // Nested clips that a pause stopped, to play again on the resume.
    std::vector<std::weak_ptr<platform::MovieClip>> _pausedClips;
    std::shared_ptr<platform::Sound> _son;
    std::shared_ptr<platform::SoundChannel> _sonChannel;
    platform::SoundTransform _sonSTr;
    double _sonLastPos = 0;
    double _sonVolumeAct = 1;
    bool _isAvm1 = false;
    bool _isVideo = false;
    int _baseDiapoWidth = 800;
    int _baseDiapoHeight = 400;
    double _frameRate = 0;
    std::shared_ptr<VideoQ> qcmVideo;
    std::string videoFileName;
    double qVideoLT = -1;
    bool waitVideoQFinished = false;
    platform::TweenPtr _tweenRef;
    platform::CallHandle _introCall = 0;
    // The clapperboard intro was cut short (background); the next play runs it again.
    bool _introInterrupted = false;
    platform::CallHandle _stillEndCall = 0;

    // Geometry.
    double _maxScale = 0.8;
    double _adjustScale = 900;
    double _diapoWidthMax = 0;
    double _diapoHeightMax = 0;
    // Time of the last release that may begin a double tap; none when -1.
    int64_t _timeDoubleClick = -1;
    double _lastBeginX = 0;
    double _lastBeginY = 0;
    double _offsetXdiapo = 0;
    double _offsetYdiapo = 0;
    double _posXdiapoOnDown = 0;
    double _posYdiapoOnDown = 0;
    bool _dragging = false;
    // The pointer moved since the press: its release ends a drag, not a tap.
    bool _moved = false;
    std::weak_ptr<platform::DisplayObject> _dragStage;
};

}  // namespace modules
