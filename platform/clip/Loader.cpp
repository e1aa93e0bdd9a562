#include "platform/clip/Loader.h"

#include <fstream>

#include "platform/clip/AnimatedGif.h"
#include "platform/clip/ClipParser.h"
#include "platform/clip/MovieClip.h"
#include "platform/clip/SymbolBuilder.h"
#include "platform/core/EventLoop.h"
#include "platform/core/PendingWork.h"
#include "platform/core/TraceLog.h"
#include "platform/core/WorkerPool.h"
#include "platform/events/IoErrorEvent.h"
#include "platform/render/Bitmap.h"
#include "platform/render/ImageDecoder.h"

namespace platform {

// What the worker made from the bytes; display objects are built on the loop from it.
struct Loader::Decoded {
    std::string error;
    // The kind of failure, as the ioError event carries it: "io", "too-large" or "format".
    std::string errorCode = "format";
    size_t bytes = 0;
    MediaKind kind = MediaKind::Unknown;
    std::shared_ptr<const clip::ClipDocument> document;
    std::vector<BitmapDataPtr> gifFrames;
    std::vector<int> gifDelays;
    int gifLoops = -1;
    std::shared_ptr<BitmapData> still;
    std::shared_ptr<const SymbolBuilder> builder;
};

Loader::Loader() : _info(std::make_shared<LoaderInfo>(this)) {}

Loader::~Loader() = default;

void Loader::load(const std::string& path) {
    start([path](std::string& error) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) {
            error = "cannot open \"" + path + "\"";
            return std::vector<uint8_t>{};
        }
        std::streamoff size = in.tellg();
        in.seekg(0);
        std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(size, 0)));
        if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
            error = "cannot read \"" + path + "\"";
        }
        return bytes;
    });
}

void Loader::loadBytes(std::vector<uint8_t> bytes) {
    auto shared = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    start([shared](std::string&) { return std::move(*shared); });
}

void Loader::start(std::function<std::vector<uint8_t>(std::string&)> read) {
    close();
    unload();
    if (!hasMainLoop()) {
        trace("Loader: no event loop to complete on; nothing loaded");
        return;
    }
    uint64_t generation = ++_generation;
    _wanted->store(generation);
    std::shared_ptr<const std::atomic<uint64_t>> wanted = _wanted;
    Limits limits = _limits;
    std::shared_ptr<PostBox> box = mainLoop().postBox();
    std::weak_ptr<void> life = lifeToken();
    std::weak_ptr<Object> self = weak_from_this();
    auto ticket = PendingWork::begin("loader");
    WorkerPool::shared().run([=, read = std::move(read)]() mutable {
        std::shared_ptr<Decoded> decoded;
        // A load closed before the worker reached it is not read at all.
        if (!self.expired() && wanted->load() == generation) {
            std::string error;
            std::vector<uint8_t> bytes = read(error);
            if (!error.empty()) {
                decoded = std::make_shared<Decoded>();
                decoded->error = error;
                decoded->errorCode = "io";
            } else if (bytes.size() > limits.maxBytes) {
                decoded = std::make_shared<Decoded>();
                decoded->error = "file of " + std::to_string(bytes.size()) + " bytes is over the limit";
                decoded->errorCode = "too-large";
            } else {
                decoded = decode(std::move(bytes), limits);
            }
        }
        box->post(
            [self, generation, decoded = std::move(decoded), ticket = std::move(ticket)] {
                auto owner = self.lock();
                if (owner && decoded) {
                    static_cast<Loader*>(owner.get())->finish(generation, decoded);
                }
            },
            life);
    });
}

