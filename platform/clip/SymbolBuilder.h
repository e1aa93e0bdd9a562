#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip/ClipModel.h"
#include "platform/core/Result.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class BitmapData;
class Graphics;
class MovieClip;

// What a library shares with the symbols it built: the classes code bound to symbols and the
// sounds it holds by name. Loaded documents get an empty one: nothing binds to their symbols.
struct LibraryState {
    using Factory = std::function<std::shared_ptr<DisplayObjectContainer>()>;
    std::map<std::string, Factory, std::less<>> bindings;
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>, std::less<>> sounds;
};

// Turns the model of one clip document into display objects: Sprite, MovieClip, Shape,
// TextField, Bitmap. Instances keep the builder (and so the document) alive.
class SymbolBuilder : public std::enable_shared_from_this<SymbolBuilder> {
  public:
    SymbolBuilder(std::shared_ptr<const clip::ClipDocument> document,
                  std::shared_ptr<const LibraryState> library);

    const clip::ClipDocument& document() const { return *_document; }

    // A fresh instance of the symbol at index, with style inherited from where it is placed.
    Result<DisplayObjectPtr> buildSymbol(size_t index, const clip::Style& inherited) const;
    // The document's main timeline as a MovieClip.
    Result<std::shared_ptr<MovieClip>> buildRoot() const;
    // One child of a timeline or of a group.
    DisplayObjectPtr buildNode(const clip::Node& node, const clip::Style& inherited) const;

    // Sound bytes by name: the document's own, else the library's.
    std::shared_ptr<const std::vector<uint8_t>> sound(const std::string& name) const;

    // Decodes every embedded picture now (on a worker thread, before the builder is shared), so
    // that building instances later decodes nothing.
    void decodeImages();

    // The part of a child's transform that comes from its content: a picture's box, or where a
    // text field's box goes so that its first baseline falls where the text element puts it.
    static clip::Affine placement(const clip::Node& node, const DisplayObject& object);

    // Draws a path with its fill and stroke into g.
    void drawPath(Graphics& g, const std::vector<clip::PathCommand>& path, const clip::Style& style) const;

  private:
    Status fill(DisplayObjectContainer& container, const clip::Symbol& symbol,
                const clip::Style& style) const;
    DisplayObjectPtr buildContent(const clip::Node& node, const clip::Style& style) const;
    void applyCommon(const clip::Node& node, DisplayObject& object, const clip::Style& style,
                     bool hiddenAbove) const;

    std::shared_ptr<BitmapData> bitmapFor(const clip::ImageSpec& image) const;
    DisplayObjectPtr buildText(const clip::Node& node, const clip::Style& style) const;

    std::shared_ptr<const clip::ClipDocument> _document;
    std::shared_ptr<const LibraryState> _library;
    // Decoded pictures by their bytes; filled by decodeImages() or on first use.
    mutable std::map<const void*, std::shared_ptr<BitmapData>> _bitmaps;
};

}  // namespace platform
