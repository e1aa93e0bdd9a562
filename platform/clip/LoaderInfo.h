#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/clip/MediaSniffer.h"
#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/IoErrorEvent.h"
#include "platform/geom/Rectangle.h"

namespace platform {

class Loader;

// What a Loader knows about the file it loads, and where its notices come from: "open",
// "progress" (bytesLoaded() and bytesTotal() tell how far), "init", "complete", and "ioError",
// an IoErrorEvent with the failure's text and code (also in errorText()).
class LoaderInfo : public EventDispatcher {
  public:
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* IO_ERROR = IoErrorEvent::IO_ERROR;

    explicit LoaderInfo(Loader* loader) : _loader(loader) {}

    Loader* loader() const { return _loader; }
    const DisplayObjectPtr& content() const { return _content; }
    MediaKind kind() const { return _kind; }
    // The nominal size: a clip document's declared stage, a picture's or GIF's pixels.
    double width() const { return _width; }
    double height() const { return _height; }
    // The declared frame rate of a clip document; 0 for pictures and GIFs, which have none.
    double frameRate() const { return _frameRate; }
    int frameCount() const { return _frameCount; }
    // The drawn bounds of frame 1 in the content's own space.
    const Rectangle& bounds() const { return _bounds; }
    size_t bytesLoaded() const { return _bytesLoaded; }
    size_t bytesTotal() const { return _bytesTotal; }
    const std::string& errorText() const { return _errorText; }

  private:
    friend class Loader;
    void reset() {
        _content = nullptr;
        _kind = MediaKind::Unknown;
        _width = _height = _frameRate = 0;
        _frameCount = 0;
        _bounds = {};
        _bytesLoaded = _bytesTotal = 0;
        _errorText.clear();
    }

    Loader* _loader;
    DisplayObjectPtr _content;
    MediaKind _kind = MediaKind::Unknown;
    double _width = 0, _height = 0, _frameRate = 0;
    int _frameCount = 0;
    Rectangle _bounds;
    size_t _bytesLoaded = 0, _bytesTotal = 0;
    std::string _errorText;
};

}  // namespace platform
