#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/clip/MovieClip.h"
#include "platform/core/Result.h"
#include "platform/media/Sound.h"
#include "platform/media/VideoMetaData.h"
#include "platform/tween/Tween.h"
#include "src/lessons/PlayerLayout.h"

namespace platform {
class DisplayObjectContainer;
class Library;
class MouseEvent;
class SoundChannel;
class SqlConnection;
class Sprite;
class StageOrientationEvent;
class StageVideo;
class Video;
class VideoStatusEvent;
class VideoStream;
}  // namespace platform

namespace tirvel::chargement {
class ChargeurMedia;
}

namespace lessons {

// The full-screen lesson media player, the one instance reached through AppData::popupPlayer.
// A lesson page writes the medium into CoursManager's hand-over fields (currentMediaType
// "son", "img" or "video", currentMediaLink, currentMediaImgRef) and calls show(), which only
// sends ON_SHOW_RQT: the shell hides its chrome and adds the player on top, and being added
// opens the medium. Its close button (and the Back key, through the shell) calls close(), which
// sends ON_CLOSE_RQT: the shell shows its chrome and removes the player, and being removed
// stops and drops the medium.
//
// A narration plays with the frame's picture or animation, if any; a still picture shows
// alone; an animation of more than two frames gets a white backdrop, the control bar and end
// detection; a video (the pack's row extracted to the pack folder's "v/", played as a local
// file) plays beneath the display with the backdrop hidden. The control bar (rewind, then pause
// or play) sits at the bottom right; in landscape it slides out of view after a moment and a
// tap on the stage brings it back or sends it away. Every opening starts with pause shown and
// the bar in view. The player lays itself out again at every rotation and resize: a handset
// goes full screen in landscape and hides the close button there.
//
// Media bytes come from the network-fed lesson pack and are not trusted: rows are length
// checked by CoursMedia, a content that declares no usable size is dropped, a failed read or
// decode leaves the player empty with a line in the trace log. Only the current opening's
// decode is heard. The player never shows a message; its close button closes it in every state.
//
// The view is the library symbol "spPopPlayer" (backdrop "fd", container "ct", close button
// "btClosePlayer"); the bar's buttons are the symbols "btRewind", "btPause" and "btPlay".
class PopPlayer : public platform::MovieClip {
  public:
    static constexpr const char* ON_SHOW_RQT = "ON_SHOW_RQT";
    static constexpr const char* ON_CLOSE_RQT = "ON_CLOSE_RQT_PLAYER";

    static constexpr const char* kSymbol = "spPopPlayer";
    static constexpr const char* kPlaySymbol = "btPlay";
    static constexpr const char* kPauseSymbol = "btPause";
    static constexpr const char* kRewindSymbol = "btRewind";
    // A content that declares a side above this is refused as damaged.
    static constexpr double kMaxDeclaredSide = 8192;

    static platform::Result<std::shared_ptr<PopPlayer>> create(platform::Library& library);
    bool built() const { return _built; }

    PopPlayer();
    ~PopPlayer() override;

    void show();
    // The close button's action: the stage listeners go, rotation is no longer allowed, and
    // ON_CLOSE_RQT is sent.
    void close();

    // What it shows, for the shell and the tests.
    const std::shared_ptr<platform::Sprite>& ui() const { return _ui; }
    const std::shared_ptr<platform::DisplayObject>& uiBtPlay() const { return _uiBtPlay; }
    const std::shared_ptr<platform::DisplayObject>& uiBtPause() const { return _uiBtPause; }
    const std::shared_ptr<platform::DisplayObject>& uiBtRewind() const { return _uiBtRewind; }
    const std::shared_ptr<platform::DisplayObject>& backdrop() const { return _fd; }
    const std::shared_ptr<platform::DisplayObject>& closeButton() const { return _btClose; }
    const std::shared_ptr<platform::DisplayObjectContainer>& container() const { return _ct; }
    const std::shared_ptr<tirvel::chargement::ChargeurMedia>& imgLoader() const { return _imgLoader; }
    const std::shared_ptr<platform::SoundChannel>& soundChannel() const { return _sndChan; }
    const std::shared_ptr<platform::VideoStream>& stream() const { return _stream; }
    const platform::TweenPtr& tweenUI() const { return _tweenUI; }
    bool isSimpleImg() const { return _isSimpleImg; }
    bool isMediaFinished() const { return _isMediaFinished; }
    int lastSoundPosition() const { return _lastSoundPosition; }
    bool stageTapToggles() const { return _toggleOn; }
    const platform::VideoMetaData& videoMetaData() const { return _videoMetaData; }
    // The rectangle the video shows in, the plane's or the software picture's.
    PlayerLayout::Rect videoRect() const;

