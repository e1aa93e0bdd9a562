#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/ClipLimits.h"
#include "platform/clip/GifDecoder.h"
#include "platform/clip/LoaderInfo.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

// Loads one picture or animation, from a file or from bytes, and shows it as its only child.
// The kind is read from the bytes: a clip document (a MovieClip that code can drive), an
// animated GIF (plays by itself), a PNG or a JPEG (a still Bitmap). Reading and decoding run
// on the shared worker pool; the result comes back on the loop, so every load completes after
// the call that started it: "open", "progress", "init", "complete" on contentLoaderInfo(), or
// "ioError". Closing, replacing or destroying a loader never waits for its worker: the worker
// finishes on its own and its late result is dropped. A loaded document adds nothing to any
// library: its symbols stay its own. Create with std::make_shared.
class Loader : public DisplayObjectContainer {
  public:
    struct Limits {
        size_t maxBytes = 32u << 20;
        clip::ClipLimits clip;
        GifLimits gif;
    };

    Loader();
    ~Loader() override;

    const std::shared_ptr<LoaderInfo>& contentLoaderInfo() const { return _info; }
    const DisplayObjectPtr& content() const { return _info->content(); }

    void load(const std::string& path);
    void loadBytes(std::vector<uint8_t> bytes);
    // Stops a load under way; nothing is sent after it. Loaded content stays.
    void close();
    // Removes the content.
    void unload();
    // Also stops the content's timelines and the sounds they play, for good.
    void unloadAndStop();

    void setLimits(const Limits& limits) { _limits = limits; }

  private:
    struct Decoded;
    void start(std::function<std::vector<uint8_t>(std::string&)> read);
    static std::shared_ptr<Decoded> decode(std::vector<uint8_t> bytes, const Limits& limits);
    void finish(uint64_t generation, std::shared_ptr<Decoded> decoded);
    void fail(const std::string& text, const std::string& code);

    std::shared_ptr<LoaderInfo> _info;
    Limits _limits;
    uint64_t _generation = 0;
    // The generation still wanted, read by the worker so that a load closed before it was
    // reached is skipped.
    std::shared_ptr<std::atomic<uint64_t>> _wanted = std::make_shared<std::atomic<uint64_t>>(0);
};

using LoaderPtr = std::shared_ptr<Loader>;

}  // namespace platform
