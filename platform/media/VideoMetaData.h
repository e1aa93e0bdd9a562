#pragma once

namespace platform {

// What a video stream tells about its file once it is open.
struct VideoMetaData {
    int width = 0;
    int height = 0;
    // Seconds; 0 when the file does not say.
    double duration = 0;
    double frameRate = 0;
    bool hasAudio = false;
};

}  // namespace platform
