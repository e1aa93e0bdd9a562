#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/display/Sprite.h"
#include "platform/media/SoundTransform.h"
#include "platform/media/StageVideo.h"
#include "platform/media/Video.h"
#include "platform/media/VideoStream.h"

namespace platform {
class Stage;
class StageVideoAvailabilityEvent;
class VideoStatusEvent;
struct VideoMetaData;
}  // namespace platform

namespace modules {

// Plays the MP4 video of a question or correction slide from the pack folder's "v/", beneath
// the whole display: on the first hardware video plane (iOS, when the display offers one) or
// on a software picture at index 0 of the stage. It sits in the slide surface's holder, draws
// nothing itself, and is set up each time it is put on the display.
//
// "ON_VIDEO_PLAY_COMPLETE" comes once per playing: at the launch time when the video has one
// (its end then sends nothing), else at its end; a video that cannot be opened or played
// sends it at once, so the run goes on. Pausing cancels the launch-time call and resuming arms
// it for the time left; after a return from the background the time left is taken from where
// the video stood, and a launch time that has come never comes again.
//
// The player owns its software picture: it takes it off the stage when it closes, when it
// leaves the display and when it is destroyed. Its deferred calls end with it.
class VideoQ : public platform::Sprite {
  public:
    static constexpr const char* ON_VIDEO_PLAY_COMPLETE = "ON_VIDEO_PLAY_COMPLETE";
    // A video's nominal proportions, whatever the file's.
    static constexpr double kNominalRatio = 550.0 / 1280.0;

    struct TimeAndDuration {
        uint32_t time = 0;
        uint32_t duration = 0;
    };
    struct Placement {
        double width = 0;
        double height = 0;
    };

    VideoQ();
    ~VideoQ() override;

    // Plays the file at pPath (checked and joined by the caller) from its start; with pLaunchTime
    // (ms, -1 for none) the completion comes that long after.
    void playVid(const std::string& pPath, double pLaunchTime = -1);
    void pauseVid();
    // Goes on; from the start again when less than half a second is left.
    void resumeVid(bool pRewind = false);
    // False: no video on the surface any more: the stream lets go of its resources and its last
    // picture, and the launch-time call is cancelled.
    void show(bool pState = true);
    // Detaches and closes the stream and takes the software picture off the stage.
    void close();
    TimeAndDuration getCurrentTimeAndDuration() const;
    // Places the picture at display pixels (x, y), pW wide, its height by the video's own
    // proportions once they are known; returns the nominal size [pW, pW x 550 / 1280].
    Placement setPosAndSize(double pX, double pY, double pW, double pH = 0);
    void setVolume(double pVolume);
    void dispatchVideoComplete();

    bool isStageVideo() const { return _isStageVideo; }
    bool isActive() const { return isVideoActive; }
    bool isPlayingVideo() const { return isPlaying; }
    double launchTime() const { return timeLaunchAction; }
    bool launchPending() const { return toLaunch != 0; }
    const std::shared_ptr<platform::VideoStream>& stream() const { return ns; }
    const platform::VideoPtr& picture() const { return vid; }

  private:
    void onAddedToStage(platform::Event& pEvent);
    void onRemovedFromStage(platform::Event& pEvent);
    void onAvailability(platform::StageVideoAvailabilityEvent& pEvent);
    void onStatus(platform::VideoStatusEvent& pEvent);
    void onMetaData(const platform::VideoMetaData& pData);
    void onActivate(platform::Event& pEvent);
    void onDeactivate(platform::Event& pEvent);
    void ensureStream();
    void setUpStream(bool pHardware);
    void attach();
    void detach();
    void takePictureOff();
    void armLaunch(double pDelayMs);
    void cancelLaunch();
    void applyPlacement();
    void stopListeningToApplication();

    platform::VideoPtr vid;
    std::shared_ptr<platform::VideoStream> ns;
    platform::StageVideoPtr sv;
    bool _isStageVideo = false;
    bool _isSetUp = false;
    std::weak_ptr<platform::DisplayObject> _stage;
    bool _waitingAvailability = false;
    double currentX = 0;
    double currentY = 0;
    double currentWidth = 320;
    bool _placed = false;
    double videoDuration = 0;
    double timeLaunchAction = -1;
    // The launch time of this playing has come: neither a resume nor the end sends again.
    bool _launchFired = false;
    platform::CallHandle toLaunch = 0;
    std::string currentVideoPath;
    double currentVideoPosition = 0;
    bool isVideoActive = false;
    bool isPlaying = false;
    bool resumeAfterReactivate = false;
    platform::SoundTransform nsVolume;
};

}  // namespace modules
