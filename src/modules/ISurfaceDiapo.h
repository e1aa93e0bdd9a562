#pragma once

#include <memory>
#include <string>

#include "platform/data/Value.h"
#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"

namespace platform {
class Event;
class Sound;
}  // namespace platform

namespace modules {

// The slide surface of a quiz run, as the question loop drives it: it shows the loaded question
// or correction media of one slide, plays its voice-over or video, and says when playback is
// over. The loop listens on events() for "finLecture" and "ON_VIDEO_LAUNCH_TIME".
class ISurfaceDiapo {
  public:
    static constexpr const char* FIN_LECTURE = "finLecture";
    static constexpr const char* ON_VIDEO_LAUNCH_TIME = "ON_VIDEO_LAUNCH_TIME";

    virtual ~ISurfaceDiapo() = default;

    // The dispatcher of "finLecture" and "ON_VIDEO_LAUNCH_TIME".
    virtual platform::EventDispatcher& events() = 0;

    // Clears the surface and shows pClip (a loaded animation or picture holder), or prepares the
    // video pVideoFileName of the pack folder's "v/" when pIsVideo; keeps the voice-over, fits
    // the zoom and plays when pPlay. With pWaitForVideo the voice-over waits for the video's
    // launch time. Returns false when pClip is not a loaded clip.
    virtual bool showClip(const platform::DisplayObjectPtr& pClip, bool pPlay, double pVolume = 1,
                          std::shared_ptr<platform::Sound> pVoiceOver = nullptr, bool pIsVideo = false,
                          const std::string& pVideoFileName = {}, double pLaunchTime = -1,
                          bool pWaitForVideo = false) = 0;
    // Starts or resumes playback; a video starts on an event of type "iniPlay" and resumes on
    // any other (or none).
    virtual void playClip(platform::Event* pEvent = nullptr) = 0;
    virtual void pauseClip(platform::Event* pEvent = nullptr) = 0;
    // Stops voice-over, timeline or video and drops their completion listeners.
    virtual void stopClip() = 0;
    // Stops and forgets voice-over and video, rewinds the clip and empties the display zone.
    virtual void clearAll() = 0;
    // Closes the video player when one exists.
    virtual void cleanQuit() = 0;
    // Volume 0 to 1 of the voice-over, the global mixer and the video.
    virtual void setVolume(double pVolume) = 0;
    // The listening-position record of the media being played: ["son", pos ms, length ms],
    // ["movieAVM1", last frame, total], ["movie", frame, total, frame rate], or an empty list.
    virtual platform::Value getCurrentPosStats() const = 0;
    // Lays the surface out for the current application size and writes MainQcm::refMskY.
    virtual void adaptSurfaceToStage(platform::Event* pEvent = nullptr, bool pLandscape = false,
                                     bool pInverse = false) = 0;
};

}  // namespace modules
