#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clip/ClipLimits.h"
#include "platform/clip/ClipModel.h"
#include "platform/clip/SymbolBuilder.h"
#include "platform/core/Result.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class BitmapData;

// The symbols of one or more clip documents (one library per layout), found by class name.
// create() gives a fresh instance each time. Code may bind a C++ class to a class name: the
// library calls its factory, then fills the object with the symbol's children. Bindings are
// made by code only; nothing a document says can add one.
class Library {
  public:
    using Factory = LibraryState::Factory;

    Library();

    // Adds the exported symbols of a document; a class name already in the library is an error
    // and nothing of that document is added.
    Status addDocument(std::shared_ptr<const clip::ClipDocument> document);
    // Parses and adds; the error says what was wrong with the bytes.
    Status addDocumentBytes(std::span<const uint8_t> bytes, const clip::ClipLimits& limits = {});

    // Loads a layout's library from the installed folder (assets/handset or assets/tablet):
    // every .svg document in it, in name order, and every .mp3 of its sounds/ subfolder as a
    // library sound named after the file, and every .png or .jpg of its bitmaps/ subfolder as a
    // library bitmap. Stops at the first document refused.
    Status addFolder(const std::filesystem::path& folder);

    bool hasClass(std::string_view className) const;
    std::vector<std::string> classNames() const;
    // A fresh instance of the class; an unknown name is an error that names it.
    Result<DisplayObjectPtr> create(std::string_view className) const;
    template <class T>
    Result<std::shared_ptr<T>> createAs(std::string_view className) const {
        auto object = create(className);
        if (!object) {
            return object.error();
        }
        auto typed = std::dynamic_pointer_cast<T>(object.value());
        if (!typed) {
            return Error{"wrong-class", "\"" + std::string(className) + "\" is not of the class asked for"};
        }
        return typed;
    }

    // Binds a class: create(className) calls factory, then fills what it made. A symbol with
    // frames needs a MovieClip (or a subclass).
    void bindClass(std::string className, Factory factory);

    // Library sounds by name (MP3 bytes), also heard by frame actions of this library's clips.
    void addSound(std::string name, std::vector<uint8_t> mp3);
    std::shared_ptr<const std::vector<uint8_t>> sound(std::string_view name) const;

    // Library bitmaps by name (PNG or JPEG bytes). Each call gives a fresh copy, decoded once;
    // an unknown name or undecodable bytes are an error.
    void addBitmap(std::string name, std::vector<uint8_t> bytes);
    bool hasBitmap(std::string_view name) const;
    Result<std::shared_ptr<BitmapData>> bitmapData(std::string_view name) const;

  private:
    struct Entry {
        std::shared_ptr<const SymbolBuilder> builder;
        size_t symbol;
    };

    std::shared_ptr<LibraryState> _state;
    std::map<std::string, Entry, std::less<>> _classes;
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>, std::less<>> _bitmapBytes;
    mutable std::map<std::string, std::shared_ptr<BitmapData>, std::less<>> _bitmaps;
};

}  // namespace platform