std::shared_ptr<Loader::Decoded> Loader::decode(std::vector<uint8_t> bytes, const Limits& limits) {
    auto decoded = std::make_shared<Decoded>();
    decoded->bytes = bytes.size();
    decoded->kind = MediaSniffer::sniff(bytes);
    switch (decoded->kind) {
        case MediaKind::ClipDocument: {
            auto document = clip::ClipParser::parse(bytes, limits.clip);
            if (!document) {
                decoded->error = "clip document refused: " + document.error().describe();
            } else if (!document.value()->hasStage()) {
                decoded->error = "clip document declares no stage size";
            } else {
                decoded->document = document.value();
                auto builder = std::make_shared<SymbolBuilder>(decoded->document, nullptr);
                builder->decodeImages();
                decoded->builder = builder;
            }
            break;
        }
        case MediaKind::AnimatedGif: {
            auto gif = GifDecoder::decode(bytes, limits.gif);
            if (!gif) {
                decoded->error = gif.error().describe();
                break;
            }
            auto frames = AnimatedGif::makeFrames(gif.value());
            if (!frames) {
                decoded->error = "GIF: " + frames.error().describe();
                break;
            }
            decoded->gifFrames = std::move(frames.value());
            for (const GifFrame& frame : gif->frames) {
                decoded->gifDelays.push_back(frame.delayMs);
            }
            decoded->gifLoops = gif->loops;
            break;
        }
        case MediaKind::Png:
        case MediaKind::Jpeg: {
            auto picture = ImageDecoder::decode(bytes);
            if (!picture) {
                decoded->error = "picture: " + picture.error().describe();
            } else {
                decoded->still = picture.value();
            }
            break;
        }
        case MediaKind::Unknown:
            decoded->error = "not a clip document, GIF, PNG or JPEG";
            break;
    }
    return decoded;
}

void Loader::finish(uint64_t generation, std::shared_ptr<Decoded> decoded) {
    if (generation != _generation) {
        return;  // closed, or replaced by a newer load
    }
    auto self = sharedFromThis();  // listeners may drop the loader
    _info->_bytesTotal = decoded->bytes;
    _info->_bytesLoaded = decoded->bytes;
    _info->dispatchEvent(Event::OPEN);
    if (generation != _generation) {
        return;
    }
    _info->dispatchEvent(LoaderInfo::PROGRESS);
    if (generation != _generation) {
        return;
    }
    if (!decoded->error.empty()) {
        fail(decoded->error, decoded->errorCode);
        return;
    }
    DisplayObjectPtr content;
    _info->_kind = decoded->kind;
    if (decoded->builder) {
        auto root = decoded->builder->buildRoot();
        if (!root) {
            fail(root.error().describe(), "format");
            return;
        }
        content = root.value();
        _info->_width = decoded->document->width;
        _info->_height = decoded->document->height;
        _info->_frameRate = decoded->document->frameRate;
        _info->_frameCount = root.value()->totalFrames();
        _info->_bounds = content->getBounds(content.get());
    } else if (!decoded->gifFrames.empty()) {
        auto gif = std::make_shared<AnimatedGif>(decoded->gifFrames, decoded->gifDelays, decoded->gifLoops);
        content = gif;
        _info->_frameCount = gif->frameCount();
    } else if (decoded->still) {
        content = std::make_shared<Bitmap>(decoded->still);
        _info->_frameCount = 1;
    }
    if (!decoded->builder) {
        // A picture's nominal size is its pixels.
        _info->_bounds = content->getBounds(content.get());
        _info->_width = _info->_bounds.width;
        _info->_height = _info->_bounds.height;
    }
    _info->_content = content;
    addChild(content);
    _info->dispatchEvent(Event::INIT);
    if (generation != _generation) {
        return;
    }
    _info->dispatchEvent(Event::COMPLETE);
}

void Loader::fail(const std::string& text, const std::string& code) {
    trace("Loader: " + text);
    _info->_errorText = text;
    IoErrorEvent event(text, code);
    _info->dispatchEvent(event);
}

void Loader::close() {
    _wanted->store(++_generation);
}

void Loader::unload() {
    if (const DisplayObjectPtr& content = _info->content()) {
        removeChild(content);
    }
    _info->reset();
}

void Loader::unloadAndStop() {
    close();
    if (auto* clip = dynamic_cast<MovieClip*>(_info->content().get())) {
        clip->stopAll();
    } else if (auto* gif = dynamic_cast<AnimatedGif*>(_info->content().get())) {
        gif->stop();
    }
    unload();
}

}  // namespace platform
