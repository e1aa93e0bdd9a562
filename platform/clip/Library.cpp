#include "platform/clip/Library.h"

#include "platform/clip/AssetRegistry.h"
#include "platform/clip/ClipParser.h"
#include "platform/core/TraceLog.h"
#include "platform/render/BitmapData.h"
#include "platform/render/ImageDecoder.h"

namespace platform {

Library::Library() : _state(std::make_shared<LibraryState>()) {}

Status Library::addDocument(std::shared_ptr<const clip::ClipDocument> document) {
    if (!document) {
        return Status::failure("invalid", "no document");
    }
    for (const clip::Symbol& symbol : document->symbols) {
        if (!symbol.className.empty() && _classes.count(symbol.className)) {
            trace("library: class \"" + symbol.className + "\" is already in the library");
            return Status::failure("duplicate",
                                   "class \"" + symbol.className + "\" is already in the library");
        }
    }
    auto builder = std::make_shared<const SymbolBuilder>(document, _state);
    for (size_t i = 0; i < document->symbols.size(); ++i) {
        if (!document->symbols[i].className.empty()) {
            _classes.emplace(document->symbols[i].className, Entry{builder, i});
        }
    }
    return {};
}

Status Library::addDocumentBytes(std::span<const uint8_t> bytes, const clip::ClipLimits& limits) {
    auto document = clip::ClipParser::parse(bytes, limits);
    if (!document) {
        return document.error();  // the parser has logged why
    }
    return addDocument(document.value());
}

Status Library::addFolder(const std::filesystem::path& folder) {
    AssetRegistry documents;
    if (auto status = documents.loadFolder(folder); !status) {
        return status;
    }
    for (const std::string& name : documents.names()) {
        std::error_code ec;
        if (!std::filesystem::exists(folder / (name + ".svg"), ec)) {
            continue;  // not a clip document
        }
        if (auto status = addDocumentBytes(*documents.bytes(name)); !status) {
            return Status::failure(status.error().code, name + ".svg: " + status.error().message);
        }
    }
    std::error_code ec;
    if (std::filesystem::is_directory(folder / "sounds", ec)) {
        AssetRegistry sounds;
        if (auto status = sounds.loadFolder(folder / "sounds"); !status) {
            return status;
        }
        for (const std::string& name : sounds.names()) {
            addSound(name, *sounds.bytes(name));
        }
    }
    if (std::filesystem::is_directory(folder / "bitmaps", ec)) {
        AssetRegistry bitmaps;
        if (auto status = bitmaps.loadFolder(folder / "bitmaps"); !status) {
            return status;
        }
        for (const std::string& name : bitmaps.names()) {
            addBitmap(name, *bitmaps.bytes(name));
        }
    }
    return {};
}

bool Library::hasClass(std::string_view className) const {
    return _classes.find(className) != _classes.end();
}

std::vector<std::string> Library::classNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _classes) {
        names.push_back(name);
    }
    return names;
}

Result<DisplayObjectPtr> Library::create(std::string_view className) const {
    auto it = _classes.find(className);
    if (it == _classes.end()) {
        trace("library: no symbol of class \"" + std::string(className) + "\"");
        return Error{"not-found", "no symbol of class \"" + std::string(className) + "\" in the library"};
    }
    auto object = it->second.builder->buildSymbol(it->second.symbol, clip::Style::initial());
    if (!object) {
        trace("library: cannot create \"" + std::string(className) + "\": " + object.error().describe());
    }
    return object;
}

void Library::bindClass(std::string className, Factory factory) {
    _state->bindings[std::move(className)] = std::move(factory);
}

void Library::addSound(std::string name, std::vector<uint8_t> mp3) {
    _state->sounds[std::move(name)] = std::make_shared<const std::vector<uint8_t>>(std::move(mp3));
}

std::shared_ptr<const std::vector<uint8_t>> Library::sound(std::string_view name) const {
    auto it = _state->sounds.find(name);
    return it == _state->sounds.end() ? nullptr : it->second;
}

}  // namespace platform

namespace platform {

void Library::addBitmap(std::string name, std::vector<uint8_t> bytes) {
    _bitmaps.erase(name);
    _bitmapBytes[std::move(name)] = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

bool Library::hasBitmap(std::string_view name) const {
    return _bitmapBytes.find(name) != _bitmapBytes.end();
}

Result<std::shared_ptr<BitmapData>> Library::bitmapData(std::string_view name) const {
    auto cached = _bitmaps.find(name);
    if (cached == _bitmaps.end()) {
        auto bytes = _bitmapBytes.find(name);
        if (bytes == _bitmapBytes.end()) {
            trace("library: no bitmap \"" + std::string(name) + "\"");
            return Error{"not-found", "no bitmap \"" + std::string(name) + "\" in the library"};
        }
        auto decoded = ImageDecoder::decode(*bytes->second);
        if (!decoded) {
            trace("library: bitmap \"" + std::string(name) + "\": " + decoded.error().describe());
            return decoded.error();
        }
        cached = _bitmaps.emplace(std::string(name), decoded.value()).first;
    }
    auto copy = cached->second->clone();
    if (!copy) {
        return Error{"too-large", "cannot copy bitmap \"" + std::string(name) + "\""};
    }
    return copy;
}

}  // namespace platform