  protected:
    void childrenReady() override;

  private:
    void createUi(platform::Library& library);
    void onAddedToStage(platform::Event& pEvent);
    void onRemovedFromStage(platform::Event& pEvent);
    void iniMedia();
    void listenToStage();
    void dropStageListeners();
    void placeBarForOpening();
    void showPause(bool pPause);
    void setBarShown(bool pShown);
    void openSound(platform::SqlConnection* pPack, const std::string& pLink);
    void openPicture(platform::SqlConnection* pPack, const std::string& pLink);
    void openVideo(platform::SqlConnection* pPack, const std::string& pLink);
    void onImgLoaded(platform::Event& pEvent);
    void onImgError(platform::Event& pEvent);
    void onPlaybackComplete(platform::Event& pEvent);
    void onMovieFinished();
    void onPlayStatus(platform::VideoStatusEvent& pEvent);
    void onVideoMetaData(const platform::VideoMetaData& pData);
    void mediumEnded();
    // The content of the current loader when it is an animation that has a timeline.
    std::shared_ptr<platform::MovieClip> animation() const;
    bool pictureLoaded() const;

    void onStageOrientationChanged(platform::StageOrientationEvent& pEvent);
    void onStageOrientationChangedAndro(platform::Event& pEvent);
    void onResizeSpeAndro(platform::Event& pEvent);
    // One layout pass for sW x sH.
    void layOut(const PlayerLayout::Size& pSpace, bool pLandscape, bool pIosPass);
    void fitAndPlace(const PlayerLayout::Size& pSpace, bool pLandscape, double pLandscapeY);
    void placeVideo(const PlayerLayout::Size& pSpace, bool pLandscape);
    void startSlide(double pBelow);
    void endSlide();
    void onStageTap(platform::MouseEvent& pEvent);

    void onUiEvent(platform::MouseEvent& pEvent);
    void onClosePressed(platform::MouseEvent& pEvent);
    void pauseMedium();
    void playMedium();
    void rewindMedium();
    void playSoundFrom(double pMs);
    void stopSound();
    void teardown();

    double closeBottom() const;
    std::string mediaType() const;

    bool _built = false;
    std::shared_ptr<platform::DisplayObject> _fd;
    std::shared_ptr<platform::DisplayObjectContainer> _ct;
    std::shared_ptr<platform::DisplayObject> _btClose;
    std::shared_ptr<platform::Sprite> _ui;
    std::shared_ptr<platform::DisplayObject> _uiBtPlay;
    std::shared_ptr<platform::DisplayObject> _uiBtPause;
    std::shared_ptr<platform::DisplayObject> _uiBtRewind;
    platform::TweenPtr _tweenUI;
    bool _slideMoved = false;
    bool _toggleOn = false;
    bool _isSimpleImg = false;
    bool _isMediaFinished = false;
    bool _stageVideoInited = false;
    bool _listeningToStage = false;
    std::weak_ptr<platform::DisplayObject> _stage;
    // The mode of the opening being shown; read once at the opening.
    std::string _mode;

    std::optional<platform::Sound> _snd;
    std::shared_ptr<platform::SoundChannel> _sndChan;
    int _lastSoundPosition = 0;
    std::shared_ptr<tirvel::chargement::ChargeurMedia> _imgLoader;

    std::shared_ptr<platform::VideoStream> _stream;
    std::shared_ptr<platform::StageVideo> _plane;
    std::shared_ptr<platform::Video> _picture;
    platform::VideoMetaData _videoMetaData;
    PlayerLayout::Size _lastSpace;
    bool _lastLandscape = false;
};

}  // namespace lessons
