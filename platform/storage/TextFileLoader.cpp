#include "platform/storage/TextFileLoader.h"

#include "platform/core/PendingWork.h"
#include "platform/core/TraceLog.h"
#include "platform/storage/FileSystem.h"

namespace platform {

TextFileLoader::TextFileLoader(EventLoop& loop) : _loop(loop) {}

TextFileLoader::~TextFileLoader() {
    close();
}

void TextFileLoader::load(const std::string& path) {
    if (!_worker) {
        _worker = std::make_unique<WorkQueue>("text file loader");
    }
    if (!_token) {
        _token = std::make_shared<char>(0);
    }
    _worker->push([this, path, token = std::weak_ptr<void>(_token), ticket = PendingWork::begin("file")] {
        auto text = FileSystem::readText(path);
        if (!text) {
            trace("error: text read failed: " + text.error().describe());
        }
        _loop.post(
            [this, text = std::move(text), ticket] {
                if (text) {
                    _text = *text;
                    Event event(Event::COMPLETE, std::any(*text));
                    dispatchEvent(event);
                } else {
                    IoErrorEvent event(text.error().message, text.error().code);
                    dispatchEvent(event);
                }
            },
            token);
    });
}

void TextFileLoader::close() {
    _token.reset();
    // Reads still queued run to their end; their results are dropped with the token.
    _worker.reset();
}

}  // namespace platform
